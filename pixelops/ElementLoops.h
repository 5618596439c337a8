#pragma once
// The row loops of the kernels: height rows of width elements, every buffer
// advancing by one tile row (64 of its own samples). Included by kernel
// sources only.

#include "core/Point.h"

namespace Tavil::DataStorage::ElementLoops {

inline constexpr int kRow = 64;

// The result may be a source at the same samples: each element is read
// before its own result is written, never after. The size is copied first:
// 8-bit stores may alias anything, so a width read through the reference
// would be reloaded after every store and stop vectorisation.

template <class TR, class TA, class F>
inline void forEach(void* dst, const void* a, const Detail::SizeT<int>& size, F f)
{
    const int width = size.width, height = size.height;
    auto* d = static_cast<TR*>(dst);
    const auto* pa = static_cast<const TA*>(a);
    for (int row = 0; row < height; ++row, d += kRow, pa += kRow)
        for (int i = 0; i < width; ++i)
            d[i] = f(pa[i]);
}

template <class TR, class TA, class TB, class F>
inline void forEach(void* dst, const void* a, const void* b, const Detail::SizeT<int>& size, F f)
{
    const int width = size.width, height = size.height;
    auto* d = static_cast<TR*>(dst);
    const auto* pa = static_cast<const TA*>(a);
    const auto* pb = static_cast<const TB*>(b);
    for (int row = 0; row < height; ++row, d += kRow, pa += kRow, pb += kRow)
        for (int i = 0; i < width; ++i)
            d[i] = f(pa[i], pb[i]);
}

template <class TR, class T1, class T2, class T3, class T4, class F>
inline void forEach(void* dst, const void* s1, const void* s2, const void* s3, const void* s4,
                    const Detail::SizeT<int>& size, F f)
{
    const int width = size.width, height = size.height;
    auto* d = static_cast<TR*>(dst);
    const auto* p1 = static_cast<const T1*>(s1);
    const auto* p2 = static_cast<const T2*>(s2);
    const auto* p3 = static_cast<const T3*>(s3);
    const auto* p4 = static_cast<const T4*>(s4);
    for (int row = 0; row < height; ++row, d += kRow, p1 += kRow, p2 += kRow, p3 += kRow, p4 += kRow)
        for (int i = 0; i < width; ++i)
            d[i] = f(p1[i], p2[i], p3[i], p4[i]);
}

} // namespace Tavil::DataStorage::ElementLoops
