#pragma once
// The inner loop shared by the copy families: move every rect of an area
// from one channel into the channel that the destination hands out for it.

#include "core/CopyArea.h"
#include "core/DataChannel.h"

namespace Tavil::DataStorage {

/// For each rect of `area` in order, `writeAccess(destinationRect)` returns
/// the DataChannel& to write (a level or pyramid records the rect as
/// changed there) and the rect is copied into it from `from`.
template <class WriteAccess>
void copyPieces(const DataChannel& from, const CopyArea& area, WriteAccess&& writeAccess)
{
    for (const Detail::RectT<int>& piece : area.sourceRects()) {
        const Detail::RectT<int> target = area.destinationOf(piece);
        DataChannel& to = writeAccess(target);
        to.copy(from, piece, target.topLeft());
    }
}

} // namespace Tavil::DataStorage
