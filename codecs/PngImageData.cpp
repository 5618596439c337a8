// Whether the bytes after the first IDAT header could hold the rows a read
// asks for. A header may declare gigabytes of pixels over a few bytes; such
// a read would allocate and fill the planes before libpng runs out of data,
// so it is refused up front. Deflate inflates at most 1032 bytes from one
// (a 258-byte match in two one-bit codes); more than that is certainly
// missing and the read would fail anyway.

#include "codecs/PngRows.h"

#include <QIODevice>

#include <cstdint>

namespace Tavil::Document::FileFormat {

namespace {

constexpr std::uint64_t kMaxInflateRatio = 1032;
// The zlib header, a first literal and block headers, generously.
constexpr std::uint64_t kInflateSlack = 1024;

} // namespace

std::uint64_t PngFileStruct::InflatedBytesNeeded(unsigned factor, bool wholeImage) const
{
    const unsigned width = png_get_image_width(png, info);
    const unsigned height = png_get_image_height(png, info);
    const std::uint64_t bits = std::uint64_t(png_get_bit_depth(png, info)) * png_get_channels(png, info);
    // Each row is preceded by its filter byte.
    auto rowBytes = [&](unsigned w) { return (w * bits + 7) / 8 + 1; };
    const unsigned f = factor ? factor : 1;
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_ADAM7) {
        std::uint64_t rows = height;
        if (!wholeImage && f > 1)
            rows = std::uint64_t((height + f - 1) / f - 1) * f + 1;
        return rows * rowBytes(width);
    }
    const int passes = wholeImage ? 7 : Adam7::PassesOnGrid(f);
    std::uint64_t total = 0;
    for (int pass = 0; pass < passes; ++pass)
        if (!Adam7::Empty(width, height, pass))
            total += std::uint64_t(Adam7::Rows(height, pass)) * rowBytes(Adam7::Cols(width, pass));
    return total;
}

void PngFileStruct::CheckImageDataPresent(unsigned factor, bool wholeImage)
{
    if (!device || device->isSequential())
        return;
    const qint64 left = std::max<qint64>(0, device->size() - device->pos());
    if (InflatedBytesNeeded(factor, wholeImage) > std::uint64_t(left) * kMaxInflateRatio + kInflateSlack)
        Guarded([&] { png_error(png, "Not enough image data"); });
}

} // namespace Tavil::Document::FileFormat
