#pragma once
// Helpers for the tests of whole-image operations: patterned planes,
// pyramid signal recording, tile sets of regions.

#include "core/DataPyramid.h"
#include "core/Grid.h"
#include "core/PixelPlane.h"

#include "tests/support/ChannelFixtures.h"

#include <QObject>

#include <set>
#include <string>
#include <vector>

namespace ImageTest {

using namespace TestSupport;
using namespace Tavil::DataStorage;
using Tavil::Detail::tRegion;

inline ChannelSet rgb()
{
    return ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue);
}

/// 8-bit sample of channel `id` at (x, y): differs between channels, pixels
/// and from 0.
inline unsigned char sampleAt(Channel id, int x, int y)
{
    return static_cast<unsigned char>((pattern(x, y) + 31 * id) | 1);
}

/// Writes the pattern of every channel of `plane` over `rect`.
inline void paintPattern(PixelPlane& plane, const RectT<int>& rect)
{
    for (const Channel id : plane.channelSet(Filter_Color | Filter_Extra | Filter_User))
        paint<unsigned char>(plane.channelWriteOnly(id), rect, [id](int x, int y) { return sampleAt(id, x, y); });
}

/// An 8-bit plane of `set` holding the pattern everywhere.
inline PixelPlane patternPlane(const ChannelSet& set, const SizeT<int>& size, const PixelPlane::ProfilePtr& profile)
{
    PixelPlane plane(set, Type_8bit, size, profile);
    paintPattern(plane, plane.rect());
    return plane;
}

/// Records every signal of a pyramid in order with the pending region at
/// the time it was emitted.
struct SignalLog {
    struct Event {
        std::string name;
        int transaction;
        tRegion<int> pending;
    };

    explicit SignalLog(DataPyramid& pyramid)
    {
        auto record = [this, &pyramid](const char* name) {
            return [this, &pyramid, name](int t) { events.push_back({name, t, pyramid.changedRegion()}); };
        };
        QObject::connect(&pyramid, &DataPyramid::Recreated, record("Recreated"));
        QObject::connect(&pyramid, &DataPyramid::Updated, record("Updated"));
        QObject::connect(&pyramid, &DataPyramid::PaletteChanged, record("PaletteChanged"));
        QObject::connect(&pyramid, &DataPyramid::ProfileChanged, record("ProfileChanged"));
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Event& e : events)
            result.push_back(e.name);
        return result;
    }

    std::vector<Event> events;
};

/// The tiles (x, y) that a region touches.
inline std::set<std::pair<int, int>> tilesOf(const tRegion<int>& region)
{
    std::set<std::pair<int, int>> tiles;
    for (const RectT<int>& r : region)
        for (RectT<int>::iterator it(Grid::ElementRect2Nodes(r)); it; ++it)
            tiles.insert({it.x(), it.y()});
    return tiles;
}

/// The tiles of an image of `size` that a rect touches.
inline std::set<std::pair<int, int>> tilesOf(const RectT<int>& rect)
{
    return tilesOf(tRegion<int>(rect));
}

/// The number of tiles of a level whose channel `id` is valid.
inline int validBits(const PyramidLevel& level, Channel id)
{
    int count = 0;
    for (const std::uint32_t word : level.validTiles())
        count += (word >> id) & 1u;
    return count;
}

/// The channel of `id` as a reader sees it (a level builds it first).
inline const DataChannel& readable(const PixelPlane& image, Channel id)
{
    return *image.channel(id);
}
inline const DataChannel& readable(const PyramidLevel& image, Channel id)
{
    return image.channelReadOnly(id);
}
inline const DataChannel& readable(const DataPyramid& image, Channel id)
{
    return image.channelReadOnly(id);
}

/// The 8-bit sample of channel `id` at (x, y).
template <class Image>
unsigned char sample(const Image& image, Channel id, int x, int y)
{
    return at<unsigned char>(readable(image, id), x, y);
}

} // namespace ImageTest
