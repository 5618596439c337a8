// Scaling_Nearest: each destination element copies the source element
// nearest to its centre-aligned source position.

#include "core/Grid.h"
#include "resample/RescalePositions.h"
#include "resample/SampleTypeSupport.h"
#include "resample/ScaleRescale.h"
#include "resample/ScaleTyped.h"

#include <cstdint>
#include <vector>

namespace Tavil::DataStorage {

namespace {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;

/// For each destination index of [clip0, clip1) on one axis: the source
/// index, or -1 when it falls outside the source clip [lo, hi).
std::vector<int> nearestIndexes(int clip0, int clip1, int dstOrigin, float scale, int srcOrigin, int lo, int hi)
{
    // An index list is built once per axis, so the copy loop needs no float arithmetic per
    // element. Requires clip1 >= clip0, since a negative difference would turn into a huge
    // reserve.
    std::vector<int> indexes;
    indexes.reserve(static_cast<std::size_t>(clip1 - clip0));
    for (int d = clip0; d < clip1; ++d) {
        // Halving 8 elements to 4 gives scale 2: d - dstOrigin = 0 has position 0.5 and rounds to
        // offset 1, the next one has 2.5 and rounds to 3.
        const std::int64_t offset = RescalePositions::roundedHalfAway(
            RescalePositions::centred(std::int64_t(d) - dstOrigin, scale));
        // The test stays in 64 bits and relative to srcOrigin. Only an offset that passes is
        // narrowed to int, and it then lies in [lo, hi).
        const bool inside = offset >= std::int64_t(lo) - srcOrigin && offset < std::int64_t(hi) - srcOrigin;
        indexes.push_back(inside ? static_cast<int>(srcOrigin + offset) : -1);
    }
    return indexes;
}

// Walks the destination tile by tile, so each tile is opened once for writing. T must be the
// sample type of both channels, and the two lists must start at clip.x0 and clip.y0.
template <class T>
void copyNearest(DataChannel* dst, const DataChannel* src, const RectT<int>& clip, const std::vector<int>& columns,
                 const std::vector<int>& rows)
{
    const int dstGridWidth = dst->gridSize().width;
    const int srcGridWidth = src->gridSize().width;
    DataChannel::TileReadWrite out(dst, -1);
    DataChannel::TileReadOnly in(src, -1);
    const RectT<int> nodes = Grid::ElementRect2Nodes(clip);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            // Border tiles are cut to the clip; their other elements stay untouched.
            const RectT<int> r = Grid::Node2ElementRect(tx, ty) & clip;
            out.switchTo(ty * dstGridWidth + tx);
            T* tile = static_cast<T*>(out.data());
            for (int y = r.y0; y < r.y1; ++y) {
                const int sy = rows[static_cast<std::size_t>(y - clip.y0)];
                // A row without a source is skipped and keeps its old values.
                if (sy < 0)
                    continue;
                // Tiles are 64 x 64: sy = 130 lies in tile row 2 (130 >> 6), at row 2 within it
                // (130 & 63).
                const int tileRow = (sy >> 6) * srcGridWidth;
                T* o = tile + (y & 63) * 64;
                for (int x = r.x0; x < r.x1; ++x) {
                    const int sx = columns[static_cast<std::size_t>(x - clip.x0)];
                    if (sx < 0)
                        continue;
                    // switchTo does nothing while the source tile stays the same.
                    in.switchTo(tileRow + (sx >> 6));
                    o[x & 63] = static_cast<const T*>(in.data())[(sy & 63) * 64 + (sx & 63)];
                }
            }
        }
    }
}

} // namespace

template <>
bool scaleData<Scaling_Nearest>(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
                                const RectT<int>& srcRect)
{
    return scaleTyped(dst, src, dstRect, srcRect, [&]<class T>(const RectT<int>& clip, const RectT<int>& srcClip) {
        // A non-empty clip also guarantees that dstRect has a width and height of at least 1,
        // which the divisions below need.
        if (clip.isEmpty())
            return;
        const float sx = static_cast<float>(srcRect.width()) / static_cast<float>(dstRect.width());
        const float sy = static_cast<float>(srcRect.height()) / static_cast<float>(dstRect.height());
        const std::vector<int> columns =
            nearestIndexes(clip.x0, clip.x1, dstRect.x0, sx, srcRect.x0, srcClip.x0, srcClip.x1);
        const std::vector<int> rows = nearestIndexes(clip.y0, clip.y1, dstRect.y0, sy, srcRect.y0, srcClip.y0, srcClip.y1);
        copyNearest<T>(dst, src, clip, columns, rows);
    });
}

} // namespace Tavil::DataStorage
