#pragma once
// The pixels a pencil mark covers: boxes and per-pixel tests of the two
// brush marks, independent of where the pixels are stored.

#include "core/Matrix.h"
#include "core/Point.h"
#include "core/Rect.h"

namespace BrushMarks {

/// A mark coordinate as a pixel edge: floor(v + 0.5) in double precision
/// (halves upward, negative values too). Values beyond ±2^29, and NaN, are
/// held at that bound so that box arithmetic cannot overflow an int.
int roundCoordinate(float v);

/// The unclipped box of a disc: D = round(2 radius) pixels wide and high
/// from (round(centre.x - radius), round(centre.y - radius)). Empty for
/// D <= 0.
Tavil::Detail::RectT<int> circleBox(const Tavil::Detail::PointT<float>& centre, float radius);

/// The unclipped box of a stroke: the span of the two points widened by
/// radius on every side, each edge rounded.
Tavil::Detail::RectT<int> strokeBox(const Tavil::Detail::PointT<float>& from, const Tavil::Detail::PointT<float>& to,
                                    float radius);

/// True when a stroke's bounding box exceeds 16384 pixels and more than
/// twice the stroke's own area: it is then drawn as two halves, each
/// judged again, so that the boxes read and written stay near the stroke.
bool needsSplitting(const Tavil::Detail::PointT<float>& from, const Tavil::Detail::PointT<float>& to, float radius);

// The painters below mark pixels of `area` (the part of the mark's
// unclipped `box` inside the image) in `buffer`, whose element (0, 0) is
// area's top-left pixel and whose width is the row stride. Pixels already
// equal to `value` are skipped; a marked pixel gets the low byte of `value`.

/// Disc of `radius` centred in `box`: pixel centres within radius (boundary
/// included); every pixel of the box when radius <= 1.
void paintCircle(Tavil::MatrixBase<unsigned char>& buffer, const Tavil::Detail::RectT<int>& area,
                 const Tavil::Detail::RectT<int>& box, float radius, int value);

/// Pixel centres closer than radius to the segment from..to (boundary
/// excluded); every pixel when `box` is one pixel wide or high. from and
/// to must differ.
void paintStroke(Tavil::MatrixBase<unsigned char>& buffer, const Tavil::Detail::RectT<int>& area,
                 const Tavil::Detail::RectT<int>& box, const Tavil::Detail::PointT<float>& from,
                 const Tavil::Detail::PointT<float>& to, float radius, int value);

} // namespace BrushMarks
