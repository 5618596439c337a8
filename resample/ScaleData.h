#pragma once
// The scaleData family: tile-based rescaling between rectangles of two
// channels, one member per ScalingMethod.
//
// Header-only declaration: storage (core) instantiates the halving members
// (resample/ScaleHalving.h) without linking this library. Include only core
// headers, the standard library and Qt Core here.

#include "core/DataChannel.h"
#include "core/Rect.h"

namespace Tavil::DataStorage {

/// Selects the member of scaleData; the values are fixed.
enum ScalingMethod {
    Scaling_Box = 0,      ///< 2 × 2 box average (halving)
    Scaling_Pick = 1,     ///< one sample of each 2 × 2 block (halving)
    Scaling_Nearest = 2,  ///< nearest sample, any size
    Scaling_Bicubic = 4,  ///< cubic convolution, any size
    Scaling_BoxReduce = 8 ///< box reduction by whole factors
};

/// Writes srcRect of `src`, rescaled, into dstRect of `dst`; elements of dst
/// outside dstRect keep their values. Both channels hold the sample type of
/// `src`. The members document their contracts and results; a false result
/// writes nothing.
/// Thread safety: runs on the calling thread; src and dst are different
/// channels, each used by this thread alone for the call.
template <ScalingMethod M>
bool scaleData(DataChannel* dst, const DataChannel* src, const Detail::RectT<int>& dstRect,
               const Detail::RectT<int>& srcRect);

} // namespace Tavil::DataStorage
