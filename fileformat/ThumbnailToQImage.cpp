/*
 * Turns a decoded plane into a small image for display. The plane is shrunk to fit a square of the
 * given side, brought to 8-bit RGB if needed and handed to DataStorage2QImage; indexed planes with
 * a palette take their own path through renderIndexed. Without scaling the caller's plane is
 * swapped out, so its content must not be relied on afterwards.
 */
#include "fileformat/FileFormatBase.h"

#include "colorconv/DataStorage2QImage.h"
#include "core/AutoConvertingCopy.h"
#include "core/InterleavedAccess.h"
#include "fileformat/ImageSizeCheck.h"
#include "resample/ScaleData.h"

#include <algorithm>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

/// Palette entries are 0xAARRGGBB words, the toolkit's own pixels.
bool renderIndexed(QImage& image, const PixelPlane& plane)
{
    QImage rendered(plane.size().width, plane.size().height, QImage::Format_RGB32);
    if (rendered.isNull()) {
        image = QImage();
        return false;
    }
    getData(plane, plane.rect(), rendered.bits(), unsigned(rendered.bytesPerLine()), *plane.palette());
    // Format_RGB32 expects 0xFF in the top byte, whatever alpha the palette entry carried.
    for (int y = 0; y < rendered.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(rendered.scanLine(y));
        for (int x = 0; x < rendered.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    image = std::move(rendered);
    return true;
}

} // namespace

bool FileFormatBase::ThumbnailToQImage(QImage& image, PixelPlane& plane, unsigned maxSize)
{
    const int w = plane.size().width;
    const int h = plane.size().height;
    if (w <= 0 || h <= 0 || maxSize == 0) {
        image = QImage();
        return false;
    }
    // Compared in 64 bits, so a maxSize beyond the int range cannot turn negative.
    const auto limit = static_cast<unsigned>(std::min<qint64>(maxSize, kMaxImageDimension));
    const bool scaling = static_cast<unsigned>(std::max(w, h)) > limit;
    Detail::SizeT<int> size(w, h);
    if (scaling) {
        // The longer side gets the limit and the other follows the ratio: 4000 x 2000 at limit 160
        // gives 160 x 80. A 10000 x 10 strip would get height 0.16, raised to 1 so the plane is
        // not empty.
        const float ratio = float(w) / float(h);
        const float side = float(limit);
        if (ratio >= 1.0f)
            size = Detail::SizeT<int>(int(limit), int(std::max(1.0f, side / ratio)));
        else
            size = Detail::SizeT<int>(int(std::max(1.0f, side * ratio)), int(limit));
    }

    // Resample first and convert colours on the small plane.
    const ChannelSet channels = plane.channelSet(Filter_Color | Filter_Extra);
    PixelPlane work(channels, plane.colorChannelType(), size, nullptr);
    if (scaling) {
        // Nearest picks existing samples. For palette indices this is essential, since the mean of
        // two indices names an unrelated colour.
        for (Channel id : channels)
            scaleData<Scaling_Nearest>(&work.channelWriteOnly(id), plane.channel(id), work.rect(), plane.rect());
        // The new plane starts without profile and palette, which the conversions below need.
        work.setProfile(plane.profile());
        if (plane.palette())
            work.setPalette(plane.palette());
    } else {
        work.swap(plane);
    }

    const ChannelSet colours = work.channelSet(Filter_Color);
    if (colours.colorSpace() == ColorSpace_Indexed && work.palette())
        return renderIndexed(image, work);
    if (colours.colorSpace() != ColorSpace_RGB || work.colorChannelType() != Type_8bit) {
        // Alpha is kept only where the source has it.
        PixelPlane rgb(ChannelSet::standardChannels(ColorSpace_RGB, channels.hasChannel(Channel_Alpha)), Type_8bit,
                       work.size(), nullptr);
        copy(rgb, work, work.rect(), Detail::PointT<int>(0, 0));
        work.swap(rgb);
    }
    return DataStorage2QImage(image, work);
}

} // namespace Tavil::Document::FileFormat
