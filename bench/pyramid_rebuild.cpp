// Rebuilding the coarser levels of a pyramid after level 0 was rewritten:
// every coarser tile of every channel is rebuilt when the coarsest level is
// read. Printed as a ratio to memcpy of level 0's bytes, for the box average
// (smooth images) and the pick (palette and other images).

#include "BenchTiming.h"

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"

#include <cstring>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

void measure(const char* name, int width, int height, bool smooth)
{
    const ChannelSet rgba(4, Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha);
    const PixelFormat format(rgba, Type_8bit);
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    std::vector<unsigned char> pixels(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        pixels[i] = static_cast<unsigned char>(i * 2654435761u >> 11);
    std::vector<unsigned char> copy(bytes);
    const double baseline = Bench::bestMilliseconds(5, [&] {
        std::memcpy(copy.data(), pixels.data(), bytes);
        Bench::keep(copy.data());
    });

    DataPyramid pyramid(format, SizeT<int>(width, height), nullptr);
    pyramid.setSmooth(smooth);
    const RectT<int> rect(0, 0, width, height);
    const PyramidLevel& coarsest = pyramid.Level(pyramid.levelCount() - 1);
    auto readAllCoarser = [&] {
        for (const Channel id : rgba)
            coarsest.channelReadOnly(id);
    };
    // Read once so that level 0 counts as read and every later write
    // invalidates the coarser tiles it covers.
    setData(pyramid, rect, pixels.data(), static_cast<unsigned>(width) * 4, format);
    readAllCoarser();
    double rebuild = 1e300;
    for (int run = 0; run < 5; ++run) {
        setData(pyramid, rect, pixels.data(), static_cast<unsigned>(width) * 4, format);
        pyramid.NotifyChanges();
        rebuild = std::min(rebuild, Bench::bestMilliseconds(1, readAllCoarser));
    }
    std::printf("%s RGBA8 (%d x %d, %d levels)\n", name, width, height, pyramid.levelCount());
    Bench::report(smooth ? "  rebuild coarser levels, box" : "  rebuild coarser levels, pick", rebuild,
                  "memcpy of level 0", baseline);
}

} // namespace

int main()
{
    measure("1.5 MP", 1500, 1000, true);
    measure("1.5 MP", 1500, 1000, false);
    measure("24 MP", 6000, 4000, true);
    measure("24 MP", 6000, 4000, false);
    return 0;
}
