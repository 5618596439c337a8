/*
 * Mixes two pictures of four bytes per pixel, weighted either by a mask byte per pixel or by one
 * amount for the whole picture. Both ways use the same integer blend on the first three bytes and,
 * when mixing, take the fourth from the first picture. Rows are independent and run in parallel.
 */
#include "drawing/ImageBlend.h"

#include "core/RoundCast.h"
#include "drawing/Parallel.h"

#include <cstddef>
#include <cstring>

namespace {

// Multiplies in size_t, so large pictures do not overflow int, and turns negative sizes into 0
// before the cast could make them huge.
std::size_t pixelCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// b + (a - b) * k / 255 with C++'s division, which truncates toward zero.
unsigned char blend(int a, int b, int k)
{
    // k = 255 gives exactly a and k = 0 exactly b; fractions are dropped towards b. With a = 200,
    // b = 100, k = 128 the step is 12800 / 255 = 50, giving 150.
    return static_cast<unsigned char>(b + (a - b) * k / 255);
}

} // namespace

void mixImage(const unsigned char* a, const unsigned char* b, unsigned char* out, const unsigned char* mask,
              const Tavil::Detail::SizeT<int>& size)
{
    if (!a || !b || !out || !mask)
        return;
    if (pixelCount(size.width, size.height) == 0)
        return;
    const std::size_t width = std::size_t(size.width);
    // Each byte is read before its own place is written, so out may be a or b itself.
    parallel::forRows(size.height, size.width, nullptr, [&](int y) {
        for (std::size_t i = std::size_t(y) * width; i < std::size_t(y + 1) * width; ++i) {
            const unsigned char* pa = a + 4 * i;
            const unsigned char* pb = b + 4 * i;
            unsigned char* po = out + 4 * i;
            const int m = mask[i];
            const unsigned char alpha = pa[3];
            po[0] = blend(pa[0], pb[0], m);
            po[1] = blend(pa[1], pb[1], m);
            po[2] = blend(pa[2], pb[2], m);
            po[3] = alpha;
        }
    });
}

void interpolateImage(const unsigned char* colour, const unsigned char* drawing, unsigned char* out, int width,
                      int height, double amount)
{
    if (!colour || !drawing || !out)
        return;
    const std::size_t n = pixelCount(width, height);
    // The negated test sends NaN the same way as 0: the drawing is taken whole, its fourth byte
    // included.
    if (!(amount > 0.0) || amount >= 1.0) {
        const unsigned char* whole = amount >= 1.0 ? colour : drawing;
        // memmove tolerates overlapping buffers, and an empty picture moves 0 bytes.
        if (whole != out)
            std::memmove(out, whole, 4 * n);
        return;
    }
    if (n == 0)
        return;
    // The amount becomes a weight out of 255: 0.2 gives 51, and colour 200 over drawing 100 yields
    // 100 + 5100 / 255 = 120.
    const int k = Tavil::round_cast(255.0 * amount);
    const std::size_t rowPixels = std::size_t(width);
    parallel::forRows(height, width, nullptr, [&](int y) {
        for (std::size_t i = std::size_t(y) * rowPixels; i < std::size_t(y + 1) * rowPixels; ++i) {
            const unsigned char* pc = colour + 4 * i;
            const unsigned char* pd = drawing + 4 * i;
            unsigned char* po = out + 4 * i;
            const unsigned char alpha = pc[3];
            po[0] = blend(pc[0], pd[0], k);
            po[1] = blend(pc[1], pd[1], k);
            po[2] = blend(pc[2], pd[2], k);
            po[3] = alpha;
        }
    });
}
