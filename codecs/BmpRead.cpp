// The BMP reader's entry points: the checks before any allocation, the
// adapter a header needs, and the rule for an alpha channel that is all 0.

#include "codecs/BmpRows.h"

#include "core/MarkMonotones.h"
#include "fileformat/ImageSizeCheck.h"

#include <QIODevice>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

void BmpFileStruct::CheckBeforeReading(qint64 outWidth, qint64 outHeight, bool thumbnail)
{
    static constexpr quint16 kDepths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(kDepths), std::end(kDepths), bitCount) == std::end(kDepths))
        throw FileFormatError(FileFormatText("Unsupported color space!"));
    if (headerSize < 40 || compression > kCompressionBitFields)
        throw FileFormatError(BadFileFormatText());
    // Width 0 or below, height 0 and INT_MIN all fail here, in 64 bits.
    const qint64 w = width;
    const qint64 h = height < 0 ? -qint64(height) : qint64(height);
    CheckImageSize(w, h, 4, DecodePurpose::FullLoad);
    if (thumbnail)
        CheckImageSize(outWidth, outHeight, 4, DecodePurpose::Thumbnail);
    else
        CheckImageSize(outWidth, outHeight, 4, DecodePurpose::FullLoad);
    if (bitCount <= 8 && clrUsed > (1u << bitCount))
        throw FileFormatError(BadFileFormatText());
    const bool runLength = (compression == kCompressionRLE8 && bitCount == 8) ||
                           (compression == kCompressionRLE4 && bitCount == 4);
    if (!runLength) {
        // 16 and 32-bit rows cut short are a read error: all must be in the
        // file, the last one at least up to its last pixel. Other rows cut
        // short repeat the last row read, so one row is enough.
        const qint64 rowBytes = RowBytes(bitCount, w);
        const qint64 lastRow = (qint64(bitCount) * w + 7) / 8;
        SeekOrFail(offBits);
        CheckDeclaredSize(*Device(), bitCount >= 16 && bitCount != 24 ? rowBytes * (h - 1) + lastRow : lastRow);
    }
}

BmpFileStruct::StoredRows BmpFileStruct::RowsInFile(unsigned rowBytes, unsigned rows) const
{
    const bool plain = !(compression == kCompressionRLE8 && bitCount == 8) &&
                       !(compression == kCompressionRLE4 && bitCount == 4);
    if (!plain || (bitCount >= 16 && bitCount != 24) || Device()->isSequential() || rowBytes == 0)
        return {rows, rows};
    // A short read keeps the row buffer, so rows past the end repeat the
    // last one read, as a file cut short always showed. They repeat for as
    // many rows as the file held, no more: a cut download looks as it did,
    // while a tall header over a few bytes costs at most twice its rows;
    // the rows beyond keep the plane's fill, shared single-colour tiles.
    const qint64 bytes = std::max<qint64>(0, Device()->size() - qint64(offBits));
    const qint64 present = std::min<qint64>(rows, (bytes + rowBytes - 1) / rowBytes);
    return {unsigned(present), unsigned(std::min<qint64>(rows, 2 * present))};
}

void BmpFileStruct::Dispatch(PixelPlane& image, PixelPlane* preview, unsigned factor, ProgressData* progress)
{
    bool alpha = false;
    switch (bitCount) {
    case 1: alpha = Processing<BMPArray1palette>(image, preview, factor, progress); break;
    case 4:
        if (compression == kCompressionRLE4)
            alpha = Processing<RLEArray4palette>(image, preview, factor, progress);
        else
            alpha = Processing<BMPArray4palette>(image, preview, factor, progress);
        break;
    case 8:
        if (compression == kCompressionRLE8)
            alpha = Processing<RLEArray8>(image, preview, factor, progress);
        else
            alpha = Processing<BMPArray8>(image, preview, factor, progress);
        break;
    case 16:
        if (compression == kCompressionBitFields)
            alpha = Processing<BMPArray16bf>(image, preview, factor, progress);
        else
            alpha = Processing<BMPArray16>(image, preview, factor, progress);
        break;
    case 24: alpha = Processing<BMPArray24>(image, preview, factor, progress); break;
    case 32:
        if (compression == kCompressionBitFields)
            alpha = Processing<BMPArray32bf>(image, preview, factor, progress);
        else
            alpha = Processing<BMPArray32>(image, preview, factor, progress);
        break;
    default: throw FileFormatError(FileFormatText("Unsupported color space!"));
    }
    if (alpha)
        MakeUnusedAlphaOpaque(image, preview);
}

void BmpFileStruct::MakeUnusedAlphaOpaque(PixelPlane& image, PixelPlane* preview)
{
    // Many writers leave the fourth byte 0: an alpha that is 0 everywhere
    // means none. Only alpha read from the file needs the check.
    const DataChannel* alpha = image.channel(Channel_Alpha);
    if (!alpha)
        return;
    alpha->markMonotones(image.rect());
    if (!alpha->isMonotone() || alpha->getMonotoneT<unsigned char>() != 0)
        return;
    const unsigned char opaque = 255;
    image.channelWriteOnly(Channel_Alpha).fillRect(image.rect(), &opaque);
    if (preview)
        preview->channelWriteOnly(Channel_Alpha).fillRect(preview->rect(), &opaque);
}

void BmpFileStruct::ReadImage(PixelPlane& image, PixelPlane& preview, unsigned previewSize, ProgressData* progress)
{
    const quint32 h = quint32(height < 0 ? -qint64(height) : qint64(height));
    const unsigned f = ReductionFactor(quint32(std::max(0, width)), h, previewSize);
    CheckBeforeReading(width, qint64(h), false);
    Dispatch(image, &preview, f, progress);
}

void BmpFileStruct::ReadScaledImage(PixelPlane& image, unsigned factor, ProgressData* progress)
{
    const unsigned f = factor ? factor : 1;
    const qint64 h = height < 0 ? -qint64(height) : qint64(height);
    CheckBeforeReading(std::max<qint64>(1, width / f), std::max<qint64>(1, h / f), f > 1);
    pendingSkip = 0;
    Dispatch(image, nullptr, f, progress);
}

} // namespace Tavil::Document::FileFormat
