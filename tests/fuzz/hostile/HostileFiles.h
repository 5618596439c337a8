#pragma once
// Small crafted files that declare far more than they hold: each would make
// a reader that trusts its header spend gigabytes or minutes. Made here by
// code, byte by byte (libjpeg for a valid scan, zlib for checksums and
// Deflate data), so every case shows its fault in the open.

#include <QByteArray>

namespace HostileFiles {

/// A plain 16 x 16 grey JPEG: what any read costs (the baseline).
QByteArray plainJpeg();

/// A 16 x 16 JPEG whose one EXIF segment holds 2,700 entries of 16,000
/// SHORTs each, all pointing at the same 32,000 bytes (43 million values).
/// The EXIF block and the profile of shared bodies are the tag reader's and
/// colour engine's own hostile inputs (tests/support/HostileInputs.h).
QByteArray jpegWithExpandingExif();
/// A progressive 4096 x 4096 grey JPEG of thousands of scans that each
/// hold next to no data, so every scan walks the whole image.
QByteArray progressiveJpegWithManyScans();
/// A 30000 x 30000 grey arithmetic-coded JPEG of two bytes of data.
QByteArray arithmeticJpegOverFewBytes();
/// An 8192 x 8192 grey progressive arithmetic-coded JPEG of 200 scans of
/// one byte each.
QByteArray progressiveArithmeticJpegOfEmptyScans();
/// A 16 x 16 RGB JPEG carrying `profile` in an APP2 ICC segment.
QByteArray jpegWithProfile(const QByteArray& profile);
/// A 16 x 16 RGB JPEG of 8 MB of APP2 ICC segments that all say they are
/// chunk 1 of 1, so the chunk grows by a little with each of them.
QByteArray jpegWithRepeatedProfileChunk();
constexpr int kRepeatedProfileChunks = 230000;

/// 30000 x 30000 LZW, its one strip pointing past the end of the file.
QByteArray tiffStripsPastEnd();
/// 30000 x 30000 declared over the 4 x 4 pixels of data really present.
QByteArray tiffHugeOverTinyData();
/// 30000 x 30000 whose one Deflate strip of about a thousand bytes holds
/// the first rows only.
QByteArray tiffOneShortDeflateStrip();
/// Rows of the one short Deflate strip that decode.
constexpr int kTiffIntactRows = 11;

/// A 1 x 1 PNG followed by an ancillary chunk of `type` whose length says
/// 0x7fffffff; the file ends a few bytes into it.
QByteArray pngWithOverlongChunk(const char* type);
/// A 1048576 x 1024 RGBA16 PNG header (the pixel cap exactly) and no IDAT.
QByteArray pngAtPixelCapWithoutData();

/// A 30000 x 30000 RLE8 BMP whose deltas skip most of the image.
QByteArray bmpRle8SkippingDeltas();
/// An RLE4 BMP as wide as a side may be, of a few rows that each hold four
/// pixels and end: a reader that buffers rows of the declared width spends
/// hundreds of megabytes on a few hundred bytes.
QByteArray bmpRle4WideRows();
constexpr int kBmpWideWidth = 1048576;
constexpr int kBmpWideRows = 64;

/// A texture library whose one PNG member says it inflates to 500 MB from
/// a few bytes of Deflate data.
QByteArray zipWithHugeMember();
/// A texture library whose end record declares 65535 entries in a central
/// directory far larger than the file.
QByteArray zipWithOversizedDirectory();

/// A profile of 5,000 private tags that all name one 30 KB body: 150 MB
/// of copies from 90 KB.
QByteArray iccWithSharedTagBodies();
/// An RGB display profile whose 'A2B0' lut16 declares a 255-point grid of
/// 15 outputs (500 MB) and whose 'rTRC' declares 2^31 - 1 curve entries,
/// with none of that data present.
QByteArray iccWithHugeTables();

} // namespace HostileFiles
