/*
 * Refuses sizes read from a file before memory is reserved for them, throwing on failure. The
 * dimension test comes first, because it keeps the later products within 64 bits.
 */
#include "fileformat/ImageSizeCheck.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <QIODevice>

namespace Tavil::Document::FileFormat {

qint64 CheckImageSize(qint64 width, qint64 height, qint64 bytesPerPixel, DecodePurpose purpose)
{
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension || bytesPerPixel < 0)
        throw FileFormatError(FileFormatText("Bad image size!"));
    // Both factors are at most 2^20, so the product fits.
    const qint64 pixels = width * height;
    // 10000 x 10000 is 100,000,000 pixels: above the thumbnail cap of 67,108,864, below the
    // full-load cap of 1,073,741,824.
    const qint64 cap = purpose == DecodePurpose::Thumbnail ? kMaxThumbnailPixels : kMaxFullLoadPixels;
    if (pixels > cap || bytesPerPixel > (qint64(1) << 20))
        throw FileFormatError(FileFormatText("Image is too large!"));
    // At most 2^30 pixels times 2^20 bytes, so 2^50 fits.
    return pixels * bytesPerPixel;
}

void CheckDeclaredSize(const QIODevice& device, qint64 declaredBytes)
{
    if (declaredBytes < 0)
        throw FileFormatError(FileFormatText("Read error!"));
    if (device.isSequential())
        return;
    const qint64 left = device.size() - device.pos();
    if (declaredBytes > left)
        throw FileFormatError(FileFormatText("Read error!"));
}

} // namespace Tavil::Document::FileFormat
