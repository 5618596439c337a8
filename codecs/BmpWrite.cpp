// The BMP writer: a 40-byte header, then 8-bit Gray (with its gray colour
// table, plain or RLE8), 24 or 32-bit rows. The bit depth follows the plane
// and whether alpha is kept, so a record that does not fit the plane never
// yields a file of headers only.

#include "codecs/BmpFileStruct.h"
#include "codecs/CodecResolution.h"
#include "codecs/FileFormatBMP.h"
#include "codecs/ProgressIsolation.h"
#include "core/InterleavedAccess.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileSaveOptions.h"
#include "fileformat/ImageSizeCheck.h"
#include "fileformat/ProgressHelper.h"

#include <vector>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

/// Bits per pixel for the plane: Gray keeps 8 bits unless alpha is kept
/// (32) or the request asks for 24; RGB is 24, or 32 with alpha.
int BitsFor(ColorSpace space, bool alpha, int requested)
{
    // Kept alpha wins over the requested depth. Without it, Gray accepts only a request of exactly
    // 24; other values, including the 0 passed for missing options, give 8.
    if (space == ColorSpace_Gray)
        return alpha ? 32 : (requested == 24 ? 24 : 8);
    return alpha ? 32 : 24;
}

} // namespace

// Writes the headers twice around the rows: first to hold their place, then with the file size
// once the stored bytes are counted. A missing request, or a space other than Gray, RGB or
// Indexed, returns false and leaves errorText as it was.
bool FileFormatBMP::Save(const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) const
{
    if (!request)
        return false;
    const PixelPlane& plane = request->plane;
    const ColorSpace space = plane.channelSet(Filter_Color).colorSpace();
    if (space == ColorSpace_Indexed) {
        qCritical("FileFormatBMP::Save() : Unsupported color space\n");
        errorText = FileFormatText("Unsupported color space!");
        return false;
    }
    if (space != ColorSpace_Gray && space != ColorSpace_RGB)
        return false;
    return GuardedCodecCall(errorText, "FileFormatBMP::Save", GuardLog::Critical, [&] {
        if (!request->device)
            throw FileFormatError(FileFormatText("Write error!"));
        // A request of another type gives null here. The save then uses the default depth, no
        // compression and bottom-up rows.
        const auto* options = dynamic_cast<const FileSaveOptionsBMP*>(request.get());
        const bool alpha = request->ActualUsedAlpha();
        const int bits = BitsFor(space, alpha, options ? options->bitsPerPixel : 0);
        const bool gray8 = bits == 8;
        const bool compress = gray8 && options && options->compress;
        const bool flipped = options && options->flipped;
        const qint64 w = plane.size().width;
        const qint64 h = plane.size().height;
        CheckImageSize(w, h, 4, DecodePurpose::FullLoad);

        BmpFileStruct file(request->device);
        const PixelsPerMetre resolution = ResolutionForWriting(request->metadata);
        file.type = 0x4D42;
        // Where the pixel data starts: 14 + 40 bytes of headers, plus 256 table entries of 4 bytes
        // for 8-bit Gray, so 54 + 1024 = 1078.
        file.offBits = gray8 ? 1078 : 54;
        file.headerSize = 40;
        file.width = qint32(w);
        // A negative height marks the rows as stored top-down. The row loop below must use the
        // same flag, or the picture comes out upside down.
        file.height = flipped ? -qint32(h) : qint32(h);
        file.planes = 1;
        file.bitCount = quint16(bits);
        file.compression = compress ? BmpFileStruct::kCompressionRLE8 : BmpFileStruct::kCompressionNone;
        file.xPelsPerMeter = resolution.x;
        file.yPelsPerMeter = resolution.y;
        file.PutHeaders();
        // The table is empty for 24 and 32 bits, so the loop and the block write add nothing. For
        // 8 bits, entry i is i, i, i and a fourth byte left at 0.
        std::vector<unsigned char> table(gray8 ? 1024 : 0);
        for (std::size_t i = 0; i < table.size() / 4; ++i) {
            table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<unsigned char>(i);
        }
        file.WriteBlock(table.data(), quint32(table.size()));

        // Rows as read from the plane, then as stored.
        const qint64 storedRow = bits == 32 ? 4 * w : BmpFileStruct::RowBytes(bits, w);
        static const Channel kBGR[] = {Channel_Blue, Channel_Green, Channel_Red, Channel(-1)};
        static const Channel kBGRA[] = {Channel_Blue, Channel_Green, Channel_Red, Channel_Alpha, Channel(-1)};
        const PixelFormat format = space == ColorSpace_Gray
                                       ? PixelFormat(ChannelSet::standardChannels(ColorSpace_Gray, bits == 32), Type_8bit)
                                       : PixelFormat(bits == 32 ? kBGRA : kBGR, Type_8bit);
        // Bytes that getData delivers, without row padding. A 24-bit RGB row of 5 pixels reads 15
        // bytes but takes 16 in the file.
        const unsigned readBytes = unsigned(format.pixelSize() * w);
        std::vector<unsigned char> source(std::size_t(readBytes) + 4, 0);
        // Zeroed once, before the loop. The pixel writes stop short of the padding, so those bytes
        // stay 0 in each row.
        std::vector<unsigned char> stored(std::size_t(storedRow) + 4, 0);
        qint64 dataBytes = 0;

        ProgressHelper steps(progress);
        ProgressIsolation isolation(progress, int(h));
        for (qint64 s = 0; s < h; ++s) {
            // Bottom-up files start with the last image row: for h = 3 the rows read are 2, 1, 0.
            const int y = int(flipped ? s : h - 1 - s);
            // RGB and 8-bit Gray are read in the very layout the file stores. Only Gray widened to
            // 24 or 32 bits passes through `source`.
            const bool direct = space == ColorSpace_RGB || gray8;
            unsigned char* target = direct ? stored.data() : source.data();
            getData(plane, Detail::RectT<int>(0, y, int(w), y + 1), target, readBytes, format);
            if (!direct) {
                // Gray as 24 or 32 bits: g, g, g and the alpha sample.
                const int step = bits / 8;
                for (qint64 x = 0; x < w; ++x) {
                    // With alpha the source holds two bytes per pixel, else one. At 32 bits, pixel
                    // 3 comes from source bytes 6 and 7 and goes to stored bytes 12 to 15.
                    const unsigned char g = source[std::size_t(x) * (step == 4 ? 2 : 1)];
                    unsigned char* out = &stored[std::size_t(x) * step];
                    out[0] = out[1] = out[2] = g;
                    if (step == 4)
                        out[3] = source[std::size_t(x) * 2 + 1];
                }
            }
            if (compress) {
                // Run-length rows differ in length, so the sizes are summed as they are written.
                // The encoder gets the pixel count w, not the padded row length.
                dataBytes += file.WriteRLE8(stored.data(), int(w));
            } else {
                file.WriteBlock(stored.data(), quint32(storedRow));
                dataBytes += storedRow;
            }
            steps.NextStep();
        }

        // The sum is kept in 64 bits and capped at what the 32-bit field holds. A plain Gray image
        // of 100 × 50 gives 1078 + 5000 = 6078.
        file.fileSize = quint32(std::min<qint64>(file.offBits + dataBytes, 0xFFFFFFFFll));
        file.SeekOrFail(0);
        file.PutHeaders();
        return true;
    });
}

} // namespace Tavil::Document::FileFormat
