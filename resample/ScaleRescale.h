#pragma once
// The members of scaleData that rescale a rectangle of one tiled channel
// into a rectangle of any other size: nearest sample, cubic convolution and
// box reduction by whole factors. Include this header wherever these members
// are used (their definitions are out of line).
//
// None of them treats single-colour tiles specially: such source tiles are
// read through their cursors like any other, and written destination tiles
// are not re-marked as single-colour.
//
// Thread safety: the calls run on the calling thread and keep no state; they
// hold one destination write cursor and the source read cursors the current
// destination tile needs, no other lock. src and dst are different channels.

#include "resample/ScaleData.h"

#include <cstdint>
#include <vector>

namespace Tavil::DataStorage {

namespace ns_Bicubic {

/// The cubic filter of one destination column or row.
struct RescaleWeights {
    float weight[4];  ///< for the source positions base - 1, base, base + 1, base + 2
    int base;         ///< source position, relative to the source rectangle's origin
    bool edge;        ///< base < 2 or base + 2 >= the source length: taps may need clamping
};

/// The filters of destination indexes first ... first + count - 1 of an axis
/// mapping sourceLength samples onto destinationLength: with scale =
/// sourceLength / destinationLength (single precision), f = max(0, (i + 0.5)
/// × scale - 0.5), base = f truncated, t = f - base, and the weights of the
/// cubic convolution kernel (a = -0.75) at t + 1, t, 1 - t, 2 - t.
/// Requires destinationLength >= 1.
std::vector<RescaleWeights> weightTable(int sourceLength, int destinationLength, std::int64_t first, int count);

} // namespace ns_Bicubic

/// Nearest sample. The work covers dstRect ∩ dst (the destination clip); an
/// element is written only when its source position, the centre-aligned
/// position rounded half away from zero, lies inside srcRect ∩ src (the
/// source clip). Scale factors come from the unclipped rectangles, so equal
/// sizes copy srcRect unchanged and half sizes take the second sample of
/// every pair. False (nothing written) for a source type other than -1 ... -4
/// or a destination of another type; true otherwise.
template <>
bool scaleData<Scaling_Nearest>(DataChannel* dst, const DataChannel* src, const Detail::RectT<int>& dstRect,
                                const Detail::RectT<int>& srcRect);

/// Cubic convolution (a = -0.75) over 4 × 4 source samples, taps clamped to
/// the whole source channel; clipping and result as for Scaling_Nearest, the
/// source position being the truncated centre-aligned position. 8- and
/// 16-bit results round half away from zero and saturate; float and double
/// results are stored unchanged. At equal sizes 8- and 16-bit samples are
/// reproduced exactly.
template <>
bool scaleData<Scaling_Bicubic>(DataChannel* dst, const DataChannel* src, const Detail::RectT<int>& dstRect,
                                const Detail::RectT<int>& srcRect);

/// Box reduction of the whole source into the whole destination by the
/// factors ⌈src width / dst width⌉ and ⌈src height / dst height⌉ (see
/// scaleDataBoxedReducing). False (nothing written) unless srcRect equals
/// src->rect() and dstRect equals dst->rect(), both are non-empty, and both
/// channels have one sample type of -1 ... -4.
template <>
bool scaleData<Scaling_BoxReduce>(DataChannel* dst, const DataChannel* src, const Detail::RectT<int>& dstRect,
                                  const Detail::RectT<int>& srcRect);

/// Destination element (x, y) becomes the mean of the source elements in
/// columns x·fx ... x·fx + fx - 1 and rows y·fy ... y·fy + fy - 1 that exist:
/// integer samples (count / 2 + sum) / count, floating samples sum / count in
/// their own precision. Elements whose block holds no source element keep
/// their values. T is uint8_t, uint16_t, float or double and must be the
/// sample type of both channels; false (nothing written) when it is not or a
/// factor is below 1, true otherwise.
template <class T>
bool scaleDataBoxedReducing(DataChannel* dst, const DataChannel* src, int fx, int fy);

} // namespace Tavil::DataStorage
