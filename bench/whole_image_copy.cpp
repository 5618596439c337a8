// Whole-image copies between tile-aligned RGBA8 planes, against memcpy of
// the same pixel bytes measured in the same run.
//
//  - "tile sharing": a copy that cannot take the whole image at once (the
//    destination holds another profile object) goes tile by tile and shares
//    every 64 × 64 tile record: its cost follows the tile count.
//  - "whole image": the same copy between planes with one profile object
//    shares the four channel objects; what it still pays for is releasing
//    the destination's old tiles.
//
// Prints milliseconds, the ratio to memcpy and the cost per tile; the ratio
// falls as images grow because memcpy follows the pixels.

#include "BenchTiming.h"

#include "cmm/Profile.h"
#include "core/Copy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::Detail::PointT;
using Tavil::Detail::SizeT;

const ChannelSet kRgba(4, Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha);

/// A plane whose every tile holds its own bytes (no single-colour tiles).
PixelPlane distinctTiles(const SizeT<int>& size, const PixelPlane::ProfilePtr& profile)
{
    PixelPlane plane(kRgba, Type_8bit, size, profile);
    for (const Channel id : kRgba) {
        DataChannel& channel = plane.channelWriteOnly(id);
        for (int i = 0; i < channel.tileCount(); ++i) {
            DataChannel::TileReadWrite tile(&channel, i);
            std::memset(tile.data(), (i + id) & 0xFF, DataChannel::kTileElements);
            static_cast<unsigned char*>(tile.data())[1] = static_cast<unsigned char>(i >> 8);
        }
    }
    return plane;
}

void run(const char* name, const SizeT<int>& size)
{
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * 4;
    const PixelPlane::ProfilePtr profile(new Tavil::CMM::cProfile());
    const PixelPlane source = distinctTiles(size, profile);
    const int tiles = source.channel(Channel_Red)->tileCount() * 4;

    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    const int runs = bytes > (std::size_t(1) << 28) ? 3 : 7;
    const double baseline = Bench::bestMilliseconds(runs, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        Bench::keep(to.data());
    });

    PixelPlane destination;
    const double sharing = Bench::bestMillisecondsAfter(
        runs, [&] { destination = PixelPlane(kRgba, Type_8bit, size, PixelPlane::ProfilePtr(new Tavil::CMM::cProfile())); },
        [&] { copy(destination, source, kRgba, source.rect(), PointT<int>(0, 0)); });
    if (destination.channel(Channel_Red)->tile(0) != source.channel(Channel_Red)->tile(0))
        std::printf("warning: tiles were not shared\n");

    const double whole = Bench::bestMillisecondsAfter(
        runs, [&] { destination = PixelPlane(kRgba, Type_8bit, size, profile); },
        [&] { copy(destination, source, kRgba, source.rect(), PointT<int>(0, 0)); });

    std::printf("%-8s %9d tiles  memcpy %9.3f ms | tile sharing %8.3f ms = %.4f x memcpy, %5.1f ns/tile"
                " | whole image %8.4f ms = %.6f x memcpy\n",
                name, tiles, baseline, sharing, sharing / baseline, sharing * 1e6 / tiles, whole, whole / baseline);
}

} // namespace

int main()
{
    std::printf("Whole-image copy of RGBA8 planes to the same place, against memcpy of the pixels\n");
    run("1.5 MP", SizeT<int>(1500, 1000));
    run("24 MP", SizeT<int>(6000, 4000));
    run("100 MP", SizeT<int>(10000, 10000));
    return 0;
}
