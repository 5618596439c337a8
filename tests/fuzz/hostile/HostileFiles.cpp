/*
 * Assembles JPEG, TIFF, PNG, BMP, ZIP and ICC data as byte arrays, mostly with sizes or counts
 * that the data does not back up. The local helpers build in layers: putLE and putBE write
 * integers, and the segment, chunk, directory and archive builders wrap a payload in its lengths
 * and offsets. The public functions pass oversized values to these builders, or write or patch the
 * bytes themselves where a builder would fill in the true length. Nothing is shared between calls;
 * each one builds its file anew.
 */
#include "tests/fuzz/hostile/HostileFiles.h"

#include "tests/support/HostileInputs.h"
#include "tests/support/TestJpegEncoder.h"

#include "ZipWriter.h"

#include <QtEndian>

#include <algorithm>
#include <map>
#include <vector>

#include <zlib.h>

namespace HostileFiles {

namespace {

// Lowest byte first: 0x0102 in 2 bytes gives 02 01. Higher bits that do not fit are dropped, and
// bytes must not exceed 4, the width of the value.
void putLE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Highest byte first, as JPEG, PNG and ICC store their numbers; the same limits hold as for putLE.
void putBE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

/// A baseline JPEG of a smooth picture, grey (1) or RGB (3).
QByteArray encodeJpeg(int width, int height, int components)
{
    return TestJpegs::encode(unsigned(width), unsigned(height), {components, false, false},
                             [components](unsigned x, unsigned y, int c) {
                                 // The channels of a pixel lie 7 apart and the rows 13: x 2, y 1,
                                 // channel 1 of RGB gives (2 * 3 + 1) * 7 + 13 = 62.
                                 return (std::size_t(x) * unsigned(components) + unsigned(c)) * 7 + y * 13;
                             });
}

// The length field counts its own two bytes but not the marker, so a payload of 65 bytes is
// declared as 67. It has 16 bits: a payload may hold at most 65533 bytes.
QByteArray jpegSegment(quint8 marker, const QByteArray& payload)
{
    QByteArray out;
    out.append(char(0xFF)).append(char(marker));
    putBE(out, quint32(payload.size() + 2), 2);
    return out + payload;
}

/// SOI, a quantisation table of ones and the frame `marker` of one grey
/// component `side` pixels square: what any scan needs before it.
QByteArray grayFrame(quint8 marker, quint32 side)
{
    QByteArray out("\xFF\xD8", 2);
    // The leading zero selects 8-bit entries and table 0, which the frame's component refers to
    // below.
    out += jpegSegment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    QByteArray frame;
    frame.append(char(8));
    // Height, then width, in 16 bits each, so side may be at most 65535.
    putBE(frame, side, 2);
    putBE(frame, side, 2);
    // One component: its id 1, sampling 1 x 1, quantisation table 0. The scan headers built below
    // name the same id.
    frame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
    return out + jpegSegment(marker, frame);
}

// Splits after the two bytes of the SOI marker, so the insertion comes before every other segment.
// Several segments joined together work as well.
QByteArray afterStartOfImage(const QByteArray& jpeg, const QByteArray& segment)
{
    return jpeg.left(2) + segment + jpeg.mid(2);
}

/// One classic little-endian TIFF: header, the data blocks, then the one
/// directory with its spilled values.
struct TiffEntry {
    quint16 tag;
    quint16 type; // 3 SHORT, 4 LONG
    // Their number becomes the entry's count; for type 3 each value is cut to 16 bits.
    std::vector<quint32> values;
};

// The data starts at offset 8, right after the header, which is why callers pass 8 as the strip
// offset. Entries are written in the order given, and TIFF wants them sorted by tag.
QByteArray classicTiff(const QByteArray& data, const std::vector<TiffEntry>& entries)
{
    QByteArray out("II*\0", 4);
    // The directory must start at an even offset: 15 bytes of data put it at 8 + 15 + 1 = 24, with
    // one padding byte.
    const quint32 directory = quint32(8 + data.size() + data.size() % 2);
    putLE(out, directory, 4);
    out += data;
    if (data.size() % 2)
        out.append('\0');
    QByteArray spill;
    // The spilled values follow the 2-byte count, 12 bytes for each entry and the 4-byte link.
    // With no data and 9 entries that is 8 + 2 + 108 + 4 = 122.
    quint32 spillAt = directory + 2 + quint32(entries.size()) * 12 + 4;
    QByteArray table;
    putLE(table, quint32(entries.size()), 2);
    for (const TiffEntry& entry : entries) {
        const int width = entry.type == 3 ? 2 : 4;
        QByteArray values;
        for (quint32 value : entry.values)
            putLE(values, value, width);
        putLE(table, entry.tag, 2);
        putLE(table, entry.type, 2);
        putLE(table, quint32(entry.values.size()), 4);
        // Up to 4 bytes of values sit in the entry itself, padded at the end: the SHORT 8 becomes
        // 08 00 00 00. Anything longer is replaced by its file offset.
        if (values.size() <= 4) {
            values.resize(4, '\0');
            table += values;
        } else {
            putLE(table, spillAt + quint32(spill.size()), 4);
            spill += values;
        }
    }
    // A link of zero ends the chain of directories.
    putLE(table, 0, 4);
    return out + table + spill;
}

// The tags ascend, and each has a single value, so nothing spills. Rows per strip (278) equals the
// height, which makes the image one strip; offset and byteCount are written unchecked.
std::vector<TiffEntry> grayTiffTags(quint32 size, quint16 compression, quint32 offset, quint32 byteCount)
{
    return {{256, 4, {size}},          {257, 4, {size}}, {258, 3, {8}},         {259, 3, {compression}},
            {262, 3, {1}},             {273, 4, {offset}}, {277, 3, {1}},       {278, 4, {size}},
            {279, 4, {byteCount}}};
}

// The checksum covers the type and the data but not the length. Four bytes are read from type, so
// it must be at least that long.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    putBE(out, quint32(data.size()), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    putBE(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), 4);
    return out;
}

QByteArray pngHeader(quint32 width, quint32 height, int depth, int colourType)
{
    QByteArray ihdr;
    putBE(ihdr, width, 4);
    putBE(ihdr, height, 4);
    // The three zeros are the compression, filter and interlace methods. With a valid checksum,
    // the declared size is not rejected as a damaged chunk.
    ihdr.append(char(depth)).append(char(colourType)).append(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
}

/// A one-member archive; the member's sizes are written as given.
QByteArray zipOfOne(const char* name, const QByteArray& data, quint16 method, quint32 packed, quint32 size)
{
    const QByteArray fileName(name);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    QByteArray local("PK\x03\x04", 4);
    putLE(local, 20, 2);
    putLE(local, 0, 2);
    putLE(local, method, 2);
    putLE(local, 0, 4); // time, date
    putLE(local, crc, 4);
    putLE(local, packed, 4);
    putLE(local, size, 4);
    putLE(local, quint32(fileName.size()), 2);
    putLE(local, 0, 2);
    local += fileName + data;

    // The central entry repeats the method, checksum and sizes of the local header, so the two
    // agree even when the sizes are false.
    QByteArray central("PK\x01\x02", 4);
    putLE(central, 20, 2);
    putLE(central, 20, 2);
    putLE(central, 0, 2);
    putLE(central, method, 2);
    putLE(central, 0, 4);
    putLE(central, crc, 4);
    putLE(central, packed, 4);
    putLE(central, size, 4);
    putLE(central, quint32(fileName.size()), 2);
    putLE(central, 0, 2); // extra
    putLE(central, 0, 2); // comment
    putLE(central, 0, 2); // disk
    putLE(central, 0, 2); // internal attributes
    putLE(central, 0, 4); // external attributes
    putLE(central, 0, 4); // local header offset
    central += fileName;

    // Without a comment the end record is exactly 22 bytes long; zipWithOversizedDirectory()
    // counts back by that much.
    QByteArray end("PK\x05\x06", 4);
    putLE(end, 0, 4);
    putLE(end, 1, 2);
    putLE(end, 1, 2);
    putLE(end, quint32(central.size()), 4);
    // The directory starts right after the one local entry, so its offset is that entry's size.
    putLE(end, quint32(local.size()), 4);
    putLE(end, 0, 2);
    return local + central + end;
}

/// A BMP of the 40-byte header over run-length data (RLE8 or RLE4) with a
/// grey palette of 2^bits entries.
QByteArray runLengthBmp(quint32 width, quint32 height, int bits, const QByteArray& rle)
{
    QByteArray palette;
    for (int i = 0; i < (1 << bits); ++i)
        palette.append(char(i)).append(char(i)).append(char(i)).append('\0');
    // Offset of the run-length data: 54 + 1024 = 1078 for 8 bits, 54 + 64 = 118 for 4 bits.
    const quint32 pixels = 14 + 40 + quint32(palette.size());
    QByteArray out("BM", 2);
    putLE(out, pixels + quint32(rle.size()), 4);
    putLE(out, 0, 4);
    putLE(out, pixels, 4);
    putLE(out, 40, 4);
    putLE(out, width, 4);
    putLE(out, height, 4);
    putLE(out, 1, 2);
    putLE(out, quint32(bits), 2);
    putLE(out, bits == 8 ? 1 : 2, 4); // BI_RLE8, BI_RLE4
    putLE(out, quint32(rle.size()), 4);
    putLE(out, 2835, 4);
    putLE(out, 2835, 4);
    putLE(out, quint32(1 << bits), 4);
    putLE(out, 0, 4);
    return out + palette + rle;
}

} // namespace

QByteArray plainJpeg()
{
    return encodeJpeg(16, 16, 1);
}

QByteArray jpegWithExpandingExif()
{
    using namespace TestSupport::Hostile;
    return withExifSegment(encodeJpeg(16, 16, 1), expandingTagBlock());
}

QByteArray progressiveJpegWithManyScans()
{
    constexpr quint32 kSide = 4096;
    constexpr int kScans = 8000;
    QByteArray out = grayFrame(0xC2, kSide);
    // One DC code: "0" for a difference of 0.
    QByteArray table(1, '\0');
    // One code of length 1, none of the 15 other lengths, then the symbol 0.
    table.append(char(1)).append(15, '\0').append('\0');
    out += jpegSegment(0xC4, table);
    // A first DC scan with a bit for every block, so the data could hold
    // the image; then the same scan again and again with one byte each.
    const QByteArray header = jpegSegment(0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6));
    // 512 x 512 blocks at one bit each make 262144 bits, or 32768 bytes.
    out += header + QByteArray(int(kSide / 8 * kSide / 8 / 8), '\0');
    // Starts at 1 because the full scan above is the first. Each further scan costs 11 bytes of
    // file and a pass over 262144 blocks.
    for (int i = 1; i < kScans; ++i)
        out += header + QByteArray(1, '\0');
    return out + QByteArray("\xFF\xD9", 2);
}

QByteArray arithmeticJpegOverFewBytes()
{
    // The whole image in one scan of two bytes: the decoder reads zeros on.
    QByteArray out = grayFrame(0xC9, 30000);
    out += jpegSegment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6)) + QByteArray(2, '\0');
    return out + QByteArray("\xFF\xD9", 2);
}

QByteArray progressiveArithmeticJpegOfEmptyScans()
{
    // A 128 MB coefficient buffer, and a walk over its million blocks for
    // each scan of one byte.
    QByteArray out = grayFrame(0xCA, 8192);
    const QByteArray header = jpegSegment(0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6));
    for (int i = 0; i < 200; ++i)
        out += header + QByteArray(1, '\0');
    return out + QByteArray("\xFF\xD9", 2);
}

QByteArray jpegWithProfile(const QByteArray& profile)
{
    // The 12-byte name with its zero, then chunk number 1 of 1. The segment length leaves room for
    // a profile of at most 65519 bytes.
    const QByteArray payload = QByteArray("ICC_PROFILE\0\x01\x01", 14) + profile;
    return afterStartOfImage(encodeJpeg(16, 16, 3), jpegSegment(0xE2, payload));
}

QByteArray jpegWithRepeatedProfileChunk()
{
    // Each segment adds a few bytes to the same chunk.
    const QByteArray segment = jpegSegment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(18, 'x'));
    QByteArray segments;
    segments.reserve(segment.size() * kRepeatedProfileChunks);
    for (int i = 0; i < kRepeatedProfileChunks; ++i)
        segments += segment;
    return afterStartOfImage(encodeJpeg(16, 16, 3), segments);
}

QByteArray tiffStripsPastEnd()
{
    // The file is 122 bytes long, while the strip claims 16 MB at an offset near 2 GB.
    return classicTiff({}, grayTiffTags(30000, 5, 0x7FFF0000u, 0x01000000u));
}

QByteArray tiffHugeOverTinyData()
{
    // The strip's offset and length are true here; only the dimensions are not: 900 million bytes
    // are declared and 16 are present.
    return classicTiff(QByteArray(16, '\x80'), grayTiffTags(30000, 1, 8, 16));
}

QByteArray tiffOneShortDeflateStrip()
{
    constexpr int kWidth = 30000;
    QByteArray rows;
    // Bands of 64 equal pixels, shifted in value from row to row, compress well: 11 rows are
    // 330,000 bytes before Deflate.
    for (int y = 0; y < kTiffIntactRows; ++y)
        for (int x = 0; x < kWidth; ++x)
            rows.append(char((x / 64 + y * 37) & 0xFF));
    QByteArray strip(int(compressBound(uLong(rows.size()))), '\0');
    // Goes in as the room available and comes back as the bytes written. compressBound gives
    // enough room for the worst case, and the strip is cut to the real length afterwards.
    uLongf length = uLongf(strip.size());
    compress2(reinterpret_cast<Bytef*>(strip.data()), &length, reinterpret_cast<const Bytef*>(rows.constData()),
              uLong(rows.size()), 9);
    strip.resize(qsizetype(length));
    return classicTiff(strip, grayTiffTags(kWidth, 8, 8, quint32(strip.size())));
}

QByteArray pngWithOverlongChunk(const char* type)
{
    QByteArray out = pngHeader(1, 1, 8, 0);
    // Written by hand because pngChunk() would store the true length. The file stops after 15
    // bytes of data, with no checksum.
    putBE(out, 0x7FFFFFFFu, 4);
    out += QByteArray(type, 4);
    return out + QByteArray("Title\0some text", 15);
}

QByteArray pngAtPixelCapWithoutData()
{
    // 2^30 pixels of 8 bytes each would take 8 GB.
    return pngHeader(1048576, 1024, 16, 6) + pngChunk("IEND", {});
}

QByteArray bmpRle8SkippingDeltas()
{
    constexpr quint32 kSide = 30000;
    constexpr int kRowsSkipped = 28;
    QByteArray rle;
    int row = 0;
    // Each step moves 29 rows: one by the end of the row, 28 by the delta. After 1034 steps row is
    // 29986, and the loop stops because another step would pass the last row.
    for (int step = 0; row + kRowsSkipped + 1 < int(kSide); ++step, row += kRowsSkipped + 1) {
        rle.append(char(5)).append(char(step & 0xFF));                        // 5 pixels of one index
        rle.append('\0').append('\0');                                         // end of the row
        rle.append('\0').append(char(2)).append('\0').append(char(kRowsSkipped)); // skip rows down
    }
    // On to the last row, where the bitmap ends.
    for (int left = int(kSide) - 1 - row; left > 0; left -= 255)
        rle.append('\0').append(char(2)).append('\0').append(char(std::min(left, 255)));
    rle.append('\0').append(char(1)); // end of the bitmap
    return runLengthBmp(kSide, kSide, 8, rle);
}

QByteArray bmpRle4WideRows()
{
    QByteArray rle;
    for (int row = 0; row < kBmpWideRows; ++row) {
        rle.append(char(4)).append(char(0x12)); // 4 pixels of indices 1, 2
        // Zero followed by 0 ends a row and zero followed by 1 ends the bitmap, so the last row
        // takes the second form. At 4 bytes a row, the data is 256 bytes.
        rle.append(row + 1 < kBmpWideRows ? QByteArray("\0\0", 2) : QByteArray("\0\1", 2));
    }
    return runLengthBmp(kBmpWideWidth, kBmpWideRows, 4, rle);
}

QByteArray zipWithHugeMember()
{
    const QByteArray packed = ZipWriting::rawDeflate(QByteArray(1000, '\0'));
    // The packed size is true; only the unpacked size is false, 524,288,000 bytes against the 1000
    // that were deflated.
    return zipOfOne("paper/huge.png", packed, 8, quint32(packed.size()), 500u * 1024u * 1024u);
}

QByteArray zipWithOversizedDirectory()
{
    QByteArray out = zipOfOne("paper/a.png", QByteArray("x"), 0, 1, 1);
    const qsizetype end = out.size() - 22;
    QByteArray record;
    putLE(record, 0xFFFF, 2);
    putLE(record, 0xFFFF, 2);
    putLE(record, 0x7FFFFFF0u, 4);
    // Skips the signature and the disk numbers (8 bytes), then overwrites both entry counts and
    // the directory size. The directory's offset stays true.
    out.replace(end + 8, 8, record);
    return out;
}

QByteArray iccWithSharedTagBodies()
{
    return TestSupport::Hostile::sharedBodyProfile(5000, 0, QByteArray(30000, 'x'));
}

QByteArray iccWithHugeTables()
{
    // 'A2B0': lut16 header, identity matrix, table sizes; no tables follow.
    QByteArray lut("mft2\0\0\0\0", 8);
    // 3 inputs, 15 outputs and 255 grid points: 255^3 * 15 entries of 2 bytes are 497,441,250
    // bytes.
    lut.append(char(3)).append(char(15)).append(char(255)).append('\0');
    for (int i = 0; i < 9; ++i)
        putBE(lut, i % 4 == 0 ? 0x00010000u : 0u, 4);
    putBE(lut, 4096, 2);
    putBE(lut, 4096, 2);
    QByteArray curve("curv\0\0\0\0", 8);
    putBE(curve, 0x7FFFFFFFu, 4);

    // Tag data starts behind the 128-byte header, the 4-byte count and two 12-byte tag entries, at
    // 156. The lut takes 52 bytes, so the curve lies at 208 and the profile ends at 220.
    const quint32 tagsAt = 128 + 4 + 2 * 12;
    const quint32 lutAt = tagsAt;
    const quint32 curveAt = lutAt + quint32(lut.size());
    const quint32 total = curveAt + quint32(curve.size());
    QByteArray header;
    putBE(header, total, 4);
    header += QByteArray("TAVL", 4);
    putBE(header, 0x02100000u, 4);
    header += QByteArray("mntrRGB XYZ ", 12);
    header.append(12, '\0'); // date
    header += QByteArray("acsp", 4);
    header.append(24, '\0'); // platform, flags, manufacturer, model, attributes
    putBE(header, 0, 4);     // intent
    // The D50 white point as X, Y and Z in 16.16 fixed point.
    putBE(header, 0x0000F6D6u, 4);
    putBE(header, 0x00010000u, 4);
    putBE(header, 0x0000D32Du, 4);
    // The 80 bytes so far are filled up to the fixed 128, since the tag count must follow there.
    header.append(128 - header.size(), '\0');
    putBE(header, 2, 4);
    header += QByteArray("A2B0", 4);
    putBE(header, lutAt, 4);
    putBE(header, quint32(lut.size()), 4);
    header += QByteArray("rTRC", 4);
    putBE(header, curveAt, 4);
    putBE(header, quint32(curve.size()), 4);
    return header + lut + curve;
}

} // namespace HostileFiles
