#pragma once
// One plane of samples of one type, stored as 64 × 64-element tiles shared
// copy-on-write.

#include "core/Point.h"
#include "core/RefCounted.h"
#include "core/Rect.h"
#include "core/Region.h"
#include "core/SmartPtr.h"
#include "core/TileDescriptor.h"

#include <cstring>
#include <vector>

namespace Tavil::DataStorage {

/// A channel: width × height elements of one sample type in a grid of
/// 64 × 64 tiles, row-major (tile (tx, ty) at index ty × grid width + tx).
/// Element (x, y) lies in tile (x / 64, y / 64) at element offset
/// (y mod 64) × 64 + x mod 64. Edge tiles reach beyond the channel; their
/// outside elements have no defined value.
///
/// Tiles are shared between channels and copied only when written; uniform
/// tiles point at the shared single-colour tiles of MonotoneCache, so a new
/// channel costs no tile memory. Samples are reached only through the tile
/// cursors TileReadOnly and TileReadWrite.
///
/// Type: -1 8-bit, -2 16-bit, -3 float, -4 double; a positive type is a raw
/// element size in bytes.
///
/// Errors: creating tiles may throw std::logic_error ("TileDescriptor limit
/// reached", "findPrey() failed"); cursors release their locks first. A
/// size that gridSizeFor refuses throws std::length_error before anything
/// is allocated.
///
/// Thread safety: one channel object is used by one thread at a time;
/// channels that share tiles may be used from different threads.
class DataChannel : public RefCounted<MultiThreadedLocks> {
public:
    class TileReadOnly;
    class TileReadWrite;

    static constexpr int kTileSide = TileDescriptor::kTileSide;
    static constexpr int kTileElements = TileDescriptor::kElementsPerTile;

    /// Type -1, size 0 × 0, no tiles.
    DataChannel();
    /// Every tile the cached zero tile of the element size.
    DataChannel(const Detail::SizeT<int>& size, int type);
    /// Shares every tile.
    DataChannel(const DataChannel& other);
    /// Converting copy: same size, samples converted to `type`; uniform
    /// tiles stay shared single-colour tiles (of the converted value).
    DataChannel(const DataChannel& other, int type);
    DataChannel& operator=(DataChannel other) noexcept;
    ~DataChannel() override;

    /// Exchanges type, size and tiles (never the reference counts).
    void swap(DataChannel& other) noexcept;

    /// Rebuilds at `size` as a zero channel of the same type; with `keep`,
    /// the tiles of the common tile grid stay at their positions, shared.
    void resize(const Detail::SizeT<int>& size, bool keep);

    /// Tiles across and down for a size; throws std::length_error for a
    /// negative side, a side whose tile-aligned length exceeds an int, or
    /// more tiles than an int counts.
    static Detail::SizeT<int> gridSizeFor(const Detail::SizeT<int>& size);

    int type() const { return m_type; }
    int elementSize() const { return m_elementSize; }
    const Detail::SizeT<int>& size() const { return m_size; }
    const Detail::SizeT<int>& gridSize() const { return m_gridSize; }
    int tileCount() const { return static_cast<int>(m_tiles.size()); }
    Detail::RectT<int> rect() const { return Detail::RectT<int>(0, 0, m_size.width, m_size.height); }
    /// Index of the tile holding point p (p inside the channel).
    int tileNumByPoint(const Detail::PointT<int>& p) const;
    /// The record of tile i: its identity tells whether tiles are shared.
    const TileDescriptor* tile(int i) const { return m_tiles[static_cast<std::size_t>(i)].get(); }
    /// A new tile record of the element size, contents undefined.
    SmartPtr<TileDescriptor> allocTile() const;

    /// Tile i becomes the cached single-colour tile of `value` (null = 0).
    void tileFill(int i, const void* value);
    /// Tile i shares tile j of `other` (equal element sizes).
    void tileCopy(int i, const DataChannel& other, int j);
    bool isTileMonotone(int i) const { return tile(i)->isMonotone(); }
    /// The single value of tile i (element size bytes).
    void getTileMonotoneValue(int i, void* dst) const { tile(i)->getMonotoneValue(dst); }

    /// True when the whole channel holds one value (tile 0's value in every
    /// tile; floats compare as numbers). False for a channel without tiles.
    bool isMonotone() const;
    /// Tile 0's single value as T; meaningful after isMonotone() said yes.
    template <class T>
    T getMonotoneT() const
    {
        unsigned char value[256] = {};
        if (!m_tiles.empty())
            getTileMonotoneValue(0, value);
        T result;
        std::memcpy(&result, value, sizeof result);
        return result;
    }
    /// One element at p (inside the channel), through a read cursor.
    template <class T>
    T getElementT(const Detail::PointT<int>& p) const;
    /// Writes one element at p (inside the channel), copying a shared tile.
    template <class T>
    void setElementT(const Detail::PointT<int>& p, const T& value);

    /// Fills the part of `rect` inside the channel with `value` (null = 0):
    /// covered tiles become shared single-colour tiles, others are written.
    void fillRect(const Detail::RectT<int>& rect, const void* value);
    /// Copies `srcRect` of `src` (clipped to src) to `dstPoint` (clipped to
    /// this channel), converting the sample type; whole aligned tiles of
    /// equal element size are shared. dstPoint must not be negative.
    void copy(const DataChannel& src, const Detail::RectT<int>& srcRect, const Detail::PointT<int>& dstPoint);

    /// Replaces uniform tiles of the area by shared single-colour tiles.
    /// Changes which records the channel holds, never its values.
    void markMonotones(const Detail::RectT<int>& rect) const;
    void markMonotones(const Detail::tRegion<int>& region) const;
    /// Shares `other`'s tiles where the contents are equal.
    void mergeDuplicates(const DataChannel& other) const;
    /// Same object, or equal tile counts with the very same records.
    bool fastIsClone(const DataChannel& other) const;
    /// Adds to `region` the element rects of the tiles whose records differ
    /// (the whole rect when the sizes differ), clipped to rect().
    void fastAddDifferences(const DataChannel& other, Detail::tRegion<int>& region) const;

private:
    friend class TileReadOnly;
    friend class TileReadWrite;

    /// Gives the write-locked tile i a private copy when it is shared, then
    /// marks it changed. Returns the record now in entry i (write-locked).
    TileDescriptor* prepareForWrite(int i, TileDescriptor* locked);
    bool holdsValue(int i, const void* value) const;
    bool isEdgeTile(int tx, int ty) const;

    int m_type;
    int m_elementSize;
    Detail::SizeT<int> m_size;
    Detail::SizeT<int> m_gridSize;
    // Mutable: marking and merging replace records without changing values.
    mutable std::vector<SmartPtr<TileDescriptor>> m_tiles;
};

inline void swap(DataChannel& a, DataChannel& b) noexcept
{
    a.swap(b);
}

} // namespace Tavil::DataStorage

#include "core/DataChannelCursors.h"
