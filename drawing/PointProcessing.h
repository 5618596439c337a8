#pragma once
// Drivers that run a per-element kernel over a rectangle of tiled channels,
// tile by tile, with one progress step per tile and cancellation between
// tiles. The kernel passes itself as the template argument, so every
// per-element call is resolved at compile time.
//
// A kernel K derives from SimplePointProcessingT<K> (one element of each
// channel) or PointProcessingWithNeighborsT<K> (also its 3 × 3
// neighbourhood; kernels that also derive from CoarseningNoT use the 2:1
// coarsening walk instead). It owns a position holder per channel and
// provides, publicly:
//   prepareForProcessing(tile)       move its cursors to the tile;
//   processPoint(offset)             single-element kernels, or
//   processPoint<border>(offset, f)  neighbour kernels: with border = false
//                                    all eight neighbours lie in the tile;
// and may hide the defaults of BasePointProcessingT:
//   prepareForCheck(tile)            cursors the tile check reads;
//   checkTile(tile) -> 0, 1, 2       skip the tile, process every element,
//                                    or test each (isElementSelected).
// A caller builds the kernel on its channels, calls processRectImpl once
// and destroys it. The rectangle must lie inside every channel the kernel
// walks; cancellation is the only early end (the output then holds the
// tiles finished so far). Errors of storage (std::logic_error when tile
// memory is exhausted) pass through; the cursors release their locks.
//
// Thread safety: processRectImpl walks in the calling thread, and the
// channels it writes are not used by anyone else meanwhile. ParallelTiles.h
// walks on all cores with one kernel per task, through beginWalk and
// visitTile.

#include "core/Grid.h"
#include "core/ProgressData.h"
#include "core/Rect.h"
#include "drawing/PositionHolders.h"

#include <type_traits>

namespace Tavil::DataStorage {

using TileGrid = tGrid<64u, 64u>;

/// The base part of a 2:1 restriction kernel: the coarse output, the fine
/// input with its neighbours and where the current fine tile lands in the
/// coarse tile. Coarse element (X, Y) receives fine element (2X + 1, 2Y + 1).
class CoarseningNoT {
public:
    CoarseningNoT(DataChannel* coarse, const DataChannel* fine) : m_coarse(coarse), m_fine(fine) {}

    /// The coarse tile holding the fine tile's elements, and the fine
    /// tile's quarter in it.
    void prepareCoarse(const Detail::PointT<int>& fineTile)
    {
        m_coarse.prepare({fineTile.x / 2, fineTile.y / 2});
        m_quadrantOffset = (fineTile.y % 2) * 2048 + (fineTile.x % 2) * 32;
    }

    /// Coarse offset of a fine offset with odd row and column.
    unsigned int coarseOffset(unsigned int fineOffset) const
    {
        return ((fineOffset >> 1) & ~32u) + static_cast<unsigned int>(m_quadrantOffset);
    }

protected:
    RWDataChannelPositionHolder m_coarse;
    RODataChannelPosHolderWithNeighbors m_fine;
    int m_quadrantOffset = 0;
};

/// The tile check of kernels that compute only the elements an 8-bit mask
/// marks 0: a single-valued mask tile of 0 is computed whole, of another
/// value skipped, a mixed one tested element by element.
class MaskCheck {
public:
    explicit MaskCheck(const DataChannel* mask) : m_mask(mask) {}

    void prepare(const Detail::PointT<int>& tile) { m_mask.prepare(tile); }
    int checkTile() const
    {
        const DataChannel::TileReadOnly& cursor = m_mask.cursor();
        if (!cursor.isMonotone())
            return 2;
        return cursor.monotoneValue<unsigned char>() == 0 ? 1 : 0;
    }
    bool isFree(unsigned int offset) const { return m_mask.elementT<unsigned char>(offset) == 0; }

private:
    RODataChannelPositionHolder m_mask;
};

template <class K>
class BasePointProcessingT {
public:
    /// Runs the kernel over `rect` (element coordinates); returns when done
    /// or cancelled. `progress` may be null: then nothing is counted and
    /// nothing can cancel.
    void processRectImpl(const Detail::RectT<int>& rect, BaseProgressData* progress)
    {
        beginWalk(rect, progress);
        if (!rect.isEmpty())
            self().iterate(rect);
    }

    /// Sets up a walk over `rect` without walking it: the parallel drivers
    /// then visit tiles of it one by one with visitTile (each tile returns
    /// whether it counts as a progress step).
    void beginWalk(const Detail::RectT<int>& rect, BaseProgressData* progress)
    {
        m_processedRect = rect;
        m_tileRect = TileGrid::ElementRect2Nodes(rect);
        m_progress = progress;
    }
    const Detail::RectT<int>& tileRect() const { return m_tileRect; }

    /// Prepares the kernel for a tile; returns 0 (skip), 1 (every element)
    /// or 2 (test each element).
    int switchTileAndCheck(const Detail::PointT<int>& tile)
    {
        m_currentTile = tile;
        self().prepareForCheck(tile);
        const int r = self().checkTile(tile);
        if (r != 0)
            self().prepareForProcessing(tile);
        return r;
    }

    // Defaults a kernel hides when it needs to.
    void prepareForCheck(const Detail::PointT<int>&) {}
    int checkTile(const Detail::PointT<int>&) const { return 1; }
    bool isElementSelected(unsigned int) const { return true; }

    const Detail::PointT<int>& currentTile() const { return m_currentTile; }
    const Detail::RectT<int>& processedRect() const { return m_processedRect; }

protected:
    K& self() { return static_cast<K&>(*this); }

    /// The sequential walk: tiles row by row, a progress step after each
    /// counted one, stopping at a cancel.
    void walkAllTiles()
    {
        const Detail::RectT<int>& tiles = m_tileRect;
        for (int ty = tiles.y0; ty < tiles.y1; ++ty)
            for (int tx = tiles.x0; tx < tiles.x1; ++tx)
                if (self().visitTile({tx, ty}) && tileDone())
                    return;
    }

    /// One step for a finished tile; true when the walk must stop.
    bool tileDone()
    {
        if (!m_progress)
            return false;
        m_progress->incStep();
        return m_progress->isCanceled();
    }

    static unsigned int firstOffset(const Detail::RectT<int>& piece)
    {
        return static_cast<unsigned int>((piece.y0 & 63) * 64 + (piece.x0 & 63));
    }

    Detail::PointT<int> m_currentTile;
    Detail::RectT<int> m_processedRect;
    Detail::RectT<int> m_tileRect;
    BaseProgressData* m_progress = nullptr;
};

template <class K>
class SimplePointProcessingT : public BasePointProcessingT<K> {
    using Base = BasePointProcessingT<K>;

public:
    void iterate(const Detail::RectT<int>&) { this->walkAllTiles(); }

    /// One tile of the walk; always a progress step.
    bool visitTile(const Detail::PointT<int>& tile)
    {
        const Detail::RectT<int> piece = TileGrid::Node2ElementRect(tile.x, tile.y) & this->m_processedRect;
        const int r = this->switchTileAndCheck(tile);
        if (r == 1)
            processPiece<false>(piece);
        else if (r == 2)
            processPiece<true>(piece);
        return true;
    }

private:
    template <bool tested>
    void processPiece(const Detail::RectT<int>& piece)
    {
        K& kernel = this->self();
        const unsigned int first = Base::firstOffset(piece);
        const auto width = static_cast<unsigned int>(piece.width());
        const auto height = static_cast<unsigned int>(piece.height());
        if (width == 64) {
            // Full rows follow each other without a gap.
            const unsigned int end = first + height * 64;
            for (unsigned int o = first; o < end; ++o)
                if (!tested || kernel.isElementSelected(o))
                    kernel.processPoint(o);
            return;
        }
        for (unsigned int row = 0; row < height; ++row) {
            const unsigned int start = first + row * 64;
            for (unsigned int o = start; o < start + width; ++o)
                if (!tested || kernel.isElementSelected(o))
                    kernel.processPoint(o);
        }
    }
};

template <class K>
class PointProcessingWithNeighborsT : public BasePointProcessingT<K> {
    using Base = BasePointProcessingT<K>;

public:
    void iterate(const Detail::RectT<int>&) { this->walkAllTiles(); }

    /// The sides of the tile rectangle that the tile lies on.
    void fixTileBorder(const Detail::PointT<int>& tile)
    {
        const Detail::RectT<int>& tiles = this->m_tileRect;
        int flags = 0;
        if (tile.x <= tiles.x0)
            flags |= static_cast<int>(PositionOnBorder::West);
        if (tile.y <= tiles.y0)
            flags |= static_cast<int>(PositionOnBorder::North);
        if (tile.x >= tiles.x1 - 1)
            flags |= static_cast<int>(PositionOnBorder::East);
        if (tile.y >= tiles.y1 - 1)
            flags |= static_cast<int>(PositionOnBorder::South);
        m_tileBorder = BorderFlags(flags);
    }

    /// Flags of the current tile: which of its sides are sides of the
    /// processed rectangle's tiles.
    BorderFlags tileBorder() const { return m_tileBorder; }

    /// Sides of an element with flags `f` whose neighbours lie outside the
    /// processed rectangle.
    BorderFlags outside(BorderFlags f) const { return f & m_tileBorder; }

    /// One tile of the walk; true when it counts as a progress step (a
    /// coarsening walk does not count tiles it skips).
    bool visitTile(const Detail::PointT<int>& tile)
    {
        if constexpr (std::is_base_of_v<CoarseningNoT, K>)
            return visitCoarseningTile(tile);
        const Detail::RectT<int> piece = TileGrid::Node2ElementRect(tile.x, tile.y) & this->m_processedRect;
        fixTileBorder(tile);
        const int r = this->switchTileAndCheck(tile);
        if (r == 1)
            processPiece<false>(piece);
        else if (r == 2)
            processPiece<true>(piece);
        return true;
    }

    /// Visits the fine elements with odd coordinates; only their east and
    /// south neighbours can cross a tile edge, and only those are flagged.
    bool visitCoarseningTile(const Detail::PointT<int>& tile)
    {
        K& kernel = this->self();
        const BorderFlags east(PositionOnBorder::East);
        const BorderFlags south(PositionOnBorder::South);
        Detail::RectT<int> piece = TileGrid::Node2ElementRect(tile.x, tile.y) & this->m_processedRect;
        piece.x0 |= 1;
        piece.y0 |= 1;
        if (piece.x0 >= piece.x1 || piece.y0 >= piece.y1)
            return false;
        fixTileBorder(tile);
        const bool lastColumnCrosses = (piece.x1 & 1) == 0;
        const bool lastRowCrosses = (piece.y1 & 1) == 0;
        const int x1 = piece.x1 - 1;
        const int y1 = piece.y1 - 1;
        if (this->switchTileAndCheck(tile) == 0)
            return false;
        auto offset = [](int x, int y) { return static_cast<unsigned int>((y & 63) * 64 + (x & 63)); };
        for (int y = piece.y0; y < y1; y += 2) {
            for (int x = piece.x0; x < x1; x += 2)
                kernel.template processPoint<false>(offset(x, y), BorderFlags());
            if (lastColumnCrosses)
                kernel.template processPoint<true>(offset(x1, y), east);
        }
        if (lastRowCrosses) {
            for (int x = piece.x0; x < x1; x += 2)
                kernel.template processPoint<true>(offset(x, y1), south);
            if (lastColumnCrosses)
                kernel.template processPoint<true>(offset(x1, y1), south | PositionOnBorder::East);
        }
        return true;
    }

private:
    template <bool tested, bool border>
    void visit(unsigned int o, BorderFlags f)
    {
        K& kernel = this->self();
        if (!tested || kernel.isElementSelected(o))
            kernel.template processPoint<border>(o, f);
    }

    /// One row of a piece: first and last element with their side flags,
    /// the ones between with `inner` (plain offsets when it is empty).
    template <bool tested>
    void processRow(unsigned int start, unsigned int width, BorderFlags inner)
    {
        visit<tested, true>(start, inner | PositionOnBorder::West);
        if (width == 1)
            return;
        const unsigned int last = start + width - 1;
        if (inner) {
            for (unsigned int o = start + 1; o < last; ++o)
                visit<tested, true>(o, inner);
        } else {
            for (unsigned int o = start + 1; o < last; ++o)
                visit<tested, false>(o, inner);
        }
        visit<tested, true>(last, inner | PositionOnBorder::East);
    }

    template <bool tested>
    void processPiece(const Detail::RectT<int>& piece)
    {
        const unsigned int first = Base::firstOffset(piece);
        const auto width = static_cast<unsigned int>(piece.width());
        const auto height = static_cast<unsigned int>(piece.height());
        // A piece one element wide (high) has both side flags on each element.
        int base = 0;
        if (width == 1)
            base |= static_cast<int>(PositionOnBorder::East);
        if (height == 1)
            base |= static_cast<int>(PositionOnBorder::South);
        const BorderFlags baseFlags(base);

        processRow<tested>(first, width, baseFlags | PositionOnBorder::North);
        for (unsigned int row = 1; row + 1 < height; ++row)
            processRow<tested>(first + row * 64, width, baseFlags);
        if (height > 1)
            processRow<tested>(first + (height - 1) * 64, width, baseFlags | PositionOnBorder::South);
    }

    BorderFlags m_tileBorder;
};

} // namespace Tavil::DataStorage
