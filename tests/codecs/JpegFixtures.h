#pragma once
// JPEG fixtures made in the tests with bare libjpeg-turbo: images of known
// samples, hand-made segments spliced in after SOI, and a reader of the
// segments a file holds.

#include "codecs/FileFormatJpeg.h"
#include "codecs/JpegFileStruct.h"
#include "codecs/JpegSources.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"
#include "fileformat/FileFormatError.h"
#include "tests/codecs/JpegMemoryCompressor.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace JpegTest {

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

/// One offscreen application object for the whole program.
inline QApplication* app()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return existing;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_codecs";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

struct EncodeOptions {
    J_COLOR_SPACE space = JCS_RGB;
    int quality = 95;
    bool adobe = false;
    /// JFIF density unit (0, 1 dpi, 2 dpcm) and densities; no JFIF when jfif is false.
    bool jfif = true;
    int densityUnit = 0;
    int xDensity = 1;
    int yDensity = 1;
    /// Full-resolution chroma, so colour edges stay sharp.
    bool fullChroma = true;
};

/// Sample c of pixel (x, y).
using SampleFn = std::function<unsigned char(int x, int y, int c)>;

/// A JPEG of the given size whose samples are `sample` (inverted when
/// written with an Adobe segment as CMYK, as Adobe writers store it).
inline QByteArray encodeJpeg(int width, int height, const SampleFn& sample, const EncodeOptions& options = {})
{
    MemoryCompressor compressor;
    jpeg_compress_struct& cinfo = compressor.cinfo;
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.in_color_space = options.space;
    cinfo.input_components = options.space == JCS_GRAYSCALE ? 1 : options.space == JCS_CMYK ? 4 : 3;
    jpeg_set_defaults(&cinfo);
    cinfo.write_JFIF_header = options.jfif && options.space != JCS_CMYK;
    cinfo.write_Adobe_marker = options.adobe;
    cinfo.density_unit = UINT8(options.densityUnit);
    cinfo.X_density = UINT16(options.xDensity);
    cinfo.Y_density = UINT16(options.yDensity);
    if (options.fullChroma)
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const int components = cinfo.input_components;
    std::vector<unsigned char> row(size_t(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                const unsigned char s = sample(x, y, c);
                row[size_t(x) * components + c] = options.space == JCS_CMYK && options.adobe ? 255 - s : s;
            }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    return compressor.bytes();
}

/// A segment: marker byte, then the length field and the payload.
inline QByteArray segment(unsigned char marker, const QByteArray& payload)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(marker));
    const int length = int(payload.size()) + 2;
    s.append(char(length >> 8)).append(char(length & 0xFF));
    return s + payload;
}

/// The JPEG with the segments inserted right after SOI.
inline QByteArray withSegments(const QByteArray& jpeg, const QList<QByteArray>& segments)
{
    QByteArray out = jpeg.left(2);
    for (const QByteArray& s : segments)
        out += s;
    return out + jpeg.mid(2);
}

struct Segment {
    unsigned char marker;
    QByteArray payload;
};

/// The segments from SOI up to the first SOS.
inline std::vector<Segment> segmentsOf(const QByteArray& jpeg)
{
    std::vector<Segment> out;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const unsigned char marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        out.push_back({marker, jpeg.mid(at + 4, length - 2)});
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return out;
}

inline std::vector<Segment> segmentsOf(const std::vector<Segment>& all, unsigned char marker)
{
    std::vector<Segment> out;
    for (const Segment& s : all)
        if (s.marker == marker)
            out.push_back(s);
    return out;
}

/// A big-endian EXIF APP1 payload whose IFD0 holds only Orientation.
inline QByteArray exifWithOrientation(quint16 orientation)
{
    const char block[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                          0, 1,                                    // one entry
                          0x01, 0x12, 0, 3, 0, 0, 0, 1,            // 274 SHORT 1
                          char(orientation >> 8), char(orientation & 0xFF), 0, 0,
                          0, 0, 0, 0};
    return QByteArray(block, sizeof block);
}

/// Interleaved 8-bit samples of the plane's colour channels.
inline std::vector<unsigned char> samplesOf(const PixelPlane& plane, ColorSpace space)
{
    const PixelFormat format(ChannelSet::standardChannels(space, false), Type_8bit);
    const int components = format.count();
    std::vector<unsigned char> out(size_t(plane.size().width) * plane.size().height * components);
    getData(plane, plane.rect(), out.data(), unsigned(plane.size().width * components), format);
    return out;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

/// A read-only buffer device over the bytes.
class BytesDevice : public QBuffer {
public:
    explicit BytesDevice(const QByteArray& bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
};

/// A writer into memory that writes a 16 × 16 gray image with whatever
/// `segments` writes between the start of compression and the first row.
template <class Segments>
QByteArray writeWithSegments(Segments&& segments)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    {
        JpegFileStruct writer(&device);
        jpeg_compress_struct* cinfo = writer.Compressor();
        cinfo->image_width = 16;
        cinfo->image_height = 16;
        cinfo->in_color_space = JCS_GRAYSCALE;
        cinfo->input_components = 1;
        writer.Call([cinfo] {
            jpeg_set_defaults(cinfo);
            jpeg_start_compress(cinfo, TRUE);
        });
        segments(writer);
        std::vector<unsigned char> row(16, 128);
        JSAMPROW rows[1] = {row.data()};
        for (int y = 0; y < 16; ++y)
            writer.Call([cinfo, &rows] { jpeg_write_scanlines(cinfo, rows, 1); });
        writer.Call([cinfo] { jpeg_finish_compress(cinfo); });
    }
    return device.data();
}

struct Loaded {
    bool ok = false;
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata;
    QString error;
};

inline Loaded loadJpeg(const QByteArray& bytes, QImage* thumbnail = nullptr)
{
    FileFormatJpeg codec;
    BytesDevice device(bytes);
    Loaded result;
    result.ok = codec.LoadPlane(&device, result.plane, result.profile, result.metadata, thumbnail, nullptr);
    result.error = codec.errorText;
    return result;
}

} // namespace JpegTest
