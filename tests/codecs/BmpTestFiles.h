#pragma once
// Small BMP files built byte by byte for the BMP codec tests.

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>
#include <vector>

namespace BmpTestFiles {

struct Bmp {
    quint32 headerSize = 40;
    qint32 width = 4;
    qint32 height = 2;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 xPpm = 0, yPpm = 0;
    quint32 colorsUsed = 0;
    std::vector<quint32> masks;        // written at offset 54 (inside larger headers)
    quint32 csType = 0, intent = 0, profileData = 0, profileSize = 0;
    std::vector<quint32> palette;      // 0x00RRGGBB entries
    QByteArray pixels;                 // stored rows, as they follow the table
    QByteArray trailer;                // after the pixels (an embedded profile)
};

/// Literal bytes, such as a run-length stream.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline void Put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
inline void Put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

inline QByteArray Build(const Bmp& f)
{
    const int header = int(std::max<quint32>(f.headerSize, 40));
    const int maskBytes = f.headerSize < 108 ? int(f.masks.size()) * 4 : 0;
    const int tableAt = 14 + header + maskBytes;
    const int pixelsAt = tableAt + int(f.palette.size()) * 4;
    QByteArray b(pixelsAt, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, quint32(pixelsAt));
    Put32(b, 14, f.headerSize);
    Put32(b, 18, quint32(f.width));
    Put32(b, 22, quint32(f.height));
    Put16(b, 26, 1);
    Put16(b, 28, f.bits);
    Put32(b, 30, f.compression);
    Put32(b, 38, f.xPpm);
    Put32(b, 42, f.yPpm);
    Put32(b, 46, f.colorsUsed);
    for (std::size_t i = 0; i < f.masks.size(); ++i)
        Put32(b, 54 + int(i) * 4, f.masks[i]);
    if (f.headerSize >= 108)
        Put32(b, 70, f.csType);
    if (f.headerSize >= 124) {
        Put32(b, 122, f.intent);
        Put32(b, 126, f.profileData);
        Put32(b, 130, f.profileSize);
    }
    for (std::size_t i = 0; i < f.palette.size(); ++i)
        Put32(b, tableAt + int(i) * 4, f.palette[i]);
    b += f.pixels;
    b += f.trailer;
    Put32(b, 2, quint32(b.size()));
    return b;
}

/// Stored 24-bit rows (bottom-up as given) of w pixels of bgr(x, row).
template <class F>
QByteArray Rows24(int w, int rows, F bgr)
{
    const int stride = (3 * w + 3) & ~3;
    QByteArray out(stride * rows, '\0');
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < w; ++x) {
            const quint32 c = bgr(x, r);
            out[r * stride + 3 * x] = char(c & 0xFF);
            out[r * stride + 3 * x + 1] = char((c >> 8) & 0xFF);
            out[r * stride + 3 * x + 2] = char((c >> 16) & 0xFF);
        }
    return out;
}

} // namespace BmpTestFiles
