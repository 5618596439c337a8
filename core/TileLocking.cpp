/*
 * Moves a run of tile elements between per-channel tiles and interleaved pixels, in both
 * directions. The format's common type sets one element width for the whole call; the loop over
 * the entries then pairs each non-skip entry with the next cursor, and a template for that width
 * does the strided copy. Samples travel as raw bits, so nothing is converted or scaled. The
 * cursors must already be open on their tiles in entry order, as getRLockedTiles and
 * getWLockedTiles leave them.
 */
#include "core/TileLocking.h"

#include <cstdint>
#include <cstring>

namespace Tavil::DataStorage {

namespace {

template <class Word>
void gather(unsigned char* pixel, const void* tile, int elementOffset, int count, int pixelSize)
{
    // The offset counts elements, not bytes: with 16-bit words, elementOffset 10 starts reading at
    // byte 20. The tile side is dense, while the pixel side advances by pixelSize per element.
    const auto* in = static_cast<const unsigned char*>(tile) + std::size_t(elementOffset) * sizeof(Word);
    for (int i = 0; i < count; ++i, pixel += pixelSize)
        std::memcpy(pixel, in + std::size_t(i) * sizeof(Word), sizeof(Word));
}

template <class Word>
void scatter(void* tile, const unsigned char* pixel, int elementOffset, int count, int pixelSize)
{
    auto* out = static_cast<unsigned char*>(tile) + std::size_t(elementOffset) * sizeof(Word);
    for (int i = 0; i < count; ++i, pixel += pixelSize)
        std::memcpy(out + std::size_t(i) * sizeof(Word), pixel, sizeof(Word));
}

/// Element width of a format's common type; 0 when nothing may be copied.
int commonWidth(const PixelFormat& format)
{
    switch (format.commonType()) {
    case Type_8bit: return 1;
    case Type_16bit: return 2;
    case Type_float: return 4;
    default: return 0;
    }
}

} // namespace

void channels2Flat(void* buffer, const DataChannel::TileReadOnly* cursors, const PixelFormat& format,
                   int elementOffset, int count)
{
    const int width = commonWidth(format);
    if (width == 0)
        return;
    for (int i = 0; i < format.count(); ++i) {
        // A skip entry uses up no cursor. For entries A, none, B the cursors belong to A and B, so
        // B reads the second one; the skipped bytes in the buffer keep what they held.
        if (format.id(i) == Channel_None)
            continue;
        auto* pixel = static_cast<unsigned char*>(buffer) + format.entryOffset(i);
        const void* tile = (cursors++)->data();
        switch (width) {
        case 1: gather<std::uint8_t>(pixel, tile, elementOffset, count, format.pixelSize()); break;
        case 2: gather<std::uint16_t>(pixel, tile, elementOffset, count, format.pixelSize()); break;
        // Width 4 is the float case; copied as a 32-bit integer, every bit pattern survives, NaN
        // included.
        default: gather<std::uint32_t>(pixel, tile, elementOffset, count, format.pixelSize()); break;
        }
    }
}

void flat2Channels(DataChannel::TileReadWrite* cursors, const void* buffer, const PixelFormat& format,
                   int elementOffset, int count)
{
    const int width = commonWidth(format);
    if (width == 0)
        return;
    for (int i = 0; i < format.count(); ++i) {
        if (format.id(i) == Channel_None)
            continue;
        const auto* pixel = static_cast<const unsigned char*>(buffer) + format.entryOffset(i);
        void* tile = (cursors++)->data();
        switch (width) {
        case 1: scatter<std::uint8_t>(tile, pixel, elementOffset, count, format.pixelSize()); break;
        case 2: scatter<std::uint16_t>(tile, pixel, elementOffset, count, format.pixelSize()); break;
        default: scatter<std::uint32_t>(tile, pixel, elementOffset, count, format.pixelSize()); break;
        }
    }
}

} // namespace Tavil::DataStorage
