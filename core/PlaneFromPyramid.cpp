// Planes built from, or assigned from, a pyramid level: the level's channel
// objects are shared once every coarser tile is valid.

#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"

namespace Tavil::DataStorage {

PixelPlane::PixelPlane(const PyramidLevel& level)
    : m_size(level.size()), m_gridSize(level.gridSize()), m_channelCount(level.channelCount()),
      m_type(level.channelType()), m_palette(level.palette()), m_profile(level.profile())
{
    for (int id = 0; id < PyramidLevel::kChannelSlots; ++id) {
        const auto channel = static_cast<Channel>(id);
        if (!level.hasChannel(channel))
            continue;
        // Reading the whole level builds its invalid tiles; only then is the
        // channel object worth sharing (the build may replace it).
        level.channelReadOnly(channel);
        m_channels[static_cast<std::size_t>(id)] = level.channelObject(channel);
    }
}

PixelPlane::PixelPlane(const DataPyramid& pyramid)
{
    if (pyramid.levelCount() > 0) {
        PixelPlane levelZero(pyramid.Level(0));
        swap(levelZero);
    }
}

PixelPlane& PixelPlane::operator=(const PyramidLevel& level)
{
    PixelPlane built(level);
    swap(built);
    return *this;
}

PixelPlane& PixelPlane::operator=(const DataPyramid& pyramid)
{
    PixelPlane built(pyramid);
    swap(built);
    return *this;
}

} // namespace Tavil::DataStorage
