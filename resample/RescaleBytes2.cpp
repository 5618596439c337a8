/*
 * Resizes interleaved 8-bit images with four cubic taps per axis, after a box reduction when the
 * shrink is strong. The source view is switched to the reduced image before the weight tables are
 * built, so the cubic stage sees only that image's size. The channel count then picks the vector
 * or scalar tap sum, and the rows are convolved in parallel blocks, or in order on the calling
 * thread when a row callback is set.
 */
#include "resample/InterleavedBoxReduction.h"
#include "resample/InterleavedRescale.h"
#include "resample/InterleavedRescaleWeights.h"
#include "resample/RescaleTapSum.h"

#include "core/ParallelBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Tavil {
namespace {

// Borrows its pixels, so their owner must outlive the view. Rows are packed: the next one starts
// width x bytesPerPixel bytes on, without padding.
struct SourceView {
    const unsigned char* pixels;
    int width, height, bytesPerPixel;
};

struct TargetView {
    unsigned char* pixels;
    int width, height, bytesPerPixel;
};

// Half away from zero, then clamped: negative outer weights can overshoot.
unsigned char roundToByte(float v) noexcept
{
    // 2.5 becomes 3 and -2.5 becomes -3, which the clamp then raises to 0.
    const int r = static_cast<int>(v >= 0.0f ? v + 0.5f : v - 0.5f);
    return static_cast<unsigned char>(std::clamp(r, 0, 255));
}

// The taps run over rows (outer) and columns (inner); with the order of the
// products inside each tap this fixes the result to the bit.
template <class TapSum>
void accumulateInside(TapSum& sum, const SourceView& src, const RescaleWeights& column,
                      const RescaleWeights& row)
{
    const std::ptrdiff_t bpp = src.bytesPerPixel;
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(src.width) * bpp;
    // Starts one row above and one pixel left of the indexed pixel and does no bounds checks. It
    // therefore needs index - 1 to index + 2 to lie inside the source on both axes.
    const unsigned char* topLeft = src.pixels + std::ptrdiff_t(row.index - 1) * rowBytes +
                                   std::ptrdiff_t(column.index - 1) * bpp;
    for (int m = 0; m < 4; ++m) {
        const unsigned char* p = topLeft + m * rowBytes;
        for (int n = 0; n < 4; ++n, p += bpp)
            sum.add(p, column.weights[n], row.weights[m]);
    }
}

// Adds the taps in the same order as accumulateInside, but limits each position to the image, so
// border pixels are repeated.
template <class TapSum>
void accumulateClamped(TapSum& sum, const SourceView& src, const RescaleWeights& column,
                       const RescaleWeights& row)
{
    const std::ptrdiff_t bpp = src.bytesPerPixel;
    for (int m = 0; m < 4; ++m) {
        const int y = std::clamp(row.index - 1 + m, 0, src.height - 1);
        const unsigned char* line = src.pixels + std::ptrdiff_t(y) * src.width * bpp;
        for (int n = 0; n < 4; ++n) {
            const int x = std::clamp(column.index - 1 + n, 0, src.width - 1);
            sum.add(line + x * bpp, column.weights[n], row.weights[m]);
        }
    }
}

template <class TapSum>
void convolveRows(const SourceView& src, const TargetView& dst, int channels,
                  const std::vector<RescaleWeights>& columns, const std::vector<RescaleWeights>& rows, int y0,
                  int y1, const RescaleRowCallback& afterEachRow);

template <class TapSum>
void convolve(const SourceView& src, const TargetView& dst, int channels,
              const std::vector<RescaleWeights>& columns, const std::vector<RescaleWeights>& rows,
              const RescaleRowCallback& afterEachRow)
{
    // Rows are independent; a caller that watches each row gets them in order.
    if (!afterEachRow) {
        // Aims at about 4096 target pixels per block: a width of 1000 gives 4 rows, and a width
        // above 4096 gives 1.
        const int grain = std::max(1, 4096 / std::max(dst.width, 1));
        parallelBlocks(0, dst.height, grain, [&](int y0, int y1) {
            convolveRows<TapSum>(src, dst, channels, columns, rows, y0, y1, afterEachRow);
        });
        return;
    }
    convolveRows<TapSum>(src, dst, channels, columns, rows, 0, dst.height, afterEachRow);
}

template <class TapSum>
void convolveRows(const SourceView& src, const TargetView& dst, int channels,
                  const std::vector<RescaleWeights>& columns, const std::vector<RescaleWeights>& rows, int y0,
                  int y1, const RescaleRowCallback& afterEachRow)
{
    for (int y = y0; y < y1; ++y) {
        const RescaleWeights& row = rows[std::size_t(y)];
        unsigned char* out =
            dst.pixels + std::ptrdiff_t(y) * dst.width * std::ptrdiff_t(dst.bytesPerPixel);
        for (int x = 0; x < dst.width; ++x, out += dst.bytesPerPixel) {
            const RescaleWeights& column = columns[std::size_t(x)];
            TapSum sum(channels);
            // One edge flag on either axis is enough to need clamping, since the unclamped path
            // reads all 16 taps directly.
            if (row.edge || column.edge)
                accumulateClamped(sum, src, column, row);
            else
                accumulateInside(sum, src, column, row);
            const auto sums = sum.sums();
            for (int c = 0; c < channels; ++c)
                out[c] = roundToByte(sums[std::size_t(c)]);
        }
        if (afterEachRow)
            afterEachRow();
    }
}

// Shrinking by more than two first averages kx x ky blocks, so that the four
// taps of the cubic stage see every source pixel.
bool needsBoxStage(const SourceView& src, const TargetView& dst, int& kx, int& ky)
{
    // The halves are integer divisions: a source width of 101 reduced to 50 skips the box stage,
    // while 49 triggers it. Either axis can trigger it for both.
    if (!(dst.width < src.width / 2 || dst.height < src.height / 2))
        return false;
    // Each axis gets its own whole factor, and the lower limit of 1 leaves an enlarged axis
    // unreduced. Going from 1000 x 100 to 300 x 100 gives kx = 3 and ky = 1; the cubic stage
    // covers the remaining ratio.
    kx = std::max(1, static_cast<int>(std::floor(float(src.width) / float(dst.width))));
    ky = std::max(1, static_cast<int>(std::floor(float(src.height) / float(dst.height))));
    return kx > 1 || ky > 1;
}

}   // namespace

void rescaleBytes2(unsigned char* dst, int dstWidth, int dstHeight, int dstBytesPerPixel,
                   const unsigned char* src, int srcWidth, int srcHeight, int srcBytesPerPixel,
                   const RescaleRowCallback& afterEachRow)
{
    // Source pixels have an upper size limit because the scalar sum holds rescaleMaxBytesPerPixel
    // channels. The target needs none, as the smaller of the two sizes sets the channel count.
    if (dstWidth <= 0 || dstHeight <= 0 || dstBytesPerPixel < 1 || srcWidth < 1 || srcHeight < 1 ||
        srcBytesPerPixel < 1 || srcBytesPerPixel > rescaleMaxBytesPerPixel)
        return;

    SourceView source{src, srcWidth, srcHeight, srcBytesPerPixel};
    const TargetView target{dst, dstWidth, dstHeight, dstBytesPerPixel};
    // Declared outside the if because source may point into its pixels until the convolution has
    // finished.
    BoxReducedImage reduced;
    int kx = 1;
    int ky = 1;
    if (needsBoxStage(source, target, kx, ky)) {
        reduced = boxReduceInterleaved(src, srcWidth, srcHeight, srcBytesPerPixel, kx, ky);
        source = {reduced.pixels.data(), reduced.width, reduced.height, srcBytesPerPixel};
    }

    const std::vector<RescaleWeights> columns = rescaleWeightTable(source.width, dstWidth);
    const std::vector<RescaleWeights> rows = rescaleWeightTable(source.height, dstHeight);
    // Target bytes beyond the source's channels keep their old values: from 3 to 4 bytes per
    // pixel, the fourth is not written.
    const int channels = std::min(dstBytesPerPixel, srcBytesPerPixel);
    switch (channels) {
    case 3: return convolve<VectorTapSum<3>>(source, target, channels, columns, rows, afterEachRow);
    case 4: return convolve<VectorTapSum<4>>(source, target, channels, columns, rows, afterEachRow);
    default: return convolve<ScalarTapSum>(source, target, channels, columns, rows, afterEachRow);
    }
}

// The empty callback selects the parallel path in convolve.
void rescaleBytes2(unsigned char* dst, int dstWidth, int dstHeight, int dstBytesPerPixel,
                   const unsigned char* src, int srcWidth, int srcHeight, int srcBytesPerPixel)
{
    rescaleBytes2(dst, dstWidth, dstHeight, dstBytesPerPixel, src, srcWidth, srcHeight,
                  srcBytesPerPixel, RescaleRowCallback());
}

}   // namespace Tavil
