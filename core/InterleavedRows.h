#pragma once
// Address and row helpers shared by the interleaved readers and writers.
// Buffer offsets are computed in 64 bits: a row stride is unsigned and may
// exceed what the 2-D kernels take as an int.

#include "core/FillBySample.h"
#include "core/Rect.h"
#include "resample/SampleConversion.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace Tavil::DataStorage::Interleaved {

/// Address of the buffer pixel that holds the top-left of `part`, in a
/// buffer whose first pixel is the top-left of `rect`.
inline std::ptrdiff_t pixelOffset(const Detail::RectT<int>& rect, const Detail::RectT<int>& part, unsigned rowStride,
                                  int pixelSize)
{
    return static_cast<std::ptrdiff_t>((std::int64_t(part.y0) - rect.y0) * std::int64_t(rowStride)
                                       + (std::int64_t(part.x0) - rect.x0) * pixelSize);
}

/// convertMemory2D with 64-bit row strides.
inline void convertRows(void* dst, const void* src, int dstType, int srcType, int width, int height, int dstStep,
                        int srcStep, std::size_t dstStride, std::size_t srcStride)
{
    if (dstStride <= INT_MAX && srcStride <= INT_MAX) {
        convertMemory2D(dst, src, dstType, srcType, width, height, dstStep, srcStep, static_cast<int>(dstStride),
                        static_cast<int>(srcStride));
        return;
    }
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    for (int r = 0; r < height; ++r, d += dstStride, s += srcStride)
        convertMemory(d, s, dstType, srcType, width, dstStep, srcStep);
}

/// fillBySample2D (with a pixel stride) with a 64-bit row stride.
inline void fillRows(void* dst, const void* sample, int size, int width, int height, int pixelStride,
                     std::size_t rowStride)
{
    if (rowStride <= INT_MAX) {
        fillBySample2D(dst, sample, size, width, height, pixelStride, static_cast<int>(rowStride));
        return;
    }
    auto* d = static_cast<unsigned char*>(dst);
    for (int r = 0; r < height; ++r, d += rowStride)
        fillBySample2D(d, sample, size, width, 1, pixelStride, 0);
}

} // namespace Tavil::DataStorage::Interleaved
