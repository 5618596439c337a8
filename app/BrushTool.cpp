/*
 * Turns mouse events on the image into round marks in the strokes data and keeps a cursor overlay
 * that shows the brush at its true size. Positions arrive in viewport pixels: the cursor uses them
 * directly, while marks and signals use image coordinates. A press stores an undo state and marks
 * its point, moves add segments from the previous point, and a release marks the end and leaves
 * the anchor for a later Shift press. Size, mode and zoom changes meet in MakeCursor, which adapts
 * the shapes that CreateCursor built once.
 */
#include "app/BrushTool.h"

#include "core/RoundCast.h"
#include "drawing/DataHolder.h"
#include "drawing/DataUtils.h"
#include "view/FastViewport.h"

#include <algorithm>

using Tavil::DPoint;
using Tavil::IPoint;
using Tavil::GPU::Decoration;
using Tavil::GPU::FastViewport;

namespace {

constexpr auto kCursorPriority = Decoration::ePriority(2);

// Screen radius of a diameter in image pixels, halves away from zero. Huge
// maxima would overflow the int; no screen needs more than this.
int screenRadius(int size, double zoom)
{
    // A diameter of 5 at zoom 1 gives 2.5 and so a radius of 3.
    const double r = std::min(size * zoom * 0.5, double(1 << 24));
    return Tavil::round_cast(r);
}

Tavil::Detail::PointT<float> toFloat(const DPoint& p)
{
    return Tavil::Detail::PointT<float>(float(p.x), float(p.y));
}

} // namespace

BrushTool::BrushTool()
{
    CreateCursor();
}

BrushTool::~BrushTool() = default;

// ---- sizes ---------------------------------------------------------------------

void BrushTool::setBrushSize(int size)
{
    // The outer max comes last, so the result is at least 1. An unchanged value returns without a
    // signal, which lets a control connected in both directions settle.
    const int v = std::max(1, std::min(size, m_maxSize));
    if (v == m_brushSize)
        return;
    m_brushSize = v;
    // The new brush wins over the old edge: from brush 10 and edge 100, a size of 150 makes both
    // 150. The value is already limited by the maximum, so the edge stays within it too.
    m_edgeSize = std::max(m_edgeSize, v);
    MakeCursor();
    emit sizesChanged(m_brushSize, m_edgeSize, m_maxSize);
}

void BrushTool::setEdgeSize(int size)
{
    const int v = std::max(1, std::min(size, m_maxSize));
    if (v == m_edgeSize)
        return;
    m_edgeSize = v;
    // The mirror case: with brush 80 and edge 100, an edge of 50 pulls the brush down to 50.
    m_brushSize = std::min(m_brushSize, v);
    MakeCursor();
    emit sizesChanged(m_brushSize, m_edgeSize, m_maxSize);
}

void BrushTool::setMaxSize(int size)
{
    const int v = size > 0 ? size : kDefaultMaxSize;
    if (v == m_maxSize)
        return;
    m_maxSize = v;
    // The edge is limited first and the brush then by the edge, which keeps brush <= edge <= max.
    m_edgeSize = std::min(m_edgeSize, v);
    m_brushSize = std::min(m_brushSize, m_edgeSize);
    MakeCursor();
    emit sizesChanged(m_brushSize, m_edgeSize, m_maxSize);
}

void BrushTool::setSizes(int brush, int edge, int max)
{
    // Each size is limited by the one set before it, so the order matters. Unlike setBrushSize, a
    // brush that is too large gives way here: (200, 100, 300) ends as brush 100, edge 100.
    m_maxSize = max > 0 ? max : kDefaultMaxSize;
    m_edgeSize = std::max(1, std::min(edge, m_maxSize));
    m_brushSize = std::max(1, std::min(brush, m_edgeSize));
    MakeCursor();
    emit sizesChanged(m_brushSize, m_edgeSize, m_maxSize);
}

void BrushTool::setSingleMode(bool single)
{
    // No size changes, so sizesChanged is not emitted, but the outer radius in later stroke
    // signals switches between brush and edge.
    m_singleMode = single;
    MakeCursor();
}

// ---- connection and cursor --------------------------------------------------------

void BrushTool::OnConnectImageWindow(Tavil::DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (FastViewport* view = ImageWindowMasterViewport()) {
        view->setCursor(Qt::BlankCursor);
        if (!view->IsConnected(&m_cursor))
            view->Connect(&m_cursor, Tavil::GPU::InsertAfter, nullptr);
    }
    // Adapts the circles to this viewport's zoom; while there was no viewport, MakeCursor returned
    // without doing anything.
    MakeCursor();
}

void BrushTool::OnDisconnectImageWindow()
{
    // A drag cut off here ends without strokeEnd. The anchor is kept, so a Shift press after
    // connecting again still continues from it.
    m_drawing = false;
    if (FastViewport* view = ImageWindowMasterViewport()) {
        if (view->IsConnected(&m_cursor))
            view->Disconnect(&m_cursor);
        view->setCursor(Qt::ArrowCursor);
    }
    // The base class comes last, because the viewport is needed above to take the overlay out.
    AbstractTool::OnDisconnectImageWindow();
}

void BrushTool::OnImageZoom(double)
{
    // The argument is not needed, since MakeCursor asks the viewport for its zoom.
    MakeCursor();
}

void BrushTool::OnEnterEvent(const IPoint& pos)
{
    // Moved before it is shown, so that it does not appear briefly at its old place.
    SetCursorPos(pos);
    m_cursor.SetVisible(true);
}

void BrushTool::OnLeaveEvent(const IPoint&)
{
    m_cursor.SetVisible(false);
}

void BrushTool::UpdateCursor(Tavil::DataView::eCursorUpdateMode mode)
{
    FastViewport* view = ImageWindowMasterViewport();
    if (!view)
        return;
    switch (mode) {
    case Tavil::DataView::CursorShow:
        // Showing rebuilds the shapes first, then does the same as a refresh.
        MakeCursor();
        [[fallthrough]];
    case Tavil::DataView::CursorRefresh:
        view->setCursor(Qt::BlankCursor);
        m_cursor.SetVisible(true);
        break;
    case Tavil::DataView::CursorHide:
        m_cursor.SetVisible(false);
        view->setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
}

void BrushTool::SetCursorPos(const IPoint& pos)
{
    // The shapes are centred on (0, 0) and sized in screen pixels, so a plain shift is enough and
    // no zoom may be added here.
    Tavil::DAffineTransform placed;
    placed.translate(double(pos.x), double(pos.y));
    m_cursor.SetTransform(placed);
}

void BrushTool::CreateCursor()
{
    const Tavil::DAffineTransform saved = m_cursor.Transform();
    m_cursor.BeginConstruct(Tavil::DataView::DrawEffect_Contrast, 1.0f, true, kCursorPriority);
    // A one-pixel gap in the horizontal bar marks the hot spot.
    const DPoint crosshair[6] = {DPoint(-4, 0), DPoint(0, 0), DPoint(1, 0), DPoint(5, 0), DPoint(0, -4), DPoint(0, 5)};
    m_cursor.DrawLines(crosshair, 6, false, kCrosshair);
    // These radii are only starting values; MakeCursor sets the real ones and decides which shapes
    // are visible.
    m_cursor.DrawCircle(DPoint(0, 0), 10, false, false, kInnerCircle);
    m_cursor.DrawCircle(DPoint(0, 0), 20, false, false, kOuterCircle);
    m_cursor.EndConstruct();
    m_cursor.SetTransform(saved);
    m_cursor.SetVisible(false);
}

void BrushTool::MakeCursor()
{
    const FastViewport* view = ImageWindowMasterViewport();
    if (!view)
        return;
    m_cursor.BeginUpdate();
    const double zoom = view->Zoom();
    const auto setCircle = [this](int id, int radius) {
        m_cursor.UpdatePie(id, DPoint(0, 0), radius, 1.0, 0.0, 6.2831854820251465, false);
    };
    bool crosshair = true;
    bool inner = false;
    bool outer = false;
    // Circles with a radius below 5 are left out. Brush 10 and edge 100 show both circles at zoom
    // 1 (5 and 50), the edge with a crosshair at zoom 0.5 (3 and 25), and the crosshair alone at
    // zoom 0.05 (0 and 3). With both sizes 100 at zoom 1 the brush is drawn at 48 instead of 50.
    int ri = screenRadius(m_brushSize, zoom);
    if (!m_singleMode) {
        const int ro = screenRadius(m_edgeSize, zoom);
        if (ro >= 5) {
            setCircle(kOuterCircle, ro);
            outer = true;
            // The brush stays visibly inside the edge.
            ri = std::min(ri, ro - 2);
        } else {
            ri = 0;
        }
    }
    if (ri >= 5) {
        setCircle(kInnerCircle, ri);
        inner = true;
        // A large circle gets its centre marked; a small one is itself enough.
        crosshair = ri > 32;
    }
    m_cursor.UpdateVisible(kCrosshair, crosshair);
    m_cursor.UpdateVisible(kInnerCircle, inner);
    m_cursor.UpdateVisible(kOuterCircle, outer);
    m_cursor.EndUpdate();
}

// ---- painting --------------------------------------------------------------------

DPoint BrushTool::imagePoint(const IPoint& pos) const
{
    // Without a viewport the position is passed on unconverted.
    const FastViewport* view = ImageWindowMasterViewport();
    return view ? view->Viewport2Image(DPoint(pos.x, pos.y)) : DPoint(pos.x, pos.y);
}

void BrushTool::OnMousePress(const IPoint& pos, Tavil::DataView::MouseButtons, Tavil::DataView::KeyModifiers modifiers,
                             Qt::MouseButton button, bool& handled, unsigned long, const Tavil::TabletInfo*)
{
    // Other buttons leave `handled` untouched, so the caller still sees them as unused.
    if (button != Qt::LeftButton)
        return;
    handled = true;
    m_drawing = true;
    m_current = imagePoint(pos);
    const float radius = innerRadius();
    // The undo state comes before any mark of this press.
    if (m_data)
        m_data->pushState(Change_Strokes);
    // The anchor is the point of the last press or release, and the whole line to it is marked in
    // one call. Before the first press there is none, and Shift is ignored. The signals are sent
    // even without strokes data.
    if (modifiers.testFlag(Qt::ShiftModifier) && m_hasAnchor) {
        if (m_data)
            m_data->MarkStroke(toFloat(m_anchor), toFloat(m_current), radius);
        emit strokeDraw(m_anchor, m_current, radius, outerRadius());
    } else {
        if (m_data)
            m_data->MarkCircle(toFloat(m_current), radius);
        emit strokeBegin(m_current, radius, outerRadius());
    }
    m_hasAnchor = true;
    m_anchor = m_current;
}

void BrushTool::OnMouseMove(const IPoint& pos, Tavil::DataView::MouseButtons, Tavil::DataView::KeyModifiers,
                            bool& handled, unsigned long, const Tavil::TabletInfo*)
{
    // The cursor follows the pointer whether or not a stroke is being drawn.
    SetCursorPos(pos);
    if (!m_drawing)
        return;
    handled = true;
    const DPoint p = imagePoint(pos);
    // From the last point: the line stays continuous however fast the pointer moves.
    if (m_data)
        m_data->MarkStroke(toFloat(m_current), toFloat(p), innerRadius());
    m_current = p;
}

void BrushTool::OnMouseRelease(const IPoint& pos, Tavil::DataView::MouseButtons, Tavil::DataView::KeyModifiers,
                               Qt::MouseButton button, bool& handled, unsigned long, const Tavil::TabletInfo*)
{
    if (button != Qt::LeftButton)
        return;
    handled = true;
    // No undo state is stored for moves or the release, so a whole drag belongs to the state
    // pushed by its press.
    m_drawing = false;
    m_current = m_anchor = imagePoint(pos);
    if (m_data)
        m_data->MarkCircle(toFloat(m_current), innerRadius());
    emit strokeEnd(m_current, innerRadius(), outerRadius());
}
