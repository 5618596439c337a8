#pragma once
// Small PNG files with chosen ancillary chunks, written with libpng itself,
// and raw chunk access, for the PNG codec tests.

#include <png.h>
#include <zlib.h>

#include <QByteArray>
#include <QtEndian>

#include <functional>
#include <vector>

namespace PngTestFiles {

/// Chunks set on the write structure before png_write_info.
using ChunkSetter = std::function<void(png_structp, png_infop)>;

inline void AppendBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

/// An 8-bit image of w × h with `channels` samples of value(x, y, k).
inline QByteArray Write(int w, int h, int colorType, const ChunkSetter& chunks,
                        const std::function<int(int, int, int)>& value, int depth = 8, bool interlaced = false)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (chunks)
        chunks(png, info);
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    if (interlaced)
        png_set_interlace_handling(png);
    std::vector<png_byte> row(png_get_rowbytes(png, info) + 1);
    const int passes = interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < channels; ++k) {
                    const int v = value(x, y, k);
                    if (depth == 8)
                        row[std::size_t(x * channels + k)] = png_byte(v);
                    else if (depth == 16) {
                        row[std::size_t(2 * (x * channels + k))] = png_byte(v >> 8);
                        row[std::size_t(2 * (x * channels + k) + 1)] = png_byte(v);
                    } else {
                        const int bit = x * depth;
                        row[std::size_t(bit / 8)] |= png_byte(v << (8 - depth - bit % 8));
                    }
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// Offsets of each chunk's length field, in file order.
inline std::vector<std::pair<QByteArray, int>> Chunks(const QByteArray& file)
{
    std::vector<std::pair<QByteArray, int>> list;
    int at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        list.emplace_back(file.mid(at + 4, 4), at);
        at += 12 + int(length);
    }
    return list;
}

inline QByteArray ChunkData(const QByteArray& file, const char* type)
{
    for (const auto& [name, at] : Chunks(file))
        if (name == type)
            return file.mid(at + 8, int(qFromBigEndian<quint32>(file.constData() + at)));
    return QByteArray();
}

/// Replaces the IHDR width and height and mends its CRC.
inline QByteArray WithSize(QByteArray file, quint32 w, quint32 h)
{
    qToBigEndian(w, file.data() + 16);
    qToBigEndian(h, file.data() + 20);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(file.constData() + 12), 17));
    qToBigEndian(crc, file.data() + 29);
    return file;
}

/// `file` with a chunk of `type` and `data` inserted right after IHDR.
inline QByteArray WithChunk(const QByteArray& file, const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk.append(type, 4).append(data);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4)));
    QByteArray tail(4, '\0');
    qToBigEndian(crc, tail.data());
    QByteArray out = file;
    out.insert(8 + 12 + 13, chunk + tail);
    return out;
}

/// An iCCP chunk's data: keyword, compression 0 and the zlib stream.
inline QByteArray IccpData(const QByteArray& profile)
{
    uLongf packedSize = compressBound(uLong(profile.size()));
    QByteArray packed(int(packedSize), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(profile.constData()),
             uLong(profile.size()));
    packed.resize(int(packedSize));
    return QByteArray("ICC profile\0\0", 13) + packed;
}

} // namespace PngTestFiles
