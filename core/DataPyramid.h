#pragma once
// A multi-resolution image: level i holds the image at 1/2^i of its size,
// derived lazily from level 0, and signals what changed.

#include "cmm/Profile.h"
#include "core/ChannelSet.h"
#include "core/DataChannel.h"
#include "core/DataPalette.h"
#include "core/PixelFormat.h"
#include "core/PyramidLevel.h"
#include "core/Region.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace Tavil::DataStorage {

class PixelPlane;

/// Number of levels for a size: with m the larger tile-grid dimension, 0
/// when m <= 0, else 1 plus the halvings m = (m + 1) / 2 until m is 1.
int CalcPyramidLevels(const Detail::SizeT<int>& size);

/// The next process-wide transaction number: one more than the last, with 0
/// skipped (after -1 comes 1); the first is 1. Safe from any thread.
int nextPyramidId();
/// The number that follows `last` (the rule of nextPyramidId).
constexpr int pyramidIdAfter(int last)
{
    // Unsigned arithmetic wraps where a signed increment would overflow.
    const auto next = static_cast<int>(static_cast<std::uint32_t>(last) + 1u);
    return next == 0 ? 1 : next;
}

/// Writers work on level 0 through the channel accessors, which collect the
/// written area in changedRegion(), and then call NotifyChanges, which
/// reports it with one Updated signal. Coarser levels are rebuilt, tile by
/// tile and channel by channel, when they are read: by the 2 × 2 box average
/// for smooth images without a palette, else by picking one sample.
///
/// Every signal carries a new number of nextPyramidId (swap uses one number
/// for both pyramids) and is emitted in the calling thread.
///
/// Errors: a format the pyramid cannot hold gives an empty pyramid (no
/// levels) and one critical line; a size that cannot be stored throws
/// std::length_error from the constructor.
///
/// Thread safety: a pyramid and its levels are used by one thread at a time,
/// reads included (they rebuild tiles and move the bookkeeping); channels
/// and tiles underneath may be shared across threads.
class DataPyramid : public QObject {
    Q_OBJECT

public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;

    /// No levels, no palette, no profile.
    DataPyramid();
    DataPyramid(const PixelFormat& format, const Detail::SizeT<int>& size, const ProfilePtr& profile);
    DataPyramid(const ChannelSet& set, ChannelType type, const Detail::SizeT<int>& size, const ProfilePtr& profile);
    /// One Channel_Alpha channel of the type, no profile.
    DataPyramid(ChannelType type, const Detail::SizeT<int>& size);
    /// One 8-bit Channel_Indexed channel and the palette; not smooth.
    DataPyramid(const DataPalettePtr& palette, const Detail::SizeT<int>& size, const ProfilePtr& profile);
    /// Level 0 holds a copy of `channel` (tiles shared) as Channel_Indexed.
    DataPyramid(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile);
    /// Level 0 holds a copy of `channel` (tiles shared) at `id`; no profile.
    DataPyramid(const DataChannel& channel, Channel id);
    /// Level 0 shares the level's channel objects; palette and profile of
    /// the level's owner.
    explicit DataPyramid(const PyramidLevel& level);
    /// Level 0 shares the plane's channel objects of ids up to 15.
    explicit DataPyramid(const PixelPlane& plane);
    /// Copies the levels (channel objects new, tiles shared), shares palette
    /// and profile; the whole image counts as changed. No signal.
    DataPyramid(const DataPyramid& other);
    ~DataPyramid() override;

    /// Assignment keeps the levels, the connections and the valid coarser
    /// tiles when the source has this pyramid's shape (size, sample type,
    /// channels, palette or none): level 0 then shares the source's channel
    /// objects and only the tiles whose records differ (plus the unread
    /// area) are reported, by one Updated, PaletteChanged or ProfileChanged.
    /// Otherwise the pyramid is rebuilt from the source and emits Recreated.
    /// A lone channel fits a one-channel pyramid and takes its id. Rebuilt
    /// from a lone channel, an indexed pyramid keeps palette and profile;
    /// any other becomes a pyramid without profile holding the channel at
    /// its one id (Channel_Alpha when it had none or several).
    DataPyramid& operator=(const DataChannel& channel);
    DataPyramid& operator=(const PixelPlane& plane);
    DataPyramid& operator=(const PyramidLevel& level);
    DataPyramid& operator=(const DataPyramid& other);

    /// Level 0's channel of `id` becomes a copy of `channel` (tiles shared);
    /// `region` is reported as changed (Updated). The caller guarantees that
    /// the new channel differs from the old one only inside `region`.
    void FastUpdate(Channel id, const DataChannel& channel, const Detail::tRegion<int>& region);
    /// Level 0 shares the source's channel objects for every channel of the
    /// pyramid; `region` is reported as changed. A new profile object is
    /// taken with the source's palette (ProfileChanged); with the same
    /// profile, a palette of other content is taken (PaletteChanged), else
    /// Updated. The same guarantee of the caller applies.
    void FastUpdate(const PixelPlane& source, const Detail::tRegion<int>& region);
    void FastUpdate(const PyramidLevel& source, const Detail::tRegion<int>& region);
    void FastUpdate(const DataPyramid& source, const Detail::tRegion<int>& region);

    /// Checks the format (critical line and false on a violation, nothing
    /// changed), stores palette and profile and makes every level. A size
    /// with a side of 0 or less is taken as 64 × 64.
    bool Init(const Detail::SizeT<int>& size, const PixelFormat& format, const DataPalettePtr& palette,
              const ProfilePtr& profile, bool withoutChannels);

    int levelCount() const { return static_cast<int>(m_levels.size()); }
    PyramidLevel& Level(int i) { return m_levels[static_cast<std::size_t>(i)]; }
    const PyramidLevel& Level(int i) const { return m_levels[static_cast<std::size_t>(i)]; }
    PyramidLevel& operator[](int i) { return Level(i); }
    const PyramidLevel& operator[](int i) const { return Level(i); }

    /// Size of level 0; 0 × 0 without levels.
    Detail::SizeT<int> size() const;
    Detail::RectT<int> rect() const;
    /// Sample type of level 0; 0 without levels.
    int channelType() const;
    int dataType() const { return channelType(); }
    bool hasChannel(Channel id) const;
    ChannelSet channelSet(ChannelFilter filter) const;
    PixelFormat pixelFormat(ChannelFilter filter) const;
    int tileNumByTilePoint(int tx, int ty) const;

    /// Level 0's accessors (see PyramidLevel).
    const DataChannel& channelReadOnly(Channel id) const { return Level(0).channelReadOnly(id); }
    const DataChannel& channelReadOnly(const Detail::RectT<int>& rect, Channel id) const
    {
        return Level(0).channelReadOnly(rect, id);
    }
    DataChannel& channelReadWrite(const Detail::RectT<int>& rect, Channel id)
    {
        return Level(0).channelReadWrite(rect, id);
    }
    DataChannel& channelWriteOnly(Channel id) { return Level(0).channelWriteOnly(id); }
    DataChannel& channelWriteOnly(const Detail::RectT<int>& rect, Channel id)
    {
        return Level(0).channelWriteOnly(rect, id);
    }

    const DataPalettePtr& palette() const { return m_palette; }
    const ProfilePtr& profile() const { return m_profile; }
    bool isSmooth() const { return m_smooth; }
    /// The tile-aligned area of level 0 written since the last notification.
    const Detail::tRegion<int>& changedRegion() const { return m_changedRegion; }

    /// Nothing for a palette of equal content; otherwise takes the new
    /// palette's smoothness (false for null) when either palette is present,
    /// stores it and emits PaletteChanged.
    void setPalette(const DataPalettePtr& palette);
    /// For another object: stores it and emits ProfileChanged.
    void setProfile(const ProfilePtr& profile);
    /// Changes the halving rule of later rebuilds; nothing is redone.
    void setSmooth(bool smooth) { m_smooth = smooth; }

    /// Emits Updated when anything is pending, then forgets it.
    void NotifyChanges();
    /// Emits PaletteChanged and forgets what was pending (receivers redraw
    /// everything).
    void NotifyPaletteChanged();
    void NotifyProfileChanged();

    /// Exchanges levels, palette, profile and smoothness; both pyramids then
    /// emit Recreated with one number, their whole image pending meanwhile.
    void swap(DataPyramid& other);
    /// A zero pyramid of the new size with the same channels, palette and
    /// profile replaces the content (by swap); nothing for the same size.
    /// The flag has no effect.
    void resize(const Detail::SizeT<int>& size, bool keep);
    /// The level a view at `scale` (1 = full size) reads; `scale` becomes
    /// relative to that level. With `finer`, a scale between two levels takes
    /// the finer one.
    int GetLevelForScale(double& scale, bool finer) const;

signals:
    void Recreated(int transaction);
    void Updated(int transaction);
    void PaletteChanged(int transaction);
    void ProfileChanged(int transaction);

private:
    friend class PyramidLevel;

    /// Gives level 0 the channel objects of `source` for the ids of `format`.
    template <class Source>
    void shareLevelZeroChannels(const Source& source, const PixelFormat& format);
    template <class Source>
    void assignImage(const Source& source);
    template <class Source>
    void fastUpdateImage(const Source& source, const Detail::tRegion<int>& region);
    void emitRecreated(int transaction);

    Detail::tRegion<int> m_changedRegion;
    std::vector<PyramidLevel> m_levels;
    DataPalettePtr m_palette;
    ProfilePtr m_profile;
    bool m_smooth = true;
};

} // namespace Tavil::DataStorage
