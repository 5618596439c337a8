#pragma once
// A PNG file with a sound header of any declared size and almost no pixel
// data: what a damaged or hostile file claims before a reader allocates.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace FileFormatTest {

inline quint32 pngCrc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian32(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

inline void writePngChunk(QFile& file, const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    file.write(bigEndian32(quint32(data.size())) + body + bigEndian32(pngCrc32(body)));
}

/// 8-bit RGB, declared `width` × `height`, then one tiny zlib stream.
inline bool writePngHeaderOnly(const QString& path, quint32 width, quint32 height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\x89PNG\r\n\x1a\n", 8);
    writePngChunk(file, "IHDR", bigEndian32(width) + bigEndian32(height) + QByteArray::fromHex("0802000000"));
    writePngChunk(file, "IDAT", QByteArray::fromHex("789c6300000001000100"));
    writePngChunk(file, "IEND", QByteArray());
    return true;
}

} // namespace FileFormatTest
