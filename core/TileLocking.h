#pragma once
// Tile positions of several channels at once: locking the tile of every
// channel of a format, and moving tile rows between those tiles and
// interleaved pixels.

#include "core/DataChannel.h"
#include "core/ImageAccess.h"
#include "core/PixelFormat.h"
#include "core/Rect.h"

namespace Tavil::DataStorage {

/// Copies `count` consecutive elements from `elementOffset` of each cursor's
/// tile into interleaved pixels of `format` at `buffer`: the non-skip
/// entries take the cursors in order. The format's common sample type sets
/// the element width (8-bit, 16-bit, float); a format of mixed types or of
/// doubles copies nothing.
void channels2Flat(void* buffer, const DataChannel::TileReadOnly* cursors, const PixelFormat& format,
                   int elementOffset, int count);
/// The opposite direction, from interleaved pixels into the cursors' tiles.
void flat2Channels(DataChannel::TileReadWrite* cursors, const void* buffer, const PixelFormat& format,
                   int elementOffset, int count);

/// Opens a read cursor on tile `tile` of the channel of every non-skip entry
/// of `format`, in entry order, into consecutive elements of `cursors`
/// (each element's previous tile is released after the new one is pinned).
/// A level or pyramid first builds its invalid tiles under `rect`. Returns
/// how many of those tiles are single-colour tiles. The image must hold
/// every channel of the format.
template <class T>
int getRLockedTiles(DataChannel::TileReadOnly* cursors, const T& image, const PixelFormat& format,
                    const Detail::RectT<int>& rect, int tile)
{
    int uniform = 0;
    for (int i = 0; i < format.count(); ++i) {
        const Channel id = format.id(i);
        if (id == Channel_None)
            continue;
        const DataChannel* channel = ImageAccess<T>::readChannel(image, id, rect);
        DataChannel::TileReadOnly next(channel, tile);
        cursors->swap(next);
        if (cursors->valid() && cursors->isMonotone())
            ++uniform;
        ++cursors;
    }
    return uniform;
}

/// The same with write cursors and write access (a level or pyramid records
/// `rect` as changed).
template <class T>
void getWLockedTiles(DataChannel::TileReadWrite* cursors, T& image, const PixelFormat& format,
                     const Detail::RectT<int>& rect, int tile)
{
    for (int i = 0; i < format.count(); ++i) {
        const Channel id = format.id(i);
        if (id == Channel_None)
            continue;
        DataChannel* channel = ImageAccess<T>::writeChannel(image, id, rect);
        DataChannel::TileReadWrite next(channel, tile);
        cursors->swap(next);
        ++cursors;
    }
}

} // namespace Tavil::DataStorage
