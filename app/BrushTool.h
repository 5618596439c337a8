#pragma once
// The brush with which the user paints the pencil marks that choose where
// the drawing blurs the background or blends it with the photo. A left
// drag paints a round brush along the pointer straight into the marks of
// the strokes data, one mark call per mouse event; each press first stores
// an undo state. Shift with a press continues with a straight line from
// where the last press or release was.
//
// Its cursor is an overlay on the viewport (a circle as large as the brush
// at the current zoom, a small crosshair when the circle is tiny or very
// large), drawn so that it inverts what lies beneath; the system pointer is
// blanked over the viewport while the tool is connected.
//
// GUI thread only. The strokes data is written without a lock: the owner
// keeps the worker thread from reading it while the tool can paint. The
// owner takes the tool out of its image window before deleting it.

#include "view/AbstractTool.h"
#include "view/Decoration.h"
#include "view/ViewTypes.h"

#include <QObject>

class DataUtils;

class BrushTool : public QObject, public Tavil::DataView::AbstractTool
{
    Q_OBJECT

public:
    /// The largest brush when none (or a size below 1) is given.
    static constexpr int kDefaultMaxSize = 300;

    BrushTool();
    ~BrushTool() override;
    BrushTool(const BrushTool&) = delete;
    BrushTool& operator=(const BrushTool&) = delete;

    /// Where the marks go; not owned. Set before the tool is installed.
    void setData(DataUtils* data) { m_data = data; }
    /// Sets all three sizes at once (max <= 0 means the default maximum),
    /// keeping 1 <= brush <= edge <= max; always emits sizesChanged.
    void setSizes(int brush, int edge, int max);
    /// One circle (the brush) or two (brush inside edge) for the cursor.
    void setSingleMode(bool single);

    int brushSize() const { return m_brushSize; }
    int edgeSize() const { return m_edgeSize; }
    int maxSize() const { return m_maxSize; }
    bool isSingleMode() const { return m_singleMode; }
    bool isDrawing() const { return m_drawing; }
    const Tavil::GPU::Decoration& cursorDecoration() const { return m_cursor; }

    // Shape ids of the cursor decoration.
    static constexpr int kCrosshair = 1;
    static constexpr int kInnerCircle = 2;
    static constexpr int kOuterCircle = 3;

    void OnConnectImageWindow(Tavil::DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnImageZoom(double zoom) override;
    void OnEnterEvent(const Tavil::IPoint& pos) override;
    void OnLeaveEvent(const Tavil::IPoint& pos) override;
    void OnMousePress(const Tavil::IPoint& pos, Tavil::DataView::MouseButtons buttons,
                      Tavil::DataView::KeyModifiers modifiers, Qt::MouseButton button, bool& handled,
                      unsigned long ticks, const Tavil::TabletInfo* tablet) override;
    void OnMouseRelease(const Tavil::IPoint& pos, Tavil::DataView::MouseButtons buttons,
                        Tavil::DataView::KeyModifiers modifiers, Qt::MouseButton button, bool& handled,
                        unsigned long ticks, const Tavil::TabletInfo* tablet) override;
    void OnMouseMove(const Tavil::IPoint& pos, Tavil::DataView::MouseButtons buttons,
                     Tavil::DataView::KeyModifiers modifiers, bool& handled, unsigned long ticks,
                     const Tavil::TabletInfo* tablet) override;
    void UpdateCursor(Tavil::DataView::eCursorUpdateMode mode) override;

signals:
    /// A left press that starts a new stroke. Radii in image pixels.
    void strokeBegin(Tavil::DPoint pt, float inner_radius, float outer_radius);
    /// A Shift press that continues with a line from the last anchor.
    void strokeDraw(Tavil::DPoint from, Tavil::DPoint to, float inner_radius, float outer_radius);
    /// A left release.
    void strokeEnd(Tavil::DPoint pt, float inner_radius, float outer_radius);
    /// After a size operation changed something (always after setSizes).
    void sizesChanged(int nBrush, int nEdge, int nMax);

public slots:
    /// Clamped to 1..max; raises the edge size when it is smaller.
    void setBrushSize(int size);
    /// Clamped to 1..max; lowers the brush size when it is larger.
    void setEdgeSize(int size);
    /// size <= 0 means the default maximum; lowers edge and brush to fit.
    void setMaxSize(int size);

private:
    void CreateCursor();
    void MakeCursor();
    void SetCursorPos(const Tavil::IPoint& pos);
    Tavil::DPoint imagePoint(const Tavil::IPoint& pos) const;
    float innerRadius() const { return float(m_brushSize * 0.5); }
    float outerRadius() const { return float((m_singleMode ? m_brushSize : m_edgeSize) * 0.5); }

    Tavil::GPU::Decoration m_cursor;
    Tavil::DPoint m_current{0, 0};
    Tavil::DPoint m_anchor{0, 0};
    bool m_hasAnchor = false;
    bool m_drawing = false;
    int m_brushSize = 10;
    int m_edgeSize = 100;
    int m_maxSize = kDefaultMaxSize;
    bool m_singleMode = true;
    DataUtils* m_data = nullptr;
};
