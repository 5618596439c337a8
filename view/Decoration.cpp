/*
 * Holds a list of shapes under one transform and one visibility, and works out which part of the
 * view must be redrawn when they change. BeginConstruct empties the list, the Draw calls fill it,
 * and EndConstruct settles bounds and visibility. Later changes find a shape by its id and can be
 * grouped between BeginUpdate and EndUpdate, which then asks for a repaint. In a frame
 * AddDirtyBackgroundGPU must come before PaintGPU: it refreshes stale bounds and adds the old and
 * new areas to the region that PaintGPU draws into. The bits in m_flags carry the state between
 * these steps.
 */
#include "view/Decoration.h"

#include "core/Grid.h"
#include "core/RoundCast.h"
#include "view/FastViewport.h"
#include "view/ShapeGeometry.h"
#include "view/Shapes.h"

namespace Tavil::GPU {

using Detail::PointT;
using Detail::RectT;

Decoration::Decoration() = default;

Decoration::~Decoration()
{
    for (cShape* shape : m_shapes)
        delete shape;
}

// ---- building -----------------------------------------------------------------

void Decoration::BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority)
{
    // The decoration can be built again and again: shapes from an earlier round are owned here and
    // freed first.
    for (cShape* shape : m_shapes)
        delete shape;
    m_shapes.clear();
    // A plain assignment, so Shown, Batching and Connected are dropped as well. EndConstruct works
    // out Shown again; Connected returns only through SetConnected. m_lastDirtyRect is kept, so
    // the next frame that shows the decoration also redraws where the old shapes stood.
    m_flags = (visible ? Visible : 0u) | VerticesStale | BoundsStale;
    m_localBounds = RectT<double>();
    m_priority = priority;
    m_drawEffect = effect;
    m_opacity = opacity;
    m_lineColor = QColor(0, 0, 0);
    m_lineStyle = DataView::kSolidLine;
    m_lineWidth = 1.0;
    m_transform = tAffineTransform<double>();
}

// Sends no Repaint. VerticesStale stays set, so the first AddDirtyBackgroundGPU tells the shapes
// that their vertices are out of date.
void Decoration::EndConstruct()
{
    updateShown();
    updateLocalBounds();
}

// Takes ownership: the shape lives until the next BeginConstruct or the destructor. The list order
// is also the painting order, so later shapes are painted after earlier ones.
void Decoration::add(cShape* shape)
{
    m_shapes.push_back(shape);
    markGeometry();
}

void Decoration::DrawDots(const PointT<double>* points, unsigned long count, bool visible, int id)
{
    add(new cShapeDots(this, id, visible, points, count));
}

void Decoration::DrawLine(double x1, double y1, double x2, double y2, bool visible, int id)
{
    add(new cShapeLine(this, id, visible, x1, y1, x2, y2));
}

void Decoration::DrawLines(const PointT<double>* points, unsigned long count, bool visible, int id)
{
    add(new cShapeLines(this, id, visible, points, count));
}

void Decoration::DrawPolyline(const PointT<double>* points, unsigned long count, bool visible, int id)
{
    add(new cShapePolyline(this, id, visible, points, count));
}

void Decoration::DrawArea(double left, double top, double right, double bottom, bool filled, bool visible, int id)
{
    add(new cShapeArea(this, id, visible, left, top, right, bottom, filled));
}

void Decoration::DrawPie(const PointT<double>& centre, double radius, double yScale, double startAngle,
                         double endAngle, bool filled, bool visible, int id)
{
    add(new cShapePie(this, id, visible, centre, radius, yScale, startAngle, endAngle, filled));
}

void Decoration::DrawImage(const DataStorage::PixelPlane& source, const RectT<int>& sourceRect,
                           const PointT<double>& anchor, bool visible, int id)
{
    add(new cShapeImage(this, id, visible, source, sourceRect, anchor));
}

void Decoration::DrawImage(const DataStorage::DataPyramid& source, const RectT<int>& sourceRect,
                           const PointT<double>& anchor, bool visible, int id)
{
    add(new cShapeImage(this, id, visible, source, sourceRect, anchor));
}

// ---- changing shapes ------------------------------------------------------------

cShape* Decoration::FindShape(int type, int id) const
{
    // Shapes with id 0 cannot be addressed afterwards. Ids are not checked for duplicates; the
    // first match in list order wins, and type 0 accepts a shape of any type.
    if (id == 0)
        return nullptr;
    for (cShape* shape : m_shapes)
        if (shape->id == id && (type == 0 || shape->Type() == type))
            return shape;
    return nullptr;
}

// The number passed to FindShape must agree with the shape's Type(): 1 dots, 2 line, 3 lines, 4
// polyline, 5 area, 6 pie, 7 image. An unknown id, or one that belongs to another type, is ignored
// without a report. The other geometry updates work the same way.
void Decoration::UpdateDots(int id, const PointT<double>* points, unsigned long count)
{
    if (auto* s = dynamic_cast<cShapeDots*>(FindShape(1, id))) {
        s->Update(points, count);
        markGeometry();
    }
}

void Decoration::UpdateLines(int id, const PointT<double>* points, unsigned long count)
{
    if (auto* s = dynamic_cast<cShapeLines*>(FindShape(3, id))) {
        s->Update(points, count);
        markGeometry();
    }
}

void Decoration::UpdatePolyline(int id, const PointT<double>* points, unsigned long count)
{
    if (auto* s = dynamic_cast<cShapePolyline*>(FindShape(4, id))) {
        s->Update(points, count);
        markGeometry();
    }
}

void Decoration::UpdateLine(int id, double x1, double y1, double x2, double y2)
{
    if (auto* s = dynamic_cast<cShapeLine*>(FindShape(2, id))) {
        s->Update(x1, y1, x2, y2);
        markGeometry();
    }
}

void Decoration::UpdateArea(int id, double left, double top, double right, double bottom, bool filled)
{
    if (auto* s = dynamic_cast<cShapeArea*>(FindShape(5, id))) {
        s->Update(left, top, right, bottom, filled);
        markGeometry();
    }
}

void Decoration::UpdatePie(int id, const PointT<double>& centre, double radius, double yScale, double startAngle,
                           double endAngle, bool filled)
{
    if (auto* s = dynamic_cast<cShapePie*>(FindShape(6, id))) {
        s->Update(centre, radius, yScale, startAngle, endAngle, filled);
        markGeometry();
    }
}

void Decoration::UpdateImage(int id, const DataStorage::PixelPlane& source, const RectT<int>& sourceRect,
                             const PointT<double>& anchor)
{
    if (auto* s = dynamic_cast<cShapeImage*>(FindShape(7, id))) {
        s->Update(source, sourceRect, anchor);
        markGeometry();
    }
}

void Decoration::UpdateImage(int id, const DataStorage::DataPyramid& source, const RectT<int>& sourceRect,
                             const PointT<double>& anchor)
{
    if (auto* s = dynamic_cast<cShapeImage*>(FindShape(7, id))) {
        s->Update(source, sourceRect, anchor);
        markGeometry();
    }
}

// Setting the present value again costs nothing. EndUpdate derives Shown from these values, so
// hiding the last visible shape within a batch hides the decoration.
void Decoration::UpdateVisible(int id, bool visible)
{
    cShape* s = FindShape(0, id);
    if (s && s->visible != visible) {
        s->visible = visible;
        markGeometry();
    }
}

void Decoration::UpdateLineWidth(int id, double width)
{
    // Zero and negative widths become 1, the same width that BeginConstruct sets.
    if (cShape* s = FindShape(0, id))
        s->lineWidth = width <= 0 ? 1.0 : width;
}

void Decoration::UpdateLineStyle(int id, DataView::LineStyle style)
{
    if (cShape* s = FindShape(0, id))
        s->lineStyle = style;
}

void Decoration::UpdateLineColor(int id, const QColor& colour)
{
    if (cShape* s = FindShape(0, id))
        s->SetLineColor(colour);
}

// Marks no geometry as stale. EndUpdate emits Repaint even when no stale flag is set, so a change
// of opacity in a batch still reaches the screen.
void Decoration::UpdateOpacity(int id, float opacity)
{
    if (cShape* s = FindShape(0, id))
        s->opacity = opacity;
}

void Decoration::UpdateDrawEffect(int id, DataView::DrawEffect effect)
{
    if (cShape* s = FindShape(0, id))
        s->drawEffect = effect;
}

// An unknown id yields a default, here 1.0, so the caller cannot tell a missing shape from one
// with that value. The other style getters do likewise.
double Decoration::LineWidth(int id) const
{
    const cShape* s = FindShape(0, id);
    return s ? s->lineWidth : 1.0;
}

DataView::LineStyle Decoration::LineStyle(int id) const
{
    const cShape* s = FindShape(0, id);
    return s ? s->lineStyle : DataView::kSolidLine;
}

QColor Decoration::LineColor(int id) const
{
    const cShape* s = FindShape(0, id);
    return s ? s->lineColor : QColor(0, 0, 0);
}

float Decoration::Opacity(int id) const
{
    const cShape* s = FindShape(0, id);
    return s ? s->opacity : 1.0f;
}

DataView::DrawEffect Decoration::DrawEffect(int id) const
{
    const cShape* s = FindShape(0, id);
    return s ? s->drawEffect : DataView::DrawEffect_Overlay;
}

bool Decoration::IsVisible(int id) const
{
    const cShape* s = FindShape(0, id);
    return s && s->visible;
}

// ---- batching and display ----------------------------------------------------------

void Decoration::updateShown()
{
    // Shown needs both the decoration's own Visible flag and at least one visible shape. Hit
    // testing, dirty areas and painting all stop early without it.
    bool any = false;
    for (const cShape* shape : m_shapes)
        any |= shape->visible;
    if ((m_flags & Visible) && any)
        m_flags |= Shown;
    else
        m_flags &= ~unsigned(Shown);
}

void Decoration::updateLocalBounds()
{
    RectT<double> bounds;
    bool first = true;
    for (const cShape* shape : m_shapes) {
        const RectT<double> b = shape->LocalBounds();
        if (b.x0 >= b.x1 || b.y0 >= b.y1)
            continue;
        // The first real bounds are copied, not united, so that the default rectangle at the
        // origin cannot stretch the result. Shapes of 10 to 20 and 30 to 40 give 10 to 40, not 0
        // to 40.
        if (first)
            bounds = b;
        else
            bounds |= b;
        first = false;
    }
    m_localBounds = bounds;
    // The cached screen bounds depend on the local ones and must be computed again at the next
    // request.
    m_flags |= BoundsStale;
}

// Batching is a single flag, not a count: batches do not nest, and the first EndUpdate ends them.
void Decoration::BeginUpdate()
{
    m_flags |= Batching;
}

// Visibility and bounds are settled before the signal, so a receiver that reacts at once finds
// them up to date. The argument is true when no drawn area is on record, as after CleanupGPU.
void Decoration::EndUpdate()
{
    m_flags &= ~unsigned(Batching);
    updateShown();
    if (m_flags & (VerticesStale | BoundsStale))
        updateLocalBounds();
    if (m_flags & Connected)
        emit Repaint(m_lastDirtyRect.isEmpty());
}

void Decoration::SetVisible(bool visible)
{
    if (bool(m_flags & Visible) == visible)
        return;
    if (visible) {
        m_flags |= Visible;
        updateShown();
    } else {
        // Hiding needs no look at the shapes, so Shown goes together with Visible.
        m_flags &= ~unsigned(Visible | Shown);
    }
    // Shapes hidden or shown while the decoration was away get their
    // vertices and bounds anew.
    markGeometry();
    // A hidden decoration adds nothing to the dirty region, so the region alone would not bring
    // back what it covered. Inside a batch the signal is left to EndUpdate.
    if ((m_flags & Connected) && !(m_flags & Batching))
        emit Repaint(true);
}

// The argument false suffices because m_lastDirtyRect still holds the old place, and the next
// frame joins it with the new one. While hidden, the transform is stored without a signal.
void Decoration::SetTransform(const tAffineTransform<double>& transform)
{
    m_transform = transform;
    markGeometry();
    if ((m_flags & Shown) && (m_flags & Connected) && !(m_flags & Batching))
        emit Repaint(false);
}

// Collects hits from visible shapes with a negative id; shapes with other ids are drawn but cannot
// be hit.
std::vector<int> Decoration::HitTest(const PointT<double>& point, eHitTestType type) const
{
    std::vector<int> hits;
    if (!(m_flags & Shown))
        return hits;
    // The point is taken back into the shapes' own coordinates instead of transforming every
    // shape. With a shift of 10 to the right, the point 25, 5 is tested at 15, 5. The transform
    // must be invertible.
    tAffineTransform<double> inverse = m_transform;
    inverse.invert();
    const PointT<double> local = inverse.map(point);
    for (const cShape* shape : m_shapes)
        if (shape->id < 0 && shape->visible)
            shape->HitTest(local, type, hits);
    return hits;
}

// Computed on demand and cached, so this const method writes members. Changes to the transform or
// the local bounds must set BoundsStale, or the old rectangle is returned.
RectT<double> Decoration::ScreenBounds() const
{
    if (m_flags & BoundsStale) {
        m_flags &= ~unsigned(BoundsStale);
        m_screenBounds = m_localBounds.isEmpty() ? RectT<double>() : TransformRect2AABB(m_transform, m_localBounds);
    }
    return m_screenBounds;
}

// ---- viewport side ------------------------------------------------------------------

void Decoration::SetConnected(bool connected)
{
    if (connected)
        m_flags |= Connected;
    else
        m_flags &= ~unsigned(Connected);
}

// Returns the number of visible shapes with the ants effect, or 0 when the decoration is hidden or
// outside the viewport. The stale flags are read for antsOnly before this method clears them, so
// that order has to stay.
int Decoration::AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& region,
                                      const RectT<int>& viewportRect)
{
    if (!(m_flags & Shown)) {
        // Nothing is on screen from here on, so the next showing starts without an old area to
        // join.
        m_lastDirtyRect = RectT<int>();
        return 0;
    }
    // A frame that only the ants asked for, on a decoration that has not
    // moved or changed shape: only the ants' own band needs redrawing.
    const bool antsOnly = viewport && viewport->AntsOnlyFrame() && !(m_flags & (VerticesStale | BoundsStale));
    // Bounds follow geometry changes made outside a batch too.
    if (m_flags & VerticesStale)
        updateLocalBounds();
    int ants = 0;
    // Kept in a variable so that every shape sees the same state; the flag is cleared once all
    // have been told.
    const bool stale = m_flags & VerticesStale;
    for (cShape* shape : m_shapes) {
        shape->AddDirtyBackgroundGPU(viewport, region, viewportRect, stale);
        // Hidden ants do not move on screen: they keep no animation going.
        ants += shape->visible && shape->drawEffect == DataView::DrawEffect_Ants;
    }
    m_flags &= ~unsigned(VerticesStale);

    RectT<int> r = round_cast(ScreenBounds());
    const RectT<int>& v = viewportRect;
    if (r.x1 <= v.x0 || r.x0 >= v.x1 || r.y1 <= v.y0 || r.y0 >= v.y1) {
        ants = 0;
    } else if (!r.isEmpty()) {
        // One pixel more on each side, then outwards to multiples of 8: 10 to 30 grows to 9 to 31
        // and becomes 8 to 32.
        r = DataStorage::tGrid<8, 8>::AlignedRect(RectT<int>(r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1));
        if (!antsOnly)
            m_lastDirtyRect = m_lastDirtyRect.isEmpty() ? r : (m_lastDirtyRect | r);
    }
    if (antsOnly) {
        // antsOnly implies a viewport, so the pointer needs no test here. If the ants have not
        // moved, nothing is added to the region.
        if (ants != 0 && viewport->AntsMoved())
            for (const cShape* shape : m_shapes)
                if (shape->visible && shape->drawEffect == DataView::DrawEffect_Ants)
                    shape->AddAntsBand(region, viewportRect);
    } else if (!m_lastDirtyRect.isEmpty()) {
        // Also reached when the shapes have just left the viewport: m_lastDirtyRect then still
        // holds their former place, which gets redrawn.
        region.Include(m_lastDirtyRect & viewportRect);
    }
    // The joined rectangle served this frame alone. Keeping only the present area stops the
    // redrawn part from growing with each move.
    m_lastDirtyRect = r;
    return ants;
}

void Decoration::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region)
{
    // Relies on the bounds settled by AddDirtyBackgroundGPU. A region that misses them spares the
    // calls to all shapes.
    if (!(m_flags & Shown) || !region.intersects(round_cast(ScreenBounds())))
        return;
    for (cShape* shape : m_shapes)
        shape->PaintGPU(viewport, region);
}

void Decoration::MarkFullDirty()
{
    for (cShape* shape : m_shapes)
        shape->MarkFullDirty();
}

bool Decoration::IsResourcesGPU() const
{
    for (const cShape* shape : m_shapes)
        if (shape->IsResourcesGPU())
            return true;
    return false;
}

// The shapes themselves stay and only give up their GPU resources. Forgetting the last area makes
// the next EndUpdate emit Repaint(true) if no frame comes in between.
void Decoration::CleanupGPU(FastViewport* viewport)
{
    for (cShape* shape : m_shapes)
        shape->CleanupGPU(viewport);
    m_lastDirtyRect = RectT<int>();
}

} // namespace Tavil::GPU
