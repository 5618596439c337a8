#pragma once
// JPEG files for tests, encoded in memory with bare libjpeg-turbo (the
// program that includes this links it): grey, RGB or CMYK, sequential or
// progressive, Huffman or arithmetic coding, samples given by a function.
// The codec tests' fixtures and the crafted hostile files both build their
// JPEGs here.

#include "tests/support/JpegMemoryCompressor.h"

#include <QByteArray>

#include <vector>

namespace TestJpegs {

struct Coding {
    int components = 1; ///< 1 grey, 3 RGB, 4 CMYK
    bool progressive = false;
    bool arithmetic = false;
};

/// A JPEG of width × height whose sample c of pixel x in row y is
/// sample(x, y, c); configure(cinfo) sets what else the test needs (quality,
/// markers, sampling) after libjpeg's defaults, before compression starts.
template <class Sample, class Configure>
QByteArray encode(unsigned width, unsigned height, const Coding& coding, Sample sample, Configure configure)
{
    JpegTest::MemoryCompressor compressor;
    jpeg_compress_struct& cinfo = compressor.cinfo;
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = coding.components;
    cinfo.in_color_space = coding.components == 1 ? JCS_GRAYSCALE : coding.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (coding.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.arith_code = coding.arithmetic ? TRUE : FALSE;
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * unsigned(coding.components));
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.next_scanline < height) {
        const unsigned y = cinfo.next_scanline;
        for (unsigned x = 0; x < width; ++x)
            for (int c = 0; c < coding.components; ++c)
                row[std::size_t(x) * unsigned(coding.components) + unsigned(c)] = JSAMPLE(sample(x, y, c));
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    return compressor.bytes();
}

/// The same at libjpeg's defaults (quality 75, JFIF, 2 × 2 chroma).
template <class Sample>
QByteArray encode(unsigned width, unsigned height, const Coding& coding, Sample sample)
{
    return encode(width, height, coding, sample, [](jpeg_compress_struct&) {});
}

} // namespace TestJpegs
