#pragma once
// Small crafted inputs whose headers promise far more work or memory than
// their bytes hold. Made by code, so that any test or replay program can
// build them without sample files.

#include <QByteArray>
#include <QtGlobal>

namespace TestSupport::Hostile {

namespace Detail {

inline void put16le(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void put32le(QByteArray& out, quint32 v)
{
    put16le(out, v & 0xFFFF);
    put16le(out, v >> 16);
}

inline void put16be(QByteArray& out, quint32 v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

inline void put32be(QByteArray& out, quint32 v)
{
    put16be(out, v >> 16);
    put16be(out, v & 0xFFFF);
}

} // namespace Detail

/// A little-endian IFD to stand at offset `at` of its block: `entries`
/// SHORT entries of `count` values each, all naming the same data, which
/// follows the table. About 12 × entries + 2 × count bytes expand to
/// entries × count values.
inline QByteArray expandingIfd(quint32 at, quint32 entries = 2700, quint32 count = 16000)
{
    QByteArray out;
    Detail::put16le(out, entries);
    const quint32 data = at + 2 + 12 * entries + 4;
    for (quint32 i = 0; i < entries; ++i) {
        Detail::put16le(out, 1000 + i % 60000);   // no tag the reader treats specially
        Detail::put16le(out, 3);
        Detail::put32le(out, count);
        Detail::put32le(out, data);
    }
    Detail::put32le(out, 0);
    for (quint32 i = 0; i < count; ++i)
        Detail::put16le(out, i & 0xFFFF);
    return out;
}

/// A little-endian TIFF-structured block whose IFD0 is an expandingIfd:
/// 64,414 bytes that expand to 43 million values by default.
inline QByteArray expandingTagBlock(quint32 entries = 2700, quint32 count = 16000)
{
    QByteArray out("II*\0", 4);
    Detail::put32le(out, 8);
    out.append(expandingIfd(8, entries, count));
    return out;
}

/// `jpeg` with an APP1 "Exif" segment holding `block` right after its SOI
/// marker. The block must fit one segment (at most 65527 bytes).
inline QByteArray withExifSegment(const QByteArray& jpeg, const QByteArray& block)
{
    QByteArray segment("\xFF\xE1", 2);
    Detail::put16be(segment, quint32(2 + 6 + block.size()));
    segment.append(QByteArray("Exif\0\0", 6));
    segment.append(block);
    QByteArray out = jpeg.left(2);
    out.append(segment);
    out.append(jpeg.mid(2));
    return out;
}

/// An RGB display profile (version 2, PCS XYZ) whose tag table holds
/// `entries` entries that all point at the one `body` after the table.
/// With `signature` 0 each entry has its own private signature ('t' and
/// the entry's number in three bytes); otherwise all share `signature`.
inline QByteArray sharedBodyProfile(quint32 entries, quint32 signature, const QByteArray& body)
{
    const quint32 bodyAt = 128 + 4 + 12 * entries;
    const quint32 size = bodyAt + quint32(body.size());
    QByteArray out;
    Detail::put32be(out, size);
    out.append("TEST", 4);
    Detail::put32be(out, 0x02100000);
    out.append("mntrRGB XYZ ", 12);
    out.append(QByteArray(12, '\0'));   // date
    out.append("acsp", 4);
    out.append(QByteArray(128 - out.size(), '\0'));
    Detail::put32be(out, entries);
    for (quint32 i = 0; i < entries; ++i) {
        Detail::put32be(out, signature != 0 ? signature : 0x74000000u | (i & 0xFFFFFF));
        Detail::put32be(out, bodyAt);
        Detail::put32be(out, quint32(body.size()));
    }
    out.append(body);
    return out;
}

} // namespace TestSupport::Hostile
