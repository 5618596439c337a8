#pragma once
// One level of a DataPyramid: its channels and the record of which of its
// tiles are valid.

#include "cmm/Profile.h"
#include "core/ChannelSet.h"
#include "core/DataChannel.h"
#include "core/DataPalette.h"
#include "core/PixelFormat.h"
#include "core/Region.h"
#include "core/SmartPtr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tavil::DataStorage {

class DataPyramid;

/// Level i of a pyramid holds the image at 1/2^i of its size, in channels of
/// ids 0 to 15. Level 0 is always valid; a coarser level rebuilds a tile of a
/// channel from the next finer level when a reader asks for it after a write
/// has invalidated it.
///
/// Bookkeeping: unreadRegion() is the tile-aligned area invalidated (or
/// created) and not read since; on level 0 a write inside it is not
/// reported again. Per tile, bit (1 << id) of its word tells whether the
/// tile of channel id is valid (coarser levels only).
///
/// The owner gives the palette, profile and smoothness and the neighbouring
/// levels. Reading changes state (bookkeeping, coarser tiles), so a level is
/// used by one thread at a time, reads included. The channel accessors
/// expect an id that holds a channel.
class PyramidLevel {
public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    static constexpr int kChannelSlots = 16;

    /// No owner, size 0, index -1, no channels.
    PyramidLevel();
    /// Copies owner, sizes, index and bookkeeping; each channel becomes a new
    /// channel object sharing the source's tiles.
    PyramidLevel(const PyramidLevel& other);
    PyramidLevel& operator=(const PyramidLevel& other);
    ~PyramidLevel();
    /// Exchanges every field, the owner included.
    void swap(PyramidLevel& other) noexcept;

    /// Makes the level `index` of `owner` at `size`, with a zero channel per
    /// non-skip entry of `format` unless `withoutChannels`; everything counts
    /// as unread, coarser tiles as invalid. Throws std::length_error for a
    /// size that cannot be stored.
    void Init(DataPyramid* owner, int index, const Detail::SizeT<int>& size, const PixelFormat& format,
              bool withoutChannels);

    DataPyramid* owner() const { return m_owner; }
    int levelIndex() const { return m_levelIndex; }
    const Detail::SizeT<int>& size() const { return m_size; }
    const Detail::SizeT<int>& gridSize() const { return m_gridSize; }
    Detail::RectT<int> rect() const { return Detail::RectT<int>(0, 0, m_size.width, m_size.height); }
    const Detail::tRegion<int>& unreadRegion() const { return m_unreadRegion; }
    /// The valid-channel bits of tile `tile` (empty on level 0).
    const std::vector<std::uint32_t>& validTiles() const { return m_validTiles; }

    bool isSmooth() const;
    const DataPalettePtr& palette() const;
    const ProfilePtr& profile() const;

    int channelCount() const;
    bool hasChannel(Channel id) const { return isSlot(id) && m_channels[static_cast<std::size_t>(id)]; }
    /// Type of the first channel present (ids ascending); 0 when none.
    int channelType() const;
    /// Common type of the colour channels 1 to 12; 0 when they differ or none.
    int colorChannelType() const;
    ChannelSet channelSet(ChannelFilter filter) const;
    PixelFormat pixelFormat(ChannelFilter filter) const;

    /// Builds the invalid tiles of the channel under `rect` (clipped to the
    /// level), marks them read, and returns the channel.
    const DataChannel& channelReadOnly(const Detail::RectT<int>& rect, Channel id) const;
    const DataChannel& channelReadOnly(Channel id) const { return channelReadOnly(rect(), id); }
    /// Validates, then invalidates `rect` and returns a private channel to
    /// write inside it; the caller notifies the pyramid afterwards.
    DataChannel& channelReadWrite(const Detail::RectT<int>& rect, Channel id);
    /// Invalidates `rect` without validating (the caller overwrites it) and
    /// returns a private channel.
    DataChannel& channelWriteOnly(const Detail::RectT<int>& rect, Channel id);
    DataChannel& channelWriteOnly(Channel id) { return channelWriteOnly(rect(), id); }

    /// Marks the area read and rebuilds the channel's invalid tiles under it
    /// from the finer level (recursively down to level 0).
    void ValidateData(const Detail::RectT<int>& rect, Channel id) const;
    /// Marks a written area: pending on level 0, invalid on every coarser
    /// level it reaches; stops climbing where the area is pending already.
    void InvalidateData(const Detail::RectT<int>& rect, Channel id);

    /// Same index, same profile object, the same ids, whose channels share
    /// every tile (coarser levels are validated first).
    bool fastIsClone(const PyramidLevel& other) const;
    /// The tiles whose records differ (the whole aligned level when the
    /// shapes or profiles differ).
    void fastDifferent(const PyramidLevel& other, Detail::tRegion<int>& region) const;

    /// The channel object of `id` itself (null when absent), for holders
    /// that share it.
    const SmartPtr<DataChannel>& channelObject(Channel id) const { return m_channels[static_cast<std::size_t>(id)]; }
    /// Holds `channel` itself (of the level's size) at `id` (0 to 15).
    void shareChannel(Channel id, const SmartPtr<DataChannel>& channel);

private:
    friend class DataPyramid;

    static constexpr bool isSlot(int id) { return id >= 0 && id < kChannelSlots; }
    DataChannel& privateChannel(Channel id);
    int commonType(int firstId, int lastId) const;

    DataPyramid* m_owner = nullptr;
    Detail::SizeT<int> m_size;
    Detail::SizeT<int> m_gridSize;
    int m_levelIndex = -1;
    // Mutable: reads rebuild coarser tiles and move the bookkeeping.
    mutable std::array<SmartPtr<DataChannel>, kChannelSlots> m_channels;
    mutable Detail::tRegion<int> m_unreadRegion;
    mutable std::vector<std::uint32_t> m_validTiles;
};

inline void swap(PyramidLevel& a, PyramidLevel& b) noexcept
{
    a.swap(b);
}

} // namespace Tavil::DataStorage
