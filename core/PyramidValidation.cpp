// How pyramid levels stay in step with level 0: writes invalidate the
// covering tiles up the pyramid, reads rebuild the invalid tiles they touch.

#include "core/DataPyramid.h"
#include "core/Grid.h"
#include "core/PyramidLevel.h"
#include "resample/ScaleHalving.h"

namespace Tavil::DataStorage {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;

// A coarse tile is built only when it is read, and building it first validates the finer area
// beneath it, so one call can recurse down to level 0. Despite being const, it changes the unread
// region, the tile bits and possibly the channel objects.
void PyramidLevel::ValidateData(const RectT<int>& rect, Channel id) const
{
    // Clipping first keeps the tile indices below inside m_validTiles.
    const RectT<int> area = rect & this->rect();
    if (area.isEmpty())
        return;
    // This happens before the early return, so a read on level 0 or of an absent channel also ends
    // the pending state. The next write there then makes Include report a change and climbs the
    // pyramid again.
    m_unreadRegion.Exclude(Grid::AlignedRect(area));
    if (m_levelIndex == 0 || !hasChannel(id))
        return;

    const std::uint32_t bit = 1u << id;
    const PyramidLevel& finer = m_owner->Level(m_levelIndex - 1);
    // With a palette the stored values are indices, and averaging two indices would name an
    // unrelated colour, so a value is picked instead.
    const bool pick = m_owner->palette() || !m_owner->isSmooth();
    const RectT<int> nodes = Grid::ElementRect2Nodes(area);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            // Tiles are stored row by row: with a grid 4 tiles wide, tile (2, 1) has word 1 * 4 +
            // 2 = 6.
            std::uint32_t& word = m_validTiles[static_cast<std::size_t>(ty * m_gridSize.width + tx)];
            if (word & bit)
                continue;
            const RectT<int> dst = Grid::Node2ElementRect(tx, ty) & this->rect();
            // Tile (1, 0) of a level 100 wide and at least 64 high gives dst (64, 0, 100, 64) and
            // src (128, 0, 200, 128); the clip trims src where the finer level is smaller than
            // twice this one.
            const RectT<int> src = RectT<int>(2 * dst.x0, 2 * dst.y0, 2 * dst.x1, 2 * dst.y1) & finer.rect();
            finer.ValidateData(src, id);
            word |= bit;
            SmartPtr<DataChannel>& slot = m_channels[static_cast<std::size_t>(id)];
            // Another holder may share this channel object, so the level switches to its own copy
            // before writing the tile.
            if (slot->refCount() > 1)
                slot = SmartPtr<DataChannel>(new DataChannel(*slot));
            // Fetched only after finer.ValidateData, because that call may have replaced the finer
            // level's channel object.
            const DataChannel* finerChannel = finer.m_channels[static_cast<std::size_t>(id)].get();
            // A failed halving leaves the tile as it was, and valid.
            if (pick)
                scaleData<Scaling_Pick>(slot.get(), finerChannel, dst, src);
            else
                scaleData<Scaling_Box>(slot.get(), finerChannel, dst, src);
        }
    }
}

void PyramidLevel::InvalidateData(const RectT<int>& rect, Channel id)
{
    const RectT<int> area = rect & this->rect();
    if (area.isEmpty())
        return;
    const RectT<int> aligned = Grid::AlignedRect(area);
    // Already pending here means pending on every coarser level too.
    if (!m_unreadRegion.Include(aligned))
        return;
    // Only level 0 reports to the owner; coarser levels merely lose their valid bits.
    if (m_levelIndex == 0) {
        m_owner->m_changedRegion.Include(aligned);
    } else {
        bool anyValid = false;
        const RectT<int> nodes = Grid::ElementRect2Nodes(area);
        for (int ty = nodes.y0; ty < nodes.y1; ++ty)
            for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
                std::uint32_t& word = m_validTiles[static_cast<std::size_t>(ty * m_gridSize.width + tx)];
                anyValid = anyValid || word != 0;
                // Clears the bits of all channels, not just that of id, so the other channels also
                // rebuild this tile when next read.
                word = 0;
            }
        // Building a coarser tile validates the tiles under it first, so with no valid tile here
        // there is nothing further up to invalidate.
        if (!anyValid)
            return;
    }
    if (m_levelIndex + 1 < m_owner->levelCount())
        m_owner->Level(m_levelIndex + 1).InvalidateData(Grid::ShrinkRect(area, 2), id);
}

const DataChannel& PyramidLevel::channelReadOnly(const RectT<int>& rect, Channel id) const
{
    ValidateData(rect, id);
    return *m_channels[static_cast<std::size_t>(id)];
}

DataChannel& PyramidLevel::channelReadWrite(const RectT<int>& rect, Channel id)
{
    // Validation must come first: it brings the old contents up to date for a partial write, and
    // it takes the area out of the unread region so that InvalidateData does not stop at once.
    ValidateData(rect, id);
    InvalidateData(rect, id);
    return privateChannel(id);
}

DataChannel& PyramidLevel::channelWriteOnly(const RectT<int>& rect, Channel id)
{
    InvalidateData(rect, id);
    return privateChannel(id);
}

bool PyramidLevel::fastIsClone(const PyramidLevel& other) const
{
    if (m_levelIndex != other.m_levelIndex || profile().get() != other.profile().get())
        return false;
    for (int id = 0; id < kChannelSlots; ++id) {
        const auto channel = static_cast<Channel>(id);
        if (hasChannel(channel) != other.hasChannel(channel))
            return false;
        if (!hasChannel(channel))
            continue;
        // Stale coarse tiles would make the comparison meaningless. Level 0 is skipped, which also
        // leaves its pending area untouched.
        if (m_levelIndex != 0) {
            ValidateData(rect(), channel);
            other.ValidateData(other.rect(), channel);
        }
        if (!m_channels[static_cast<std::size_t>(id)]->fastIsClone(*other.m_channels[static_cast<std::size_t>(id)]))
            return false;
    }
    return true;
}

void PyramidLevel::fastDifferent(const PyramidLevel& other, Detail::tRegion<int>& region) const
{
    const RectT<int> whole = Grid::AlignedRect(rect());
    if (m_levelIndex != other.m_levelIndex || profile().get() != other.profile().get()) {
        region = whole;
        return;
    }
    // The caller's region is replaced, then gathers the differences of each channel in turn.
    region.SetEmpty();
    for (int id = 0; id < kChannelSlots; ++id) {
        const auto channel = static_cast<Channel>(id);
        if (!hasChannel(channel) && !other.hasChannel(channel))
            continue;
        if (hasChannel(channel) != other.hasChannel(channel)) {
            region = whole;
            return;
        }
        if (m_levelIndex != 0) {
            ValidateData(rect(), channel);
            other.ValidateData(other.rect(), channel);
        }
        m_channels[static_cast<std::size_t>(id)]->fastAddDifferences(*other.m_channels[static_cast<std::size_t>(id)],
                                                                     region);
    }
}

} // namespace Tavil::DataStorage
