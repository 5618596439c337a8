/*
 * Holds an image plane as an array of channel pointers indexed by channel id, with an optional
 * palette and profile. Copying a plane shares its channels; channelReadWrite gives the plane its
 * own copy of a channel before it is written, and conversions and resizing put new channels into
 * the slots. m_channelCount and m_type are kept in step by the methods that fill or empty slots,
 * with type 0 standing for mixed or none. The comparison and fast-copy functions at the end look
 * at profile pointers and channels to avoid work on samples.
 */
#include "core/PixelPlane.h"

#include "core/CommonChannelType.h"
#include "core/Grid.h"

namespace Tavil::DataStorage {

using Detail::RectT;
using Detail::SizeT;
using Grid = tGrid<64u, 64u>;

namespace {

// The range test relies on Type_double being the lowest and Type_8bit the highest sample type
// value.
bool isSampleType(int type)
{
    return type >= Type_double && type <= Type_8bit;
}

} // namespace

PixelPlane::PixelPlane() = default;

// The size must be set before the loop, because addChannel creates channels of m_size. With an
// empty set the plane still keeps `type` as its type.
PixelPlane::PixelPlane(const ChannelSet& set, int type, const SizeT<int>& size, const ProfilePtr& profile)
    : m_size(size), m_gridSize(DataChannel::gridSizeFor(size)), m_type(type), m_profile(profile)
{
    for (const Channel id : set)
        addChannel(id, type);
}

PixelPlane::PixelPlane(const DataPalettePtr& palette, const SizeT<int>& size, const ProfilePtr& profile)
    : m_size(size), m_gridSize(DataChannel::gridSizeFor(size)), m_type(Type_8bit), m_palette(palette), m_profile(profile)
{
    addChannel(Channel_Indexed, Type_8bit);
}

PixelPlane::PixelPlane(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile)
    : m_size(size), m_gridSize(DataChannel::gridSizeFor(size)), m_profile(profile)
{
    // Skip entries own bytes in a pixel but no channel, so they are passed over. m_type is worked
    // out by addChannel from the types that arrive.
    for (int i = 0; i < format.count(); ++i)
        if (format.id(i) != Channel_None)
            addChannel(format.id(i), format.type(i));
}

PixelPlane::PixelPlane(const DataChannel& channel, Channel id)
    : m_size(channel.size()), m_gridSize(channel.gridSize()), m_type(channel.type())
{
    addChannel(id, channel);
}

PixelPlane::PixelPlane(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile)
    : m_size(channel.size()), m_gridSize(channel.gridSize()), m_type(channel.type()), m_palette(palette),
      m_profile(profile)
{
    addChannel(Channel_Indexed, channel);
}

// Copies the slot pointers, not the channels, so both planes refer to the same DataChannel objects
// until one of them replaces a slot.
PixelPlane::PixelPlane(const PixelPlane& other)
    : RefCounted(other), m_size(other.m_size), m_gridSize(other.m_gridSize), m_channelCount(other.m_channelCount),
      m_type(other.m_type), m_palette(other.m_palette), m_profile(other.m_profile), m_channels(other.m_channels)
{
}

PixelPlane& PixelPlane::operator=(const PixelPlane& other)
{
    // The copy is complete before anything here changes, so an exception leaves this plane as it
    // was, and self-assignment works. The old contents go when `copy` ends.
    PixelPlane copy(other);
    swap(copy);
    return *this;
}

PixelPlane::~PixelPlane() = default;

// The RefCounted base is left out: the reference count belongs to the object at its address, not
// to the contents exchanged here.
void PixelPlane::swap(PixelPlane& other) noexcept
{
    m_size.swap(other.m_size);
    m_gridSize.swap(other.m_gridSize);
    std::swap(m_channelCount, other.m_channelCount);
    std::swap(m_type, other.m_type);
    m_palette.swap(other.m_palette);
    m_profile.swap(other.m_profile);
    m_channels.swap(other.m_channels);
}

// Copy on write: a count above 1 means another holder, such as a copied plane, would see the
// change, so the slot gets a new channel first. The slot must be filled, as it is dereferenced
// unchecked. A channel pointer obtained before this call may afterwards refer to the old, shared
// object.
DataChannel& PixelPlane::channelReadWrite(Channel id)
{
    SmartPtr<DataChannel>& slot = m_channels[static_cast<std::size_t>(id)];
    if (slot->refCount() > 1)
        slot = SmartPtr<DataChannel>(new DataChannel(*slot));
    return *slot;
}

// Must run after m_channelCount is updated, since a count of 1 means the channel just added is the
// only one. Adding types A, B, A gives A, then 0, then still 0.
void PixelPlane::updateTypeAfterAdding(int channelType)
{
    if (m_channelCount == 1)
        m_type = channelType;
    else if (m_type != channelType)
        m_type = 0;
}

void PixelPlane::addChannel(Channel id, int type)
{
    if (!isId(id))
        return;
    SmartPtr<DataChannel>& slot = m_channels[static_cast<std::size_t>(id)];
    if (slot) {
        if (slot->type() == type)
            return;
        // The converted channel is a new object, so planes sharing the old one keep their type and
        // samples.
        slot = SmartPtr<DataChannel>(new DataChannel(*slot, type));
    } else {
        slot = SmartPtr<DataChannel>(new DataChannel(m_size, type));
        ++m_channelCount;
    }
    updateTypeAfterAdding(type);
}

void PixelPlane::addChannel(Channel id, const DataChannel& channel)
{
    shareChannel(id, SmartPtr<DataChannel>(new DataChannel(channel)));
}

// Stores the caller's pointer itself, whereas addChannel wraps a copy. A filled slot is replaced
// without raising the count. The channel should have the plane's size, because nothing here
// compares the two.
void PixelPlane::shareChannel(Channel id, const SmartPtr<DataChannel>& channel)
{
    if (!isId(id) || !channel)
        return;
    SmartPtr<DataChannel>& slot = m_channels[static_cast<std::size_t>(id)];
    if (!slot)
        ++m_channelCount;
    slot = channel;
    updateTypeAfterAdding(channel->type());
}

void PixelPlane::dropChannel(Channel id)
{
    if (!isId(id) || !m_channels[static_cast<std::size_t>(id)])
        return;
    m_channels[static_cast<std::size_t>(id)].reset();
    --m_channelCount;
    // A nonzero type was common to all channels and still holds for the rest. From 0 a rescan is
    // needed, as the channel dropped may have been the odd one: types A, A, B without B become A.
    if (m_channelCount == 0)
        m_type = 0;
    else if (m_type == 0)
        m_type = commonChannelType(0, kChannelIdCount - 1);
}

int PixelPlane::commonChannelType(int firstId, int lastId) const
{
    return commonChannelTypeOf(m_channels, firstId, lastId);
}

void PixelPlane::setPalette(const DataPalettePtr& palette)
{
    // When the contents are equal the present palette object stays, so its pointer does not
    // change.
    if (!m_palette.isEqualContent(palette))
        m_palette = palette;
}

void PixelPlane::setProfile(const ProfilePtr& profile)
{
    if (m_profile.get() != profile.get())
        m_profile = profile;
}

ChannelSet PixelPlane::channelSet(ChannelFilter filter) const
{
    ChannelSet set;
    for (int id = 0; id < kChannelIdCount; ++id)
        if (m_channels[static_cast<std::size_t>(id)] && passesFilter(id, filter))
            set.addChannel(static_cast<Channel>(id));
    return set;
}

// Entries come in ascending id order, one per channel, and stop at 16. Each keeps its channel's
// own type, so a mixed plane gives a format with common type 0.
PixelFormat PixelPlane::pixelFormat(ChannelFilter filter) const
{
    PixelFormat format;
    for (int id = 0; id < kChannelIdCount && format.count() < PixelFormat::kMaxEntries; ++id) {
        const DataChannel* ch = m_channels[static_cast<std::size_t>(id)].get();
        if (ch && passesFilter(id, filter))
            format.addChannel(static_cast<Channel>(id), static_cast<ChannelType>(ch->type()));
    }
    return format;
}

int PixelPlane::colorChannelType() const
{
    // A plane mixed as a whole can still have uniform colour channels, for example 8-bit colours
    // with a 16-bit alpha, so only the ids from Gray to Indexed are scanned.
    return m_type != 0 ? m_type : commonChannelType(Channel_Gray, Channel_Indexed);
}

void PixelPlane::resize(const SizeT<int>& size, bool keep)
{
    // Everything is built in a separate plane and swapped in at the end: a failed allocation
    // leaves this plane intact, and channels shared with other planes are not resized under them.
    PixelPlane resized;
    resized.m_size = size;
    resized.m_gridSize = DataChannel::gridSizeFor(size);
    resized.m_channelCount = m_channelCount;
    resized.m_type = m_type;
    resized.m_palette = m_palette;
    resized.m_profile = m_profile;
    for (std::size_t id = 0; id < m_channels.size(); ++id) {
        const DataChannel* ch = m_channels[id].get();
        if (!ch)
            continue;
        if (keep) {
            SmartPtr<DataChannel> copy(new DataChannel(*ch));
            copy->resize(size, true);
            resized.m_channels[id] = copy;
        } else {
            resized.m_channels[id] = SmartPtr<DataChannel>(new DataChannel(size, ch->type()));
        }
    }
    swap(resized);
}

// Puts new channels into the slots instead of changing them in place, so planes sharing the old
// ones are unaffected. Without `convert` the old samples are not carried over.
bool PixelPlane::setDataType(int type, bool convert)
{
    bool unchanged = false;
    for (SmartPtr<DataChannel>& slot : m_channels) {
        if (!slot || slot->type() == type)
            continue;
        // No conversion is attempted when either type lies outside the sample types; the channel
        // stays as it is while the others go on.
        if (!isSampleType(type) || !isSampleType(slot->type())) {
            unchanged = true;
            continue;
        }
        slot = convert ? SmartPtr<DataChannel>(new DataChannel(*slot, type))
                       : SmartPtr<DataChannel>(new DataChannel(m_size, type));
    }
    m_type = commonChannelType(0, kChannelIdCount - 1);
    // A channel left alone counts as failure only when conversion was asked for; without `convert`
    // the result is true regardless.
    return !(convert && unchanged);
}

// Recounts the filled slots and compares grid sizes, the two things that must agree with the
// plane's own fields. Sizes that differ within the same grid are not noticed.
bool PixelPlane::check() const
{
    int count = 0;
    for (const SmartPtr<DataChannel>& slot : m_channels) {
        if (!slot)
            continue;
        ++count;
        if (!(slot->gridSize() == m_gridSize))
            return false;
    }
    return count == m_channelCount;
}

bool PixelPlane::fastIsClone(const PixelPlane& other) const
{
    if (m_profile.get() != other.m_profile.get())
        return false;
    for (std::size_t id = 0; id < m_channels.size(); ++id) {
        const DataChannel* mine = m_channels[id].get();
        const DataChannel* theirs = other.m_channels[id].get();
        // The negations turn the pointers into presence flags, so a channel held by just one plane
        // ends the comparison, and the dereference below has both.
        if (!mine != !theirs)
            return false;
        if (mine && !mine->fastIsClone(*theirs))
            return false;
    }
    return true;
}

void PixelPlane::fastDifferent(const PixelPlane& other, Detail::tRegion<int>& region) const
{
    const RectT<int> whole = Grid::AlignedRect(rect());
    if (m_profile.get() != other.m_profile.get()) {
        region = whole;
        return;
    }
    // The region is a result, not an accumulator: old contents are cleared here, then each channel
    // pair adds its differences. A different profile or a channel on one side only makes it the
    // whole grid-aligned rectangle.
    region.SetEmpty();
    for (std::size_t id = 0; id < m_channels.size(); ++id) {
        const DataChannel* mine = m_channels[id].get();
        const DataChannel* theirs = other.m_channels[id].get();
        if (!mine && !theirs)
            continue;
        if (!mine || !theirs) {
            region = whole;
            return;
        }
        mine->fastAddDifferences(*theirs, region);
    }
}

// Replaces a full copy by plane assignment, which shares the channels instead of copying samples.
// Each test rules out a case where the assignment would do more than the requested copy. On false
// `dst` is untouched and the caller has to copy the ordinary way.
bool copyPlaneToPlaneFast(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
                          const Detail::PointT<int>& point)
{
    const ChannelFilter all = Filter_Color | Filter_Extra | Filter_User;
    if (!(rect == src.rect()) || !(rect == dst.rect()) || !(point == Detail::PointT<int>(0, 0)))
        return false;
    if (src.type() == 0 || src.type() != dst.type())
        return false;
    if (src.profile().get() != dst.profile().get() || !src.palette() != !dst.palette())
        return false;
    // `set` must name exactly the channels of both planes, otherwise the assignment would also
    // replace or drop channels that were not asked for.
    if (!(set == src.channelSet(all)) || !(set == dst.channelSet(all)))
        return false;
    dst = src;
    return true;
}

bool copyPlaneToPlaneFast(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set,
                          const Detail::tRegion<int>& region, const Detail::PointT<int>& offset)
{
    // Checked before region[0] is read, so an empty region gives false, as does one of several
    // rectangles.
    if (region.size() != 1 || !(offset == Detail::PointT<int>(0, 0)))
        return false;
    return copyPlaneToPlaneFast(dst, src, set, region[0], Detail::PointT<int>(0, 0));
}

} // namespace Tavil::DataStorage
