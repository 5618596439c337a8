/*
 * Resizes interleaved 8-bit images with a cubic B-spline, working on three channels and leaving
 * further bytes of a destination pixel untouched. The taps of all columns and rows are computed
 * once, and each destination pixel then sums its 4 x 4 source neighbourhood from the two tables.
 * The source is still read while output is written, so the two buffers must not overlap.
 */
#include "resample/InterleavedRescale.h"
#include "resample/InterleavedRescaleWeights.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tavil {

// Gives 4/6 at x = 0, 1/6 at x = ±1 and 0 at x = ±2. Below -2 every cube is cut to zero, but above
// 2 the result turns negative, because the closing term (x - 2)³ is left out; arguments must stay
// at or below 2.
float cubicBSplineWeight(float x) noexcept
{
    const auto cube = [](float u) { return u > 0.0f ? u * u * u : 0.0f; };
    return (cube(x + 2.0f) - 4.0f * cube(x + 1.0f) + 6.0f * cube(x) - 4.0f * cube(x - 1.0f)) / 6.0f;
}

namespace {

// The four taps of one destination column or row: clamped source positions
// and B-spline weights.
struct SplineTaps {
    int position[4];
    float weight[4];
};

// The weight of tap m (-1 ... 2) is w(t - m) along rows and w(m - t) along
// columns; the B-spline is even, but the arguments are kept as they are.
std::vector<SplineTaps> splineTaps(int sourceSize, int destinationSize, bool rows)
{
    std::vector<SplineTaps> taps(static_cast<std::size_t>(destinationSize));
    for (int i = 0; i < destinationSize; ++i) {
        const RescalePosition p = mapRescalePosition(i, sourceSize, destinationSize);
        SplineTaps& tap = taps[std::size_t(i)];
        for (int m = -1; m <= 2; ++m) {
            // Taps outside the source repeat its border pixel: index 0 with m = -1 reads position
            // 0. The clamp needs sourceSize >= 1, which rescaleBytes checks first.
            tap.position[m + 1] = std::clamp(p.index + m, 0, sourceSize - 1);
            tap.weight[m + 1] = cubicBSplineWeight(rows ? p.t - float(m) : float(m) - p.t);
        }
    }
    return taps;
}

}   // namespace

void rescaleBytes(unsigned char* dst, int dstWidth, int dstHeight, int dstBytesPerPixel,
                  const unsigned char* src, int srcWidth, int srcHeight, int srcBytesPerPixel)
{
    if (dstWidth <= 0 || dstHeight <= 0 || srcWidth < 1 || srcHeight < 1 || dstBytesPerPixel < 3 ||
        srcBytesPerPixel < 3)
        return;

    const std::vector<SplineTaps> columns = splineTaps(srcWidth, dstWidth, false);
    const std::vector<SplineTaps> rows = splineTaps(srcHeight, dstHeight, true);
    const std::ptrdiff_t srcRowBytes = std::ptrdiff_t(srcWidth) * srcBytesPerPixel;
    unsigned char* out = dst;
    for (const SplineTaps& row : rows) {
        for (const SplineTaps& column : columns) {
            float acc[3] = {};
            for (int m = 0; m < 4; ++m) {
                const unsigned char* line = src + row.position[m] * srcRowBytes;
                for (int n = 0; n < 4; ++n) {
                    const unsigned char* p =
                        line + std::ptrdiff_t(column.position[n]) * srcBytesPerPixel;
                    for (int c = 0; c < 3; ++c)
                        acc[c] += static_cast<float>(p[c]) * row.weight[m] * column.weight[n];
                }
            }
            // The cast drops the fraction, so a sum of 99.9 is stored as 99.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(std::clamp(static_cast<int>(acc[c]), 0, 255));
            out += dstBytesPerPixel;
        }
    }
}

}   // namespace Tavil
