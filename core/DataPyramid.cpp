/*
 * Builds pyramids from a format and size, a channel, a level or a plane, and answers queries from
 * level 0. These constructors go through Init, which checks the format and creates the levels.
 * Those given existing channels have Init leave level 0 without any, then share the source's
 * channel objects or a new copy into it. Copying a pyramid bypasses Init and takes over the
 * finished levels. After a refused format a new pyramid has no levels, which is why most queries
 * test for that first.
 */
#include "core/DataPyramid.h"

#include "core/Grid.h"
#include "core/PixelPlane.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Tavil::DataStorage {

using Detail::RectT;
using Detail::SizeT;
using Grid = tGrid<64u, 64u>;

namespace {

const ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;

PixelFormat singleChannelFormat(Channel id, int type)
{
    PixelFormat format;
    format.addChannel(id, static_cast<ChannelType>(type));
    return format;
}

/// The first violation of what a pyramid can hold, written as a critical
/// line; true when the format is acceptable.
bool checkFormat(const PixelFormat& format, bool hasPalette)
{
    // The first channel other than Channel_None sets firstType, and the later ones must match it.
    // A format with no such channel passes.
    bool first = true;
    int firstType = 0;
    for (int i = 0; i < format.count(); ++i) {
        const int id = format.id(i);
        const int type = format.type(i);
        if (id == Channel_None)
            continue;
        if (id < 1 || id > 15) {
            qCritical("Unsupported ChannelId: %d\n", id);
            return false;
        }
        if (id == Channel_Indexed && !hasPalette) {
            qCritical("For indexed mode, palette must be defined\n");
            return false;
        }
        // Together with the test above, this ties the two together: an indexed channel needs a
        // palette, and a palette allows no other channel.
        if (id != Channel_Indexed && hasPalette) {
            qCritical("Unsupported ChannelId: %d with palette\n", id);
            return false;
        }
        // Accepted type codes are negative, which leaves 0 free as the answer of channelType for a
        // pyramid without levels.
        if (type >= 0) {
            qCritical("Unsupported ChannelType: %d\n", type);
            return false;
        }
        if (first) {
            if (hasPalette && type != Type_8bit) {
                qCritical("Palette supported only 8bit channel type\n");
                return false;
            }
            first = false;
            firstType = type;
        } else if (type != firstType) {
            qCritical("Expected ChannelType: %d\n", firstType);
            return false;
        }
    }
    return true;
}

// Rounds up so that an odd last row or column keeps a place: 5 gives 3, then 2, then 1. The upper
// bound keeps side + 1 from overflowing.
int halvedSide(int side)
{
    return side >= 1 && side <= INT_MAX - 1 ? (side + 1) / 2 : 1;
}

} // namespace

// For 1000 × 300 the tile grid is 16 by 5; 16 halves to 8, 4, 2 and 1, which makes 5 levels.
int CalcPyramidLevels(const SizeT<int>& size)
{
    // 64-bit arithmetic, since adding 63 to a side near INT_MAX would overflow an int.
    const std::int64_t across = (std::int64_t(size.width) + 63) / 64;
    const std::int64_t down = (std::int64_t(size.height) + 63) / 64;
    std::int64_t m = std::max(across, down);
    if (m <= 0)
        return 0;
    int levels = 1;
    while (m != 1) {
        m = (m + 1) / 2;
        ++levels;
    }
    return levels;
}

DataPyramid::DataPyramid() = default;

DataPyramid::DataPyramid(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile)
{
    Init(size, format, DataPalettePtr(), profile, false);
}

DataPyramid::DataPyramid(const ChannelSet& set, ChannelType type, const SizeT<int>& size, const ProfilePtr& profile)
{
    Init(size, PixelFormat(set, type), DataPalettePtr(), profile, false);
}

DataPyramid::DataPyramid(ChannelType type, const SizeT<int>& size)
{
    Init(size, singleChannelFormat(Channel_Alpha, type), DataPalettePtr(), ProfilePtr(), false);
}

DataPyramid::DataPyramid(const DataPalettePtr& palette, const SizeT<int>& size, const ProfilePtr& profile)
    : m_smooth(false)
{
    Init(size, singleChannelFormat(Channel_Indexed, Type_8bit), palette, profile, false);
}

DataPyramid::DataPyramid(const DataChannel& channel, const DataPalettePtr& palette, const ProfilePtr& profile)
    : m_smooth(false)
{
    // Level(0) exists only if Init succeeded. The pyramid cannot own the caller's reference, so it
    // gets its own channel object.
    if (Init(channel.size(), singleChannelFormat(Channel_Indexed, Type_8bit), palette, profile, true))
        Level(0).shareChannel(Channel_Indexed, SmartPtr<DataChannel>(new DataChannel(channel)));
}

DataPyramid::DataPyramid(const DataChannel& channel, Channel id)
{
    if (Init(channel.size(), singleChannelFormat(id, channel.type()), DataPalettePtr(), ProfilePtr(), true))
        Level(0).shareChannel(id, SmartPtr<DataChannel>(new DataChannel(channel)));
}

template <class Source>
void DataPyramid::shareLevelZeroChannels(const Source& source, const PixelFormat& format)
{
    for (int i = 0; i < format.count(); ++i)
        Level(0).shareChannel(format.id(i), source.channelObject(format.id(i)));
}

DataPyramid::DataPyramid(const PyramidLevel& level)
{
    // The same filtered format goes to Init and to the sharing step, so each channel that Init
    // leaves out of level 0 is then supplied from the source.
    const PixelFormat format = level.pixelFormat(kColorAndExtra);
    if (Init(level.size(), format, level.palette(), level.profile(), true))
        shareLevelZeroChannels(level, format);
}

DataPyramid::DataPyramid(const PixelPlane& plane)
{
    const PixelFormat format = plane.pixelFormat(kColorAndExtra);
    if (Init(plane.size(), format, plane.palette(), plane.profile(), true))
        shareLevelZeroChannels(plane, format);
}

DataPyramid::DataPyramid(const DataPyramid& other)
    : QObject(), m_changedRegion(Grid::AlignedRect(other.rect())), m_levels(other.m_levels),
      m_palette(other.m_palette), m_profile(other.m_profile), m_smooth(other.m_smooth)
{
    // A level reaches its palette and profile through its owner, so the copied levels must point
    // to this pyramid and not to the source.
    for (PyramidLevel& level : m_levels)
        level.m_owner = this;
}

DataPyramid::~DataPyramid() = default;

// The format check and the size check both come before the first assignment, so a refusal by
// either leaves the existing content as it was.
bool DataPyramid::Init(const SizeT<int>& size, const PixelFormat& format, const DataPalettePtr& palette,
                       const ProfilePtr& profile, bool withoutChannels)
{
    if (!checkFormat(format, static_cast<bool>(palette)))
        return false;
    // A side of 0 (or less) gives no tile: such images are held as one tile.
    const SizeT<int> levelZero = size.width > 0 && size.height > 0 ? size : SizeT<int>(64, 64);
    DataChannel::gridSizeFor(levelZero); // refuses sizes that cannot be stored before anything changes
    m_palette = palette;
    m_profile = profile;
    const int count = CalcPyramidLevels(levelZero);
    std::vector<PyramidLevel> levels(static_cast<std::size_t>(count));
    // The former levels move into the local vector and are destroyed when Init returns.
    m_levels.swap(levels);
    SizeT<int> levelSize = levelZero;
    for (int j = 0; j < count; ++j) {
        // Only level 0 can be left without channels; coarser levels get theirs here. A 200 × 100
        // image has a 4 by 2 tile grid and so 3 levels: 200 × 100, 100 × 50 and 50 × 25, the last
        // fitting in one tile.
        m_levels[static_cast<std::size_t>(j)].Init(this, j, levelSize, format, withoutChannels && j == 0);
        levelSize = SizeT<int>(halvedSide(levelSize.width), halvedSide(levelSize.height));
    }
    return true;
}

SizeT<int> DataPyramid::size() const
{
    return m_levels.empty() ? SizeT<int>() : Level(0).size();
}

RectT<int> DataPyramid::rect() const
{
    return m_levels.empty() ? RectT<int>() : Level(0).rect();
}

int DataPyramid::channelType() const
{
    return m_levels.empty() ? 0 : Level(0).channelType();
}

bool DataPyramid::hasChannel(Channel id) const
{
    return !m_levels.empty() && Level(0).hasChannel(id);
}

ChannelSet DataPyramid::channelSet(ChannelFilter filter) const
{
    return m_levels.empty() ? ChannelSet() : Level(0).channelSet(filter);
}

PixelFormat DataPyramid::pixelFormat(ChannelFilter filter) const
{
    return m_levels.empty() ? PixelFormat() : Level(0).pixelFormat(filter);
}

// Row-major index, the order in which a channel stores its tiles: with 4 tiles across, tile (1, 1)
// is number 5. The pyramid must have levels, and the coordinates are not checked.
int DataPyramid::tileNumByTilePoint(int tx, int ty) const
{
    return ty * Level(0).gridSize().width + tx;
}

} // namespace Tavil::DataStorage
