#include "resample/InterleavedBoxReduction.h"

#include "core/ParallelBlocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavil {
namespace {

struct BoxGeometry {
    const unsigned char* src;
    std::ptrdiff_t width, height, bytesPerPixel, blockWidth, blockHeight;
    std::ptrdiff_t reducedWidth, reducedHeight;
};

template <class Sum, int FixedBpp>
void reduceRows(const BoxGeometry& g, std::ptrdiff_t firstRow, std::ptrdiff_t endRow, unsigned char* out);

// Sum is wide enough for 255 times the largest block: 32 bits for usual
// factors, 64 bits when a huge block (a thumbnail of a big image) would
// overflow them. FixedBpp > 0 lets the compiler unroll the common pixel sizes.
//
// The rows of one block row are first added column by column (a plain
// vectorisable run), then each block adds its columns once.
//
// Block rows are independent: they run on all cores, each block of them
// with its own column sums.
template <class Sum, int FixedBpp>
void reduce(const BoxGeometry& g, unsigned char* out)
{
    const std::ptrdiff_t bpp = FixedBpp > 0 ? FixedBpp : g.bytesPerPixel;
    const std::ptrdiff_t rowBytes = g.width * bpp;
    const std::ptrdiff_t rowWork = std::max<std::ptrdiff_t>(rowBytes * g.blockHeight, 1);
    const int grain = int(std::max<std::ptrdiff_t>(1, 65536 / rowWork));
    parallelBlocks(0, int(g.reducedHeight), grain, [&](int y0, int y1) {
        reduceRows<Sum, FixedBpp>(g, y0, y1, out + std::ptrdiff_t(y0) * g.reducedWidth * bpp);
    });
}

template <class Sum, int FixedBpp>
void reduceRows(const BoxGeometry& g, std::ptrdiff_t firstRow, std::ptrdiff_t endRow, unsigned char* out)
{
    const std::ptrdiff_t bpp = FixedBpp > 0 ? FixedBpp : g.bytesPerPixel;
    const std::ptrdiff_t rowBytes = g.width * bpp;
    std::vector<Sum> columnSums(static_cast<std::size_t>(rowBytes));
    for (std::ptrdiff_t by = firstRow; by < endRow; ++by) {
        const std::ptrdiff_t y0 = by * g.blockHeight;
        const std::ptrdiff_t y1 = std::min(y0 + g.blockHeight, g.height);
        Sum* sums = columnSums.data();
        std::fill(sums, sums + rowBytes, Sum(0));
        for (std::ptrdiff_t y = y0; y < y1; ++y) {
            const unsigned char* row = g.src + y * rowBytes;
            for (std::ptrdiff_t i = 0; i < rowBytes; ++i)
                sums[i] += row[i];
        }
        const Sum rows = Sum(y1 - y0);
        for (std::ptrdiff_t x0 = 0; x0 < g.width; x0 += g.blockWidth) {
            const std::ptrdiff_t x1 = std::min(x0 + g.blockWidth, g.width);
            const Sum n = rows * Sum(x1 - x0);
            Sum block[FixedBpp > 0 ? FixedBpp : rescaleMaxBytesPerPixel] = {};
            for (std::ptrdiff_t x = x0; x < x1; ++x)
                for (std::ptrdiff_t c = 0; c < bpp; ++c)
                    block[c] += sums[x * bpp + c];
            for (std::ptrdiff_t c = 0; c < bpp; ++c)
                *out++ = static_cast<unsigned char>((block[c] + n / 2) / n);
        }
    }
}

template <class Sum>
void reduceAnyPixelSize(const BoxGeometry& g, unsigned char* out)
{
    switch (g.bytesPerPixel) {
    case 1: return reduce<Sum, 1>(g, out);
    case 3: return reduce<Sum, 3>(g, out);
    case 4: return reduce<Sum, 4>(g, out);
    default: return reduce<Sum, 0>(g, out);
    }
}

}   // namespace

BoxReducedImage boxReduceInterleaved(const unsigned char* src, int width, int height,
                                     int bytesPerPixel, int blockWidth, int blockHeight)
{
    BoxGeometry g{src, width, height, bytesPerPixel, blockWidth, blockHeight, 0, 0};
    g.reducedWidth = (g.width + g.blockWidth - 1) / g.blockWidth;
    g.reducedHeight = (g.height + g.blockHeight - 1) / g.blockHeight;

    BoxReducedImage reduced;
    reduced.width = int(g.reducedWidth);
    reduced.height = int(g.reducedHeight);
    reduced.pixels.assign(std::size_t(g.reducedWidth * g.reducedHeight * g.bytesPerPixel), 0);

    // The rounding term n / 2 is added to the sum as well.
    const std::uint64_t largestBlock = std::uint64_t(std::min(g.blockWidth, g.width)) *
                                       std::uint64_t(std::min(g.blockHeight, g.height));
    if (largestBlock * 255u + largestBlock / 2 <= UINT32_MAX)
        reduceAnyPixelSize<std::uint32_t>(g, reduced.pixels.data());
    else
        reduceAnyPixelSize<std::uint64_t>(g, reduced.pixels.data());
    return reduced;
}

}   // namespace Tavil
