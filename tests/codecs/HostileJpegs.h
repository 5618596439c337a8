#pragma once
// Crafted JPEG files that cost libjpeg far more than their bytes: a
// progressive file whose scans repeat thousands of times. Made with bare
// libjpeg-turbo, so any test or replay program can build them.

#include "tests/codecs/JpegMemoryCompressor.h"

#include <QByteArray>

#include <vector>

namespace HostileJpegs {

/// A flat gray progressive JPEG of `width` × `height`.
inline QByteArray progressiveGray(unsigned width, unsigned height)
{
    JpegTest::MemoryCompressor compressor;
    jpeg_compress_struct& cinfo = compressor.cinfo;
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(width, 128);
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.next_scanline < height)
        jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    return compressor.bytes();
}

/// Where each scan (its SOS marker up to the next marker) starts and ends.
inline std::vector<std::pair<qsizetype, qsizetype>> scansOf(const QByteArray& jpeg)
{
    std::vector<std::pair<qsizetype, qsizetype>> scans;
    const auto* p = reinterpret_cast<const unsigned char*>(jpeg.constData());
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && p[at] == 0xFF) {
        const unsigned char marker = p[at + 1];
        if (marker == 0xD9)
            break;
        const qsizetype length = (p[at + 2] << 8) | p[at + 3];
        qsizetype next = at + 2 + length;
        if (marker == 0xDA) {
            // Entropy-coded data ends at the first marker that is neither
            // a stuffed zero nor a restart marker.
            while (next + 1 < jpeg.size() &&
                   !(p[next] == 0xFF && p[next + 1] != 0 && !(p[next + 1] >= 0xD0 && p[next + 1] <= 0xD7)))
                ++next;
            scans.emplace_back(at, next);
        }
        at = next;
    }
    return scans;
}

/// A progressive file whose last scan is repeated `repeats` more times:
/// libjpeg takes each repeat with a warning and walks every block again.
inline QByteArray repeatedScans(unsigned width, unsigned height, int repeats)
{
    const QByteArray jpeg = progressiveGray(width, height);
    const auto scans = scansOf(jpeg);
    if (scans.empty())
        return jpeg;
    const auto [start, end] = scans.back();
    const QByteArray scan = jpeg.mid(start, end - start);
    QByteArray out = jpeg.left(end);
    out.reserve(out.size() + scan.size() * repeats + 2);
    for (int i = 0; i < repeats; ++i)
        out.append(scan);
    out.append(jpeg.mid(end));
    return out;
}

} // namespace HostileJpegs
