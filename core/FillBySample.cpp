/*
 * Repeats a sample over memory, either packed or with gaps. Packed runs go through fillRun, which
 * picks memset, word stores or byte copies by sample size and grows longer runs by copying what is
 * already filled. Samples with gaps between them go through fillStridedRow, one store each. The
 * public functions turn away empty sizes and counts first, and the helpers rely on that.
 */
#include "core/FillBySample.h"

#include <cstdint>
#include <cstring>

namespace Tavil {

namespace {

// Copies of the sample already written at dst double until `total` bytes
// are filled: a few large memcpy calls instead of one store per sample.
void doubleFilledPrefix(unsigned char* dst, std::int64_t filled, std::int64_t total)
{
    // The chunk is never larger than the filled part, so source and destination cannot overlap and
    // memcpy is allowed. With 3 bytes filled of 20, the copies are 3, 6 and 8 bytes long. filled
    // must start above zero, or the loop would not advance.
    while (filled < total) {
        const std::int64_t chunk = filled < total - filled ? filled : total - filled;
        std::memcpy(dst + filled, dst, static_cast<std::size_t>(chunk));
        filled += chunk;
    }
}

// Word stores through memcpy need no alignment. The first copies go out one
// word at a time, the rest by doubling.
template <typename Word>
void fillWords(unsigned char* dst, const void* sample, std::int64_t count)
{
    constexpr std::int64_t kSeedBytes = 64;
    Word w;
    std::memcpy(&w, sample, sizeof w);
    // The seed is 64 bytes or the whole run if that is shorter: 16 words of 4 bytes, but only 5
    // when count is 5, and then no doubling follows.
    const std::int64_t seed = count < kSeedBytes / std::int64_t(sizeof w) ? count : kSeedBytes / std::int64_t(sizeof w);
    unsigned char* p = dst;
    for (std::int64_t i = 0; i < seed; ++i, p += sizeof w)
        std::memcpy(p, &w, sizeof w);
    doubleFilledPrefix(dst, seed * std::int64_t(sizeof w), count * std::int64_t(sizeof w));
}

// Other sizes: one copy of the sample, then doubling.
void fillBytes(unsigned char* dst, const void* sample, int size, std::int64_t count)
{
    // Writes one sample without looking at count, so a count of zero must not get here.
    std::memcpy(dst, sample, static_cast<std::size_t>(size));
    doubleFilledPrefix(dst, size, count * size);
}

void fillRun(unsigned char* dst, const void* sample, int size, std::int64_t count)
{
    switch (size) {
    case 1:
        std::memset(dst, *static_cast<const unsigned char*>(sample), static_cast<std::size_t>(count));
        break;
    case 2:
        fillWords<std::uint16_t>(dst, sample, count);
        break;
    case 4:
        fillWords<std::uint32_t>(dst, sample, count);
        break;
    case 8:
        fillWords<std::uint64_t>(dst, sample, count);
        break;
    default:
        fillBytes(dst, sample, size, count);
        break;
    }
}

template <typename Word>
void storeStrided(unsigned char* dst, const void* sample, int count, int pixelStride)
{
    Word w;
    std::memcpy(&w, sample, sizeof w);
    for (int i = 0; i < count; ++i, dst += pixelStride)
        std::memcpy(dst, &w, sizeof w);
}

void fillStridedRow(unsigned char* dst, const void* sample, int size, int count, int pixelStride)
{
    switch (size) {
    case 1:
        storeStrided<std::uint8_t>(dst, sample, count, pixelStride);
        break;
    case 2:
        storeStrided<std::uint16_t>(dst, sample, count, pixelStride);
        break;
    case 4:
        storeStrided<std::uint32_t>(dst, sample, count, pixelStride);
        break;
    case 8:
        storeStrided<std::uint64_t>(dst, sample, count, pixelStride);
        break;
    default:
        // The index is widened before the multiplication, so the offset of a far sample does not
        // overflow int.
        for (int i = 0; i < count; ++i)
            std::memcpy(dst + static_cast<std::ptrdiff_t>(i) * pixelStride, sample, static_cast<std::size_t>(size));
        break;
    }
}

} // namespace

void fillBySample(void* dst, const void* sample, int size, int count)
{
    if (count <= 0 || size <= 0)
        return;
    fillRun(static_cast<unsigned char*>(dst), sample, size, count);
}

void fillBySample2D(void* dst, const void* sample, int size, int width, int height, int rowStride)
{
    if (width <= 0 || height <= 0 || size <= 0)
        return;
    auto* row = static_cast<unsigned char*>(dst);
    if (static_cast<std::int64_t>(width) * size == rowStride) {
        // Computed in 64 bits, since width * height may exceed int once the rows are joined into
        // one run.
        fillRun(row, sample, size, static_cast<std::int64_t>(width) * height);
        return;
    }
    for (int r = 0; r < height; ++r, row += rowStride)
        fillRun(row, sample, size, width);
}

void fillBySample2D(void* dst, const void* sample, int size, int width, int height, int pixelStride,
                    int rowStride)
{
    // Without gaps between samples, the rows can take the faster packed route, which makes its own
    // checks for empty sizes.
    if (pixelStride == size) {
        fillBySample2D(dst, sample, size, width, height, rowStride);
        return;
    }
    if (width <= 0 || height <= 0 || size <= 0)
        return;
    auto* row = static_cast<unsigned char*>(dst);
    for (int r = 0; r < height; ++r, row += rowStride)
        fillStridedRow(row, sample, size, width, pixelStride);
}

} // namespace Tavil
