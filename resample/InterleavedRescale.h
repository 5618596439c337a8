#pragma once
// Resampling of an image held in one interleaved 8-bit buffer into another
// buffer of another size.
//
// Buffers: one byte per sample, pixels interleaved, rows top to bottom and
// packed without gaps: byte c of pixel (x, y) lies at
// (y * width + x) * bytesPerPixel + c. The caller allocates the destination.
// Bytes of a destination pixel beyond those written keep their contents.
//
// Thread safety: the functions keep no state; calls on different buffers may
// run on any threads at the same time.

#include <functional>

namespace Tavil {

/// The largest source pixel rescaleBytes2 supports.
inline constexpr int rescaleMaxBytesPerPixel = 16;

/// Called after each finished destination row.
using RescaleRowCallback = std::function<void()>;

/// Cubic (Keys, a = -0.75) resampler used by the drawing filter. Shrinking by
/// more than two first averages integer blocks of the source. Writes the
/// first min(dstBytesPerPixel, srcBytesPerPixel) bytes of every destination
/// pixel, rounded half away from zero and clamped to 0 ... 255. Equal sizes
/// copy those bytes exactly.
///
/// Writes nothing when a destination dimension is 0 or less, or when the
/// source is outside what is supported: a dimension below 1, or bytes per
/// pixel outside 1 ... 16 (either side below 1). Rows are computed on all
/// cores (each row independent, so the bytes are those of one core).
void rescaleBytes2(unsigned char* dst, int dstWidth, int dstHeight, int dstBytesPerPixel,
                   const unsigned char* src, int srcWidth, int srcHeight, int srcBytesPerPixel);

/// The same, calling afterEachRow (when set) after each destination row;
/// with a callback the rows are computed in order on the calling thread.
void rescaleBytes2(unsigned char* dst, int dstWidth, int dstHeight, int dstBytesPerPixel,
                   const unsigned char* src, int srcWidth, int srcHeight, int srcBytesPerPixel,
                   const RescaleRowCallback& afterEachRow);

/// Smoothing cubic B-spline resampler of bytes 0, 1 and 2 of each pixel. It
/// smooths even at equal sizes (weights 1/6, 4/6, 1/6). The sums are
/// truncated toward zero and clamped to 0 ... 255.
/// Writes nothing when a destination dimension is 0 or less, a source
/// dimension below 1, or either side has fewer than 3 bytes per pixel.
void rescaleBytes(unsigned char* dst, int dstWidth, int dstHeight, int dstBytesPerPixel,
                  const unsigned char* src, int srcWidth, int srcHeight, int srcBytesPerPixel);

/// The uniform cubic B-spline, for -2 < x <= 2:
/// (P(x + 2)^3 - 4 P(x + 1)^3 + 6 P(x)^3 - 4 P(x - 1)^3) / 6, P(u) = max(u, 0).
float cubicBSplineWeight(float x) noexcept;

}   // namespace Tavil
