// Assigning whole images to a pyramid: keep the levels and share channel
// objects when the shapes agree, report only what changed; rebuild when
// they differ.

#include "core/DataPyramid.h"
#include "core/Grid.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"

#include <type_traits>

namespace Tavil::DataStorage {

using Detail::SizeT;
using Detail::tRegion;
using Grid = tGrid<64u, 64u>;

namespace {

const ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;
const ChannelFilter kEveryChannel = Filter_Color | Filter_Extra | Filter_User;

/// The size a pyramid built from an image of `size` has: an image that
/// would give no level is held as one 64 × 64 tile.
SizeT<int> pyramidSizeFor(const SizeT<int>& size)
{
    return CalcPyramidLevels(size) == 0 ? SizeT<int>(64, 64) : size;
}

// What assignment reads of each kind of source.
int sampleTypeOf(const PixelPlane& plane)
{
    return plane.type();
}
int sampleTypeOf(const PyramidLevel& level)
{
    return level.channelType();
}
int sampleTypeOf(const DataPyramid& pyramid)
{
    return pyramid.channelType();
}

// User channels count for a plane but not for the pyramid it is compared with, so a plane that
// holds one never has an equal set and assignImage rebuilds.
ChannelSet fullChannelSet(const PixelPlane& plane)
{
    return plane.channelSet(kEveryChannel);
}
ChannelSet fullChannelSet(const PyramidLevel& level)
{
    return level.channelSet(kColorAndExtra);
}
ChannelSet fullChannelSet(const DataPyramid& pyramid)
{
    return pyramid.channelSet(kColorAndExtra);
}

const DataChannel* channelOf(const PixelPlane& plane, Channel id)
{
    return plane.channelObject(id).get();
}
const DataChannel* channelOf(const PyramidLevel& level, Channel id)
{
    return level.hasChannel(id) ? level.channelObject(id).get() : nullptr;
}
// Null when the pyramid lacks the channel; fastUpdateImage relies on this test before it asks for
// the channel object.
const DataChannel* channelOf(const DataPyramid& pyramid, Channel id)
{
    return pyramid.hasChannel(id) ? pyramid.Level(0).channelObject(id).get() : nullptr;
}

const SmartPtr<DataChannel>& channelObjectOf(const PixelPlane& plane, Channel id)
{
    return plane.channelObject(id);
}
const SmartPtr<DataChannel>& channelObjectOf(const PyramidLevel& level, Channel id)
{
    return level.channelObject(id);
}
const SmartPtr<DataChannel>& channelObjectOf(const DataPyramid& pyramid, Channel id)
{
    return pyramid.Level(0).channelObject(id);
}

} // namespace

// Works in place when the pyramid has exactly one colour or extra channel and size, level count
// and sample type agree. Otherwise a new pyramid is built and swapped in, under the id of the sole
// channel, or as Channel_Alpha when there were none or several.
DataPyramid& DataPyramid::operator=(const DataChannel& channel)
{
    const ChannelSet set = channelSet(kColorAndExtra);
    const SizeT<int> size = pyramidSizeFor(channel.size());
    if (set.count() == 1 && size == this->size() && levelCount() == CalcPyramidLevels(size) &&
        channelType() == channel.type()) {
        const Channel id = *set.begin();
        // Differences are added to what level 0 still lists as unread, so that area is reported
        // and invalidated again together with the changed tiles.
        tRegion<int> diff = Level(0).unreadRegion();
        // This has to come before FastUpdate, which replaces the channel object: afterwards the
        // new tiles would be compared with themselves and no change would be found.
        Level(0).channelObject(id)->fastAddDifferences(channel, diff);
        m_changedRegion.Include(diff);
        FastUpdate(id, channel, diff);
        return *this;
    }
    // A channel brings no palette or profile, so an indexed pyramid passes on its own; the other
    // branch passes neither.
    if (set.count() == 1 && *set.begin() == Channel_Indexed) {
        DataPyramid rebuilt(channel, m_palette, m_profile);
        swap(rebuilt);
    } else {
        DataPyramid rebuilt(channel, set.count() == 1 ? *set.begin() : Channel_Alpha);
        swap(rebuilt);
    }
    return *this;
}

template <class Source>
void DataPyramid::assignImage(const Source& source)
{
    const SizeT<int> size = pyramidSizeFor(source.size());
    const bool sameShape = size == this->size() && levelCount() == CalcPyramidLevels(size) &&
                           channelType() == sampleTypeOf(source) &&
                           channelSet(kColorAndExtra) == fullChannelSet(source);
    bool smoothWasEqual = true;
    // Only a pyramid source hands over its halving rule here. For a plane or a level m_smooth
    // stays as it is and the flag stays true.
    if constexpr (std::is_same_v<Source, DataPyramid>) {
        if (sameShape) {
            smoothWasEqual = m_smooth == source.isSmooth();
            m_smooth = source.isSmooth();
        }
    }
    // Two different palettes do not force a rebuild, since fastUpdateImage can exchange them; a
    // palette on one side only does.
    if (!sameShape || static_cast<bool>(m_palette) != static_cast<bool>(source.palette())) {
        DataPyramid rebuilt(source);
        swap(rebuilt);
        return;
    }

    tRegion<int> diff;
    if (m_profile.get() == source.profile().get() && smoothWasEqual) {
        // Tile identity, not content: one pointer test per tile.
        diff = Level(0).unreadRegion();
        for (const Channel id : channelSet(kColorAndExtra))
            Level(0).channelObject(id)->fastAddDifferences(*channelOf(source, id), diff);
    } else {
        // Another profile or halving rule changes how every pixel is seen.
        diff = Grid::AlignedRect(rect());
    }
    // FastUpdate ends with the notification, so the region has to be complete first for anyone who
    // reads it in response.
    m_changedRegion.Include(diff);
    FastUpdate(source, diff);
}

DataPyramid& DataPyramid::operator=(const PixelPlane& plane)
{
    assignImage(plane);
    return *this;
}

DataPyramid& DataPyramid::operator=(const PyramidLevel& level)
{
    assignImage(level);
    return *this;
}

DataPyramid& DataPyramid::operator=(const DataPyramid& other)
{
    // Without this test a self-assignment would report the unread region again and send a
    // notification although nothing had changed.
    if (&other != this)
        assignImage(other);
    return *this;
}

// `region` has to cover every tile in which `channel` differs from the old one, because nothing is
// compared here. The channel comes as a plain reference, so a new object is made for the slot to
// own. An empty region invalidates nothing but still notifies.
void DataPyramid::FastUpdate(Channel id, const DataChannel& channel, const tRegion<int>& region)
{
    if (m_levels.empty())
        return;
    Level(0).shareChannel(id, SmartPtr<DataChannel>(new DataChannel(channel)));
    for (const Detail::RectT<int>& r : region)
        Level(0).InvalidateData(r, id);
    NotifyChanges();
}

// The caller promises a source of the same shape and a region covering all differing tiles. The
// slots of level 0 then hold the source's own channel objects, not copies, so a writer has to go
// through a private copy first, as PyramidLevel::privateChannel makes.
template <class Source>
void DataPyramid::fastUpdateImage(const Source& source, const tRegion<int>& region)
{
    if (m_levels.empty())
        return;
    bool first = true;
    for (const Channel id : channelSet(kColorAndExtra)) {
        // A source without the channel breaks the caller's promise; keeping
        // the old channel keeps the level whole.
        if (!channelOf(source, id))
            continue;
        Level(0).shareChannel(id, channelObjectOf(source, id));
        if (first) {
            // Invalidation clears every channel's tile bits at once.
            for (const Detail::RectT<int>& r : region)
                Level(0).InvalidateData(r, id);
            first = false;
        }
    }
    // One notification goes out per call. Another profile object outranks the rest and brings the
    // source's palette along; with the same profile, a palette of equal content keeps the current
    // object and counts as a plain change.
    if (m_profile.get() == source.profile().get()) {
        if (m_palette && !m_palette.isEqualContent(source.palette())) {
            m_palette = source.palette();
            NotifyPaletteChanged();
        } else {
            NotifyChanges();
        }
    } else {
        m_profile = source.profile();
        m_palette = source.palette();
        NotifyProfileChanged();
    }
}

void DataPyramid::FastUpdate(const PixelPlane& source, const tRegion<int>& region)
{
    fastUpdateImage(source, region);
}

void DataPyramid::FastUpdate(const PyramidLevel& source, const tRegion<int>& region)
{
    fastUpdateImage(source, region);
}

// Called directly, this leaves m_smooth alone, as only assignImage takes over the halving rule.
void DataPyramid::FastUpdate(const DataPyramid& source, const tRegion<int>& region)
{
    fastUpdateImage(source, region);
}

} // namespace Tavil::DataStorage
