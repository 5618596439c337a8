/*
 * Reads and writes the parts of a Windows bitmap: headers, colour table, run-length coded rows and
 * embedded profile, plus the arithmetic for row sizes, preview reduction and bit-field colours.
 * The headers are read into the public fields, and the later steps rely on them, so GetFileHeader
 * and GetInfoHeader come first. The row decoders carry state from one call to the next in
 * pendingSkip, repeatAllowance and the caller's extent, so rows must be decoded in file order over
 * the same buffer. Failed seeks and short palette reads or block writes throw, while a damaged
 * profile is tolerated.
 */
#include "codecs/BmpFileStruct.h"

#include "codecs/ProfileWithIntent.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <vector>

namespace Tavil::Document::FileFormat {

BmpFileStruct::BmpFileStruct(QIODevice* device) : BaseReadWrite(device, kLittleEndian)
{
    Seek(0);
}

void BmpFileStruct::SeekOrFail(qint64 position)
{
    // The range is checked before the cast, which would otherwise wrap: position 0x100000000 would
    // become 0 and seek to the file's start.
    if (position < 0 || position > 0xFFFFFFFFll || !Seek(quint32(position)))
        throw FileFormatError(FileFormatText("Read error!"));
}

void BmpFileStruct::GetFileHeader()
{
    // The fields take 2 + 4 + 2 + 2 + 4 = 14 bytes, which is why GetInfoHeader starts at 14. They
    // must be read in this order.
    SeekOrFail(0);
    type = ReadWord();
    fileSize = ReadLong();
    reserved1 = ReadWord();
    reserved2 = ReadWord();
    offBits = ReadLong();
}

void BmpFileStruct::GetInfoHeader()
{
    SeekOrFail(14);
    headerSize = ReadLong();
    // Width and height are signed in the file. A negative height marks rows stored from the top
    // down, so the sign has to survive the read.
    width = qint32(ReadLong());
    height = qint32(ReadLong());
    planes = ReadWord();
    bitCount = ReadWord();
    // Fields beyond the size reached keep the values they had, which are zeros in a new object.
    // After a return the position is where reading stopped, not necessarily the end of the header.
    if (headerSize < 40)
        return;
    compression = ReadLong();
    sizeImage = ReadLong();
    xPelsPerMeter = ReadLong();
    yPelsPerMeter = ReadLong();
    clrUsed = ReadLong();
    clrImportant = ReadLong();
    if (headerSize < 108)
        return;
    redMask = ReadLong();
    greenMask = ReadLong();
    blueMask = ReadLong();
    alphaMask = ReadLong();
    csType = ReadLong();
    for (qint32& value : endpoints)
        value = qint32(ReadLong());
    gammaRed = ReadLong();
    gammaGreen = ReadLong();
    gammaBlue = ReadLong();
    if (headerSize < 124)
        return;
    intent = ReadLong();
    profileData = ReadLong();
    profileSize = ReadLong();
}

bool BmpFileStruct::IsSupported() const
{
    // Core headers (12 bytes) and JPEG or PNG payloads (4, 5) would decode
    // as garbage.
    static constexpr quint16 kDepths[] = {0, 1, 4, 8, 16, 24, 32};
    return headerSize >= 40 && compression <= kCompressionBitFields &&
           std::find(std::begin(kDepths), std::end(kDepths), bitCount) != std::end(kDepths);
}

void BmpFileStruct::GetPalette(Private::RGBQUAD* table, int count)
{
    if (count <= 0)
        return;
    // Each RGBQUAD is four single bytes in file order, so the entries can be read straight into
    // the table, which must hold count of them.
    const quint32 bytes = quint32(count) * 4;
    if (ReadBuffer(table, bytes) != qint64(bytes))
        throw FileFormatError(FileFormatText("Read error!"));
}

namespace {

/// The extent after [from, to), a part of it, became zeros.
void Cleared(RleExtent& extent, int from, int to)
{
    // An extent is one range without holes, so zeros in its middle leave it unchanged. From [2,
    // 10), clearing [2, 5) gives [5, 10), while clearing [4, 6) still gives [2, 10). It may claim
    // too much, but must not claim too little, or old values would survive a skip.
    if (from <= extent.first)
        extent.first = to;
    else if (to >= extent.last)
        extent.last = from;
    if (extent.first >= extent.last)
        extent = {};
}

/// The extent after [from, to) received decoded values.
void Placed(RleExtent& extent, int from, int to)
{
    if (from >= to)
        return;
    // An empty extent is replaced, not merged, since its bounds mean nothing. Otherwise the result
    // spans both ranges and any gap: [2, 4) and [8, 9) give [2, 9).
    if (extent.first >= extent.last)
        extent = {from, to};
    else
        extent = {std::min(extent.first, from), std::max(extent.last, to)};
}

} // namespace

int BmpFileStruct::ReadRLE8(unsigned char* row, int width)
{
    // Nothing is known about the caller's buffer, so the whole row counts as possibly nonzero and
    // each skipped pixel is really written.
    RleExtent unknown{0, width};
    return ReadRLE8(row, width, unknown);
}

int BmpFileStruct::ReadRLE4(unsigned char* row, int width)
{
    RleExtent unknown{0, width};
    return ReadRLE4(row, width, unknown);
}

int BmpFileStruct::ReadRLE8(unsigned char* row, int width, RleExtent& extent)
{
    int x = 0;
    // Zeros from x on; written only where the buffer may hold other values.
    auto zeros = [&](qint64 count) {
        // The sum stays in 64 bits until it is limited to the width: a skip can cover up to 255
        // rows and overflow an int.
        const int end = int(std::min<qint64>(width, x + count));
        const int from = std::max(x, extent.first);
        const int to = std::min(end, extent.last);
        if (from < to) {
            std::fill(row + from, row + to, 0);
            Cleared(extent, from, to);
        }
        x = end;
    };
    auto placed = [&](int from, int to) {
        Placed(extent, from, to);
        // Decoded pixels earn allowance that a later end-of-bitmap tail may spend. A negative
        // allowance means no limit and must stay negative, so it is not added to.
        if (repeatAllowance >= 0)
            repeatAllowance += to - from;
    };
    // A delta from an earlier row may cover this one wholly, in which case no coded data is read,
    // or only its start, in which case decoding goes on after the zeros.
    if (pendingSkip > 0) {
        if (pendingSkip >= width) {
            zeros(width);
            pendingSkip -= width;
            return width;
        }
        zeros(pendingSkip);
        pendingSkip = 0;
    }
    for (;;) {
        const unsigned n = GetChar();
        if (n > 0) {
            const unsigned char value = GetChar();
            // The run is cut at the row's end, but the loop goes on reading until an escape ends
            // the row.
            const int end = std::min(width, x + int(n));
            std::fill(row + x, row + end, value);
            placed(x, end);
            x = end;
            continue;
        }
        const unsigned c = GetChar();
        if (c == 0) { // end of line
            zeros(width);
            return width;
        }
        if (c == 1) { // end of bitmap: the rest keeps what it held, within the allowance
            // Counts only the pixels from x on that lie inside the extent, as those outside are
            // zeros already and cost nothing. With an allowance of 100, a tail of 40 is kept and
            // leaves 60; a tail of 101 is cleared.
            const int kept = std::max(0, std::min(width, extent.last) - std::max(x, extent.first));
            if (repeatAllowance >= 0 && kept > 0) {
                if (kept <= repeatAllowance) {
                    repeatAllowance -= kept;
                } else {
                    // Clearing the tail moves x to the width, but the caller is to get the number
                    // of pixels reached before the end-of-bitmap code.
                    const int at = x;
                    zeros(width);
                    x = at;
                }
            }
            return x;
        }
        if (c == 2) { // delta
            const unsigned dx = GetChar();
            const unsigned dy = GetChar();
            // Moving down dy rows and right dx pixels is the same as skipping that many pixels in
            // reading order. With width 10, x = 4, dx = 2 and dy = 1, the skip is 12: 6 zeros
            // finish this row and 6 stay pending, so the next row resumes at x = 6.
            const qint64 skip = qint64(dy) * width + dx;
            const qint64 left = width - x;
            if (skip < left) {
                zeros(skip);
                continue;
            }
            zeros(left);
            pendingSkip = skip - left;
            return width;
        }
        // Absolute run of c indices, padded to an even byte count.
        const int start = x;
        for (unsigned i = 0; i < c; ++i) {
            // The byte is read even when the row is full; otherwise the next code would be taken
            // from the middle of the run.
            const unsigned char value = GetChar();
            if (x < width)
                row[x++] = value;
        }
        placed(start, x);
        if (c & 1)
            GetChar();
    }
}

int BmpFileStruct::ReadRLE4(unsigned char* row, int width, RleExtent& extent)
{
    Stream4bit out(row);
    // Zero nibbles from the position on, written only where the buffer may
    // hold other values (a nibble written at an even position clears the
    // next one too, as the sequential fill did).
    auto zeros = [&](qint64 count) {
        const int end = int(std::min<qint64>(width, out.position() + count));
        const int from = std::max(out.position(), extent.first);
        const int to = std::min(end, extent.last);
        if (from < to) {
            // The nibbles passed over lie outside the extent and are zero already.
            out.skip(from - out.position());
            while (out.position() < to)
                out << 0;
            Cleared(extent, from, to);
        }
        out.skip(end - out.position());
    };
    auto put = [&](unsigned nibble) {
        if (out.position() < width)
            out << static_cast<unsigned char>(nibble);
    };
    auto placed = [&](int from) {
        Placed(extent, from, out.position());
        if (repeatAllowance >= 0)
            repeatAllowance += out.position() - from;
    };
    if (pendingSkip > 0) {
        if (pendingSkip >= width) {
            zeros(width);
            pendingSkip -= width;
            return width;
        }
        zeros(pendingSkip);
        pendingSkip = 0;
    }
    for (;;) {
        const unsigned n = GetChar();
        if (n > 0) {
            const unsigned value = GetChar();
            const int start = out.position();
            // The two halves of the byte alternate, high half first: a run of 5 with value 0x12
            // gives 1, 2, 1, 2, 1.
            for (unsigned i = 0; i < n && out.position() < width; ++i)
                put((i & 1) ? (value & 0x0F) : (value >> 4));
            placed(start);
            continue;
        }
        const unsigned c = GetChar();
        if (c == 0) {
            zeros(width);
            return width;
        }
        if (c == 1) {
            // The position is saved first because zeros moves the writer to the end of the row.
            const int at = out.position();
            const int kept = std::max(0, std::min(width, extent.last) - std::max(at, extent.first));
            if (repeatAllowance >= 0 && kept > 0) {
                if (kept <= repeatAllowance)
                    repeatAllowance -= kept;
                else
                    zeros(width);
            }
            return at;
        }
        if (c == 2) {
            const unsigned dx = GetChar();
            const unsigned dy = GetChar();
            const qint64 skip = qint64(dy) * width + dx;
            const qint64 left = width - out.position();
            if (skip < left) {
                zeros(skip);
                continue;
            }
            zeros(left);
            pendingSkip = skip - left;
            return width;
        }
        // Absolute run of c nibbles in (c + 1) / 2 bytes, padded to an even byte count.
        const unsigned bytes = (c + 1) / 2;
        const int start = out.position();
        for (unsigned i = 0; i < bytes; ++i) {
            const unsigned value = GetChar();
            put(value >> 4);
            // An odd count leaves the last low half unused. For c = 5, three bytes are read, the
            // third gives one nibble, and a padding byte follows.
            if (2 * i + 1 < c)
                put(value & 0x0F);
        }
        placed(start);
        if (bytes & 1)
            GetChar();
    }
}

int BmpFileStruct::WriteRLE8(const unsigned char* indices, int width)
{
    // Four zeros after the row for the look-ahead of the run search.
    std::vector<unsigned char> row(indices, indices + width);
    row.resize(std::size_t(width) + 4, 0);
    const unsigned char* p = row.data();
    int written = 0;
    int x = 0;
    while (x < width) {
        if (p[x] == p[x + 1]) {
            int k = 1;
            // The limit on x + k keeps the zeros added after the row out of a run of index 0; 255
            // is the largest count a byte holds.
            while (k < 255 && x + k < width && p[x + k] == p[x])
                ++k;
            PutChar(quint8(k));
            PutChar(p[x]);
            written += 2;
            x += k;
            continue;
        }
        int k = 0;
        while (x + k < width) {
            const int i = x + k;
            // Stop where an encoded run of four starts, or a shorter one reaches the end.
            if (p[i] == p[i + 1] && (i + 1 >= width || p[i + 1] == p[i + 2]) &&
                (i + 2 >= width || p[i + 2] == p[i + 3]))
                break;
            if (++k == 255)
                break;
        }
        // An absolute run cannot be shorter than 3, since counts 0, 1 and 2 after a zero byte are
        // the end-of-line, end-of-bitmap and delta codes. One pixel is written as a run of length
        // 1 and the search starts again behind it.
        if (k <= 2) {
            PutChar(1);
            PutChar(p[x]);
            written += 2;
            x += 1;
            continue;
        }
        PutChar(0);
        PutChar(quint8(k));
        WriteBlock(p + x, quint32(k));
        written += k + 2;
        // Keeps the run at an even byte count, as the decoder expects: three pixels take 2 + 3 + 1
        // = 6 bytes.
        if (k & 1) {
            PutChar(0);
            ++written;
        }
        x += k;
    }
    PutChar(0);
    PutChar(0);
    return written + 2;
}

bool BmpFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile)
{
    if (headerSize < 124)
        return false;
    try {
        if (csType == kColorSpaceEmbedded) {
            // The block must lie inside the file before anything is allocated for it.
            const qint64 start = 14 + qint64(profileData);
            const qint64 size = qint64(profileSize);
            // The caller's profile is cleared before the checks, so an embedded block that is
            // empty, out of bounds or unreadable leaves null and not an earlier profile.
            profile = SmartPtr<CMM::cProfile>();
            if (size == 0 || start + size > qint64(Size()))
                return true;
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            quint32 position = quint32(start);
            if (ReadBuffer(bytes.data(), quint32(size), position) != size)
                return true;
            SmartPtr<CMM::cProfile> embedded(new CMM::cProfile);
            if (embedded->Load(bytes.data(), static_cast<unsigned long>(size)))
                profile = embedded;
            return true;
        }
        if (csType == kColorSpaceSRGB) {
            profile = DefaultRGBWithIntent(IccIntentOfBmp(intent));
            return true;
        }
    } catch (...) {
        // A damaged profile never fails the load.
    }
    return false;
}

unsigned BmpFileStruct::ReductionFactor(quint32 w, quint32 h, unsigned size)
{
    unsigned f = 8;
    // Halves the factor until one reduced side reaches the size, or the factor is 1. For 1000 x
    // 600 and size 200, 8 gives 125 x 75, which is too small, and 4 gives 250 x 150, so the result
    // is 4.
    for (int i = 0; i < 3 && w / f < size && h / f < size; ++i)
        f /= 2;
    return f;
}

qint64 BmpFileStruct::RowBytes(qint64 bitsPerPixel, qint64 w)
{
    // Rounds bits up to bytes, then bytes up to a multiple of 4: 5 pixels of 24 bits take 15 bytes
    // and are stored in 16.
    return ((bitsPerPixel * w + 7) / 8 + 3) & ~qint64(3);
}

void BmpFileStruct::PutHeaders()
{
    WriteWord(type);
    WriteLong(fileSize);
    WriteWord(reserved1);
    WriteWord(reserved2);
    WriteLong(offBits);
    // The size written is fixed at 40 whatever headerSize holds, because the masks, colour space
    // and profile fields are not written. The other fields must be filled in before the call.
    WriteLong(40);
    WriteLong(quint32(width));
    WriteLong(quint32(height));
    WriteWord(planes);
    WriteWord(bitCount);
    WriteLong(compression);
    WriteLong(sizeImage);
    WriteLong(xPelsPerMeter);
    WriteLong(yPelsPerMeter);
    WriteLong(clrUsed);
    WriteLong(clrImportant);
}

void BmpFileStruct::WriteBlock(const void* data, quint32 count)
{
    if (count && Device()->write(static_cast<const char*>(data), qint64(count)) != qint64(count))
        throw FileFormatError(FileFormatText("Write error!"));
}

int MaskShift(unsigned mask)
{
    // For the mask 0x7C00 the top bit is 14, so the shift is 7 to the right; for 0x001F it is 4,
    // so the shift is -3, meaning 3 to the left.
    return mask ? int(std::bit_width(mask)) - 1 - 7 : -8;
}

unsigned ExpandBitField(unsigned word, unsigned mask, int shift)
{
    const unsigned field = word & mask;
    const unsigned d = (shift >= 0 ? field >> shift : field << -shift) & 0xFFu;
    // Repeating the bits downwards makes a full field reach 255: five set bits give 0xF8, and 0xF8
    // | 0x07 is 0xFF. Fields of 8 bits or more keep their top 8 bits, and a zero mask gives 0.
    switch (std::popcount(mask)) {
    case 1: return d ? 0xFFu : 0u;
    case 2: return d | d >> 2 | d >> 4 | d >> 6;
    case 3: return d | d >> 3 | d >> 6;
    case 4: return d | d >> 4;
    case 5: return d | d >> 5;
    case 6: return d | d >> 6;
    case 7: return d | d >> 7;
    default: return d;
    }
}

} // namespace Tavil::Document::FileFormat
