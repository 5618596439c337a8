// Throughput of the sample-type conversions and of the interleaved 8-bit
// resampler, each as a ratio to memcpy of a comparable byte count measured in
// the same run (lower is better; 1.0 means as fast as copying).

#include "BenchTiming.h"

#include "resample/InterleavedRescale.h"
#include "resample/SampleConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Measures sample-type conversion and 8-bit interleaved shrinking, and prints each time beside a
// memcpy taken just before it. benchConversion and benchShrink own their buffers and baselines and
// pass both times to report in seconds. The baseline counts destination bytes for conversions but
// source bytes for the shrink, so ratios from the two groups do not share a scale.
void report(const char* name, double seconds, double baseline, const char* baselineName)
{
    std::printf("%-36s %8.2f ms  %6.2f x memcpy of %s\n", name, seconds * 1e3, seconds / baseline,
                baselineName);
}

// srcType and dstType must describe Src and Dst; nothing here checks that they agree.
// convertMemory takes the destination first, the reverse of this function's parameter order.
template <class Src, class Dst>
void benchConversion(const char* name, int srcType, int dstType, Src fill)
{
    constexpr int count = 16 << 20;
    std::vector<Src> src(count, fill);
    std::vector<Dst> dst(count);
    // With 16,777,216 samples, 8 to 16 bit is compared with copying 33,554,432 bytes and 16 to 8
    // bit with half of that.
    const double baseline = Bench::memcpySeconds(sizeof(Dst) * count, 7);
    const double seconds = Bench::bestSeconds(7, [&] {
        Tavil::DataStorage::convertMemory(dst.data(), src.data(), dstType, srcType, count);
    });
    report(name, seconds, baseline, "destination");
}

void benchShrink()
{
    constexpr int srcW = 6000, srcH = 4000, dstW = 1500, dstH = 1000, bpp = 4;
    std::vector<unsigned char> src(std::size_t(srcW) * srcH * bpp);
    // Keeps bits 24 to 31 of the product, so neighbouring bytes differ widely: index 1 gives 158
    // and index 2 gives 60.
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    std::vector<unsigned char> dst(std::size_t(dstW) * dstH * bpp);
    // The source is 96,000,000 bytes and the result only 6,000,000, so the baseline follows the
    // larger side.
    const double baseline = Bench::memcpySeconds(src.size(), 7);
    const double seconds = Bench::bestSeconds(
        5, [&] { Tavil::rescaleBytes2(dst.data(), dstW, dstH, bpp, src.data(), srcW, srcH, bpp); });
    report("rescaleBytes2 24 MP -> 1.5 MP RGBA", seconds, baseline, "source");
}

}   // namespace

int main()
{
    using namespace Tavil::DataStorage;
    benchConversion<std::uint8_t, std::uint16_t>("convertMemory 8 -> 16 bit, 16 M", Type_8bit,
                                                 Type_16bit, 200);
    // 51400 is 200 * 257, the same fraction of 65535 as 200 is of 255.
    benchConversion<std::uint16_t, std::uint8_t>("convertMemory 16 -> 8 bit, 16 M", Type_16bit,
                                                 Type_8bit, 51400);
    benchConversion<std::uint8_t, float>("convertMemory 8 bit -> float, 16 M", Type_8bit,
                                         Type_float, 200);
    benchConversion<float, std::uint8_t>("convertMemory float -> 8 bit, 16 M", Type_float,
                                         Type_8bit, 0.7f);
    benchShrink();
    return 0;
}
