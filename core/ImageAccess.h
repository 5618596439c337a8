#pragma once
// How the free functions of the storage reach the channels of each kind of
// image: its rectangle, its tile grid, and read or write access to one
// channel for an area.

#include "core/DataChannel.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"

namespace Tavil::DataStorage {

/// ImageAccess<C> for C = PixelPlane, PyramidLevel, DataPyramid (level 0):
///  - rect(image): the image rectangle from (0, 0);
///  - gridWidth(image): tiles across;
///  - readChannel(image, id, area): the channel of id, null when the image
///    lacks it; a level first builds its invalid tiles under `area`;
///  - writeChannel(image, id, area): the channel of id made the image's own
///    for writing, null when absent; a level or pyramid records `area` as
///    changed (coarser levels become invalid there).
template <class C>
struct ImageAccess;

template <>
struct ImageAccess<PixelPlane> {
    static Detail::RectT<int> rect(const PixelPlane& image) { return image.rect(); }
    static int gridWidth(const PixelPlane& image) { return image.gridSize().width; }
    static const DataChannel* readChannel(const PixelPlane& image, Channel id, const Detail::RectT<int>&)
    {
        return image.channel(id);
    }
    static DataChannel* writeChannel(PixelPlane& image, Channel id, const Detail::RectT<int>&)
    {
        return image.hasChannel(id) ? &image.channelWriteOnly(id) : nullptr;
    }
};

template <>
struct ImageAccess<PyramidLevel> {
    static Detail::RectT<int> rect(const PyramidLevel& image) { return image.rect(); }
    static int gridWidth(const PyramidLevel& image) { return image.gridSize().width; }
    static const DataChannel* readChannel(const PyramidLevel& image, Channel id, const Detail::RectT<int>& area)
    {
        return image.hasChannel(id) ? &image.channelReadOnly(area, id) : nullptr;
    }
    static DataChannel* writeChannel(PyramidLevel& image, Channel id, const Detail::RectT<int>& area)
    {
        return image.hasChannel(id) ? &image.channelWriteOnly(area, id) : nullptr;
    }
};

template <>
struct ImageAccess<DataPyramid> {
    static Detail::RectT<int> rect(const DataPyramid& image) { return image.rect(); }
    static int gridWidth(const DataPyramid& image) { return image.Level(0).gridSize().width; }
    static const DataChannel* readChannel(const DataPyramid& image, Channel id, const Detail::RectT<int>& area)
    {
        return image.hasChannel(id) ? &image.channelReadOnly(area, id) : nullptr;
    }
    static DataChannel* writeChannel(DataPyramid& image, Channel id, const Detail::RectT<int>& area)
    {
        return image.hasChannel(id) ? &image.channelWriteOnly(area, id) : nullptr;
    }
};

} // namespace Tavil::DataStorage
