/*
 * Keeps the state of one resolution step of a pyramid: its channel slots, its unread region and,
 * above level 0, one validity entry per tile. Init ties a level to its owner, and smoothness,
 * palette and profile are read through that pointer, so they must not be asked for earlier. A slot
 * may share its channel object with other holders; privateChannel ends that sharing.
 */
#include "core/PyramidLevel.h"

#include "core/CommonChannelType.h"
#include "core/DataPyramid.h"
#include "core/Grid.h"

namespace Tavil::DataStorage {

using Detail::RectT;
using Detail::SizeT;
using Grid = tGrid<64u, 64u>;

PyramidLevel::PyramidLevel() = default;

// Each channel gets a new object, but the owner pointer is copied as it is, so the owner has to
// outlive the copy too.
PyramidLevel::PyramidLevel(const PyramidLevel& other)
    : m_owner(other.m_owner), m_size(other.m_size), m_gridSize(other.m_gridSize), m_levelIndex(other.m_levelIndex),
      m_unreadRegion(other.m_unreadRegion), m_validTiles(other.m_validTiles)
{
    for (std::size_t id = 0; id < m_channels.size(); ++id)
        if (other.m_channels[id])
            m_channels[id] = SmartPtr<DataChannel>(new DataChannel(*other.m_channels[id]));
}

PyramidLevel& PyramidLevel::operator=(const PyramidLevel& other)
{
    // Copying first leaves this level untouched if an allocation throws, and makes self-assignment
    // harmless.
    PyramidLevel copy(other);
    swap(copy);
    return *this;
}

PyramidLevel::~PyramidLevel() = default;

void PyramidLevel::swap(PyramidLevel& other) noexcept
{
    std::swap(m_owner, other.m_owner);
    m_size.swap(other.m_size);
    m_gridSize.swap(other.m_gridSize);
    std::swap(m_levelIndex, other.m_levelIndex);
    m_channels.swap(other.m_channels);
    m_unreadRegion.swap(other.m_unreadRegion);
    m_validTiles.swap(other.m_validTiles);
}

// `withoutChannels` counts for level 0 only, whose slots can then be filled through shareChannel;
// coarser levels create their channels regardless.
void PyramidLevel::Init(DataPyramid* owner, int index, const SizeT<int>& size, const PixelFormat& format,
                        bool withoutChannels)
{
    const SizeT<int> grid = DataChannel::gridSizeFor(size);
    m_owner = owner;
    m_levelIndex = index;
    m_size = size;
    m_gridSize = grid;
    const RectT<int> aligned = Grid::AlignedRect(rect());
    m_unreadRegion = aligned;
    if (index == 0) {
        // A new image is pending everywhere.
        owner->m_changedRegion = aligned;
        m_validTiles.clear();
        if (withoutChannels)
            return;
    } else {
        // Every tile starts as not yet built. A 4 × 2 grid gives 8 entries; the casts keep the
        // product from overflowing int.
        m_validTiles.assign(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height), 0u);
    }
    for (int i = 0; i < format.count(); ++i) {
        const Channel id = format.id(i);
        if (id != Channel_None && isSlot(id))
            m_channels[static_cast<std::size_t>(id)] = SmartPtr<DataChannel>(new DataChannel(size, format.type(i)));
    }
}

bool PyramidLevel::isSmooth() const
{
    return m_owner->isSmooth();
}

const DataPalettePtr& PyramidLevel::palette() const
{
    return m_owner->palette();
}

const PyramidLevel::ProfilePtr& PyramidLevel::profile() const
{
    return m_owner->profile();
}

int PyramidLevel::channelCount() const
{
    int count = 0;
    for (const SmartPtr<DataChannel>& ch : m_channels)
        count += ch ? 1 : 0;
    return count;
}

// Gives the type of the lowest occupied id without looking at the others, or 0 when no slot is
// filled.
int PyramidLevel::channelType() const
{
    for (const SmartPtr<DataChannel>& ch : m_channels)
        if (ch)
            return ch->type();
    return 0;
}

int PyramidLevel::commonType(int firstId, int lastId) const
{
    return commonChannelTypeOf(m_channels, firstId, lastId);
}

int PyramidLevel::colorChannelType() const
{
    return commonType(Channel_Gray, Channel_Indexed);
}

ChannelSet PyramidLevel::channelSet(ChannelFilter filter) const
{
    ChannelSet set;
    for (int id = 0; id < kChannelSlots; ++id)
        if (m_channels[static_cast<std::size_t>(id)] && passesFilter(id, filter))
            set.addChannel(static_cast<Channel>(id));
    return set;
}

PixelFormat PyramidLevel::pixelFormat(ChannelFilter filter) const
{
    PixelFormat format;
    for (int id = 0; id < kChannelSlots; ++id) {
        const DataChannel* ch = m_channels[static_cast<std::size_t>(id)].get();
        if (ch && passesFilter(id, filter))
            format.addChannel(static_cast<Channel>(id), static_cast<ChannelType>(ch->type()));
    }
    return format;
}

// An id without a slot is ignored, and a null pointer empties the slot. Size and type are not
// checked.
void PyramidLevel::shareChannel(Channel id, const SmartPtr<DataChannel>& channel)
{
    if (isSlot(id))
        m_channels[static_cast<std::size_t>(id)] = channel;
}

// The slot must hold a channel, as neither the id nor the pointer is tested. A count of 1 means
// this slot is the sole holder and the object can be returned directly.
DataChannel& PyramidLevel::privateChannel(Channel id)
{
    SmartPtr<DataChannel>& slot = m_channels[static_cast<std::size_t>(id)];
    if (slot->refCount() > 1)
        slot = SmartPtr<DataChannel>(new DataChannel(*slot));
    return *slot;
}

} // namespace Tavil::DataStorage
