#pragma once
// Small archives for the texture library's reader: written by our ZIP
// writer, then patched byte by byte to make each fault.

#include "ZipWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>

namespace ZipFixtures {

/// A `w`×`h` picture encoded as `format` ("PNG", "JPEG"), a colour gradient.
inline QByteArray picture(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline void patch16(QByteArray& a, qsizetype at, uint16_t v)
{
    a[at] = char(v & 0xff);
    a[at + 1] = char(v >> 8);
}

inline void patch32(QByteArray& a, qsizetype at, uint32_t v)
{
    patch16(a, at, uint16_t(v & 0xffff));
    patch16(a, at + 2, uint16_t(v >> 16));
}

/// Position of the end record (no comment written).
inline qsizetype endRecord(const QByteArray& a) { return a.lastIndexOf(QByteArray("PK\x05\x06", 4)); }
/// Position of the central directory header of entry `i`.
inline qsizetype centralEntry(const QByteArray& a, int i)
{
    qsizetype at = -1;
    for (int k = 0; k <= i; ++k)
        at = a.indexOf(QByteArray("PK\x01\x02", 4), at + 1);
    return at;
}

/// Writes `bytes` into a file of the temporary folder; its path.
inline QString save(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = "library.zip")
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace ZipFixtures
