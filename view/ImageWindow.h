#pragma once
// The widget in which the user looks at and works on the image: one GPU
// viewport framed by scroll bars. Routes the viewport's input to one tool
// and its view changes to one filter, lends the input to the hand tool
// while Space is held (keeping what the tool sees of buttons and modifiers
// consistent), pairs pen data with the mouse events made from it, keeps the
// scroll bars and the pivot in step and reports when the view has settled.
//
// It watches the whole application through an event filter. GUI thread
// only; tool, filter, navigator, snapper and progress widget are not owned.

#include "view/AbstractTool.h"
#include "view/MoveTool.h"
#include "view/Tablet2MouseCache.h"

#include <QFrame>

#include <memory>

class QScrollBar;
class QHBoxLayout;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;

namespace Tavil::GPU {
class FastViewport;
class ViewTimer;
}

namespace Tavil::DataView {

class Navigator;

/// A hook for the platform's cursor refresh; nothing is needed here.
void ForceRepaintCursor(QWidget* widget);

class ImageWindow : public QFrame {
    Q_OBJECT

public:
    explicit ImageWindow(QWidget* parent = nullptr);
    ~ImageWindow() override;

    GPU::FastViewport* MasterViewport() const { return m_master; }
    GPU::FastViewport* ActiveViewport() const { return m_master; }
    GPU::FastViewport* SlaveViewport() const { return nullptr; }
    /// The navigator when one is set and visible.
    DataView::Navigator* Navigator() const;
    /// The navigator set, shown or not.
    DataView::Navigator* LinkedNavigator() const { return m_navigator; }
    AbstractTool* Tool() const { return m_tool; }
    AbstractFilter* Filter() const { return m_filter; }
    MoveTool* LocalTool() { return &m_moveTool; }
    bool IsLocalToolActive() const { return m_localActive; }

    void SetTool(AbstractTool* tool);
    /// Removes the current tool first.
    void SetFilter(AbstractFilter* filter);
    void SetNavigator(DataView::Navigator* navigator);
    void SetMouseSnapper(AbstractMouseSnapper* snapper) { m_snapper = snapper; }
    void SetToolCursorVisible(bool visible, bool local);
    bool IsToolCursorVisible(const AbstractTool* tool) const;
    /// 1 starts the hand tool, -1 ends it, 0 ends it with a full reset.
    void SetLocalTool(int mode);
    void SetProgressWidget(QWidget* widget);
    /// Reports the settled view after 100 ms (long) or 30 ms.
    void EmitDefferedUpdate(bool longDelay);

    QScrollBar* HorizontalScroll() const { return m_horz; }
    QScrollBar* VerticalScroll() const { return m_vert; }

signals:
    void DefferedUpdate();

public slots:
    void UpdateViewport();
    void UpdateScrolls();
    void BeginDragScrolls();
    void EndDragScrolls();
    void NavigatorDestoryed(QObject* pObject);
    void ShowProgressWidget();
    void ImageZoomed(double imageScale);
    void ViewportMoved(Tavil::DPoint imagePivot);
    void ViewportSized(Tavil::ISize viewportSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void deferredTimeout();
    bool viewportEvent(QEvent* event, unsigned long ticks);
    bool mouseEvent(QMouseEvent* event, unsigned long ticks);
    bool keyEvent(QKeyEvent* event, unsigned long ticks);
    bool wheelEvent(QWheelEvent* event, unsigned long ticks);
    void defaultWheel(const IPoint& point, KeyModifiers modifiers, int delta);
    void popupEvent(QObject* watched, QEvent* event);
    IPoint snapped(const QPointF& position) const;
    IPoint cursorInViewport() const;
    MouseButtons correctedButtons(MouseButtons buttons) const;
    KeyModifiers correctedModifiers(KeyModifiers modifiers) const;
    void placeProgressWidget();
    void raiseProgressWidget();

    AbstractTool* m_tool = nullptr;
    AbstractFilter* m_filter = nullptr;
    DataView::Navigator* m_navigator = nullptr;
    AbstractMouseSnapper* m_snapper = nullptr;
    GPU::FastViewport* m_master = nullptr;
    QScrollBar* m_horz = nullptr;
    QScrollBar* m_vert = nullptr;
    QHBoxLayout* m_infoBar = nullptr;
    QWidget* m_progress = nullptr;
    int m_popupCount = 0;
    bool m_popupHover = false;
    int m_cursorPublic = 1;
    int m_cursorLocal = 1;
    bool m_localActive = false;
    MoveTool m_moveTool;
    int m_forcedModifiers = 0;
    int m_suppressedModifiers = 0;
    int m_forcedButtons = 0;
    int m_suppressedButtons = 0;
    IPoint m_localStart;
    int m_enterBalance = 0;
    std::unique_ptr<Tablet2MouseCache> m_tablet;
    /// On the view clock, so that tests drive the settled-view report;
    /// a child named "DefferedUpdateTimer".
    GPU::ViewTimer* m_deferredTimer = nullptr;
    int m_deferredState = 0;
    bool m_scrollDragging = false;
    double m_lastZoom = 0;
    double m_lastRect[4] = {0, 0, 0, 0};
};

/// The modifier flag a key sets (0 for other keys, Caps Lock included).
int keyToModifierFlag(int key);

} // namespace Tavil::DataView
