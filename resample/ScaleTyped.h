#pragma once
// The common start of the scaleData members that rescale to any size.

#include "core/DataChannel.h"
#include "core/Rect.h"
#include "resample/SampleTypeSupport.h"

namespace Tavil::DataStorage {

/// Calls body.template operator()<T>(clip, srcClip) with T the sample type
/// of both channels, clip = dstRect inside dst and srcClip = srcRect inside
/// src. False, calling nothing, when the channels differ in type or the type
/// is unknown.
template <class Body>
bool scaleTyped(DataChannel* dst, const DataChannel* src, const Detail::RectT<int>& dstRect,
                const Detail::RectT<int>& srcRect, Body&& body)
{
    if (dst->type() != src->type())
        return false;
    const Detail::RectT<int> clip = dstRect & dst->rect();
    const Detail::RectT<int> srcClip = srcRect & src->rect();
    return dispatchSampleType(src->type(), [&]<class T>() { body.template operator()<T>(clip, srcClip); });
}

} // namespace Tavil::DataStorage
