// The signature's glow blur (one 8-bit channel, in place) on 2000 x 400 at
// three sigmas, against four streaming float passes of the same arithmetic
// per sample (four multiplications, three additions) over the same buffer.
// The recursive filter's cost should not depend on sigma.

#include "BenchTiming.h"

#include "drawing/GaussianBlur.h"

#include <tbb/global_control.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 400;
constexpr int kRuns = 15;
constexpr std::size_t kCount = std::size_t(kWidth) * kHeight;

void streamingPasses(const std::uint8_t* in, float* a, float* b)
{
    const float k0 = 0.3f, k1 = 0.25f, k2 = 0.2f, k3 = 0.1f;
    a[0] = a[1] = a[2] = 0.0f;
    for (std::size_t i = 3; i < kCount; ++i)
        a[i] = k0 * float(in[i]) + k1 * float(in[i - 1]) + k2 * float(in[i - 2]) + k3 * float(in[i - 3]);
    for (int pass = 0; pass < 3; ++pass) {
        float* src = pass % 2 == 0 ? a : b;
        float* dst = pass % 2 == 0 ? b : a;
        dst[0] = dst[1] = dst[2] = 0.0f;
        for (std::size_t i = 3; i < kCount; ++i)
            dst[i] = k0 * src[i] + k1 * src[i - 1] + k2 * src[i - 2] + k3 * src[i - 3];
    }
}

} // namespace

int main()
{
    std::printf("glow blur of one 8-bit channel, %d x %d, in place (best of %d)\n", kWidth, kHeight, kRuns);
    std::vector<std::uint8_t> coverage(kCount);
    for (std::size_t i = 0; i < kCount; ++i)
        coverage[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    std::vector<float> a(kCount), b(kCount), work(kCount);

    for (const int threads : {1, 0}) {
        // One thread compares like with like; then every core, as the program runs it.
        std::unique_ptr<tbb::global_control> limit;
        if (threads == 1)
            limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
        std::printf("%s\n", threads == 1 ? "one thread:" : "all cores:");
        const double baseline = Bench::bestMilliseconds(kRuns, [&] {
            streamingPasses(coverage.data(), a.data(), b.data());
            Bench::keep(a.data());
        });
        std::printf("%-40s %9.2f ms\n", "four streaming float passes", baseline);
        const bool on[1] = {true};
        for (const float sigma : {0.5f, 5.0f, 50.0f}) {
            std::vector<std::uint8_t> picture = coverage;
            const double ms = Bench::bestMilliseconds(kRuns, [&] {
                picture = coverage;
                Bluring_fast<unsigned char, unsigned char, 1>(kWidth, kHeight, picture.data(), kWidth, picture.data(),
                                                              kWidth, on, work.data(), sigma);
                Bench::keep(picture.data());
            });
            char label[64];
            std::snprintf(label, sizeof label, "glow blur, sigma %.1f", sigma);
            Bench::report(label, ms, "streaming passes", baseline);
        }
    }
    return 0;
}
