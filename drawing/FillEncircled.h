#pragma once
// Regions of unmarked pixels that marks of one kind enclose take that kind.

#include "core/DataChannel.h"
#include "core/Point.h"
#include "core/Rect.h"

#include <vector>

/// Works in place on a marks channel (8-bit: 0 no mark, 1 and 2 the two
/// pencils). Every 4-connected region of 0s whose boundary marks are all
/// of one value takes that value; regions that meet both values, or none,
/// stay 0. The channel's edge neither stops a region nor counts as a mark.
///
/// Uniform tiles are flooded as one unit; only tiles with mixed values are
/// walked element by element. While running, 3 marks elements reached by
/// the current flood; none is left at the end.
///
/// T: the element type, unsigned char. Thread safety: the channel is not
/// used elsewhere meanwhile; the queues belong to the object.
template <class T>
class FillEncircled {
public:
    explicit FillEncircled(Tavil::DataStorage::DataChannel* marks);

    /// Fills the enclosed regions. `empty` becomes true when the channel
    /// holds no mark at all (it is then left unchanged).
    void Do(bool& empty);

private:
    using Point = Tavil::Detail::PointT<int>;

    static constexpr T kReached = 3;

    /// Floods the uniform zero tiles connected to `tile`, then queues their
    /// edge elements that face other tiles.
    void FillEncircledByTile(const Point& tile);
    /// Floods from the queued elements until the region is complete, then
    /// gives it its colour when its boundary has one.
    void FillEncircledByPoint();

    void startFlood();
    void meetBoundary(int value);
    void markReachedTile(int index);
    void queueTileEdges(const Point& tile);
    void cleanUp();

    int tileIndex(const Point& tile) const { return tile.y * m_grid.width + tile.x; }
    int tileIndexOfElement(int x, int y) const { return (y >> 6) * m_grid.width + (x >> 6); }
    /// Element (x, y) of a mixed tile, through the write cursor.
    T& element(int x, int y);
    /// True when a mixed tile holds `value` inside the channel (read only,
    /// so an untouched shared tile stays shared).
    bool mixedTileHolds(int index, T value) const;
    Tavil::Detail::RectT<int> tileArea(const Point& tile) const;

    Tavil::DataStorage::DataChannel* m_channel;
    Tavil::Detail::SizeT<int> m_size;
    Tavil::Detail::RectT<int> m_rect;
    Tavil::Detail::SizeT<int> m_grid;
    Tavil::Detail::RectT<int> m_tileRect;
    std::vector<unsigned char> m_single; // a byte per tile: read for every neighbour a flood visits
    std::vector<T> m_value;

    // Plain arrays keep their room from flood to flood: a flood over a
    // mixed tile queues every element once.
    std::vector<Point> m_elementFrontier;
    std::vector<Point> m_tileFrontier;
    std::vector<Point> m_elementWork;
    std::vector<Point> m_tileWork;
    std::vector<Point> m_reachedElements;
    std::vector<Point> m_reachedTiles;

    // The boundary of the current flood: its first mark value (0 = none yet)
    // and whether every other mark equals it.
    int m_colour = 0;
    bool m_uniform = true;

    Tavil::DataStorage::DataChannel::TileReadWrite m_cursor;
};
