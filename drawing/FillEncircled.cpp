/*
 * Gives each connected area of zero marks the pencil value 1 or 2 when that is the one pencil
 * value its border touches. Do sorts the tiles into uniform and mixed ones, then floods from each
 * zero not yet reached: uniform tiles are taken whole, mixed tiles element by element, and the two
 * floods feed each other. Reached cells hold kReached until their flood ends and colours them, or
 * until cleanUp turns them back to 0. m_single and m_value mirror the channel's uniform tiles, so
 * every tileFill must be matched in m_value.
 */
#include "drawing/FillEncircled.h"

#include "core/Grid.h"


using Tavil::DataStorage::DataChannel;
using Tavil::Detail::RectT;
using Grid = Tavil::DataStorage::tGrid<64u, 64u>;

namespace {

// Neighbours in the order north, west, east, south.
constexpr int kDx[] = {0, -1, 1, 0};
// Diagonal neighbours are left out, so a line of marks whose pixels touch only at their corners
// still stops the flood.
constexpr int kDy[] = {-1, 0, 0, 1};

} // namespace

// Size and tile grid are read once here, so the channel must outlive this object and keep its
// size.
template <class T>
FillEncircled<T>::FillEncircled(DataChannel* marks)
    : m_channel(marks), m_size(marks->size()), m_rect(marks->rect()), m_grid(marks->gridSize()),
      m_tileRect(0, 0, m_grid.width, m_grid.height),
      m_single(static_cast<std::size_t>(marks->tileCount()), 0),
      m_value(static_cast<std::size_t>(marks->tileCount()), T(0)), m_cursor(marks, -1)
{
}

template <class T>
void FillEncircled<T>::Do(bool& empty)
{
    empty = true;
    m_channel->markMonotones(m_rect);
    for (int i = 0; i < m_channel->tileCount(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        m_single[k] = m_channel->isTileMonotone(i);
        // A mixed tile keeps 0 here, so m_value may be trusted only where m_single is set.
        m_value[k] = T(0);
        if (m_single[k])
            m_channel->getTileMonotoneValue(i, &m_value[k]);
        if (!m_single[k] || m_value[k] != 0)
            empty = false;
    }
    if (empty)
        return;

    for (int ty = 0; ty < m_grid.height; ++ty) {
        for (int tx = 0; tx < m_grid.width; ++tx) {
            const int index = tileIndex({tx, ty});
            const std::size_t k = static_cast<std::size_t>(index);
            if (m_single[k]) {
                if (m_value[k] == 0) {
                    startFlood();
                    FillEncircledByTile({tx, ty});
                    FillEncircledByPoint();
                }
                continue;
            }
            // This read-only look keeps the write cursor off tiles that have no zero to start
            // from.
            if (!mixedTileHolds(index, T(0)))
                continue;
            for (RectT<int>::iterator it(tileArea({tx, ty})); it; ++it) {
                T& value = element(it.x(), it.y());
                if (value != 0)
                    continue;
                // Marking before queueing keeps an element from being queued again by its
                // neighbours.
                value = kReached;
                startFlood();
                m_elementFrontier.push_back(*it);
                FillEncircledByPoint();
            }
        }
    }
    // This has to wait for the last flood: kReached left in uncoloured areas is what stops the
    // scan from flooding them again.
    cleanUp();
    m_cursor.switchTo(-1);
}

template <class T>
void FillEncircled<T>::startFlood()
{
    // The frontiers and reached lists need no reset, since FillEncircledByPoint leaves them empty.
    m_colour = 0;
    m_uniform = true;
}

template <class T>
void FillEncircled<T>::meetBoundary(int value)
{
    // The flood also meets its own kReached cells here, and they must not count as a colour. The
    // edge of the image never gets here, so it neither closes nor spoils an area.
    if (value != 1 && value != 2)
        return;
    if (m_colour == 0)
        m_colour = value;
    else if (value != m_colour)
        m_uniform = false;
}

template <class T>
void FillEncircled<T>::markReachedTile(int index)
{
    const T reached = kReached;
    m_channel->tileFill(index, &reached);
    m_value[static_cast<std::size_t>(index)] = kReached;
}

template <class T>
void FillEncircled<T>::FillEncircledByTile(const Point& tile)
{
    markReachedTile(tileIndex(tile));
    m_tileFrontier.push_back(tile);
    // Tiles reached before this call were queued by an earlier call.
    const std::size_t firstNew = m_reachedTiles.size();

    while (!m_tileFrontier.empty()) {
        // Swapping lets the loop add to the frontier while it walks the previous one.
        m_tileWork.swap(m_tileFrontier);
        for (const Point& t : m_tileWork) {
            m_reachedTiles.push_back(t);
            for (int d = 0; d < 4; ++d) {
                const Point n(t.x + kDx[d], t.y + kDy[d]);
                if (!m_tileRect.contains(n.x, n.y))
                    continue;
                const std::size_t k = static_cast<std::size_t>(tileIndex(n));
                if (m_single[k] && m_value[k] == 0) {
                    markReachedTile(tileIndex(n));
                    m_tileFrontier.push_back(n);
                }
            }
        }
        m_tileWork.clear();
    }
    // Adjoining zero tiles have all been reached by now, so only sides facing mixed or coloured
    // tiles are queued. Coloured ones matter too: their value is met as a boundary from these
    // elements.
    for (std::size_t i = firstNew; i < m_reachedTiles.size(); ++i)
        queueTileEdges(m_reachedTiles[i]);
}

template <class T>
void FillEncircled<T>::queueTileEdges(const Point& tile)
{
    const RectT<int> area = tileArea(tile);
    for (int d = 0; d < 4; ++d) {
        const Point n(tile.x + kDx[d], tile.y + kDy[d]);
        if (!m_tileRect.contains(n.x, n.y))
            continue;
        const std::size_t k = static_cast<std::size_t>(tileIndex(n));
        if (m_single[k] && m_value[k] == kReached)
            continue;
        // The side of the tile that faces n, inside the channel.
        RectT<int> side = area;
        if (kDy[d] < 0)
            side.y1 = side.y0 + 1;
        else if (kDy[d] > 0)
            side.y0 = side.y1 - 1;
        else if (kDx[d] < 0)
            side.x1 = side.x0 + 1;
        else
            side.x0 = side.x1 - 1;
        // A corner element can be queued for two sides; the repeat only costs a second look at its
        // neighbours.
        for (RectT<int>::iterator it(side); it; ++it)
            m_elementFrontier.push_back(*it);
    }
}

template <class T>
void FillEncircled<T>::FillEncircledByPoint()
{
    while (!m_elementFrontier.empty()) {
        m_reachedElements.insert(m_reachedElements.end(), m_elementFrontier.begin(), m_elementFrontier.end());
        m_elementWork.swap(m_elementFrontier);
        for (const Point& p : m_elementWork) {
            for (int d = 0; d < 4; ++d) {
                const int x = p.x + kDx[d];
                const int y = p.y + kDy[d];
                if (!m_rect.contains(x, y))
                    continue;
                const int index = tileIndexOfElement(x, y);
                const std::size_t k = static_cast<std::size_t>(index);
                if (m_single[k]) {
                    // The call adds the new tiles' sides to m_elementFrontier, not to the list
                    // being walked, so they are handled in the next round.
                    if (m_value[k] == 0)
                        FillEncircledByTile({x >> 6, y >> 6});
                    else
                        meetBoundary(m_value[k]);
                    continue;
                }
                T& value = element(x, y);
                if (value == 0) {
                    value = kReached;
                    m_elementFrontier.push_back({x, y});
                } else {
                    meetBoundary(value);
                }
            }
        }
        m_elementWork.clear();
    }

    // An area that met both pencils, or none, keeps kReached for now. A closed ring of 1 on
    // otherwise empty marks turns both its inside and its outside to 1, since each area meets only
    // that value.
    if (m_uniform && m_colour != 0) {
        const T colour = static_cast<T>(m_colour);
        for (const Point& t : m_reachedTiles) {
            m_channel->tileFill(tileIndex(t), &colour);
            m_value[static_cast<std::size_t>(tileIndex(t))] = colour;
        }
        // The list also holds side elements of uniform tiles, queued as starting points; those
        // tiles were filled whole just above.
        for (const Point& p : m_reachedElements)
            if (!m_single[static_cast<std::size_t>(tileIndexOfElement(p.x, p.y))])
                element(p.x, p.y) = colour;
    }
    m_reachedTiles.clear();
    m_reachedElements.clear();
}

template <class T>
void FillEncircled<T>::cleanUp()
{
    const T zero = 0;
    for (int ty = 0; ty < m_grid.height; ++ty) {
        for (int tx = 0; tx < m_grid.width; ++tx) {
            const int index = tileIndex({tx, ty});
            const std::size_t k = static_cast<std::size_t>(index);
            if (m_single[k]) {
                if (m_value[k] == kReached) {
                    m_channel->tileFill(index, &zero);
                    m_value[k] = zero;
                }
                continue;
            }
            if (!mixedTileHolds(index, kReached))
                continue;
            for (RectT<int>::iterator it(tileArea({tx, ty})); it; ++it) {
                T& value = element(it.x(), it.y());
                if (value == kReached)
                    value = zero;
            }
        }
    }
}

template <class T>
T& FillEncircled<T>::element(int x, int y)
{
    // All element access shares this one cursor, so a returned reference should be used before the
    // next call. Element (70, 130) lies in tile (1, 2) at offset 2 * 64 + 6 = 134.
    m_cursor.switchTo(tileIndexOfElement(x, y));
    return static_cast<T*>(m_cursor.data())[(y & 63) * 64 + (x & 63)];
}

template <class T>
bool FillEncircled<T>::mixedTileHolds(int index, T value) const
{
    // The channel's entry is the record our write cursor changes, if any.
    const DataChannel::TileReadOnly reading(m_channel, index);
    const T* data = static_cast<const T*>(reading.data());
    for (RectT<int>::iterator it(tileArea({index % m_grid.width, index / m_grid.width})); it; ++it)
        if (data[(it.y() & 63) * 64 + (it.x() & 63)] == value)
            return true;
    return false;
}

template <class T>
RectT<int> FillEncircled<T>::tileArea(const Point& tile) const
{
    // Tiles at the right and bottom may reach past the image: with a width of 100, tile column 1
    // covers only x = 64 to 99. Without the clipping, values beyond the edge would be searched and
    // queued.
    return Grid::Node2ElementRect(tile.x, tile.y) & m_rect;
}

// The member templates are defined in this source file, so another element type needs its own line
// here to link.
template class FillEncircled<unsigned char>;
