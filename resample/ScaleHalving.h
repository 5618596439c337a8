#pragma once
// Pyramid-level halving: the Scaling_Box and Scaling_Pick members of
// scaleData. A coarser pyramid level is built from the next finer one by
// halving a rectangle of one channel, tile by tile, carrying single-colour
// source tiles over without reading their samples.
//
// Header-only: storage (core) instantiates these members without linking
// this library. Include only core headers, the standard library and Qt Core.

#include "core/DataChannel.h"
#include "core/Grid.h"
#include "resample/ScaleData.h"

#include <cstdint>
#include <type_traits>

namespace Tavil::DataStorage {

namespace Halving {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;

/// Half(r): the rectangle of the next coarser level, right and bottom edges
/// taking the half sample upward.
inline RectT<int> half(const RectT<int>& r)
{
    return Grid::ShrinkRect(r, 2);
}

/// Fills `rect` (channel coordinates, inside one tile) of a tile payload
/// with `value`; tile rows are 64 elements apart.
template <class T>
void fillTileRect64(void* tileData, const RectT<int>& rect, T value)
{
    T* row = static_cast<T*>(tileData) + (rect.y0 & 63) * 64 + (rect.x0 & 63);
    const int width = rect.width();
    for (int y = rect.y0; y < rect.y1; ++y, row += 64)
        for (int x = 0; x < width; ++x)
            row[x] = value;
}

/// 2 × 2 average: integers sum in 32 bits and drop the fraction, pairs round
/// half up; floating types add in order in their own precision.
template <class T>
struct BoxRule {
    static T block(T a, T b, T c, T d)
    {
        if constexpr (sizeof(T) <= 2)
            return static_cast<T>((std::int32_t(a) + b + c + d) >> 2);
        else
            return (((a + b) + c) + d) * T(0.25);
    }
    static T pair(T a, T b)
    {
        if constexpr (sizeof(T) <= 2)
            return static_cast<T>((std::int32_t(a) + b + 1) >> 1);
        else
            return (a + b) * T(0.5);
    }
};

/// The sample as a 32-bit number for the pick hash: integers as they are,
/// floating values clamped to 0 ... 4294967295 (negative and NaN give 0)
/// and truncated.
template <class T>
std::uint32_t pickNumber(T v)
{
    if constexpr (sizeof(T) <= 2) {
        return v;
    } else {
        const double d = v;
        if (!(d > 0.0))
            return 0;
        return d >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(d);
    }
}

/// Keeps one sample of each block, chosen by bits 16 and 17 (pairs: bit 16)
/// of a hash of the samples. Numbers below 65536 never reach those bits, so
/// 8- and 16-bit images always keep the top-right sample of a block and the
/// second of a pair.
template <class T>
struct PickRule {
    static constexpr std::uint32_t kSeed = 0x29E2C0;

    static T block(T a, T b, T c, T d)
    {
        if constexpr (sizeof(T) <= 2) {
            return b;
        } else {
            const std::uint32_t h = kSeed ^ pickNumber(a) ^ pickNumber(b) ^ pickNumber(c) ^ pickNumber(d);
            switch ((h >> 16) & 3) {
            case 0: return a;
            case 1: return b;
            case 2: return c;
            default: return d;
            }
        }
    }
    static T pair(T a, T b)
    {
        if constexpr (sizeof(T) <= 2) {
            return b;
        } else {
            const std::uint32_t h = kSeed ^ pickNumber(a) ^ pickNumber(b);
            return ((h >> 16) & 1) != 0 ? b : a;
        }
    }
};

/// One destination row from two source rows: `blocks` 2 × 2 blocks, then
/// the column pair of an odd last column. A whole tile row has a constant
/// count, which the compiler turns into straight vector code.
template <class T, class Rule, class Count>
void reduceRowPair(T* __restrict out, const T* __restrict upper, const T* __restrict lower, Count blocks, int oddX)
{
    for (int k = 0; k < blocks; ++k)
        out[k] = Rule::block(upper[2 * k], upper[2 * k + 1], lower[2 * k], lower[2 * k + 1]);
    if (oddX)
        out[blocks] = Rule::pair(upper[2 * blocks], lower[2 * blocks]);
}

/// Reduces the part `sr` of one source tile into `dr` = half(sr) of one
/// destination tile. sr starts on even coordinates, so an odd column or row
/// occurs only at its right or bottom edge.
template <class T, class Rule>
void reduceTile(T* outTile, const T* inTile, const RectT<int>& sr, const RectT<int>& dr)
{
    const int oddX = sr.x1 & 1;
    const int oddY = sr.y1 & 1;
    const int blocks = (sr.x1 - oddX - sr.x0) / 2;
    const T* in = inTile + (sr.y0 & 63) * 64 + (sr.x0 & 63);
    T* out = outTile + (dr.y0 & 63) * 64 + (dr.x0 & 63);
    for (int y = sr.y0; y < sr.y1 - oddY; y += 2, in += 128, out += 64) {
        if (blocks == 32)
            reduceRowPair<T, Rule>(out, in, in + 64, std::integral_constant<int, 32>(), oddX);
        else
            reduceRowPair<T, Rule>(out, in, in + 64, blocks, oddX);
    }
    if (oddY) {
        for (int k = 0; k < blocks; ++k)
            out[k] = Rule::pair(in[2 * k], in[2 * k + 1]);
        if (oddX)
            out[blocks] = in[2 * blocks];
    }
}

template <class T, template <class> class Rule>
void halveTiles(DataChannel* dst, const DataChannel* src, const RectT<int>& srcRect)
{
    const RectT<int> nodes = Grid::ElementRect2Nodes(srcRect);
    const int srcGridWidth = src->gridSize().width;
    const int dstGridWidth = dst->gridSize().width;
    for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const int si = ty * srcGridWidth + tx;
            DataChannel::TileReadWrite out(dst, (ty / 2) * dstGridWidth + tx / 2);
            const RectT<int> sr = Grid::Node2ElementRect(tx, ty) & srcRect;
            const RectT<int> dr = half(sr);
            if (src->isTileMonotone(si)) {
                T value;
                src->getTileMonotoneValue(si, &value);
                fillTileRect64<T>(out.data(), dr, value);
                out = DataChannel::TileReadWrite();
                // The odd-odd tile is the last of the four feeding this
                // destination tile: a tile fed by one value becomes shared.
                if ((tx & 1) && (ty & 1))
                    dst->markMonotones(Grid::Node2ElementRect(tx / 2, ty / 2));
                continue;
            }
            const DataChannel::TileReadOnly in(src, si);
            reduceTile<T, Rule<T>>(static_cast<T*>(out.data()), static_cast<const T*>(in.data()), sr, dr);
        }
    }
}

/// The common frame of both members. Besides the mismatch of dstRect and
/// half(srcRect) and unknown sample types, it refuses (returning false,
/// writing nothing) what would break the tile pairing or reach outside the
/// channels: differing sample types, an odd left or top edge, rectangles
/// outside their channels.
template <template <class> class Rule>
bool halve(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect, const RectT<int>& srcRect)
{
    if (!(half(srcRect) == dstRect) || dst->type() != src->type())
        return false;
    if (srcRect.isEmpty())
        return true;
    if ((srcRect.x0 & 1) || (srcRect.y0 & 1) || !src->rect().contains(srcRect) || !dst->rect().contains(dstRect))
        return false;
    switch (src->type()) {
    case -1: halveTiles<std::uint8_t, Rule>(dst, src, srcRect); return true;
    case -2: halveTiles<std::uint16_t, Rule>(dst, src, srcRect); return true;
    case -3: halveTiles<float, Rule>(dst, src, srcRect); return true;
    case -4: halveTiles<double, Rule>(dst, src, srcRect); return true;
    default: return false;
    }
}

} // namespace Halving

/// 2 × 2 box average. Contract: dstRect == half(srcRect), srcRect inside
/// src with even left and top, dstRect inside dst, equal sample types
/// (-1 ... -4). True when written; false (nothing written) otherwise.
template <>
inline bool scaleData<Scaling_Box>(DataChannel* dst, const DataChannel* src, const Detail::RectT<int>& dstRect,
                                   const Detail::RectT<int>& srcRect)
{
    return Halving::halve<Halving::BoxRule>(dst, src, dstRect, srcRect);
}

/// One sample of each 2 × 2 block, chosen by a hash of the samples; the
/// same contract as Scaling_Box.
template <>
inline bool scaleData<Scaling_Pick>(DataChannel* dst, const DataChannel* src, const Detail::RectT<int>& dstRect,
                                    const Detail::RectT<int>& srcRect)
{
    return Halving::halve<Halving::PickRule>(dst, src, dstRect, srcRect);
}

} // namespace Tavil::DataStorage
