#include "drawing/BrushMarkGeometry.h"

#include <cmath>

using Tavil::MatrixBase;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;

namespace BrushMarks {

namespace {

// Far beyond any image side, small enough that sums of two coordinates and
// a box side stay inside an int.
constexpr double kCoordinateLimit = 536870912.0; // 2^29

float distance(float dx, float dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// Walks the pixels of `area` that do not hold `value` yet and marks those
// for which covered(x, y) holds; (x, y) are image coordinates.
template <class Covered>
void paintWhere(MatrixBase<unsigned char>& buffer, const RectT<int>& area, int value, Covered covered)
{
    const auto mark = static_cast<unsigned char>(value);
    for (int y = area.y0; y < area.y1; ++y) {
        unsigned char* row = &buffer(0, y - area.y0);
        for (int x = area.x0; x < area.x1; ++x) {
            unsigned char& sample = row[x - area.x0];
            if (sample != value && covered(x, y))
                sample = mark;
        }
    }
}

} // namespace

int roundCoordinate(float v)
{
    double rounded = std::floor(static_cast<double>(v) + 0.5);
    if (!(rounded >= -kCoordinateLimit))
        rounded = -kCoordinateLimit;
    else if (rounded > kCoordinateLimit)
        rounded = kCoordinateLimit;
    return static_cast<int>(rounded);
}

RectT<int> circleBox(const PointT<float>& centre, float radius)
{
    const int side = roundCoordinate(2.0f * radius);
    const int x0 = roundCoordinate(centre.x - radius);
    const int y0 = roundCoordinate(centre.y - radius);
    return RectT<int>(x0, y0, x0 + side, y0 + side);
}

RectT<int> strokeBox(const PointT<float>& from, const PointT<float>& to, float radius)
{
    RectT<float> span(from.x, from.y, to.x, to.y);
    span.normalize();
    return RectT<int>(roundCoordinate(span.x0 - radius), roundCoordinate(span.y0 - radius),
                      roundCoordinate(span.x1 + radius), roundCoordinate(span.y1 + radius));
}

bool needsSplitting(const PointT<float>& from, const PointT<float>& to, float radius)
{
    const float width = 2.0f * radius;
    const float boxArea = (std::fabs(from.x - to.x) + width) * (std::fabs(from.y - to.y) + width);
    if (!(boxArea > 16384.0f))
        return false;
    const float len = distance(to.x - from.x, to.y - from.y);
    return boxArea / (width * width + len * width) > 2.0f;
}

void paintCircle(MatrixBase<unsigned char>& buffer, const RectT<int>& area, const RectT<int>& box, float radius,
                 int value)
{
    if (radius <= 1.0f) {
        paintWhere(buffer, area, value, [](int, int) { return true; });
        return;
    }
    // The centre of the unclipped box, so that clipping does not move the disc.
    const float cx = static_cast<float>(box.x0 + box.x1) * 0.5f;
    const float cy = static_cast<float>(box.y0 + box.y1) * 0.5f;
    const float radius2 = radius * radius;
    paintWhere(buffer, area, value, [&](int x, int y) {
        const float dx = cx - (static_cast<float>(x) + 0.5f);
        const float dy = cy - (static_cast<float>(y) + 0.5f);
        return dx * dx + dy * dy <= radius2;
    });
}

void paintStroke(MatrixBase<unsigned char>& buffer, const RectT<int>& area, const RectT<int>& box,
                 const PointT<float>& from, const PointT<float>& to, float radius, int value)
{
    // A box one pixel across holds nothing but the stroke itself.
    if (box.width() == 1 || box.height() == 1) {
        paintWhere(buffer, area, value, [](int, int) { return true; });
        return;
    }
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float len = distance(dx, dy);
    const float len2 = dx * dx + dy * dy;
    const float c = from.x * to.y - from.y * to.x;
    // Distances to the line come out multiplied by len; the tolerance turns
    // away most pixels before any square root.
    const float tol = radius * len + 0.001f;
    paintWhere(buffer, area, value, [&](int x, int y) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        const float t = std::fabs((from.y - to.y) * px + (to.x - from.x) * py + c);
        if (t > tol)
            return false;
        const float proj = (px - from.x) * dx + (py - from.y) * dy;
        float d;
        if (proj <= 0.0f)
            d = distance(px - from.x, py - from.y);
        else if (proj >= len2)
            d = distance(px - to.x, py - to.y);
        else
            d = t / len;
        return d < radius;
    });
}

} // namespace BrushMarks
