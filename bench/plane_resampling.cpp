// Shrinking a 24 MP RGB image to 1.5 MP on load and enlarging 1.5 MP back
// to 24 MP on save, each as a ratio to one memcpy over the larger image
// (lower is better; 1.0 means as fast as copying it once).

#include "BenchTiming.h"

#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "resample/ChannelBuffers.h"
#include "resample/LanczosEnlarge.h"
#include "resample/ShrinkOnLoad.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using Clock = std::chrono::steady_clock;

// Times a fourfold reduction and a fourfold enlargement per axis on synthetic RGB planes. main
// first measures a memcpy of the large image, which report divides both results by, so the two
// directions can be compared with each other. texturedPlane makes the sources outside the timed
// code, while each run creates its own target plane and therefore pays for its construction.
constexpr int kLargeWidth = 6000, kLargeHeight = 4000;
constexpr int kSmallWidth = 1500, kSmallHeight = 1000;
const ChannelSet kRgb(3, Channel_Red, Channel_Green, Channel_Blue);

/// An RGB plane of photo-like detail: smooth gradients with fine texture.
PixelPlane texturedPlane(int width, int height)
{
    PixelPlane plane(kRgb, Type_8bit, SizeT<int>(width, height), PixelPlane::ProfilePtr());
    std::vector<unsigned char> samples(static_cast<std::size_t>(width) * height);
    for (const Channel id : kRgb) {
        // The gradient steps every 23 columns and 17 rows, is scaled by the channel's id and wraps
        // at 256. The texture is the top four bits of a wrapping 32-bit product, so it adds 0 to
        // 15: in row 0, x = 1 adds 9 and x = 2 adds 3.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                samples[std::size_t(y) * width + x] =
                    static_cast<unsigned char>((x / 23 + y / 17) * id + ((x * 2654435761u + y * 40503u) >> 28));
        // One buffer serves all three channels in turn, so it must be stored here before the next
        // pass overwrites it.
        BufToChannel<unsigned char>(&plane.channelWriteOnly(id), plane.rect(), samples.data(),
                                    SizeT<int>(width, height));
    }
    return plane;
}

void report(const char* name, double seconds, double baseline)
{
    std::printf("%-44s %8.1f ms  %6.1f x memcpy of the 24 MP RGB image\n", name, seconds * 1e3, seconds / baseline);
}

} // namespace

int main()
{
    const std::size_t largeBytes = std::size_t(kLargeWidth) * kLargeHeight * 3;
    // Filling both vectors touches their memory beforehand, so the memcpy timing does not include
    // first-use page faults.
    std::vector<unsigned char> from(largeBytes, 1), to(largeBytes, 0);
    const double baseline = Bench::bestSeconds(7, [&] { std::memcpy(to.data(), from.data(), largeBytes); });

    const PixelPlane large = texturedPlane(kLargeWidth, kLargeHeight);
    const double shrink = Bench::bestSeconds(
        3, [&] {
            PixelPlane target(kRgb, Type_8bit, SizeT<int>(kSmallWidth, kSmallHeight), PixelPlane::ProfilePtr());
            // The sample type is given by hand and has to match the planes' Type_8bit.
            rescaleBSpline<unsigned char, PixelPlane, PixelPlane>(&large, &target, nullptr);
        });
    report("rescaleBSpline 24 MP -> 1.5 MP, 8-bit RGB", shrink, baseline);

    // The enlargement reads from a pyramid, which is built here once so that its construction is
    // not timed.
    const DataPyramid small(texturedPlane(kSmallWidth, kSmallHeight));
    const double enlarge = Bench::bestSeconds(
        3, [&] {
            PixelPlane target(kRgb, Type_8bit, SizeT<int>(kLargeWidth, kLargeHeight), PixelPlane::ProfilePtr());
            rescaleLanczos<unsigned char, DataPyramid, PixelPlane>(small, target, nullptr);
        });
    report("rescaleLanczos 1.5 MP -> 24 MP, 8-bit RGB", enlarge, baseline);
    return 0;
}
