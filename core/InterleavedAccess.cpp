// Interleaved reads and writes with a PixelFormat (sample types convert,
// colours do not), and the raw copies of one channel.

#include "core/InterleavedAccess.h"

#include "core/Grid.h"
#include "core/ImageAccess.h"
#include "core/InterleavedRows.h"
#include "core/InterleavedSwizzle.h"
#include "core/ParallelBlocks.h"

#include <cstdint>
#include <cstring>

namespace Tavil::DataStorage {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;
using Interleaved::convertRows;
using Interleaved::fillRows;
using Interleaved::pixelOffset;

namespace {

// Elements from one row of a tile to the next, whatever the width of the part being copied. It has
// to match the 64 of Grid, which cuts the areas into tiles.
constexpr int kRowElements = DataChannel::kTileSide;

/// The non-skip entries of a format with the channel each one reads or
/// writes (null when the image lacks it).
template <class ChannelPtr>
struct EntryChannels {
    // Only the first count slots of both arrays are set. Reading keeps entries whose channel is
    // null, so that a missing alpha can be filled in; writing leaves them out.
    int count = 0;
    int entry[PixelFormat::kMaxEntries];
    ChannelPtr channel[PixelFormat::kMaxEntries];
};

/// What an absent Channel_Alpha reads as: 8-bit 255 in the entry's type.
/// False for an entry type that samples cannot be converted to.
bool opaqueAlpha(int type, unsigned char* value)
{
    // Unknown type codes are refused before convertMemory sees them, and value is then left unset,
    // so callers must check the result.
    if (!isSampleTypeCode(type))
        return false;
    const unsigned char full[8] = {255}; // wide enough for any path the compiler sees
    return convertMemory(value, full, type, Type_8bit, 1);
}

// Here out points at this entry's sample in the first pixel of the part, and pixelSize leads to
// the same sample of the next pixel. The other entries' bytes in between are not touched.
void readPart(const DataChannel& channel, int tile, const RectT<int>& part, unsigned char* out, int type,
              int pixelSize, unsigned rowStride)
{
    const int width = part.width();
    const int height = part.height();
    const int elementSize = channel.elementSize();
    // A single-colour tile has one value for all its elements, so it is converted once and
    // repeated instead of being read element by element.
    if (channel.isTileMonotone(tile)) {
        unsigned char stored[256] = {};
        unsigned char converted[256] = {};
        channel.getTileMonotoneValue(tile, stored);
        const void* value = stored;
        if (channel.type() != type) {
            // If the types cannot be converted, the buffer keeps what it held for this entry.
            if (!convertMemory(converted, stored, type, channel.type(), 1))
                return;
            value = converted;
        }
        fillRows(out, value, sampleSize(static_cast<ChannelType>(type)), width, height, pixelSize, rowStride);
        return;
    }
    const DataChannel::TileReadOnly cursor(&channel, tile);
    // Source and destination have separate steps: the tile is packed, elementSize per element and
    // a full tile row per line, while the buffer advances by pixelSize and rowStride.
    convertRows(out, cursor.elementAddress(part.topLeft()), type, channel.type(), width, height, pixelSize,
                elementSize, rowStride, std::size_t(kRowElements) * elementSize);
}

// Large areas on all cores, a band of tile rows per block: each tile is
// read or written through its own cursors exactly as in a plain walk, and
// different threads never write the same tile. Small areas stay on the
// caller's thread, where a task would cost more than it saves.
template <class Body>
void forTileRows(const RectT<int>& nodes, Body&& body)
{
    constexpr int tilesWorthATask = 16;
    const int columns = nodes.x1 - nodes.x0;
    // Below 32 tiles the walk stays on this thread. An area 4 tiles wide and 8 high has 32 and is
    // split with a grain of (16 + 3) / 4 = 4 rows, or 16 tiles. An area without columns also ends
    // here, before the division by columns.
    if (std::int64_t(columns) * (nodes.y1 - nodes.y0) < 2 * tilesWorthATask) {
        for (int ty = nodes.y0; ty < nodes.y1; ++ty)
            body(ty);
        return;
    }
    const int grain = columns >= tilesWorthATask ? 1 : (tilesWorthATask + columns - 1) / columns;
    // The body may run on several threads at once, so whatever it captures must be ready
    // beforehand and only be read, apart from the tiles or buffer rows that belong to its own ty.
    parallelBlocks(nodes.y0, nodes.y1, grain, [&](int y0, int y1) {
        for (int ty = y0; ty < y1; ++ty)
            body(ty);
    });
}

template <class C>
void tGetData(const C& image, const RectT<int>& rect, void* buffer, unsigned rowStride, const PixelFormat& format)
{
    const RectT<int> clip = rect & ImageAccess<C>::rect(image);
    if (clip.isEmpty())
        return;
    // Read access once per entry for the whole clip: a level builds the same
    // tiles as it would part by part.
    EntryChannels<const DataChannel*> entries;
    for (int i = 0; i < format.count(); ++i) {
        const Channel id = format.id(i);
        if (id == Channel_None)
            continue;
        entries.entry[entries.count] = i;
        // This must stay ahead of the tile walk: a level may build invalid tiles during the call,
        // whereas the walk reads them from several threads.
        entries.channel[entries.count] = ImageAccess<C>::readChannel(image, id, clip);
        ++entries.count;
    }

    const int pixelSize = format.pixelSize();
    const int gridWidth = ImageAccess<C>::gridWidth(image);
    const Interleaved::Swizzle8<const DataChannel*> swizzle(format, entries.channel, entries.entry, entries.count);
    const RectT<int> nodes = Grid::ElementRect2Nodes(clip);
    forTileRows(nodes, [&](int ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            // Parts at the border are cut to the clip. A clip from x = 50 to 140 touches tiles 0
            // to 2 and gives the parts 50 to 64, 64 to 128 and 128 to 140.
            const RectT<int> part = Grid::Node2ElementRect(tx, ty) & clip;
            const int tile = ty * gridWidth + tx;
            // The offset is taken from rect and not from clip, because the buffer is laid out for
            // the full request. If rect starts at x = -10, image column 0 lands in pixel 10, and
            // the pixels before it are left as they were.
            unsigned char* out = static_cast<unsigned char*>(buffer) + pixelOffset(rect, part, rowStride, pixelSize);
            // When gather takes the part, all entries are done at once; otherwise each entry is
            // read on its own below.
            if (swizzle.gather(tile, part, out, rowStride))
                continue;
            for (int k = 0; k < entries.count; ++k) {
                const int i = entries.entry[k];
                unsigned char* sample = out + format.entryOffset(i);
                if (const DataChannel* channel = entries.channel[k]) {
                    // Of the channels the image lacks, only alpha gets a value, namely opaque.
                    // Samples for other missing channels stay unwritten in the buffer, so a caller
                    // who needs them defined has to set them beforehand.
                    readPart(*channel, tile, part, sample, format.type(i), pixelSize, rowStride);
                } else if (format.id(i) == Channel_Alpha) {
                    unsigned char opaque[8];
                    if (opaqueAlpha(format.type(i), opaque))
                        fillRows(sample, opaque, sampleSize(format.type(i)), part.width(), part.height(), pixelSize,
                                 rowStride);
                }
            }
        }
    });
}

template <class C>
void tSetData(C& image, const RectT<int>& rect, const void* buffer, unsigned rowStride, const PixelFormat& format)
{
    const RectT<int> clip = rect & ImageAccess<C>::rect(image);
    if (clip.isEmpty())
        return;
    // Write access once per entry for the whole clip: it records the same
    // area as changed as the parts would, and unshares the channel once.
    EntryChannels<DataChannel*> entries;
    for (int i = 0; i < format.count(); ++i) {
        const Channel id = format.id(i);
        if (id == Channel_None)
            continue;
        // Absent channels are dropped here, which is why the tile loop may dereference its
        // pointers unchecked. Unsharing the channel and recording the change also belong here,
        // before several threads start writing tiles.
        if (DataChannel* channel = ImageAccess<C>::writeChannel(image, id, clip)) {
            entries.entry[entries.count] = i;
            entries.channel[entries.count] = channel;
            ++entries.count;
        }
    }
    // No entry names a channel of the image, so there is nothing to store.
    if (entries.count == 0)
        return;

    const int pixelSize = format.pixelSize();
    const int gridWidth = ImageAccess<C>::gridWidth(image);
    const Interleaved::Swizzle8<DataChannel*> swizzle(format, entries.channel, entries.entry, entries.count);
    const RectT<int> nodes = Grid::ElementRect2Nodes(clip);
    forTileRows(nodes, [&](int ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const RectT<int> part = Grid::Node2ElementRect(tx, ty) & clip;
            const int tile = ty * gridWidth + tx;
            const unsigned char* in =
                static_cast<const unsigned char*>(buffer) + pixelOffset(rect, part, rowStride, pixelSize);
            // As with gather, true means that the part is finished for all entries.
            if (swizzle.scatter(tile, part, in, rowStride))
                continue;
            for (int k = 0; k < entries.count; ++k) {
                const int i = entries.entry[k];
                DataChannel& channel = *entries.channel[k];
                const int elementSize = channel.elementSize();
                // The cursor lives for one tile and one entry, so no cursor is shared between
                // threads.
                DataChannel::TileReadWrite cursor(&channel, tile);
                // The reverse of readPart: the buffer is now the source with pixelSize steps, and
                // samples are converted from the entry's type to the channel's.
                convertRows(cursor.elementAddress(part.topLeft()), in + format.entryOffset(i), channel.type(),
                            format.type(i), part.width(), part.height(), elementSize, pixelSize,
                            std::size_t(kRowElements) * elementSize, rowStride);
            }
        }
    });
}

} // namespace

// The overloads for the three image kinds differ only in the ImageAccess specialisation that the
// template picks.
void getData(const PixelPlane& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const PixelFormat& format)
{
    tGetData(image, rect, buffer, rowStride, format);
}

void getData(const PyramidLevel& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const PixelFormat& format)
{
    tGetData(image, rect, buffer, rowStride, format);
}

void getData(const DataPyramid& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const PixelFormat& format)
{
    tGetData(image, rect, buffer, rowStride, format);
}

void setData(PixelPlane& image, const RectT<int>& rect, const void* buffer, unsigned rowStride,
             const PixelFormat& format)
{
    tSetData(image, rect, buffer, rowStride, format);
}

void setData(PyramidLevel& image, const RectT<int>& rect, const void* buffer, unsigned rowStride,
             const PixelFormat& format)
{
    tSetData(image, rect, buffer, rowStride, format);
}

void setData(DataPyramid& image, const RectT<int>& rect, const void* buffer, unsigned rowStride,
             const PixelFormat& format)
{
    tSetData(image, rect, buffer, rowStride, format);
}

// Copies without conversion: the buffer holds samples of the channel's own type, elementSize bytes
// apart. The walk stays on the calling thread, so a single cursor can move from tile to tile.
void getData(const DataChannel& channel, const RectT<int>& rect, void* buffer, unsigned rowStride)
{
    const RectT<int> clip = rect & channel.rect();
    if (clip.isEmpty())
        return;
    const int elementSize = channel.elementSize();
    DataChannel::TileReadOnly cursor(&channel, -1);
    const RectT<int> nodes = Grid::ElementRect2Nodes(clip);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty)
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const RectT<int> part = Grid::Node2ElementRect(tx, ty) & clip;
            // Tiles are numbered row by row: in a grid 3 tiles wide, column 1 of row 2 is tile 7.
            // The switch must come before an address is taken from the cursor.
            cursor.switchTo(ty * channel.gridSize().width + tx);
            auto* out = static_cast<unsigned char*>(buffer) + pixelOffset(rect, part, rowStride, elementSize);
            const auto* in = static_cast<const unsigned char*>(cursor.elementAddress(part.topLeft()));
            const auto rowBytes = std::size_t(part.width()) * elementSize;
            // The tile pointer moves on by a whole tile row even if the part is narrower, while
            // the buffer follows the caller's stride.
            for (int y = part.y0; y < part.y1; ++y, out += rowStride, in += kRowElements * elementSize)
                std::memcpy(out, in, rowBytes);
        }
}

// The channel is written directly and not through ImageAccess, so this function itself records no
// changed area for a level or pyramid.
void setData(DataChannel& channel, const RectT<int>& rect, const void* buffer, unsigned rowStride)
{
    const RectT<int> clip = rect & channel.rect();
    if (clip.isEmpty())
        return;
    const int elementSize = channel.elementSize();
    // Opened for reading as well as writing, because a part may cover only some of a tile and the
    // other elements have to keep their values.
    DataChannel::TileReadWrite cursor(&channel, -1);
    const RectT<int> nodes = Grid::ElementRect2Nodes(clip);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty)
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const RectT<int> part = Grid::Node2ElementRect(tx, ty) & clip;
            cursor.switchTo(ty * channel.gridSize().width + tx);
            const auto* in =
                static_cast<const unsigned char*>(buffer) + pixelOffset(rect, part, rowStride, elementSize);
            auto* out = static_cast<unsigned char*>(cursor.elementAddress(part.topLeft()));
            const auto rowBytes = std::size_t(part.width()) * elementSize;
            for (int y = part.y0; y < part.y1; ++y, in += rowStride, out += kRowElements * elementSize)
                std::memcpy(out, in, rowBytes);
        }
}

} // namespace Tavil::DataStorage
