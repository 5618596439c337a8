#pragma once
// Helpers for the tests of the pencil marks and their undo: a strokes holder
// with a photo of a given size, and the marks read back as a picture.

#include "core/Channel.h"
#include "core/ChannelSet.h"
#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "drawing/DataUtils.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace StrokesTest {

using Tavil::DataStorage::Channel_Indexed;
using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::DataPyramid;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

/// A strokes holder after loading a blank RGB photo of `size`.
inline std::unique_ptr<DataUtils> loadedData(const SizeT<int>& size, bool greenPencil = false)
{
    auto data = std::make_unique<DataUtils>();
    using namespace Tavil::DataStorage;
    data->source = DataPyramid(ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue), Type_8bit, size,
                               DataPyramid::ProfilePtr());
    data->initStroke(greenPencil);
    return data;
}

/// Samples of a whole 8-bit channel, row by row.
struct Samples {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> values;

    explicit Samples(const DataChannel& channel)
        : width(channel.size().width), height(channel.size().height),
          values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    {
        getData(channel, channel.rect(), values.data(), static_cast<unsigned>(width));
    }
    unsigned char at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
    int count(unsigned char value) const
    {
        int n = 0;
        for (const unsigned char v : values)
            n += v == value;
        return n;
    }
    bool operator==(const Samples&) const = default;
};

/// The marks as they stand.
inline Samples marks(const DataUtils& data)
{
    return Samples(data.strokes.channelReadOnly(Channel_Indexed));
}

/// Counts the Updated signals of a pyramid.
struct UpdateCounter {
    explicit UpdateCounter(DataPyramid& pyramid)
    {
        QObject::connect(&pyramid, &DataPyramid::Updated, [this](int) { ++count; });
    }
    int count = 0;
};

} // namespace StrokesTest
