// Scaling_Bicubic: cubic convolution (a = -0.75) of 4 × 4 source samples,
// separable weights computed once per call, source tiles of a destination
// row kept open.

#include "core/Grid.h"
#include "resample/InterleavedRescaleWeights.h"
#include "resample/RescalePositions.h"
#include "resample/SampleTypeSupport.h"
#include "resample/ScaleRescale.h"
#include "resample/ScaleTyped.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Tavil::DataStorage {

namespace ns_Bicubic {

// Builds one filter per destination index from first to first + count - 1, counted from the start
// of the destination rectangle. Each base is relative to the source rectangle's origin, and its
// four weights belong to the taps base - 1 to base + 2.
std::vector<RescaleWeights> weightTable(int sourceLength, int destinationLength, std::int64_t first, int count)
{
    const float scale = static_cast<float>(sourceLength) / static_cast<float>(destinationLength);
    // A negative count gives an empty table; cast unclamped, it would ask for a huge size.
    std::vector<RescaleWeights> table(static_cast<std::size_t>(std::max(count, 0)));
    for (int n = 0; n < count; ++n) {
        // The clamp at 0 keeps base and t from going negative for positions before the first
        // source sample.
        const float f = std::max(0.0f, RescalePositions::centred(first + n, scale));
        const int base = RescalePositions::truncatedToInt(f);
        const float t = f - static_cast<float>(base);
        RescaleWeights& w = table[static_cast<std::size_t>(n)];
        // Each weight takes its tap's distance from the position: for t = 0.25 these are 1.25,
        // 0.25, 0.75 and 1.75. The near polynomial covers distances up to 1, the far one those
        // from 1 to 2.
        w.weight[0] = keysCubicFar(t + 1.0f);
        w.weight[1] = keysCubicNear(t);
        w.weight[2] = keysCubicNear(1.0f - t);
        w.weight[3] = keysCubicFar(2.0f - t);
        w.base = base;
        w.edge = base < 2 || std::int64_t(base) + 2 >= sourceLength;
    }
    return table;
}

} // namespace ns_Bicubic

namespace {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;
using ns_Bicubic::RescaleWeights;

/// Where the four taps of one destination column or row read: the cursor
/// (column slot, or cursor row) and the offset inside the tile.
struct Taps {
    // Counted from the first source tile column of the current span: with firstTile 1, source
    // column 130 has slot 1 and offset 2.
    std::array<int, 4> slot;
    std::array<int, 4> offset;
};

/// base + k clamped to 0 ... last, without overflow near the int limits.
int clampedTap(int base, int k, int last)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(base) + k, 0, last));
}

/// Source position of a destination index: origin + base, or -1 outside
/// the source clip [lo, hi).
int sourcePosition(int origin, const RescaleWeights& w, int lo, int hi)
{
    // Summed in 64 bits so that a large origin cannot overflow. Since -1 marks a miss, lo must be
    // 0 or more, or a real position could be taken for one.
    const std::int64_t p = std::int64_t(origin) + w.base;
    return p >= lo && p < hi ? static_cast<int>(p) : -1;
}

// Writes the destination tiles of one call. The filter tables stay fixed, while the tap, cursor
// and row vectors are scratch that writeTile refills for each tile, reusing their storage.
template <class T>
class BicubicTileWriter {
public:
    /// columns and rows: the filters of the clip's columns and rows.
    BicubicTileWriter(DataChannel* dst, const DataChannel* src, const RectT<int>& clip, const RectT<int>& srcRect,
                      const RectT<int>& srcClip, std::vector<RescaleWeights> columns,
                      std::vector<RescaleWeights> rows)
        : m_dst(dst), m_src(src), m_clip(clip), m_srcRect(srcRect), m_srcClip(srcClip), m_columns(std::move(columns)),
          m_rows(std::move(rows))
    {
    }

    // Works in two column passes, the first finding the span of source tiles and the second
    // turning taps into slots and offsets. Then, row by row, it points the cursors at the right
    // tile rows and sums 16 samples per element.
    void writeTile(int tx, int ty)
    {
        const RectT<int> r = Grid::Node2ElementRect(tx, ty) & m_clip;
        const int width = m_src->size().width;
        const int height = m_src->size().height;

        // Columns of this tile whose source lies inside the clip, and the
        // span of source tile columns their clamped taps reach.
        m_columnTaps.assign(static_cast<std::size_t>(r.width()), Taps{});
        m_columnValid.assign(static_cast<std::size_t>(r.width()), false);
        int firstTile = -1;
        int lastTile = -1;
        for (int x = r.x0; x < r.x1; ++x) {
            const RescaleWeights& w = m_columns[static_cast<std::size_t>(x - m_clip.x0)];
            const int cx = sourcePosition(m_srcRect.x0, w, m_srcClip.x0, m_srcClip.x1);
            if (cx < 0)
                continue;
            // Taps are clamped to the whole channel, not to the source clip, so they may read
            // neighbours outside the source rectangle and repeat samples only at the channel's
            // border. For cx = 64 the taps 63 to 66 reach tile columns 0 and 1.
            const int from = clampedTap(cx, -1, width - 1) >> 6;
            const int to = clampedTap(cx, 2, width - 1) >> 6;
            // The first valid column sets the left end, which relies on source positions not
            // decreasing as x grows.
            if (firstTile < 0)
                firstTile = from;
            lastTile = std::max(lastTile, to);
            m_columnValid[static_cast<std::size_t>(x - r.x0)] = true;
        }
        if (firstTile < 0)
            return;
        const int span = lastTile - firstTile + 1;
        // In a strong reduction, neighbouring columns can lie more than a tile apart, so some
        // slots of the span serve no tap; their tiles are never opened.
        m_slotUsed.assign(static_cast<std::size_t>(span), false);
        for (int x = r.x0; x < r.x1; ++x) {
            if (!m_columnValid[static_cast<std::size_t>(x - r.x0)])
                continue;
            const RescaleWeights& w = m_columns[static_cast<std::size_t>(x - m_clip.x0)];
            // Plain int addition cannot overflow here, because sourcePosition has already accepted
            // this sum for the column.
            const int cx = m_srcRect.x0 + w.base;
            Taps& taps = m_columnTaps[static_cast<std::size_t>(x - r.x0)];
            for (int k = 0; k < 4; ++k) {
                const int c = clampedTap(cx, k - 1, width - 1);
                taps.slot[k] = (c >> 6) - firstTile;
                taps.offset[k] = c & 63;
                m_slotUsed[static_cast<std::size_t>(taps.slot[k])] = true;
            }
        }
        // Reset for each destination tile, as a slot stands for another tile column once firstTile
        // changes. switchTo gives every used slot a real tile before its data is read.
        for (auto& cursors : m_cursors)
            cursors.assign(static_cast<std::size_t>(span), DataChannel::TileReadOnly(m_src, -1));
        m_rowBase.resize(static_cast<std::size_t>(4 * span));

        DataChannel::TileReadWrite out(m_dst, ty * m_dst->gridSize().width + tx);
        T* tile = static_cast<T*>(out.data());
        const int srcGridWidth = m_src->gridSize().width;
        for (int y = r.y0; y < r.y1; ++y) {
            const RescaleWeights& rw = m_rows[static_cast<std::size_t>(y - m_clip.y0)];
            const int cy = sourcePosition(m_srcRect.y0, rw, m_srcClip.y0, m_srcClip.y1);
            if (cy < 0)
                continue;
            // The four tap rows lie in at most two tile rows.
            const int tileRows[2] = {clampedTap(cy, -1, height - 1) >> 6, clampedTap(cy, 2, height - 1) >> 6};
            for (int cursorRow = 0; cursorRow < 2; ++cursorRow) {
                // When all four rows share a tile row, the first cursor set serves them alone. For
                // cy = 127, rows 126 to 129 need tile rows 1 and 2, hence both sets.
                if (cursorRow == 1 && tileRows[1] == tileRows[0])
                    break;
                for (int s = 0; s < span; ++s)
                    if (m_slotUsed[static_cast<std::size_t>(s)])
                        m_cursors[cursorRow][static_cast<std::size_t>(s)].switchTo(
                            tileRows[cursorRow] * srcGridWidth + firstTile + s);
            }
            for (int j = 0; j < 4; ++j) {
                const int row = clampedTap(cy, j - 1, height - 1);
                const auto& cursors = m_cursors[(row >> 6) == tileRows[0] ? 0 : 1];
                // Row pointers are taken again for every destination row, after switchTo, because
                // a cursor may have moved to another tile. Unused slots hold null, which no tap
                // refers to.
                for (int s = 0; s < span; ++s)
                    m_rowBase[static_cast<std::size_t>(j * span + s)] =
                        m_slotUsed[static_cast<std::size_t>(s)]
                            ? static_cast<const T*>(cursors[static_cast<std::size_t>(s)].data()) + (row & 63) * 64
                            : nullptr;
            }
            T* o = tile + (y & 63) * 64;
            for (int x = r.x0; x < r.x1; ++x) {
                if (!m_columnValid[static_cast<std::size_t>(x - r.x0)])
                    continue;
                const Taps& taps = m_columnTaps[static_cast<std::size_t>(x - r.x0)];
                const float* cw = m_columns[static_cast<std::size_t>(x - m_clip.x0)].weight;
                float sum = 0.0f;
                for (int j = 0; j < 4; ++j) {
                    const T* const* bases = &m_rowBase[static_cast<std::size_t>(j * span)];
                    for (int k = 0; k < 4; ++k) {
                        const T sample = bases[taps.slot[k]][taps.offset[k]];
                        // For double samples the products are formed in double, but the running
                        // sum is rounded to float after each addition. The grouping and the order
                        // of the taps affect the last bits of the result.
                        if constexpr (std::is_same_v<T, double>)
                            sum = static_cast<float>(sum + (sample * double(cw[k])) * double(rw.weight[j]));
                        else
                            sum += (static_cast<float>(sample) * cw[k]) * rw.weight[j];
                    }
                }
                // The kernel's negative weights can push a sum past the sample range: for 8 bits,
                // 260.2 is stored as 255 and -3 as 0, while floating types keep the overshoot.
                o[x & 63] = roundToSample<T>(sum);
            }
        }
    }

private:
    DataChannel* m_dst;
    const DataChannel* m_src;
    RectT<int> m_clip;
    RectT<int> m_srcRect;
    RectT<int> m_srcClip;
    // Entry 0 belongs to the clip's first column, so lookups subtract m_clip.x0; m_rows does the
    // same with m_clip.y0.
    std::vector<RescaleWeights> m_columns;
    std::vector<RescaleWeights> m_rows;
    // Indexed from the left edge of the current tile's part, unlike m_columns; entries of invalid
    // columns are not read.
    std::vector<Taps> m_columnTaps;
    std::vector<bool> m_columnValid;
    std::vector<bool> m_slotUsed;
    // Set 0 holds the tile row of the topmost tap, set 1 the next one if the taps cross a tile
    // border.
    std::array<std::vector<DataChannel::TileReadOnly>, 2> m_cursors;
    // Four groups of span pointers, tap row j starting at j * span; they point into tiles held by
    // m_cursors.
    std::vector<const T*> m_rowBase;
};

} // namespace

template <>
bool scaleData<Scaling_Bicubic>(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
                                const RectT<int>& srcRect)
{
    return scaleTyped(dst, src, dstRect, srcRect, [&]<class T>(const RectT<int>& clip, const RectT<int>& srcClip) {
        if (clip.isEmpty() || srcClip.isEmpty())
            return;
        // The tables start at the clip's offset within dstRect, so clipping does not shift the
        // image: with dstRect.x0 = -10 and clip.x0 = 0, the first column is computed as index 10.
        // The scale still comes from the full rectangles.
        BicubicTileWriter<T> writer(
            dst, src, clip, srcRect, srcClip,
            ns_Bicubic::weightTable(srcRect.width(), dstRect.width(), std::int64_t(clip.x0) - dstRect.x0, clip.width()),
            ns_Bicubic::weightTable(srcRect.height(), dstRect.height(), std::int64_t(clip.y0) - dstRect.y0,
                                    clip.height()));
        const RectT<int> nodes = Grid::ElementRect2Nodes(clip);
        for (int ty = nodes.y0; ty < nodes.y1; ++ty)
            for (int tx = nodes.x0; tx < nodes.x1; ++tx)
                writer.writeTile(tx, ty);
    });
}

} // namespace Tavil::DataStorage
