#pragma once
// Tile cursors for per-element kernels: one tile of a channel at a time,
// elements addressed by their in-tile offset (row × 64 + column), and the
// eight neighbours of an element even where they lie in the next tile.

#include "core/DataChannel.h"
#include "core/Flags.h"
#include "core/Point.h"

namespace Tavil::DataStorage {

/// Sides of a piece (for an element) or of the tile rectangle (for a tile)
/// on which something lies; combined in Flags<PositionOnBorder>.
enum class PositionOnBorder : int {
    North = 1,
    South = 2,
    West = 4,
    East = 8,
};

using BorderFlags = Flags<PositionOnBorder>;

constexpr BorderFlags operator|(BorderFlags a, BorderFlags b)
{
    return BorderFlags(a.toInt() | b.toInt());
}

constexpr BorderFlags operator|(PositionOnBorder a, PositionOnBorder b)
{
    return BorderFlags(a) | b;
}

/// The sides of a grid of `columns` × `rows` cells on which cell (x, y) lies.
constexpr BorderFlags bordersOf(int x, int y, int columns, int rows)
{
    int flags = 0;
    if (y == 0)
        flags |= static_cast<int>(PositionOnBorder::North);
    if (y == rows - 1)
        flags |= static_cast<int>(PositionOnBorder::South);
    if (x == 0)
        flags |= static_cast<int>(PositionOnBorder::West);
    if (x == columns - 1)
        flags |= static_cast<int>(PositionOnBorder::East);
    return BorderFlags(flags);
}

/// The eight neighbours of an element, in the order of the anisotropic
/// weights (north-west first, south-east last).
namespace Neighbour {
enum Index : int { NW, N, NE, W, E, SW, S, SE, Count };
constexpr unsigned int kAll = 0xFFu;
} // namespace Neighbour

/// Bit k set when neighbour k exists for an element whose neighbours on
/// the sides in `outside` are missing (a diagonal needs both its sides).
constexpr unsigned int presentNeighbours(BorderFlags outside)
{
    const bool n = !outside.testFlag(PositionOnBorder::North);
    const bool s = !outside.testFlag(PositionOnBorder::South);
    const bool w = !outside.testFlag(PositionOnBorder::West);
    const bool e = !outside.testFlag(PositionOnBorder::East);
    return (n && w) << Neighbour::NW | n << Neighbour::N | (n && e) << Neighbour::NE | w << Neighbour::W
        | e << Neighbour::E | (s && w) << Neighbour::SW | s << Neighbour::S | (s && e) << Neighbour::SE;
}

/// Read access to one tile of a channel. Starts with no tile locked; the
/// lock moves with prepare and is released on destruction.
/// Thread safety: one holder belongs to one thread.
class RODataChannelPositionHolder {
public:
    explicit RODataChannelPositionHolder(const DataChannel* channel)
        : m_channel(channel), m_gridWidth(channel->gridSize().width)
    {
    }

    /// Read-locks tile (tile.x, tile.y), which must exist.
    void prepare(const Detail::PointT<int>& tile) { m_cursor.switchTo(tileIndex(tile)); }
    /// Releases the lock.
    void unprepare() { m_cursor.switchTo(-1); }

    /// Element `offset` (0 … 4095) of the locked tile, its payload seen as T.
    template <class T>
    const T& elementT(unsigned int offset) const
    {
        return static_cast<const T*>(m_cursor.data())[offset];
    }

    const DataChannel::TileReadOnly& cursor() const { return m_cursor; }
    const DataChannel* channel() const { return m_channel; }

protected:
    int tileIndex(const Detail::PointT<int>& tile) const { return tile.y * m_gridWidth + tile.x; }

    const DataChannel* m_channel;
    int m_gridWidth;
    DataChannel::TileReadOnly m_cursor{m_channel, -1};
};

/// Write access to one tile of a channel: prepare makes the tile the
/// channel's own (a shared tile is copied first) and write-locks it.
/// Thread safety: nobody else may use the channel while the holder lives.
class RWDataChannelPositionHolder {
public:
    explicit RWDataChannelPositionHolder(DataChannel* channel)
        : m_channel(channel), m_gridWidth(channel->gridSize().width)
    {
    }

    /// Write-locks tile (tile.x, tile.y), which must exist. May throw
    /// std::logic_error when storage is exhausted (no lock is kept then).
    void prepare(const Detail::PointT<int>& tile) { m_cursor.switchTo(tile.y * m_gridWidth + tile.x); }
    void unprepare() { m_cursor.switchTo(-1); }

    template <class T>
    T& elementT(unsigned int offset) const
    {
        return static_cast<T*>(m_cursor.data())[offset];
    }

    const DataChannel::TileReadWrite& cursor() const { return m_cursor; }
    DataChannel* channel() const { return m_channel; }

private:
    DataChannel* m_channel;
    int m_gridWidth;
    DataChannel::TileReadWrite m_cursor{m_channel, -1};
};

/// Read access to one tile and its four side neighbours, so that the 3 × 3
/// neighbourhood of any element can be read. The `border` = false accessors
/// assume the neighbour lies in the current tile; with `border` = true the
/// flags name the tile edges the neighbour crosses (element flags of the
/// walk). A neighbour across an edge must exist: callers leave out the
/// neighbours outside the processed rectangle. The diagonal tile is locked
/// only for the one read that needs it.
class RODataChannelPosHolderWithNeighbors : public RODataChannelPositionHolder {
public:
    explicit RODataChannelPosHolderWithNeighbors(const DataChannel* channel)
        : RODataChannelPositionHolder(channel), m_gridHeight(channel->gridSize().height)
    {
    }

    /// Locks the tile and those of its side neighbours that exist.
    void prepare(const Detail::PointT<int>& tile)
    {
        m_cursor.switchTo(tileIndex(tile));
        m_x = tile.x;
        m_y = tile.y;
        m_north.switchTo(tile.y > 0 ? tileIndex({tile.x, tile.y - 1}) : -1);
        m_west.switchTo(tile.x > 0 ? tileIndex({tile.x - 1, tile.y}) : -1);
        m_east.switchTo(tile.x < m_gridWidth - 1 ? tileIndex({tile.x + 1, tile.y}) : -1);
        m_south.switchTo(tile.y < m_gridHeight - 1 ? tileIndex({tile.x, tile.y + 1}) : -1);
    }

    /// Releases all five locks (in-place kernels do so before their write
    /// cursor moves, so that they then see the tile it wrote).
    void unprepare()
    {
        m_cursor.switchTo(-1);
        m_north.switchTo(-1);
        m_west.switchTo(-1);
        m_east.switchTo(-1);
        m_south.switchTo(-1);
    }

    template <class T, bool border>
    T elementN_T(unsigned int o, BorderFlags flags) const
    {
        if (border && flags.testFlag(PositionOnBorder::North))
            return at<T>(m_north, o + 4032);
        return at<T>(m_cursor, o - 64);
    }
    template <class T, bool border>
    T elementS_T(unsigned int o, BorderFlags flags) const
    {
        if (border && flags.testFlag(PositionOnBorder::South))
            return at<T>(m_south, o - 4032);
        return at<T>(m_cursor, o + 64);
    }
    template <class T, bool border>
    T elementW_T(unsigned int o, BorderFlags flags) const
    {
        if (border && flags.testFlag(PositionOnBorder::West))
            return at<T>(m_west, o + 63);
        return at<T>(m_cursor, o - 1);
    }
    template <class T, bool border>
    T elementE_T(unsigned int o, BorderFlags flags) const
    {
        if (border && flags.testFlag(PositionOnBorder::East))
            return at<T>(m_east, o - 63);
        return at<T>(m_cursor, o + 1);
    }
    template <class T, bool border>
    T elementNW_T(unsigned int o, BorderFlags flags) const
    {
        if (border && (flags & (PositionOnBorder::North | PositionOnBorder::West)))
            return elementNW_T2<T>(o, flags);
        return at<T>(m_cursor, o - 65);
    }
    template <class T, bool border>
    T elementNE_T(unsigned int o, BorderFlags flags) const
    {
        if (border && (flags & (PositionOnBorder::North | PositionOnBorder::East)))
            return elementNE_T2<T>(o, flags);
        return at<T>(m_cursor, o - 63);
    }
    template <class T, bool border>
    T elementSW_T(unsigned int o, BorderFlags flags) const
    {
        if (border && (flags & (PositionOnBorder::South | PositionOnBorder::West)))
            return elementSW_T2<T>(o, flags);
        return at<T>(m_cursor, o + 63);
    }
    template <class T, bool border>
    T elementSE_T(unsigned int o, BorderFlags flags) const
    {
        if (border && (flags & (PositionOnBorder::South | PositionOnBorder::East)))
            return elementSE_T2<T>(o, flags);
        return at<T>(m_cursor, o + 65);
    }

    /// Neighbour k (a Neighbour::Index) through the accessors above.
    template <class T, bool border>
    T neighbourT(int k, unsigned int o, BorderFlags flags) const
    {
        switch (k) {
        case Neighbour::NW:
            return elementNW_T<T, border>(o, flags);
        case Neighbour::N:
            return elementN_T<T, border>(o, flags);
        case Neighbour::NE:
            return elementNE_T<T, border>(o, flags);
        case Neighbour::W:
            return elementW_T<T, border>(o, flags);
        case Neighbour::E:
            return elementE_T<T, border>(o, flags);
        case Neighbour::SW:
            return elementSW_T<T, border>(o, flags);
        case Neighbour::S:
            return elementS_T<T, border>(o, flags);
        default:
            return elementSE_T<T, border>(o, flags);
        }
    }

    /// The crossing cases of the diagonal accessors (at least one flag of
    /// the diagonal's two sides set).
    template <class T>
    T elementNW_T2(unsigned int o, BorderFlags flags) const
    {
        const bool north = flags.testFlag(PositionOnBorder::North);
        const bool west = flags.testFlag(PositionOnBorder::West);
        if (north && west)
            return diagonal<T>(m_x - 1, m_y - 1, 4095);
        return north ? at<T>(m_north, o + 4031) : at<T>(m_west, o - 1);
    }
    template <class T>
    T elementNE_T2(unsigned int o, BorderFlags flags) const
    {
        const bool north = flags.testFlag(PositionOnBorder::North);
        const bool east = flags.testFlag(PositionOnBorder::East);
        if (north && east)
            return diagonal<T>(m_x + 1, m_y - 1, 4032);
        return north ? at<T>(m_north, o + 4033) : at<T>(m_east, o - 127);
    }
    template <class T>
    T elementSW_T2(unsigned int o, BorderFlags flags) const
    {
        const bool south = flags.testFlag(PositionOnBorder::South);
        const bool west = flags.testFlag(PositionOnBorder::West);
        if (south && west)
            return diagonal<T>(m_x - 1, m_y + 1, 63);
        return south ? at<T>(m_south, o - 4033) : at<T>(m_west, o + 127);
    }
    template <class T>
    T elementSE_T2(unsigned int o, BorderFlags flags) const
    {
        const bool south = flags.testFlag(PositionOnBorder::South);
        const bool east = flags.testFlag(PositionOnBorder::East);
        if (south && east)
            return diagonal<T>(m_x + 1, m_y + 1, 0);
        return south ? at<T>(m_south, o - 4031) : at<T>(m_east, o + 1);
    }

private:
    template <class T>
    static T at(const DataChannel::TileReadOnly& cursor, unsigned int offset)
    {
        return static_cast<const T*>(cursor.data())[offset];
    }

    /// Reads element `offset` of tile (x, y) under a lock held only for it.
    template <class T>
    T diagonal(int x, int y, unsigned int offset) const
    {
        const DataChannel::TileReadOnly corner(m_channel, tileIndex({x, y}));
        return at<T>(corner, offset);
    }

    int m_gridHeight;
    DataChannel::TileReadOnly m_north{m_channel, -1};
    DataChannel::TileReadOnly m_west{m_channel, -1};
    DataChannel::TileReadOnly m_east{m_channel, -1};
    DataChannel::TileReadOnly m_south{m_channel, -1};
    int m_x = 0;
    int m_y = 0;
};

} // namespace Tavil::DataStorage
