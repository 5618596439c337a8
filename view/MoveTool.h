#pragma once
// The hand tool the image window lends the input while Space is held: drag
// to pan; with Alt (out) or Control (in) held, a click or a wheel turn zooms
// one step around the pointer.

#include "view/AbstractTool.h"

#include <QCursor>

namespace Tavil::DataView {

class MoveTool : public AbstractTool {
public:
    MoveTool();

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    bool IsSupportedSlaveViewport() const override { return true; }
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnMousePress(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, Qt::MouseButton button,
                      bool& handled, unsigned long ticks, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, Qt::MouseButton button,
                        bool& handled, unsigned long ticks, const TabletInfo* tablet) override;
    void OnMouseMove(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, bool& handled,
                     unsigned long ticks, const TabletInfo* tablet) override;
    void OnMouseWheel(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, int delta,
                      Qt::Orientation orientation, bool& handled, unsigned long ticks) override;
    void OnKeyPress(unsigned int key, KeyModifiers modifiers, bool autoRepeat, bool& handled,
                    unsigned long ticks) override;
    void OnKeyRelease(unsigned int key, KeyModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long ticks) override;

    /// 0 none, -1 zoom out (Alt held), +1 zoom in (Control held).
    int ZoomMode() const { return m_zoomMode; }
    bool IsDragging() const { return m_dragging; }

    const QCursor& HandOpen() const { return m_handOpen; }
    const QCursor& HandClose() const { return m_handClose; }
    const QCursor& ZoomNoneCursor() const { return m_zoomNone; }
    const QCursor& ZoomInCursor() const { return m_zoomIn; }
    const QCursor& ZoomOutCursor() const { return m_zoomOut; }

private:
    /// One step in the zoom mode's direction from `zoom`; `zoom` at a limit.
    double stepped(double zoom, int direction) const;

    int m_zoomMode = 0;
    bool m_dragging = false;
    IPoint m_last;
    QCursor m_handOpen;
    QCursor m_handClose;
    QCursor m_zoomNone;
    QCursor m_zoomIn;
    QCursor m_zoomOut;
};

} // namespace Tavil::DataView
