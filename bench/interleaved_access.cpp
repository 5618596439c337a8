// Interleaved reads and writes of whole RGBA8 images (getData / setData on a
// plane and on a pyramid's level 0), each as a ratio to memcpy of the same
// bytes measured in the same run. The images hold no single-colour tiles, so
// every sample is moved.

#include "BenchTiming.h"

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"

#include <cstring>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

// One byte each for red, green, blue and alpha, in that order; the kChannelListEnd entry closes
// the list. measure() counts on the resulting 4 bytes per pixel for its buffer size and row
// stride.
PixelFormat rgba8()
{
    const ChannelDescriptor entries[] = {{Channel_Red, Type_8bit},
                                         {Channel_Green, Type_8bit},
                                         {Channel_Blue, Type_8bit},
                                         {Channel_Alpha, Type_8bit},
                                         {kChannelListEnd, static_cast<ChannelType>(0)}};
    return PixelFormat(entries);
}

// Uses the same format for the storage and the buffer, with rows packed without padding, so memcpy
// moves exactly the same number of bytes.
void measure(const char* name, int width, int height)
{
    const PixelFormat format = rgba8();
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    const unsigned rowStride = static_cast<unsigned>(width) * 4;
    const RectT<int> rect(0, 0, width, height);
    std::vector<unsigned char> source(bytes);
    // The product is taken first, then shifted, then cut to its low 8 bits: i = 0, 1, 2 give 0,
    // 187, 119. Neighbouring pixels therefore differ, which keeps the tiles from being of a single
    // colour.
    for (std::size_t i = 0; i < bytes; ++i)
        source[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    std::vector<unsigned char> target(bytes);
    // The limit is 67,108,864 bytes: the 6,000,000 bytes of the small image get 20 runs, the
    // 96,000,000 of the large one get 5.
    const int runs = bytes > 64u << 20 ? 5 : 20;

    const double copy = Bench::bestMilliseconds(runs, [&] {
        std::memcpy(target.data(), source.data(), bytes);
        Bench::keep(target.data());
    });

    PixelPlane plane(format, SizeT<int>(width, height), nullptr);
    setData(plane, rect, source.data(), rowStride, format); // the tiles become the plane's own
    const double planeSet = Bench::bestMilliseconds(runs, [&] { setData(plane, rect, source.data(), rowStride, format); });
    const double planeGet = Bench::bestMilliseconds(runs, [&] {
        getData(plane, rect, target.data(), rowStride, format);
        Bench::keep(target.data());
    });

    DataPyramid pyramid(format, SizeT<int>(width, height), nullptr);
    // This first write stays outside the timing, as for the plane, so the timed runs write over
    // data already set.
    setData(pyramid, rect, source.data(), rowStride, format);
    const double pyramidSet = Bench::bestMilliseconds(runs, [&] {
        setData(pyramid, rect, source.data(), rowStride, format);
        // Notifying is part of the timed body, so this figure covers more than the write that the
        // plane's row shows.
        pyramid.NotifyChanges();
    });
    const double pyramidGet = Bench::bestMilliseconds(runs, [&] {
        getData(pyramid, rect, target.data(), rowStride, format);
        Bench::keep(target.data());
    });

    // Megabytes are decimal here: 1500 x 1000 pixels print as 6.0 MB.
    std::printf("%s RGBA8 (%d x %d, %.1f MB)\n", name, width, height, static_cast<double>(bytes) / 1e6);
    Bench::report("  plane setData", planeSet, "memcpy", copy);
    Bench::report("  plane getData", planeGet, "memcpy", copy);
    Bench::report("  pyramid setData + NotifyChanges", pyramidSet, "memcpy", copy);
    Bench::report("  pyramid getData", pyramidGet, "memcpy", copy);
}

} // namespace

int main()
{
    measure("1.5 MP", 1500, 1000);
    measure("24 MP", 6000, 4000);
    return 0;
}
