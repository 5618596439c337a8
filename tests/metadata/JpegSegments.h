#pragma once
// Finds an APPn segment of a JPEG file by its identifier ("Exif\0\0",
// "Photoshop 3.0\0") and gives the bytes after the identifier.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestJpeg {

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

/// Empty when the file has no such segment before its scan data.
inline QByteArray segment(const QByteArray& jpeg, quint8 marker, const QByteArray& identifier)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 kind = quint8(jpeg[at + 1]);
        if (kind == 0xDA || kind == 0xD9)
            break;
        const qsizetype length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        const QByteArray payload = jpeg.mid(at + 4, length - 2);
        if (kind == marker && payload.startsWith(identifier))
            return payload.mid(identifier.size());
        at += 2 + length;
    }
    return QByteArray();
}

inline QByteArray exifBlock(const QString& path)
{
    return segment(readFile(path), 0xE1, QByteArray("Exif\0\0", 6));
}

} // namespace TestJpeg
