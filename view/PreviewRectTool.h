#pragma once
// The tool that picks the part of the image on which the effect is
// previewed: a rectangle (marching ants, filled with the preview picture)
// dragged inside the image, mirrored as a dashed outline in the navigator.
// The view scrolls by itself near the visible edge; a double click outside
// the rectangle centres it there; pressing outside it shows the unprocessed
// image. A moved rectangle is reported with effectRectChanged; the owner
// answers with setEffectImage.
//
// The owner takes the tool out of the image window before deleting it.
// GUI thread only.

#include "view/AbstractTool.h"
#include "view/Decoration.h"

#include <QCursor>
#include <QObject>
#include <QRect>
#include <QTimer>

namespace Tavil::DataStorage {
class PixelPlane;
}

namespace Tavil::DataView {

class PreviewRectTool : public QObject, public AbstractTool {
    Q_OBJECT

public:
    /// Image pixels the view scrolls at most per step, and the step's period.
    static constexpr int kScrollStep = 6;
    static constexpr int kScrollIntervalMs = 15;

    explicit PreviewRectTool(QObject* parent = nullptr);
    ~PreviewRectTool() override;

    /// Ignored when empty; emits nothing.
    void setEffectRect(const IRect& rect);
    /// Ignored unless the plane has the effect rectangle's size.
    void setEffectImage(const DataStorage::PixelPlane& image);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isDragging() const { return m_dragging; }
    const IRect& storedRect() const { return m_stored; }
    const IRect& effectRect() const { return m_effect; }
    bool isPreviewVisible() const { return m_window.IsVisible(2); }
    const GPU::Decoration& windowDecoration() const { return m_window; }
    const GPU::Decoration& navigatorDecoration() const { return m_navigator; }
    const QTimer& scrollTimer() const { return m_timer; }
    const IPoint& scrollStep() const { return m_step; }

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnConnectNavigator(Navigator* navigator) override;
    void OnDisconnectNavigator() override;
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnViewportMove(const DPoint& pivot) override;
    void OnViewportSize(const ISize& size) override;
    void OnMousePress(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, Qt::MouseButton button,
                      bool& handled, unsigned long ticks, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, Qt::MouseButton button,
                        bool& handled, unsigned long ticks, const TabletInfo* tablet) override;
    void OnMouseDblClick(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, Qt::MouseButton button,
                         bool& handled, unsigned long ticks, const TabletInfo* tablet) override;
    void OnMouseMove(const IPoint& pos, MouseButtons buttons, KeyModifiers modifiers, bool& handled,
                     unsigned long ticks, const TabletInfo* tablet) override;

signals:
    void effectRectChanged(QRect rect);

public slots:
    void checkBorder();

private:
    void updateRect(GPU::FastViewport* viewport, GPU::Decoration& decoration);
    void recalcRect(const IPoint& pointer);
    void placeBoth();
    void setPreviewVisible(bool visible);
    IPoint imagePoint(GPU::FastViewport* viewport, const IPoint& pointer) const;
    bool hasImage() const;
    void emitEffectRect();

    QCursor m_moveCursor;
    GPU::Decoration m_window;
    GPU::Decoration m_navigator;
    QTimer m_timer;
    IPoint m_lastPointer;
    IPoint m_step;
    bool m_enabled = false;
    bool m_dragging = false;
    IRect m_stored;
    IPoint m_dragStart;
    IRect m_effect;
};

} // namespace Tavil::DataView
