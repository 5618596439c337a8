// Growing a 256 x 256 paper texture into a 1.5-megapixel texture (the
// default working size), against two baselines measured in the same run:
// memcpy of the output bytes and one bare FFTW transform of the coarse
// correlation size. Also times the graph cuts alone: the same patches merged
// in the same order into a fresh output, which repeats their work exactly.

#include "BenchTiming.h"

#include "drawing/Fft2D.h"
#include "drawing/MaxFlow.h"
#include "drawing/TextureGrowing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The empty assembly takes the pointer as an input and declares memory changed, so the compiler
// must assume the buffer is read here and has to carry out the stores before it.
void touch(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}

/// Blurred noise: soft blobs like a scanned paper surface.
std::vector<unsigned char> paperTexture(int size)
{
    std::vector<unsigned char> noise(static_cast<std::size_t>(size) * size * 3);
    // The fixed seed gives the same noise, and so the same texture, on each start of the
    // benchmark.
    std::mt19937 random(1);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random() & 0xFF);
    std::vector<unsigned char> texture(noise.size());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) {
                // The blur is a cross: five samples along the row and five along the column, the
                // centre counted twice. That makes ten samples, so the sum is at most 2550 and the
                // division by 10 fits a byte. Adding size before the remainder keeps the index
                // from going negative: x = 0 and d = -2 give 254 for size 256, so the texture
                // wraps at its edges.
                int sum = 0;
                for (int d = -2; d <= 2; ++d) {
                    sum += noise[(static_cast<std::size_t>(y) * size + (x + d + size) % size) * 3 + c];
                    sum += noise[(static_cast<std::size_t>((y + d + size) % size) * size + x) * 3 + c];
                }
                texture[(static_cast<std::size_t>(y) * size + x) * 3 + c] = static_cast<unsigned char>(sum / 10);
            }
    return texture;
}

} // namespace

int main()
{
    constexpr int textureSize = 256;
    constexpr int width = 1500;
    constexpr int height = 1000;
    const std::vector<unsigned char> texture = paperTexture(textureSize);
    std::vector<unsigned char> output(static_cast<std::size_t>(width) * height * 3);
    std::vector<unsigned char> copy(output.size(), 1);

    const double memcpyMs = Bench::bestMilliseconds(20, [&] { std::memcpy(output.data(), copy.data(), output.size()); touch(output.data()); });

    // These must be the same four sizes that growTexture gets below, because the replay of the
    // cuts takes its patch size and step from this layout.
    const TextureGrowingLayout layout = textureGrowingLayout(textureSize, textureSize, width, height);
    Fft2D fft(layout.fftRows, layout.fftColumns);
    Fft2D::Array spectrum = fft.makeArray();
    const double fftMs = Bench::bestMilliseconds(200, [&] { fft.transform(spectrum.get(), +1); touch(spectrum.get()); });

    std::vector<TexturePlacement> placements;
    const double growMs = Bench::bestMilliseconds(
        3, [&] {
            // Each run reports its placements again. Without clearing, the list would hold those
            // of all three runs and the replay below would do triple work.
            placements.clear();
            growTexture(texture.data(), textureSize, textureSize, output.data(), width, height, nullptr,
                        [&](const TexturePlacement& p) { placements.push_back(p); });
        });

    // The graph cuts of the same placements, without the search.
    const int patch = layout.patchSize;
    std::vector<unsigned char> block(static_cast<std::size_t>(patch) * patch * 3);
    // This time also covers clearing the output and copying each patch out of the texture, not
    // just the cuts.
    const double cutMs = Bench::bestMilliseconds(
        3, [&] {
            // The output still holds the grown texture, or the previous replay, and the cuts have
            // to start from the same empty state in each run.
            std::memset(output.data(), 0, output.size());
            MaxFlow flow;
            // The block is refilled in place for each placement, so the address given here stays
            // that of the current patch.
            flow.setSource(block.data(), patch, patch, 3, 3);
            flow.setResult(output.data(), width, height, 3);
            for (const TexturePlacement& p : placements) {
                // Copies the patch row by row into a tightly packed block. For texture position
                // (10, 20) and v = 2 the source pixel is 22 * 256 + 10 = 5642, byte 16926. Nothing
                // wraps here, so a position plus the patch size must stay inside the texture.
                for (int v = 0; v < patch; ++v)
                    std::memcpy(block.data() + static_cast<std::size_t>(v) * patch * 3,
                                texture.data() + ((static_cast<std::size_t>(p.texturePosition.y) + v) * textureSize
                                                  + p.texturePosition.x) * 3,
                                static_cast<std::size_t>(patch) * 3);
                flow.patch({0, 0}, {p.column * layout.step, p.row * layout.step}, patch, patch);
            }
        });

    std::printf("grow %dx%d texture to %dx%d: %zu placements, patch %d, FFT %dx%d\n", textureSize, textureSize,
                width, height, placements.size(), patch, layout.fftRows, layout.fftColumns);
    std::printf("%-34s %10s %14s %14s\n", "case", "ms", "x memcpy", "x FFT");
    std::printf("%-34s %10.3f %14.1f %14.1f\n", "memcpy of the output bytes", memcpyMs, 1.0, memcpyMs / fftMs);
    std::printf("%-34s %10.4f %14.4f %14.1f\n", "one FFT of the coarse size", fftMs, fftMs / memcpyMs, 1.0);
    std::printf("%-34s %10.1f %14.1f %14.1f\n", "texture growing", growMs, growMs / memcpyMs, growMs / fftMs);
    std::printf("%-34s %10.1f %14.1f %14.1f\n", "  of which graph cuts", cutMs, cutMs / memcpyMs, cutMs / fftMs);
    return 0;
}
