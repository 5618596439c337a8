#pragma once
// How the window prints its picture: flattened onto white paper, placed on
// the page as the print preview says, and drawn in tiles of at most
// 3072 × 3072 device pixels so a printer driver never scales the whole
// picture at once. Works on any paint device (a printer, or an image in
// the tests). GUI thread only (QPainter).

#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

namespace Tavil::Document {
class MetaData;
}

namespace PrintLayout {

/// Device pixels of the largest area drawn in one piece (3072²).
inline constexpr double kMaxPiecePixels = 3072.0 * 3072.0;

/// Every pixel with alpha below 255 becomes c × a / 255 + 255 − a per
/// colour component, with alpha 255. Expects 32-bit pixels with straight alpha.
void flattenOntoWhite(QImage& image);

/// Dots per metre from the "/STD" values "ResolutionUnit" (2 inch,
/// 3 centimetre), "XResolution" and "YResolution"; false when a value is
/// missing, the unit is another, or a result is not a positive int.
bool resolutionFromMetaData(const Tavil::Document::MetaData* metadata, int& x, int& y);

/// Where a picture of `image` pixels lands in `area` (the painter's
/// viewport): `scale` is its width as a fraction of the area's width,
/// `top` and `left` its offsets as fractions of the area's height and width.
QRect placement(const QRect& area, const QSize& image, double scale, double top, double left);

/// The picture's parts, in picture pixels, drawn one by one when it is
/// printed `printed` device pixels large: the whole picture when that is
/// at most kMaxPiecePixels, else square tiles column by column, the last
/// column and row taking the rest.
std::vector<QRect> pieces(const QSize& image, const QSize& printed);

/// Draws `image` placed in `area` through the painter (window = picture
/// pixels, smooth scaling), piece by piece.
void draw(QPainter& painter, const QRect& area, const QImage& image, double scale, double top, double left);

} // namespace PrintLayout
