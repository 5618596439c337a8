/*
 * Draws and hit-tests the shapes of a decoration, from dots and lines to areas, pies and pictures.
 * Update stores geometry in decoration coordinates, AddDirtyBackgroundGPU maps it through the
 * owner's transform, and PaintGPU and AddAntsBand read only the mapped result. A collection
 * therefore has to come before painting, and for the vertex shapes it must be a stale one after
 * each change of geometry or transform. Hit tests work on the stored geometry and need no
 * collection. Pictures follow the same path with a grid of textures in place of vertices.
 */
#include "view/Shapes.h"

#include "core/AutoConvertingCopy.h"
#include "core/Grid.h"
#include "core/PixelPlane.h"
#include "core/RoundCast.h"
#include "view/FastViewport.h"
#include "view/ShapeGeometry.h"
#include "view/TextureGridPaint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavil::GPU {

using Detail::PointT;
using Detail::RectT;
using DPointD = Detail::PointT<double>;

// ---- cShape -----------------------------------------------------------------

cShape::cShape(Decoration* o, int i, bool v)
    : owner(o), id(i), visible(v), drawEffect(o->m_drawEffect), opacity(o->m_opacity), lineColor(o->m_lineColor),
      lineStyle(o->m_lineStyle), lineWidth(o->m_lineWidth)
{
}

cShape::~cShape() = default;

bool cShape::SetLineColor(const QColor& colour)
{
    if (lineColor == colour)
        return false;
    lineColor = colour;
    return true;
}

double cShape::tolerance() const
{
    // In decoration units, like the points it is compared with. Width 1 gives 1.75 and is raised
    // to 2.5; width 4 gives 3.25. The floor applies up to a width of 2.5 and keeps thin lines easy
    // to grab.
    return std::max(1.25 + lineWidth / 2, 2.5);
}

QColor cShape::overlayColour() const
{
    QColor c = lineColor;
    // Line alpha 0.5 at opacity 0.5 gives 0.25. The clamp is needed because opacity is not limited
    // here and setAlphaF expects a value from 0 to 1.
    c.setAlphaF(std::clamp(static_cast<float>(lineColor.alphaF()) * opacity, 0.0f, 1.0f));
    return c;
}

FPoint cShape::toScreen(const DPointD& p) const
{
    // Rounding comes after the mapping, so vertices sit on whole viewport pixels at any zoom, not
    // on whole decoration units.
    const PointT<int> r = round_cast(owner->Transform().map(p));
    return FPoint(static_cast<float>(r.x), static_cast<float>(r.y));
}

void cShape::drawLines(FastViewport* viewport, const FPoint* points, unsigned long count, bool strip,
                       float width) const
{
    // Ants take neither style nor width, and contrast lines take no colour. Any other effect draws
    // no line at all.
    switch (drawEffect) {
    case DataView::DrawEffect_Overlay:
        viewport->Draw_LineOverlay(points, count, strip, overlayColour(), lineStyle, width);
        break;
    case DataView::DrawEffect_Ants: viewport->Draw_LineAnts(points, count, strip, lineColor); break;
    case DataView::DrawEffect_Contrast: viewport->Draw_LineContrast(points, count, strip, lineStyle, width); break;
    default: break;
    }
}

void cShape::addSegmentBand(Detail::tRegion<int>& region, const RectT<int>& viewportRect, const FPoint* points,
                            unsigned long count, bool strip)
{
    // Lines are drawn a third of a pixel down and right of their vertices;
    // two pixels around each segment's box hold every pixel they touch.
    const unsigned long step = strip ? 1 : 2;
    // Written as i + 1 < count so that a count of 0 does not wrap around. Five strip vertices give
    // four segments; four pair vertices give two, starting at 0 and 2.
    for (unsigned long i = 0; i + 1 < count; i += step) {
        const FPoint& a = points[i];
        const FPoint& b = points[i + 1];
        // The right and bottom edges are exclusive, hence 3 there against 2 on the other sides: a
        // segment from x 10 to 20 gives 8 to 23, which is pixels 8 to 22.
        const RectT<int> box(static_cast<int>(std::floor(std::min(a.x, b.x))) - 2,
                             static_cast<int>(std::floor(std::min(a.y, b.y))) - 2,
                             static_cast<int>(std::ceil(std::max(a.x, b.x))) + 3,
                             static_cast<int>(std::ceil(std::max(a.y, b.y))) + 3);
        const RectT<int> seen = box & viewportRect;
        if (!seen.isEmpty())
            region.Include(seen);
    }
}

// ---- points -----------------------------------------------------------------

cShapePoints::cShapePoints(Decoration* o, int i, bool v, const DPointD* points, unsigned long count) : cShape(o, i, v)
{
    Update(points, count);
}

void cShapePoints::Update(const DPointD* points, unsigned long count)
{
    // A null list counts as empty whatever count says, so the assign below never steps from a null
    // pointer.
    if (!points)
        count = 0;
    m_points.assign(points, points + count);
    // Drops the old vertices so that they cannot be painted for the new points; the shape draws
    // nothing until a stale collection fills them again.
    m_screen.clear();
}

RectT<double> cShapePoints::LocalBounds() const
{
    if (!visible || m_points.empty())
        return {};
    const double h = lineWidth / 2;
    RectT<double> r(m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y);
    for (const DPointD& p : m_points) {
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    // A point covers its whole pixel, hence the extra 1 on the right and bottom. One point at (10,
    // 10) with width 2 gives the box 9 to 12 on both axes.
    return RectT<double>(r.x0 - h, r.y0 - h, r.x1 + 1 + h, r.y1 + 1 + h);
}

void cShapePoints::AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const RectT<int>&, bool stale)
{
    // A hidden shape skips the refill even when stale, so it needs another stale collection once
    // it is shown.
    if (!stale || !visible)
        return;
    m_screen.resize(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_screen[i] = toScreen(m_points[i]);
}

bool cShapePoints::hitPairs(const DPointD& p, int step) const
{
    const double tol = tolerance();
    // Step 1 tests connected points and step 2 separate pairs: five points give four pairs in the
    // first case, and (0, 1) and (2, 3) in the second. Fewer than two points give no pair.
    for (std::size_t i = 0; i + 1 < m_points.size(); i += static_cast<std::size_t>(step))
        if (GetClosestPointDistance(m_points[i], m_points[i + 1], p) <= tol)
            return true;
    return false;
}

void cShapeDots::HitTest(const DPointD& p, Decoration::eHitTestType, std::vector<int>& hits) const
{
    if (hitPairs(p, 2))
        hits.push_back(id);
}

void cShapeDots::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    if (!visible || m_screen.empty())
        return;
    // Only these two effects have a dot primitive. With ants nothing is drawn, which agrees with
    // dots adding no ants band.
    if (drawEffect == DataView::DrawEffect_Overlay)
        viewport->Draw_DotsOverlay(m_screen.data(), m_screen.size(), overlayColour(), float(lineWidth));
    else if (drawEffect == DataView::DrawEffect_Contrast)
        viewport->Draw_DotsContrast(m_screen.data(), m_screen.size(), float(lineWidth));
}

void cShapeLines::HitTest(const DPointD& p, Decoration::eHitTestType, std::vector<int>& hits) const
{
    if (hitPairs(p, 2))
        hits.push_back(id);
}

void cShapeLines::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    // Clearing the lowest bit drops a last point without a partner, so five vertices draw as two
    // lines.
    if (visible && m_screen.size() >= 2)
        drawLines(viewport, m_screen.data(), m_screen.size() & ~std::size_t(1), false, float(lineWidth));
}

void cShapeLines::AddAntsBand(Detail::tRegion<int>& region, const RectT<int>& viewportRect) const
{
    // Uses the same even count as PaintGPU, so the band covers just the lines that are drawn.
    if (visible)
        addSegmentBand(region, viewportRect, m_screen.data(), m_screen.size() & ~std::size_t(1), false);
}

void cShapePolyline::HitTest(const DPointD& p, Decoration::eHitTestType, std::vector<int>& hits) const
{
    if (hitPairs(p, 1))
        hits.push_back(id);
}

void cShapePolyline::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    // The strip is not closed here; a closed outline needs its first point repeated at the end of
    // the list.
    if (visible && !m_screen.empty())
        drawLines(viewport, m_screen.data(), m_screen.size(), true, float(lineWidth));
}

void cShapePolyline::AddAntsBand(Detail::tRegion<int>& region, const RectT<int>& viewportRect) const
{
    if (visible)
        addSegmentBand(region, viewportRect, m_screen.data(), m_screen.size(), true);
}

// ---- line -------------------------------------------------------------------

cShapeLine::cShapeLine(Decoration* o, int i, bool v, double x1, double y1, double x2, double y2) : cShape(o, i, v)
{
    Update(x1, y1, x2, y2);
}

// Leaves the screen vertices as they were, so the new end points show only after the next stale
// collection.
void cShapeLine::Update(double x1, double y1, double x2, double y2)
{
    m_a = DPointD(x1, y1);
    m_b = DPointD(x2, y2);
}

RectT<double> cShapeLine::LocalBounds() const
{
    if (!visible || degenerate())
        return {};
    RectT<double> r(m_a.x, m_a.y, m_b.x, m_b.y);
    // The end points may come in any order; the width and height tests below need ordered edges.
    r.normalize();
    // An axis-parallel line keeps its flat box: it alone does not widen the
    // decoration's bounds.
    if (r.width() > 0 && r.height() > 0) {
        // A slanted line grows by half its width on each side: (0, 0) to (10, 5) with width 2
        // gives (-1, -1) to (11, 6).
        const double h = lineWidth / 2;
        r = RectT<double>(r.x0 - h, r.y0 - h, r.x1 + h, r.y1 + h);
    }
    return r;
}

void cShapeLine::HitTest(const DPointD& p, Decoration::eHitTestType, std::vector<int>& hits) const
{
    // The degenerate test matters because GetClosestPoint returns the first point for equal ends,
    // which would make the vanished line hit around that spot.
    if (!degenerate() && GetClosestPointDistance(m_a, m_b, p) <= tolerance())
        hits.push_back(id);
}

void cShapeLine::AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const RectT<int>&, bool stale)
{
    if (!stale || !visible || degenerate())
        return;
    m_screen[0] = toScreen(m_a);
    m_screen[1] = toScreen(m_b);
}

void cShapeLine::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    if (visible && !degenerate())
        drawLines(viewport, m_screen, 2, true, float(lineWidth));
}

void cShapeLine::AddAntsBand(Detail::tRegion<int>& region, const RectT<int>& viewportRect) const
{
    if (visible && !degenerate())
        addSegmentBand(region, viewportRect, m_screen, 2, true);
}

// ---- area -------------------------------------------------------------------

cShapeArea::cShapeArea(Decoration* o, int i, bool v, double left, double top, double right, double bottom,
                       bool filled)
    : cShape(o, i, v)
{
    Update(left, top, right, bottom, filled);
}

void cShapeArea::Update(double left, double top, double right, double bottom, bool filled)
{
    m_filled = filled;
    m_left = left;
    m_top = top;
    // Turns the inclusive edge into an exclusive one: left 10 and right 19 store 10 and 20, ten
    // pixels wide. Right equal to left is one pixel wide, and right one less than left makes the
    // area degenerate.
    m_right = right + 1;
    m_bottom = bottom + 1;
}

RectT<double> cShapeArea::LocalBounds() const
{
    if (!visible || degenerate())
        return {};
    // The line width adds nothing because PaintGPU outlines an area with a fixed width of 1.
    return RectT<double>(m_left, m_top, m_right, m_bottom);
}

void cShapeArea::HitTest(const DPointD& p, Decoration::eHitTestType type, std::vector<int>& hits) const
{
    if (degenerate())
        return;
    if (type == Decoration::HitInside) {
        // Half-open like the stored edges: with 10 and 20 stored, 10 is inside and 20 is not, so
        // areas that touch do not both claim a point.
        if (m_left <= p.x && p.x < m_right && m_top <= p.y && p.y < m_bottom)
            hits.push_back(id);
        return;
    }
    // The outline is tested on the last pixel column and row, one less than the exclusive edges.
    const DPointD c[4] = {{m_left, m_top}, {m_right - 1, m_top}, {m_right - 1, m_bottom - 1}, {m_left, m_bottom - 1}};
    // Returns at the first side that matches, since near a corner two sides do and the id must be
    // reported once. The modulo joins the last corner to the first.
    for (int i = 0; i < 4; ++i)
        if (GetClosestPointDistance(c[i], c[(i + 1) % 4], p) <= 2.5) {
            hits.push_back(id);
            return;
        }
}

void cShapeArea::AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const RectT<int>&, bool stale)
{
    if (!stale || !visible || degenerate())
        return;
    // Corners go round from the top left through the top right, the order the closed strip and the
    // adjustments below rely on.
    m_screen[0] = toScreen(DPointD(m_left, m_top));
    m_screen[1] = toScreen(DPointD(m_right, m_top));
    m_screen[2] = toScreen(DPointD(m_right, m_bottom));
    m_screen[3] = toScreen(DPointD(m_left, m_bottom));
    // Done after the mapping, so the outline moves in by one screen pixel at any zoom: a right
    // edge of 20 at scale 2 maps to 40 and is outlined at 39. A filled area keeps the exclusive
    // edge.
    if (!m_filled) {
        // The outline runs on the area's last pixel row and column.
        m_screen[1].x -= 1;
        m_screen[2].x -= 1;
        m_screen[2].y -= 1;
        m_screen[3].y -= 1;
    }
    // The fifth vertex repeats the first and closes the strip.
    m_screen[4] = m_screen[0];
}

void cShapeArea::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    if (!visible || degenerate())
        return;
    // Filling exists only for the overlay effect. A filled area with ants or contrast falls
    // through to an outline along its unadjusted corners.
    if (m_filled && drawEffect == DataView::DrawEffect_Overlay)
        viewport->Draw_RectOverlay(m_screen, overlayColour());
    else
        drawLines(viewport, m_screen, 5, true, 1.0f);
}

void cShapeArea::AddAntsBand(Detail::tRegion<int>& region, const RectT<int>& viewportRect) const
{
    if (visible && !degenerate())
        addSegmentBand(region, viewportRect, m_screen, 5, true);
}

// ---- pie --------------------------------------------------------------------

cShapePie::cShapePie(Decoration* o, int i, bool v, const DPointD& centre, double radius, double yScale,
                     double startAngle, double endAngle, bool filled)
    : cShape(o, i, v)
{
    Update(centre, radius, yScale, startAngle, endAngle, filled);
}

void cShapePie::Update(const DPointD& centre, double radius, double yScale, double startAngle, double endAngle,
                       bool filled)
{
    m_centre = centre;
    m_radius = radius;
    m_yScale = yScale;
    m_start = startAngle;
    m_end = endAngle;
    m_filled = filled;
    // Marks the vertices as invalid, so PaintGPU and AddAntsBand skip the old curve until a stale
    // collection computes the new one.
    m_count = 0;
}

RectT<double> cShapePie::LocalBounds() const
{
    if (!visible || degenerate())
        return {};
    // The box is that of the whole ellipse even for part of a turn. Centre (50, 50), radius 10 and
    // y scale 0.5 give (40, 45) to (61, 56), the last pixel included.
    const double ry = m_radius * m_yScale;
    return RectT<double>(m_centre.x - m_radius, m_centre.y - ry, m_centre.x + m_radius + 1, m_centre.y + ry + 1);
}

void cShapePie::HitTest(const DPointD& p, Decoration::eHitTestType type, std::vector<int>& hits) const
{
    // A y scale of 0 would divide by zero below.
    if (degenerate() || m_yScale == 0)
        return;
    // Dividing the vertical offset by the y scale turns the ellipse back into a circle, so one
    // radius serves all directions. With radius 10 and y scale 0.5, a point 5 below the centre
    // gets distance 10 and lies on the outline.
    const double d = Magnitude(DPointD(p.x - m_centre.x, (p.y - m_centre.y) / m_yScale));
    const bool hit = type == Decoration::HitInside ? d <= m_radius : (m_radius - 2.5 <= d && d <= m_radius + 2.5);
    if (hit)
        hits.push_back(id);
}

void cShapePie::AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const RectT<int>&, bool stale)
{
    if (!stale || !visible)
        return;
    if (degenerate()) {
        m_count = 0;
        return;
    }
    const tAffineTransform<double>& t = owner->Transform();
    const double onScreen = m_radius * t.getScale();
    // The step count grows with the root of the radius on screen, which keeps the gap between
    // chord and arc nearly constant, about 0.05 pixel for a full turn. Radius 150 gives 125 steps
    // and radius 600 gives 250.
    int n = round_cast(std::sqrt(onScreen / 600.0) * 250.0);
    // At least a hexagon for tiny radii. The upper limit leaves one slot free because n steps need
    // n + 1 vertices.
    n = std::clamp(n, 6, kMaxVertices - 1);
    // A full turn is spaced evenly and closed on its first vertex; a part
    // of a turn runs from the start to the end angle, its last vertex on
    // the end.
    const double span = m_end - m_start;
    // The threshold is 2π in single precision less a small slack, slightly above 2π in double. A
    // span of exactly the double value takes the other branch, whose last vertex then lands back
    // on the start.
    const bool fullTurn = span >= 6.2831854820251465 - 1e-9;
    const double step = fullTurn ? 6.283185307179586 / n : span / n;
    // With n = 100 a full turn computes 100 vertices and copies the last, while a quarter turn
    // computes all 101. Both end with n + 1.
    const int computed = fullTurn ? n : n + 1;
    for (int k = 0; k < computed; ++k) {
        const double a = m_start + k * step;
        // The sine is subtracted because y grows downwards, so with a positive y scale angles run
        // counter-clockwise from the right in decoration coordinates.
        const DPointD q = t.map(m_centre.x + m_radius * std::cos(a), m_centre.y - m_radius * m_yScale * std::sin(a));
        // Not rounded to whole pixels as toScreen does, which would make the curve look uneven.
        m_vertices[k] = FPoint(static_cast<float>(q.x), static_cast<float>(q.y));
    }
    // Copied, not computed, so rounding errors cannot leave a gap at the seam.
    if (fullTurn)
        m_vertices[n] = m_vertices[0];
    m_count = n + 1;
    m_screenCentre = toScreen(m_centre);
}

void cShapePie::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    if (!visible || degenerate() || m_count == 0)
        return;
    // Only the overlay fill uses the centre. The outline follows the arc alone, without lines to
    // the centre, so part of a turn stays open.
    if (m_filled && drawEffect == DataView::DrawEffect_Overlay)
        viewport->Draw_PieOverlay(m_screenCentre, m_vertices, m_count, overlayColour());
    else
        drawLines(viewport, m_vertices, static_cast<unsigned long>(m_count), true, 1.0f);
}

void cShapePie::AddAntsBand(Detail::tRegion<int>& region, const RectT<int>& viewportRect) const
{
    if (visible && !degenerate())
        addSegmentBand(region, viewportRect, m_vertices, static_cast<unsigned long>(m_count), true);
}

// ---- picture ----------------------------------------------------------------

namespace {

// Shared by all pictures. Unsigned, so counting past the largest value wraps to 0 in a defined
// way.
unsigned g_transaction = 0;

} // namespace

int cShapeImage::NextTransactionId()
{
    ++g_transaction;
    // Skips 0 after the wrap: the id -1 is followed by 1. Ids above the int range come out
    // negative, so they must not be compared by size.
    if (g_transaction == 0)
        g_transaction = 1;
    return static_cast<int>(g_transaction);
}

void cShapeImage::SetTransactionCounter(int value)
{
    g_transaction = static_cast<unsigned>(value);
}

cShapeImage::cShapeImage(Decoration* o, int i, bool v, const DataStorage::PixelPlane& source,
                         const RectT<int>& sourceRect, const DPointD& anchor)
    : cShape(o, i, v)
{
    Update(source, sourceRect, anchor);
}

cShapeImage::cShapeImage(Decoration* o, int i, bool v, const DataStorage::DataPyramid& source,
                         const RectT<int>& sourceRect, const DPointD& anchor)
    : cShape(o, i, v)
{
    Update(source, sourceRect, anchor);
}

void cShapeImage::Update(const DataStorage::PixelPlane& source, const RectT<int>& sourceRect, const DPointD& anchor)
{
    take(source, sourceRect, anchor);
}

void cShapeImage::Update(const DataStorage::DataPyramid& source, const RectT<int>& sourceRect, const DPointD& anchor)
{
    take(source, sourceRect, anchor);
}

template <class Source>
void cShapeImage::take(const Source& source, const RectT<int>& sourceRect, const DPointD& anchor)
{
    const RectT<int> whole = source.rect();
    if (!whole.isEmpty() && !(sourceRect == whole)) {
        // A rectangle reaching beyond the source is cut to it; one wholly outside leaves an empty
        // pyramid, which draws nothing.
        const RectT<int> r = sourceRect & whole;
        if (r.isEmpty()) {
            m_pyramid = DataStorage::DataPyramid();
        } else {
            // A paletted source keeps its palette in the cropped copy; any other takes its pixel
            // format from the colour and extra filters. The profile goes along in both cases.
            DataStorage::PixelPlane part = source.palette()
                ? DataStorage::PixelPlane(source.palette(), r.size(), source.profile())
                : DataStorage::PixelPlane(source.pixelFormat(DataStorage::Filter_Color | DataStorage::Filter_Extra),
                                          r.size(), source.profile());
            // The cropped part is moved to the origin, so after a crop the anchor counts from the
            // part's corner, not from the source's.
            DataStorage::copy(part, source, r, PointT<int>(0, 0));
            m_pyramid = part;
        }
    } else {
        // The whole source: its tiles are shared, copied on write.
        m_pyramid = source;
    }
    const RectT<int> own = m_pyramid.rect();
    // The anchor is the picture's point that falls on the decoration's origin: 100 by 50 pixels
    // with anchor (10, 5) cover (-10, -5) to (90, 45).
    m_bounds = RectT<double>(own.x0 - anchor.x, own.y0 - anchor.y, own.x1 - anchor.x, own.y1 - anchor.y);
    m_grid.MarkFullDirty(NextTransactionId());
}

RectT<double> cShapeImage::LocalBounds() const
{
    return visible ? m_bounds : RectT<double>();
}

void cShapeImage::HitTest(const DPointD& p, Decoration::eHitTestType, std::vector<int>& hits) const
{
    // The whole box counts, transparent pixels included, and the hit test type makes no
    // difference.
    if (m_bounds.x0 <= p.x && p.x < m_bounds.x1 && m_bounds.y0 <= p.y && p.y < m_bounds.y1)
        hits.push_back(id);
}

bool cShapeImage::MarkFullDirty()
{
    m_grid.MarkFullDirty(NextTransactionId());
    return true;
}

void cShapeImage::AddAntsBand(Detail::tRegion<int>& region, const RectT<int>& viewportRect) const
{
    // The stripes fill the picture wherever it is not transparent.
    if (!visible || m_bounds.isEmpty())
        return;
    // All four corners are mapped, so a rotated picture gets the upright box around it. Floor and
    // ceil widen it correctly for negative coordinates too, where a plain cast would cut -0.5 to
    // 0.
    const RectT<double> box = TransformRect2AABB(owner->Transform(), m_bounds);
    const RectT<int> seen = RectT<int>(static_cast<int>(std::floor(box.x0)) - 1, static_cast<int>(std::floor(box.y0)) - 1,
                                       static_cast<int>(std::ceil(box.x1)) + 1, static_cast<int>(std::ceil(box.y1)) + 1)
                            & viewportRect;
    if (!seen.isEmpty())
        region.Include(seen);
}

// Ignores the stale flag and works at every collection, because the visible nodes and the textures
// they need are looked up here.
void cShapeImage::AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>&, const RectT<int>& viewportRect,
                                        bool)
{
    if (!visible || m_pyramid.levelCount() == 0 || m_pyramid.rect().isEmpty())
        return;
    if (!m_grid.InitCache(&m_pyramid, viewport->MonitorProfile()))
        return;
    // T maps pyramid pixels to viewport pixels.
    tAffineTransform<double> t = owner->Transform();
    // Applied before the owner's mapping, so pyramid pixel (0, 0) lands on the top left of the
    // bounds.
    t.translate(m_bounds.x0, m_bounds.y0);
    tAffineTransform<double> inverse = t;
    inverse.invert();
    // Maps the viewport back into the picture to find which pixels can be seen; with rotation this
    // is the box around them and may hold more than is visible.
    RectT<double> part = TransformRect2AABB(
        inverse, RectT<double>(viewportRect.x0, viewportRect.y0, viewportRect.x1, viewportRect.y1));
    const RectT<int> whole = m_pyramid.rect();
    part &= RectT<double>(whole.x0, whole.y0, whole.x1, whole.y1);
    // A transform without a usable inverse can give infinite or NaN edges, and converting those to
    // int below would be undefined.
    if (part.isEmpty() || !std::isfinite(part.x0) || !std::isfinite(part.x1))
        return;
    double sx = 1, sy = 1;
    t.getScaleXY(sx, sy);
    // The larger of the two scales picks the level, so the axis shown in more detail decides.
    double scale = std::max(sx, sy);
    const int level = m_pyramid.GetLevelForScale(scale, true);
    if (level > 0) {
        // Each level halves the size, so level 2 has factor 4: a part from 0 to 400 becomes 0 to
        // 100. The transform is scaled by the same factor, which keeps the picture in place on
        // screen.
        const double f = double(1 << level);
        part = RectT<double>(part.x0 / f, part.y0 / f, part.x1 / f, part.y1 / f);
        t.scale(f, f);
    }
    // Rounded outwards so that partly visible pixels at the edge are kept, then cut to the level
    // because rounding up may pass its end.
    const RectT<int> levelPart = RectT<int>(static_cast<int>(std::floor(part.x0)), static_cast<int>(std::floor(part.y0)),
                                            static_cast<int>(std::ceil(part.x1)), static_cast<int>(std::ceil(part.y1)))
                                 & m_pyramid.Level(level).rect();
    if (levelPart.isEmpty())
        return;
    // Textures are handled in nodes of 128 by 128 pixels; pixels 0 to 299 touch nodes 0 to 2.
    const RectT<int> nodes = DataStorage::tGrid<128, 128>::ElementRect2Nodes(levelPart);
    // A paletted picture counts as smooth only if its palette does too.
    const bool smooth = m_pyramid.isSmooth() && (!m_pyramid.palette() || m_pyramid.palette()->isSmooth());
    // Linear only when shrinking a smooth picture. At scale 1 or more this is nearest, and
    // enlarging follows the owner's own setting.
    const eTexFilter minFilter = scale < 1.0 && smooth ? TexFilter_Linear : TexFilter_Nearest;
    const eTexFilter magFilter = owner->IsMagnificationFiltering() ? TexFilter_Linear : TexFilter_Nearest;
    // A positive result asks for another frame, so that the collection runs again and the update
    // can go on.
    if (m_grid.UpdateTextures(nodes, level, scale, t, minFilter, magFilter, false) > 0)
        viewport->RequestNextFrame();
}

void cShapeImage::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region)
{
    // The grid has nothing to draw until a collection has set up its cache and given it nodes.
    if (!visible || !m_grid.IsValidCache() || m_grid.nodeRect().isEmpty())
        return;
    // A picture over the image never draws as the main plane.
    if (drawEffect == DataView::DrawEffect_MainPlane)
        return;
    PaintTextureGrid(viewport, m_grid, drawEffect, opacity, region);
}

} // namespace Tavil::GPU
