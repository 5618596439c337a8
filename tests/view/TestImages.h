#pragma once
// Small generated images for the view's tests.

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

namespace ViewTest {

using PixelFn = std::function<QColor(int x, int y)>;

/// An RGB(A) 8-bit pyramid without profile whose pixels come from `pixel`.
inline std::unique_ptr<Tavil::DataStorage::DataPyramid> makePyramid(int width, int height, const PixelFn& pixel,
                                                                    bool alpha = false)
{
    using namespace Tavil::DataStorage;
    auto pyramid = std::make_unique<DataPyramid>(ChannelSet::standardChannels(ColorSpace_RGB, alpha), Type_8bit,
                                                 Tavil::Detail::SizeT<int>(width, height), DataPyramid::ProfilePtr());
    std::vector<quint32> argb(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb[static_cast<std::size_t>(y) * width + x] = pixel(x, y).rgba();
    PixelFormat bgra = PixelFormat::qrgbaFormat();
    if (!alpha)
        bgra = bgra.skipped(ChannelSet::standardChannels(ColorSpace_None, true));
    setData(*pyramid, pyramid->rect(), argb.data(), static_cast<unsigned>(width * 4), bgra);
    pyramid->NotifyChanges();
    return pyramid;
}

/// A gradient that makes every region of a large image tell apart.
inline QColor gradient(int x, int y)
{
    return QColor((x / 8) % 256, (y / 6) % 256, ((x + y) / 16) % 256);
}

} // namespace ViewTest
