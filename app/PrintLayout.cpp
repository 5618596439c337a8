/*
 * Gets a picture ready for paper and draws it. draw() asks placement() for the target rectangle,
 * maps the whole picture onto it through the painter's viewport and window, and then paints the
 * parts that pieces() cuts in picture pixels. flattenOntoWhite() and resolutionFromMetaData() are
 * separate steps for the caller, and no state is kept between calls.
 */
#include "app/PrintLayout.h"

#include "metadata/MetaData.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace PrintLayout {

void flattenOntoWhite(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            if (a == 255)
                continue;
            // c * a / 255 is at most a, so the sum stays within 0 to 255. For c = 100 and a = 128
            // it is 50 + 127 = 177; a fully clear pixel becomes 255.
            const auto over = [a](int c) { return c * a / 255 + 255 - a; };
            row[x] = qRgba(over(qRed(p)), over(qGreen(p)), over(qBlue(p)), 255);
        }
    }
}

bool resolutionFromMetaData(const Tavil::Document::MetaData* metadata, int& x, int& y)
{
    if (!metadata || !metadata->IsExistSection("/STD"))
        return false;
    const auto& section = metadata->GetSection("/STD");
    if (!section || !section->IsExistValue("ResolutionUnit") || !section->IsExistValue("XResolution") ||
        !section->IsExistValue("YResolution"))
        return false;
    const qint64 unit = section->GetValue("ResolutionUnit").toLongLong();
    const qint64 xr = section->GetValue("XResolution").toLongLong();
    const qint64 yr = section->GetValue("YResolution").toLongLong();
    // 64-bit: a file may state any resolution.
    qint64 dx = 0;
    qint64 dy = 0;
    if (unit == 2) {
        // An inch is 254 tenths of a millimetre and a metre is 10000, so 300 per inch gives 11811
        // after truncation.
        dx = xr * 10000 / 254;
        dy = yr * 10000 / 254;
    } else if (unit == 3) {
        dx = xr * 100;
        dy = yr * 100;
    } else {
        return false;
    }
    // This must come before the narrowing casts. x and y are written only once both results pass,
    // so a false return leaves the caller's values alone.
    if (dx <= 0 || dy <= 0 || dx > INT_MAX || dy > INT_MAX)
        return false;
    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    return true;
}

QRect placement(const QRect& area, const QSize& image, double scale, double top, double left)
{
    const double w = area.width();
    const double h = area.height();
    const int sw = static_cast<int>(w * scale + 0.5);
    const int dx = static_cast<int>(w * left + 0.5);
    const int dy = static_cast<int>(h * top + 0.5);
    // The height follows from the printed width and the picture's proportions; the area's height
    // affects only the top offset. With a 2000 × 3000 area, scale 0.5 and a 400 × 300 picture, the
    // result is 1000 × 750.
    const double aspect = double(image.width()) / double(image.height());
    const int sh = static_cast<int>(sw / aspect + 0.5);
    return QRect(area.left() + dx, area.top() + dy, sw, sh);
}

std::vector<QRect> pieces(const QSize& image, const QSize& printed)
{
    const int sw = printed.width();
    const int sh = printed.height();
    // The product is taken in double because two large int sides could overflow. The zero tests
    // also protect the division by sw below.
    if (double(sw) * double(sh) <= kMaxPiecePixels || sw <= 0 || sh <= 0)
        return {QRect(QPoint(0, 0), image)};
    // At least one pixel per tile, however far the picture is enlarged.
    const int t = std::max<int>(1, static_cast<int>(std::int64_t(image.width()) * 3072 / sw));
    // Rounded up: a 3000 pixel wide picture printed 9000 wide gets 3 columns with t = 1024, the
    // last taking the remaining 952. t comes from the widths alone but also steps the rows, which
    // relies on placement() keeping the proportions.
    const int nx = (sw + 3071) / 3072;
    const int ny = (sh + 3071) / 3072;
    std::vector<QRect> result;
    for (int c = 0; c < nx; ++c) {
        for (int r = 0; r < ny; ++r) {
            const int x = c * t;
            const int y = r * t;
            // Rounding of t may leave a last column or row with nothing left.
            const int w = c == nx - 1 ? image.width() - x : std::min(t, image.width() - x);
            const int h = r == ny - 1 ? image.height() - y : std::min(t, image.height() - y);
            // A picture 2 pixels wide printed 9000 wide has 3 columns with t = 1, so the third
            // starts at x = 2 with no width and is dropped.
            if (w > 0 && h > 0)
                result.emplace_back(x, y, w, h);
        }
    }
    return result;
}

void draw(QPainter& painter, const QRect& area, const QImage& image, double scale, double top, double left)
{
    const QRect placed = placement(area, image.size(), scale, top, left);
    painter.setViewport(placed);
    // From here one logical unit is one picture pixel, so a piece's corner serves as both source
    // and target position.
    painter.setWindow(image.rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const QRect& piece : pieces(image.size(), placed.size()))
        painter.drawImage(piece.topLeft(), image, piece);
}

} // namespace PrintLayout
