#pragma once
// Sample-type conversion of runs and rectangles of samples.
//
// Header-only: storage (core) converts samples without linking this library.
// Include only core headers, the standard library and Qt Core here.

#include "resample/SampleValue.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Tavil::DataStorage {

namespace SampleConversionDetail {

/// Converts count samples lying the given byte steps apart.
using RowConverter = void (*)(unsigned char* dst, const unsigned char* src, int count,
                              std::ptrdiff_t dstStep, std::ptrdiff_t srcStep);

// Samples are moved with memcpy: interleaved pixels put samples at any byte
// offset, so neither side need be aligned for its type.
template <class Dst, class Src>
void convertRow(unsigned char* dst, const unsigned char* src, int count, std::ptrdiff_t dstStep,
                std::ptrdiff_t srcStep)
{
    if (dstStep == std::ptrdiff_t(sizeof(Dst)) && srcStep == std::ptrdiff_t(sizeof(Src))) {
        // Constant steps let the compiler vectorise the common packed case.
        for (int i = 0; i < count; ++i) {
            Src v;
            std::memcpy(&v, src + std::ptrdiff_t(i) * std::ptrdiff_t(sizeof(Src)), sizeof v);
            const Dst r = convertSample<Dst>(v);
            std::memcpy(dst + std::ptrdiff_t(i) * std::ptrdiff_t(sizeof(Dst)), &r, sizeof r);
        }
        return;
    }
    for (int i = 0; i < count; ++i, dst += dstStep, src += srcStep) {
        Src v;
        std::memcpy(&v, src, sizeof v);
        const Dst r = convertSample<Dst>(v);
        std::memcpy(dst, &r, sizeof r);
    }
}

template <class Dst>
inline constexpr RowConverter rowConvertersTo[4] = {
    &convertRow<Dst, std::uint8_t>, &convertRow<Dst, std::uint16_t>, &convertRow<Dst, float>,
    &convertRow<Dst, double>};

/// Indexed [~dstType][~srcType] for the sample type codes -1 ... -4.
inline constexpr const RowConverter* rowConverters[4] = {
    rowConvertersTo<std::uint8_t>, rowConvertersTo<std::uint16_t>, rowConvertersTo<float>,
    rowConvertersTo<double>};

template <std::size_t Size>
void copyElementsOfSize(unsigned char* dst, const unsigned char* src, int count,
                        std::ptrdiff_t dstStep, std::ptrdiff_t srcStep)
{
    for (int i = 0; i < count; ++i, dst += dstStep, src += srcStep)
        std::memcpy(dst, src, Size);
}

inline void copyElements(unsigned char* dst, const unsigned char* src, int count, int size,
                         std::ptrdiff_t dstStep, std::ptrdiff_t srcStep)
{
    switch (size) {
    case 1: return copyElementsOfSize<1>(dst, src, count, dstStep, srcStep);
    case 2: return copyElementsOfSize<2>(dst, src, count, dstStep, srcStep);
    case 4: return copyElementsOfSize<4>(dst, src, count, dstStep, srcStep);
    case 8: return copyElementsOfSize<8>(dst, src, count, dstStep, srcStep);
    default: {
        // Sizes are positive: through unsigned the compiler sees that the
        // length fits, where a signed one may look negative to it.
        const std::size_t bytes = unsigned(size);
        for (int i = 0; i < count; ++i, dst += dstStep, src += srcStep)
            std::memcpy(dst, src, bytes);
    }
    }
}

/// Equal codes: block copies where the layout allows, element by element
/// otherwise. memmove keeps an in-place call (dst == src) defined.
inline void copyRect(unsigned char* dst, const unsigned char* src, int size, int width, int height,
                     int dstStep, int srcStep, int dstStride, int srcStride)
{
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * size;
    const bool packedRows = dstStep == size && srcStep == size;
    if (packedRows && dstStride == rowBytes && srcStride == rowBytes) {
        std::memmove(dst, src, std::size_t(rowBytes) * std::size_t(height));
        return;
    }
    for (int r = 0; r < height; ++r, dst += dstStride, src += srcStride) {
        if (packedRows)
            std::memmove(dst, src, std::size_t(rowBytes));
        else
            copyElements(dst, src, width, size, dstStep, srcStep);
    }
}

inline bool isConvertiblePair(int dstType, int srcType) noexcept
{
    if (dstType == srcType)
        return dstType > 0 || isSampleTypeCode(dstType);
    return isSampleTypeCode(dstType) && isSampleTypeCode(srcType);
}

inline bool refusePair(int dstType, int srcType)
{
    qCritical("can't convert memory for src type: %d, dst type: %d\n", srcType, dstType);
    return false;
}

inline void convertValidRect(void* dst, const void* src, int dstType, int srcType, int width,
                             int height, int dstStep, int srcStep, int dstStride, int srcStride)
{
    auto* d = static_cast<unsigned char*>(dst);
    auto* s = static_cast<const unsigned char*>(src);
    if (width <= 0 || height <= 0)
        return;
    if (dstType == srcType) {
        copyRect(d, s, sampleSize(ChannelType(dstType)), width, height, dstStep, srcStep,
                 dstStride, srcStride);
        return;
    }
    const RowConverter convert = rowConverters[~dstType][~srcType];
    for (int r = 0; r < height; ++r, d += dstStride, s += srcStride)
        convert(d, s, width, dstStep, srcStep);
}

}   // namespace SampleConversionDetail

/// Converts height rows of width samples from srcType to dstType (codes -1
/// 8-bit, -2 16-bit, -3 float, -4 double; equal positive codes n copy
/// n-byte elements). Samples lie dstStep/srcStep bytes apart inside a row;
/// row r starts r * dstStride (srcStride) bytes after the pointer. Samples
/// are in machine byte order and need no alignment.
///
/// Returns false, writes nothing and logs the critical line "can't convert
/// memory for src type: S, dst type: D" for any other pair of codes.
/// Thread safety: stateless; calls on disjoint memory may run concurrently.
inline bool convertMemory2D(void* dst, const void* src, int dstType, int srcType, int width,
                            int height, int dstStep, int srcStep, int dstStride, int srcStride)
{
    if (!SampleConversionDetail::isConvertiblePair(dstType, srcType))
        return SampleConversionDetail::refusePair(dstType, srcType);
    SampleConversionDetail::convertValidRect(dst, src, dstType, srcType, width, height, dstStep,
                                             srcStep, dstStride, srcStride);
    return true;
}

/// Converts count samples lying dstStep/srcStep bytes apart; otherwise as
/// convertMemory2D.
inline bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count,
                          int dstStep, int srcStep)
{
    return convertMemory2D(dst, src, dstType, srcType, count, 1, dstStep, srcStep, 0, 0);
}

/// Converts count contiguous samples; otherwise as convertMemory2D.
inline bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count)
{
    if (!SampleConversionDetail::isConvertiblePair(dstType, srcType))
        return SampleConversionDetail::refusePair(dstType, srcType);
    SampleConversionDetail::convertValidRect(dst, src, dstType, srcType, count, 1,
                                             sampleSize(ChannelType(dstType)),
                                             sampleSize(ChannelType(srcType)), 0, 0);
    return true;
}

}   // namespace Tavil::DataStorage
