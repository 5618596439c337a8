/*
 * Paints a progress bar from pictures that the constructor builds once and drawControl reuses for
 * each paint. Across the width come 2 free pixels, the left cap of 5, the inner stretch, the right
 * cap of 5 and 2 free pixels. Groove tiles are drawn first, then the green chunks, then the caps;
 * the order matters because tiles and chunks may run past the inner stretch and the caps have to
 * lie over their ends.
 */
#include "appframework/TLProgressBarStyle.h"

#include "appframework/SkinPictures.h"
#include "appframework/SliderMath.h"

#include <QStyleOptionProgressBar>

#include <algorithm>
#include <cmath>
#include <vector>

using Tavil::GUI::drawStretched;

namespace {

// Row count of each picture: the runs given to rowsOf below add up to it. A picture of another
// height would be rescaled by drawStretched, with rows repeated or dropped.
constexpr int kHeight = 20;

// A picture whose columns are all alike, from its rows.
QImage columnPicture(int width, const std::vector<QRgb>& rows)
{
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | rows[static_cast<size_t>(y)]);
    return image;
}

std::vector<QRgb> rowsOf(std::initializer_list<std::pair<int, QRgb>> runs)
{
    std::vector<QRgb> rows;
    for (const auto& [count, rgb] : runs)
        rows.insert(rows.end(), static_cast<size_t>(count), rgb);
    return rows;
}

QImage makeGrooveTile()
{
    return columnPicture(4, rowsOf({{1, 0x686868}, {1, 0x969696}, {1, 0xE5E5E5}, {14, 0xFFFFFF}, {1, 0xE8E8E8},
                                    {1, 0x9E9E9E}, {1, 0x686868}}));
}

QImage makeChunk()
{
    return columnPicture(5, rowsOf({{1, 0x686868}, {1, 0x969696}, {1, 0xE8E6E8}, {2, 0xC0F2C1}, {2, 0x94E995},
                                    {2, 0x68E06A}, {1, 0x64D864}, {2, 0x68E06A}, {2, 0x94E995}, {2, 0xC0F2C1},
                                    {1, 0xECFFEC}, {1, 0xECE9EC}, {1, 0x9E9E9E}, {1, 0x686868}}));
}

QImage makeLeftCap()
{
    static const QRgb top[3][5] = {{0xECECEC, 0xD0D0D0, 0x7F7E7D, 0x686868, 0x686868},
                                   {0xD0D0D0, 0x7F7E7D, 0xA1A1A1, 0xA1A1A1, 0x969696},
                                   {0x7F7E7D, 0xA1A1A1, 0xA1A1A1, 0xE6E6E6, 0xE6E6E6}};
    static const QRgb edge[5] = {0x686868, 0xA4A4A4, 0xE9E9E9, 0xEAEAEA, 0xFFFFFF}; // rows 4 and 17
    static const QRgb middle[5] = {0x686868, 0xA1A1A1, 0xE7E7E7, 0xFFFFFF, 0xFFFFFF}; // rows 5 to 16
    static const QRgb bottom[3][5] = {{0x7F7E7D, 0xA0A0A0, 0xEAEAEA, 0xEAEAEA, 0xE9E9E9},
                                      {0xD0D0D0, 0x7F7E7D, 0x959595, 0x9F9F9F, 0x9E9E9E},
                                      {0xE9E9E9, 0xD0D0D0, 0x7F7E7D, 0x686868, 0x686868}};
    QImage image(5, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        // y counts from 0: 0 to 2 take top, 3 and 16 edge, 4 to 15 middle, and 17 to 19 bottom.
        const QRgb* row = y < 3 ? top[y] : y == 3 || y == 16 ? edge : y < 16 ? middle : bottom[y - 17];
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, 0xFF000000u | row[x]);
    }
    return image;
}

} // namespace

TLProgressBarStyle::TLProgressBarStyle()
    : leftCap(makeLeftCap()), grooveTile(makeGrooveTile()), chunk(makeChunk())
{
    // Set here and not in the initialiser list: rightCap is declared before leftCap, so there it
    // would be built from a picture that does not exist yet.
    rightCap = leftCap.mirrored(true, true);
}

TLProgressBarStyle::~TLProgressBarStyle() = default;

void TLProgressBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    if (element != CE_ProgressBar) {
        ApplicationStyleForwarder::drawControl(element, option, painter, widget);
        return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    if (!bar || bar->version < 1 || bar->type != QStyleOption::SO_ProgressBar)
        return;
    // Widget coordinates from 0: the rectangle's origin is not added.
    const int w = bar->rect.width();
    const int h = bar->rect.height();
    const int inner = w - 14;
    const int top = (h - kHeight) / 2;

    // One tile more than fits whole, to cover the remainder: with inner = 102, tile 25 starts at
    // 107 and reaches beneath the right cap, which starts at 109.
    for (int i = 0; i <= inner / 4; ++i)
        drawStretched(painter, QRect(7 + 4 * i, top, 4, kHeight), grooveTile);

    // Equal bounds give no finite length: no chunk then.
    const double length = static_cast<double>(bar->progress) /
                          (static_cast<double>(bar->maximum) - static_cast<double>(bar->minimum)) * inner;
    if (std::isfinite(length)) {
        // Chunks past the right cap are clipped away anyway; the bound keeps a
        // progress far beyond the range from looping for long.
        const int filled = std::min(Tavil::GUI::truncatedToInt(length), std::max(inner, 0) + 24);
        // Each step of 12 is a chunk of 10 and a gap of 2. A filled length of 40 gives whole
        // chunks at 7, 19 and 31 and a last one of 4 pixels at 43. Length 0 gives 2 pixels at 5,
        // which the left cap hides.
        const int n = filled / 12;
        for (int i = 0; i <= n; ++i) {
            const int rest = filled - 12 * i;
            if (i < n)
                drawStretched(painter, QRect(7 + 12 * i, top, 10, kHeight), chunk);
            else if (rest > 1)
                drawStretched(painter, QRect(7 + 12 * i, top, rest, kHeight), chunk);
            else // a last sliver of 0 or 1 pixel widens into the gap before it
                drawStretched(painter, QRect(5 + 12 * i, top, rest + 2, kHeight), chunk);
        }
    }

    drawStretched(painter, QRect(2, top, 5, kHeight), leftCap);
    drawStretched(painter, QRect(inner + 7, top, 5, kHeight), rightCap);
}
