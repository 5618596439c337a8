/*
 * Computes a coarser level's values from the fine values and mask, one coarse tile at a time, with
 * the tiles spread over parallel tasks. For each coarse tile the fine elements it needs are first
 * gathered from several fine tiles into one flat block, so the averaging loop can reach neighbours
 * by fixed offsets without crossing tile edges. The tile's share of the progress is then counted
 * in fine tiles. Tasks only read the fine channels, and each writes its own coarse tiles through
 * its own block.
 */
#include "drawing/AnisotropicRestrictionTiles.h"

#include "drawing/Parallel.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace Tavil::DataStorage {

namespace {

constexpr int kSide = DataChannel::kTileSide;
// Fine elements a coarse tile reads along each side: two per coarse
// element and the one after the last.
constexpr int kSpan = 2 * kSide + 1;

/// The fine values and mask a coarse tile reads, copied out of up to 3 × 3
/// fine tiles. Elements outside the fine channel are never read.
template <class T>
struct FineBlock {
    T values[kSpan * kSpan];
    unsigned char mask[kSpan * kSpan];
};

template <class T>
void copyFine(FineBlock<T>& block, const DataChannel* fine, const DataChannel* fineMask, int cx, int cy)
{
    const Detail::SizeT<int> size = fine->size();
    const int columns = fine->gridSize().width;
    const int x0 = 2 * kSide * cx;
    const int y0 = 2 * kSide * cy;
    // The third tile on each side supplies a single column or row: for cx = 1 the block spans x
    // 128 to 256, and tile 4 starts at 256.
    for (int ty = 2 * cy; ty <= 2 * cy + 2; ++ty)
        for (int tx = 2 * cx; tx <= 2 * cx + 2; ++tx) {
            // The part of fine tile (tx, ty) inside both the block and the channel.
            const int ex0 = tx * kSide;
            const int ey0 = ty * kSide;
            const int ex1 = std::min({ex0 + kSide, x0 + kSpan, size.width});
            const int ey1 = std::min({ey0 + kSide, y0 + kSpan, size.height});
            // Must precede the index: a tx past the last column would otherwise address a tile of
            // the next row.
            if (ex0 >= ex1 || ey0 >= ey1)
                continue;
            // One index serves both channels, so the mask must have the same size as the values.
            const int index = ty * columns + tx;
            const DataChannel::TileReadOnly values(fine, index);
            const DataChannel::TileReadOnly mask(fineMask, index);
            const T* v = static_cast<const T*>(values.data());
            const auto* m = static_cast<const unsigned char*>(mask.data());
            for (int y = ey0; y < ey1; ++y) {
                const int from = (y - ey0) * kSide;
                const int to = (y - y0) * kSpan + (ex0 - x0);
                std::copy(v + from, v + from + (ex1 - ex0), block.values + to);
                std::copy(m + from, m + from + (ex1 - ex0), block.mask + to);
            }
        }
}

template <class T>
void restrictTile(DataChannel* coarse, const DataChannel* fine, const DataChannel* fineMask, int index,
                  FineBlock<T>& block)
{
    using Sum = std::conditional_t<std::is_floating_point_v<T>, T, int>;
    // The walk's order: centre, then the sides, then the corners.
    constexpr int kOffset[] = {-kSpan, -1, 1, kSpan, -kSpan - 1, -kSpan + 1, kSpan - 1, kSpan + 1};
    constexpr int kWeight[] = {2, 2, 2, 2, 1, 1, 1, 1};
    // These are positions in kOffset and must change along with its order, which also fixes the
    // rounding of float sums.
    constexpr int kEast = 2, kSouth = 3, kNorthEast = 5, kSouthWest = 6, kSouthEast = 7;

    const int cx = index % coarse->gridSize().width;
    const int cy = index / coarse->gridSize().width;
    copyFine(block, fine, fineMask, cx, cy);
    const Detail::SizeT<int> fineSize = fine->size();
    const int width = std::min(kSide, coarse->size().width - cx * kSide);
    const int height = std::min(kSide, coarse->size().height - cy * kSide);
    DataChannel::TileReadWrite out(coarse, index);
    T* result = static_cast<T*>(out.data());
    for (int r = 0; r < height; ++r) {
        // Fine rows beyond the channel are left out.
        const bool south = 2 * (cy * kSide + r) + 2 < fineSize.height;
        for (int c = 0; c < width; ++c) {
            // West and north neighbours exist for every centre, but east is missing at the last
            // column of an even width: with width 6, X = 2 needs x = 6.
            const bool east = 2 * (cx * kSide + c) + 2 < fineSize.width;
            const int o = (2 * r + 1) * kSpan + 2 * c + 1;
            // Index 0 gathers free elements and index 1 known ones.
            int weights[2] = {0, 0};
            Sum sums[2] = {Sum(0), Sum(0)};
            const int centre = block.mask[o] != 0;
            weights[centre] += 4;
            sums[centre] += 4 * static_cast<Sum>(block.values[o]);
            for (int i = 0; i < 8; ++i) {
                if ((!east && (i == kEast || i == kNorthEast || i == kSouthEast))
                    || (!south && (i == kSouth || i == kSouthWest || i == kSouthEast)))
                    continue;
                const int m = block.mask[o + kOffset[i]] != 0;
                weights[m] += kWeight[i];
                sums[m] += kWeight[i] * static_cast<Sum>(block.values[o + kOffset[i]]);
            }
            // The centre always adds 4 to one side, so the chosen weight is never zero. With a
            // free centre, a known side of 10 and a known corner of 12, the result is 32 / 3,
            // stored as 10 for bytes.
            const int side = weights[1] != 0 ? 1 : 0;
            result[r * kSide + c] = static_cast<T>(sums[side] / static_cast<Sum>(weights[side]));
        }
    }
}

/// Fine tiles of coarse tile `index` that the coarsening walk counts: those
/// holding an element with odd coordinates.
int countedFineTiles(const DataChannel* coarse, const DataChannel* fine, int index)
{
    const int cx = index % coarse->gridSize().width;
    const int cy = index / coarse->gridSize().width;
    const Detail::SizeT<int> size = fine->size();
    auto hasOdd = [](int start, int end) { return (start | 1) < end; };
    // Only two tiles per side are counted, since the third belongs to the next coarse tile. A tile
    // one column wide is not counted: at width 65, tile 1 starts at 64 and its first odd column
    // would be 65.
    int columns = 0;
    for (int tx = 2 * cx; tx < 2 * cx + 2; ++tx)
        columns += hasOdd(tx * kSide, std::min(tx * kSide + kSide, size.width)) ? 1 : 0;
    int rows = 0;
    for (int ty = 2 * cy; ty < 2 * cy + 2; ++ty)
        rows += hasOdd(ty * kSide, std::min(ty * kSide + kSide, size.height)) ? 1 : 0;
    return columns * rows;
}

} // namespace

template <class T>
bool restrictAnisotropicValues(DataChannel* coarse, const DataChannel* fine, const DataChannel* fineMask,
                               BaseProgressData* progress)
{
    const int tiles = coarse->size().isEmpty() ? 0 : coarse->tileCount();
    parallel::StepCounter counter(progress);
    return parallel::forBlocks(0, tiles, 1, progress, [&](int i0, int i1) {
        // Left uninitialised because copyFine fills every element restrictTile reads; one block is
        // reused for the whole range.
        const auto block = std::make_unique_for_overwrite<FineBlock<T>>();
        int counted = 0;
        for (int i = i0; i < i1; ++i) {
            restrictTile<T>(coarse, fine, fineMask, i, *block);
            counted += countedFineTiles(coarse, fine, i);
        }
        counter.add(counted);
    });
}

// The template is defined only here, so another element type needs its own instantiation to link.
template bool restrictAnisotropicValues<unsigned char>(DataChannel*, const DataChannel*, const DataChannel*,
                                                       BaseProgressData*);
template bool restrictAnisotropicValues<float>(DataChannel*, const DataChannel*, const DataChannel*,
                                               BaseProgressData*);

} // namespace Tavil::DataStorage
