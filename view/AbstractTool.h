#pragma once
// The contract between the image window and its tool, filter and snapper.
//
// A tool is an interactive mode that gets the viewport's input; a filter
// a passive observer of view changes. Neither owns nor is owned by the
// window: whoever creates one keeps it alive while a window uses it and
// takes it out (SetTool / SetFilter with another or null) before deleting
// it. Every call comes from the GUI thread. A tool overriding a connection
// operation calls the base one, which the accessors depend on.

#include "view/ViewTypes.h"

#include <QFlags>
#include <Qt>

namespace Tavil {

/// The pen state paired with a mouse event; valid only during the call.
struct TabletInfo {
    int z = 0;
    float pressure = 0;
    float tangentialPressure = 0;
    int xTilt = 0;
    int yTilt = 0;
    float rotation = 0;
    int device = 0;      ///< QInputDevice::DeviceType
    int pointerType = 0; ///< QPointingDevice::PointerType
};

namespace GPU {
class FastViewport;
}

namespace DataView {

class ImageWindow;
class Navigator;

enum eCursorUpdateMode : int {
    CursorShow = 0,    ///< entered or shown again: set the cursor if visible by the counters
    CursorRefresh = 1, ///< set the cursor without that test
    CursorHide = 2,    ///< left or hidden: blank cursor
};

using MouseButtons = QFlags<Qt::MouseButton>;
using KeyModifiers = QFlags<Qt::KeyboardModifier>;

/// `handled` starts false; set it to consume the event. `ticks` are the
/// view clock's 10 ms ticks taken when the window's filter got the event.
class AbstractTool {
public:
    virtual ~AbstractTool();
    virtual void OnConnectImageWindow(ImageWindow* window) { m_window = window; }
    virtual void OnDisconnectImageWindow() { m_window = nullptr; }
    virtual void OnConnectNavigator(Navigator* navigator) { m_navigator = navigator; }
    virtual void OnDisconnectNavigator() { m_navigator = nullptr; }
    virtual bool IsSupportedSlaveViewport() const { return false; }
    virtual void UpdateCursor(eCursorUpdateMode mode) = 0;
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const DPoint&) {}
    virtual void OnViewportSize(const ISize&) {}
    virtual void OnEnterEvent(const IPoint&) { UpdateCursor(CursorShow); }
    virtual void OnLeaveEvent(const IPoint&) { UpdateCursor(CursorHide); }
    virtual void OnMousePress(const IPoint&, MouseButtons, KeyModifiers, Qt::MouseButton, bool&, unsigned long,
                              const TabletInfo*) {}
    virtual void OnMouseRelease(const IPoint&, MouseButtons, KeyModifiers, Qt::MouseButton, bool&, unsigned long,
                                const TabletInfo*) {}
    virtual void OnMouseDblClick(const IPoint&, MouseButtons, KeyModifiers, Qt::MouseButton, bool&, unsigned long,
                                 const TabletInfo*) {}
    virtual void OnMouseMove(const IPoint&, MouseButtons, KeyModifiers, bool&, unsigned long, const TabletInfo*) {}
    virtual void OnMouseWheel(const IPoint&, MouseButtons, KeyModifiers, int, Qt::Orientation, bool&, unsigned long) {}
    virtual void OnKeyPress(unsigned int, KeyModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned int, KeyModifiers, bool, bool&, unsigned long) {}

    GPU::FastViewport* ImageWindowMasterViewport() const;
    /// The viewport that gets the input: always the master one here.
    GPU::FastViewport* ImageWindowActiveViewport() const;
    GPU::FastViewport* NavigatorViewport() const;
    bool IsToolCursorVisible() const;
    ImageWindow* Window() const { return m_window; }
    Navigator* ConnectedNavigator() const { return m_navigator; }

protected:
    /// The start of UpdateCursor for a tool whose cursor is a plain one on
    /// `view`: false when nothing is left to do (no viewport, CursorShow
    /// while the window's counters hide the tool's cursor, or CursorHide,
    /// whose blank cursor is set here); true when the tool sets its own.
    bool BeginCursorUpdate(GPU::FastViewport* view, eCursorUpdateMode mode) const;

private:
    Navigator* m_navigator = nullptr;
    ImageWindow* m_window = nullptr;
};

/// Never gets mouse events.
class AbstractFilter {
public:
    virtual ~AbstractFilter();
    virtual void OnConnectImageWindow(ImageWindow* window) { m_window = window; }
    virtual void OnDisconnectImageWindow() { m_window = nullptr; }
    virtual void OnConnectNavigator(Navigator* navigator) { m_navigator = navigator; }
    virtual void OnDisconnectNavigator() { m_navigator = nullptr; }
    /// The view has settled after a change.
    virtual void OnViewportDefferedUpdate() {}
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const DPoint&) {}
    virtual void OnViewportSize(const ISize&) {}
    virtual void OnKeyPress(unsigned int, KeyModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned int, KeyModifiers, bool, bool&, unsigned long) {}

    GPU::FastViewport* ImageWindowViewport() const;
    GPU::FastViewport* NavigatorViewport() const;
    ImageWindow* Window() const { return m_window; }
    Navigator* ConnectedNavigator() const { return m_navigator; }

private:
    Navigator* m_navigator = nullptr;
    ImageWindow* m_window = nullptr;
};

/// May move a viewport point before any tool sees it.
class AbstractMouseSnapper {
public:
    virtual ~AbstractMouseSnapper();
    virtual void Snap(IPoint& pos) = 0;
};

} // namespace DataView
} // namespace Tavil
