// The blend and the alpha union over 24 MP 8-bit channels through the
// tile-wise drivers, against the same formula as a flat loop over
// contiguous arrays and against memcpy of one channel, measured in the
// same run:
//   (a) every argument aligned with the result, varying tiles;
//   (b) every argument at (10, 20): each result tile cut into four pieces;
//   (c) every argument tile single-valued: one element per tile.
// Targets: (a) ≤ 1.5 × the flat loop, (b) ≤ 2 ×, (c) ≥ 50 × faster than (a).

#include "BenchTiming.h"

#include "core/Channel.h"
#include "pixelops/DataProcessing.h"
#include "pixelops/DataProcessingSelectors.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::SmartPtr;
using Tavil::Detail::SizeT;

constexpr int kWidth = 6000, kHeight = 4000;
constexpr std::size_t kCount = std::size_t(kWidth) * kHeight;
constexpr int kRuns = 5;

/// A channel whose every tile holds varying bytes of its own.
SmartPtr<DataChannel> varyingChannel(int seed)
{
    SmartPtr<DataChannel> channel(new DataChannel(SizeT<int>(kWidth, kHeight), Type_8bit));
    for (int i = 0; i < channel->tileCount(); ++i) {
        DataChannel::TileReadWrite tile(channel.get(), i);
        auto* p = static_cast<std::uint8_t*>(tile.data());
        for (int e = 0; e < DataChannel::kTileElements; ++e)
            p[e] = std::uint8_t(e * 7 + i * 13 + seed);
    }
    return channel;
}

SmartPtr<DataChannel> singleValuedChannel(std::uint8_t value)
{
    SmartPtr<DataChannel> channel(new DataChannel(SizeT<int>(kWidth, kHeight), Type_8bit));
    channel->fillRect(channel->rect(), &value);
    return channel;
}

std::vector<std::uint8_t> flatArray(int seed)
{
    std::vector<std::uint8_t> values(kCount);
    for (std::size_t i = 0; i < kCount; ++i)
        values[i] = std::uint8_t(i * 7 + i / 4096 * 13 + std::size_t(seed));
    return values;
}

/// The 8-bit blend at coefficient 1 (α = a2) as a plain loop.
void flatBlend(std::uint8_t* r, const std::uint8_t* x1, const std::uint8_t* a1, const std::uint8_t* x2,
               const std::uint8_t* a2)
{
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::uint32_t alpha = a2[i], lowerAlpha = a1[i];
        const std::uint32_t u = lowerAlpha + alpha - lowerAlpha * alpha / 255;
        if (u == 0) {
            r[i] = x1[i];
            continue;
        }
        const std::uint32_t p = x1[i] * lowerAlpha / 255;
        const std::uint32_t q = (255 - alpha) * p / 255;
        const std::uint32_t s = x2[i] * alpha / 255;
        r[i] = std::uint8_t((q + s) * 255 / u);
    }
}

/// The 8-bit alpha union at coefficient 1 as a plain loop.
void flatUnion(std::uint8_t* r, const std::uint8_t* a, const std::uint8_t* x)
{
    for (std::size_t i = 0; i < kCount; ++i)
        r[i] = std::uint8_t(a[i] + x[i] - std::uint32_t(a[i]) * x[i] / 255);
}

void line(const char* what, double ms, double flat, double memcpyMs)
{
    std::printf("%-44s %8.2f ms  %6.2f x flat loop  %6.2f x memcpy\n", what, ms, ms / flat, ms / memcpyMs);
}

} // namespace

int main()
{
    std::printf("pixel arithmetic over %d x %d 8-bit channels (best of %d)\n", kWidth, kHeight, kRuns);

    std::vector<std::uint8_t> f1 = flatArray(1), f2 = flatArray(2), f3 = flatArray(3), f4 = flatArray(4);
    std::vector<std::uint8_t> out(kCount);
    const double memcpyMs = Bench::bestMilliseconds(kRuns, [&] {
        std::memcpy(out.data(), f1.data(), kCount);
        Bench::keep(out.data());
    });
    const double flatBlendMs = Bench::bestMilliseconds(kRuns, [&] {
        flatBlend(out.data(), f1.data(), f2.data(), f3.data(), f4.data());
        Bench::keep(out.data());
    });
    const double flatUnionMs = Bench::bestMilliseconds(kRuns, [&] {
        flatUnion(out.data(), f2.data(), f4.data());
        Bench::keep(out.data());
    });
    std::printf("%-44s %8.2f ms\n", "memcpy of one channel", memcpyMs);
    std::printf("%-44s %8.2f ms  %6.2f x memcpy\n", "flat blend loop", flatBlendMs, flatBlendMs / memcpyMs);
    std::printf("%-44s %8.2f ms  %6.2f x memcpy\n", "flat alpha-union loop", flatUnionMs, flatUnionMs / memcpyMs);

    auto x1 = varyingChannel(1), a1 = varyingChannel(2), x2 = varyingChannel(3), a2 = varyingChannel(4);
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(-1, -1, -1);
    DataChannel result(SizeT<int>(kWidth, kHeight), Type_8bit);

    // Each run leaves the result's tiles private; the first one is untimed
    // so that every timed run writes into tiles it owns.
    auto timeBlend = [&](int x, int y, DataChannel& u1, DataChannel& v1, DataChannel& u2, DataChannel& v2) {
        auto body = [&] {
            DataProcessingResult target(&result);
            DataProcessing(blend, target, DataProcessingArgument{&u1, x, y}, DataProcessingArgument{&v1, x, y},
                           DataProcessingArgument{&u2, x, y}, DataProcessingArgument{&v2, x, y});
        };
        body();
        return Bench::bestMilliseconds(kRuns, body);
    };
    auto timeUnion = [&](int x, int y, DataChannel& a, DataChannel& b) {
        auto body = [&] {
            DataProcessingResult target(&result);
            DataProcessing(unite, target, DataProcessingArgument{&a, x, y}, DataProcessingArgument{&b, x, y});
        };
        body();
        return Bench::bestMilliseconds(kRuns, body);
    };

    const double blendAligned = timeBlend(0, 0, *x1, *a1, *x2, *a2);
    const double blendOffset = timeBlend(10, 20, *x1, *a1, *x2, *a2);
    const double unionAligned = timeUnion(0, 0, *a1, *a2);
    const double unionOffset = timeUnion(10, 20, *a1, *a2);

    auto s1 = singleValuedChannel(100), s2 = singleValuedChannel(120), s3 = singleValuedChannel(200),
         s4 = singleValuedChannel(128);
    result = DataChannel(SizeT<int>(kWidth, kHeight), Type_8bit);
    const double blendSingle = timeBlend(0, 0, *s1, *s2, *s3, *s4);
    const double unionSingle = timeUnion(0, 0, *s2, *s4);

    line("blend, (a) aligned varying tiles", blendAligned, flatBlendMs, memcpyMs);
    line("blend, (b) arguments at (10, 20)", blendOffset, flatBlendMs, memcpyMs);
    line("blend, (c) single-valued tiles", blendSingle, flatBlendMs, memcpyMs);
    std::printf("%-44s %8.1f x faster than (a)\n", "blend, (c) against (a)", blendAligned / blendSingle);
    line("alpha union, (a) aligned varying tiles", unionAligned, flatUnionMs, memcpyMs);
    line("alpha union, (b) arguments at (10, 20)", unionOffset, flatUnionMs, memcpyMs);
    line("alpha union, (c) single-valued tiles", unionSingle, flatUnionMs, memcpyMs);
    std::printf("%-44s %8.1f x faster than (a)\n", "alpha union, (c) against (a)", unionAligned / unionSingle);
    return 0;
}
