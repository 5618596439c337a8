#pragma once
// A single-resolution image: one tiled channel per channel id, with an
// optional palette and an optional ICC profile.

#include "cmm/Profile.h"
#include "core/ChannelSet.h"
#include "core/DataChannel.h"
#include "core/DataPalette.h"
#include "core/PixelFormat.h"
#include "core/Region.h"
#include "core/SmartPtr.h"

#include <array>

namespace Tavil::DataStorage {

class DataPyramid;
class PyramidLevel;

/// A plane holds up to 24 channels (ids 0 to 23), all of its size. Copies
/// share the channel objects; a holder that asks for write access gets a
/// private channel object first (its tiles still shared until written).
///
/// type() is the sample type shared by all channels, 0 when they differ or
/// there are none. A plane holding Channel_Indexed is meant to have a
/// palette and 8-bit samples. Two planes have the same profile only when
/// they hold the very same profile object.
///
/// Thread safety: one plane object is used by one thread at a time; planes
/// that share channel objects may be used from different threads.
class PixelPlane : public RefCounted<MultiThreadedLocks> {
public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;

    /// 0 × 0, no channels, type 0, no palette, no profile.
    PixelPlane();
    /// A zero channel of `type` for each member of `set`; an empty set gives
    /// a plane without channels that keeps `type`.
    PixelPlane(const ChannelSet& set, int type, const Detail::SizeT<int>& size, const ProfilePtr& profile);
    /// One 8-bit Channel_Indexed channel and the palette (shared).
    PixelPlane(const DataPalettePtr& palette, const Detail::SizeT<int>& size, const ProfilePtr& profile);
    /// A zero channel per non-skip entry of the format, of the entry's type.
    PixelPlane(const PixelFormat& format, const Detail::SizeT<int>& size, const ProfilePtr& profile);
    /// A copy of `channel` (tiles shared) at `id`; size and type of the channel.
    PixelPlane(const DataChannel& channel, Channel id);
    /// A copy of `channel` at Channel_Indexed, with the palette and profile.
    PixelPlane(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile);
    /// Shares the channel objects, the palette and the profile.
    PixelPlane(const PixelPlane& other);
    PixelPlane& operator=(const PixelPlane& other);
    /// A plane holding the level's channels (every invalid tile of a coarser
    /// level is built first), sharing them and the owner's palette and profile.
    explicit PixelPlane(const PyramidLevel& level);
    /// The same for level 0; a pyramid without levels gives an empty plane.
    explicit PixelPlane(const DataPyramid& pyramid);
    PixelPlane& operator=(const PyramidLevel& level);
    PixelPlane& operator=(const DataPyramid& pyramid);
    ~PixelPlane() override;

    /// Exchanges every field, channel pointers included.
    void swap(PixelPlane& other) noexcept;

    const Detail::SizeT<int>& size() const { return m_size; }
    const Detail::SizeT<int>& gridSize() const { return m_gridSize; }
    Detail::RectT<int> rect() const { return Detail::RectT<int>(0, 0, m_size.width, m_size.height); }
    int channelCount() const { return m_channelCount; }
    int type() const { return m_type; }
    const DataPalettePtr& palette() const { return m_palette; }
    const ProfilePtr& profile() const { return m_profile; }

    bool hasChannel(Channel id) const { return channel(id) != nullptr; }
    /// The channel of `id` for reading; null when the plane has none.
    const DataChannel* channel(Channel id) const
    {
        return isId(id) ? m_channels[static_cast<std::size_t>(id)].get() : nullptr;
    }
    /// The channel object of `id` itself (null when absent), for holders
    /// that share it.
    const SmartPtr<DataChannel>& channelObject(Channel id) const { return m_channels[static_cast<std::size_t>(id)]; }
    /// The channel of `id` for writing: a shared channel object is first
    /// replaced by a private copy (tiles still shared). The id must hold a
    /// channel. The reference lives until that id's channel is replaced or
    /// dropped.
    DataChannel& channelReadWrite(Channel id);
    /// The same as channelReadWrite.
    DataChannel& channelWriteOnly(Channel id) { return channelReadWrite(id); }

    /// Present with the same type: nothing; with another type: converted;
    /// absent: a new zero channel.
    void addChannel(Channel id, int type);
    /// A copy of `channel` (of the plane's size, tiles shared) at `id`.
    void addChannel(Channel id, const DataChannel& channel);
    /// Holds `channel` itself (of the plane's size) at `id`, sharing the
    /// object with its other holders.
    void shareChannel(Channel id, const SmartPtr<DataChannel>& channel);
    void dropChannel(Channel id);

    /// Shares `palette` unless it has the same content as the current one.
    void setPalette(const DataPalettePtr& palette);
    /// Shares `profile` unless it is the same object.
    void setProfile(const ProfilePtr& profile);

    /// Ids holding a channel that pass the filter.
    ChannelSet channelSet(ChannelFilter filter) const;
    /// One entry per such id, ascending, with its channel's type (the first 16).
    PixelFormat pixelFormat(ChannelFilter filter) const;
    /// type() when not 0, else the common type of the colour channels
    /// (ids 1 to 12), 0 when they differ or there are none.
    int colorChannelType() const;

    /// A plane of the new size with the same channels, palette and profile;
    /// with `keep` each channel keeps the tiles of the common tile grid.
    void resize(const Detail::SizeT<int>& size, bool keep);
    /// Changes the sample type of every channel of another sample type, by
    /// conversion or (convert false) to zero. Channels whose type or the new
    /// type is not a sample type stay; that fails the call only when
    /// converting. Returns false only then.
    bool setDataType(int type, bool convert);

    /// Every channel has the plane's grid size and the count is right.
    bool check() const;
    /// Same profile object, the same ids, and those channels share every tile.
    bool fastIsClone(const PixelPlane& other) const;
    /// The area a display must redraw when `other` replaces this plane,
    /// judged by tile records only.
    void fastDifferent(const PixelPlane& other, Detail::tRegion<int>& region) const;

private:
    static constexpr bool isId(int id) { return id >= 0 && id < kChannelIdCount; }
    void updateTypeAfterAdding(int channelType);
    int commonChannelType(int firstId, int lastId) const;

    Detail::SizeT<int> m_size;
    Detail::SizeT<int> m_gridSize;
    int m_channelCount = 0;
    int m_type = 0;
    DataPalettePtr m_palette;
    ProfilePtr m_profile;
    std::array<SmartPtr<DataChannel>, kChannelIdCount> m_channels;
};

inline void swap(PixelPlane& a, PixelPlane& b) noexcept
{
    a.swap(b);
}

/// Whole-plane shortcut of the copy family: when the copy takes everything
/// of `src` to the same place of an equally shaped `dst` (same rect, point
/// (0, 0), same non-zero type, same profile object, palettes on both or
/// neither, `set` equal to both full channel sets), `dst` becomes a copy of
/// `src` sharing its channel objects and palette. Returns whether it did.
bool copyPlaneToPlaneFast(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set,
                          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
/// The region form: applies only to a region of exactly one rect and the
/// offset (0, 0).
bool copyPlaneToPlaneFast(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set,
                          const Detail::tRegion<int>& region, const Detail::PointT<int>& offset);

} // namespace Tavil::DataStorage
