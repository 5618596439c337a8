#pragma once
// Moving a rectangle of one tiled channel into a plain array and back, and
// shrinking a channel by whole factors with a box average. The resamplers of
// whole planes and the drawing filter build on these.
//
// T is the channel's own sample type: unsigned char (8-bit), unsigned short
// (16-bit) or float. No sample conversion takes place.
//
// Thread safety: tiles are locked one at a time through the channel's
// cursors; the functions keep no state, so different channels may be
// processed on different threads.

#include "core/DataChannel.h"
#include "core/Rect.h"

/// Copies the samples of `rect` of `channel` into `buffer`, whose rows are
/// bufferSize.width elements apart (bufferSize.height is not consulted);
/// buffer element (0, 0) is the top-left corner of rect. Parts are clipped to
/// the channel's tiles, not to its size: inside the last tile row and column,
/// positions beyond the channel are copied too. Buffer positions outside
/// every tile are left untouched, so rect may reach beyond the channel.
template <class T>
void ChannelToBuf(const Tavil::DataStorage::DataChannel* channel, const Tavil::Detail::RectT<int>& rect,
                  T* buffer, const Tavil::Detail::SizeT<int>& bufferSize);

/// Copies `buffer` (layout as for ChannelToBuf) into `rect` of `channel`,
/// clipped to its tiles. Shared tiles are copied before they are written.
template <class T>
void BufToChannel(Tavil::DataStorage::DataChannel* channel, const Tavil::Detail::RectT<int>& rect,
                  const T* buffer, const Tavil::Detail::SizeT<int>& bufferSize);

/// Fills the whole `target` with box means: target sample (x, y) is the mean
/// of the source samples in columns fx·x ... fx·x + fx - 1 and rows
/// fy·y ... fy·y + fy - 1 that exist. Integer samples round half up
/// ((sum + count / 2) / count); float samples divide the in-order sum.
/// Expects fx, fy >= 1 and a target of at most ⌈source width / fx⌉ ×
/// ⌈source height / fy⌉; target samples without any source sample (a
/// larger target) and calls with a factor below 1 write nothing.
template <class T>
void reduceBoxed(const Tavil::DataStorage::DataChannel* source, Tavil::DataStorage::DataChannel* target, int fx,
                 int fy);
