// Sample fills against memset of the same bytes: a 64 x 64 tile (the
// single-colour tile fill) and strided rows (interleaved single-colour reads).
// Prints nanoseconds per call and the ratio to the memset baseline.

#include "core/FillBySample.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

template <typename F>
double nanosPerCall(F&& f, int calls)
{
    f();  // warm up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
}

// Keeps the compiler from dropping stores nobody reads.
void touch(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}

} // namespace

int main()
{
    constexpr int kTile = 64 * 64;
    constexpr int kCalls = 20000;
    std::vector<unsigned char> buffer(kTile * 16 + 64);
    const unsigned char sample[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

    std::printf("%-34s %10s %8s\n", "case", "ns/call", "x memset");
    for (int size : {1, 2, 3, 4, 8, 16}) {
        const std::size_t bytes = static_cast<std::size_t>(kTile) * size;
        const double base = nanosPerCall([&] { std::memset(buffer.data(), sample[0], bytes); touch(buffer.data()); }, kCalls);
        const double fill = nanosPerCall([&] { Tavil::fillBySample(buffer.data(), sample, size, kTile); touch(buffer.data()); }, kCalls);
        std::printf("tile run, %2d-byte sample          %10.1f %8.2f\n", size, fill, fill / base);
    }
    for (int size : {1, 2, 4}) {
        // RGBA-like buffer: one channel of a 4-channel pixel, 64 x 64 pixels.
        const int pixelStride = 4 * size;
        const std::size_t bytes = static_cast<std::size_t>(kTile) * pixelStride;
        const double base = nanosPerCall([&] { std::memset(buffer.data(), sample[0], bytes); touch(buffer.data()); }, kCalls);
        const double fill = nanosPerCall(
            [&] {
                Tavil::fillBySample2D(buffer.data(), sample, size, 64, 64, pixelStride, 64 * pixelStride);
                touch(buffer.data());
            },
            kCalls);
        std::printf("strided 64x64, %d-byte in %2d bytes  %10.1f %8.2f\n", size, pixelStride, fill, fill / base);
    }
    return 0;
}
