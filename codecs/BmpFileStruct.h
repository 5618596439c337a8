#pragma once
// The Windows bitmap file as the BMP codec sees it: the two headers, the
// colour table, run-length coded rows of 8-bit and 4-bit images, the
// embedded profile of the largest info header, and the row reading that
// turns any BMP into an 8-bit RGB plane with Alpha (BmpRows.h).
//
// Every size that comes from the file is checked in 64 bits, against the
// file layer's caps and against what the device holds, before anything is
// allocated for it.

#include "cmm/Profile.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "metadata/BaseReadWrite.h"

#include <QtGlobal>

namespace Tavil::Document::FileFormat {

namespace Private {
struct RGBQUAD {
    quint8 blue = 0;
    quint8 green = 0;
    quint8 red = 0;
    quint8 reserved = 0;
};
} // namespace Private

/// Appends 4-bit values to a row, the first of each pair in the high half.
class Stream4bit {
public:
    explicit Stream4bit(unsigned char* buffer) : m_buffer(buffer) {}
    Stream4bit& operator<<(unsigned char value)
    {
        unsigned char& byte = m_buffer[m_position >> 1];
        if ((m_position & 1) == 0)
            byte = static_cast<unsigned char>((value & 0x0F) << 4);
        else
            byte = static_cast<unsigned char>((byte & 0xF0) | (value & 0x0F));
        ++m_position;
        return *this;
    }
    /// Moves on without writing (the skipped values are already there).
    void skip(int count) { m_position += count; }
    int position() const { return m_position; }

private:
    unsigned char* m_buffer;
    int m_position = 0;
};

/// The part [first, last) of a run-length row buffer that may hold values
/// other than 0; outside it the buffer is all zeros. Empty when first >= last.
struct RleExtent {
    int first = 0;
    int last = 0;
};

class BmpFileStruct : public BaseReadWrite {
public:
    static constexpr quint32 kCompressionNone = 0;
    static constexpr quint32 kCompressionRLE8 = 1;
    static constexpr quint32 kCompressionRLE4 = 2;
    static constexpr quint32 kCompressionBitFields = 3;
    static constexpr quint32 kColorSpaceSRGB = 0x73524742;      // "sRGB"
    static constexpr quint32 kColorSpaceEmbedded = 0x4D424544;  // "MBED"

    /// Little-endian over an open device, sought to 0.
    explicit BmpFileStruct(QIODevice* device);

    void GetFileHeader();
    /// The groups the header size reaches; a header under 40 bytes reads
    /// only the first group.
    void GetInfoHeader();
    /// Whether this codec reads the file: 40-byte header or larger, a bit
    /// depth of 0, 1, 4, 8, 16, 24 or 32 and compression 0 to 3.
    bool IsSupported() const;
    /// `count` entries at the current position; a short read throws "Read error!".
    void GetPalette(Private::RGBQUAD* table, int count);

    /// Decode the next coded row of `width` pixels into `row` (width bytes
    /// for RLE8, (width + 1) / 2 for RLE4). Runs past the row are dropped;
    /// nothing is written outside it. Return the pixels placed.
    int ReadRLE8(unsigned char* row, int width);
    int ReadRLE4(unsigned char* row, int width);
    /// The same over a buffer that keeps the last row, zero outside
    /// `extent`: skipped pixels are written only where the buffer may hold
    /// something else, so a skip costs what the buffer held, not its length.
    /// `extent` then tells what the row holds besides zeros.
    int ReadRLE8(unsigned char* row, int width, RleExtent& extent);
    int ReadRLE4(unsigned char* row, int width, RleExtent& extent);
    /// Encodes one row of 8-bit indices at the current position, ending
    /// with the end-of-line pair; returns the bytes written.
    int WriteRLE8(const unsigned char* indices, int width);

    /// The profile of a 124-byte header: the embedded one (null when it
    /// does not load or lies outside the file) or the default RGB profile
    /// with the header's intent. True when the header names either.
    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile);

    /// Full image plus a preview reduced so that one side keeps previewSize.
    void ReadImage(DataStorage::PixelPlane& image, DataStorage::PixelPlane& preview, unsigned previewSize,
                   DataStorage::ProgressData* progress);
    /// Every factor-th pixel of every factor-th row; each side at least 1.
    void ReadScaledImage(DataStorage::PixelPlane& image, unsigned factor, DataStorage::ProgressData* progress);
    void ReadImage(DataStorage::PixelPlane& image, DataStorage::ProgressData* progress)
    {
        ReadScaledImage(image, 1, progress);
    }

    /// The factor (8, 4, 2 or 1) of a preview or thumbnail of `size`.
    static unsigned ReductionFactor(quint32 width, quint32 height, unsigned size);
    /// Stored bytes of one uncompressed row, padded to 4 bytes.
    static qint64 RowBytes(qint64 bitsPerPixel, qint64 width);

    /// Writes both headers (14 + 40 bytes) at the current position.
    void PutHeaders();
    /// Writes the bytes in one go; a short write throws "Write error!".
    void WriteBlock(const void* data, quint32 count);

    // Row loop over one adapter (BmpRows.h); a null preview reads reduced.
    // True when the rows carried alpha.
    template <class Adapter>
    bool Processing(DataStorage::PixelPlane& image, DataStorage::PixelPlane* preview, unsigned factor,
                    DataStorage::ProgressData* progress);

    // File header.
    quint16 type = 0;
    quint32 fileSize = 0;
    quint16 reserved1 = 0;
    quint16 reserved2 = 0;
    quint32 offBits = 0;
    // Info header.
    quint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    quint32 sizeImage = 0;
    quint32 xPelsPerMeter = 0;
    quint32 yPelsPerMeter = 0;
    quint32 clrUsed = 0;
    quint32 clrImportant = 0;
    quint32 redMask = 0;
    quint32 greenMask = 0;
    quint32 blueMask = 0;
    quint32 alphaMask = 0;
    quint32 csType = 0;
    qint32 endpoints[9] = {};
    quint32 gammaRed = 0;
    quint32 gammaGreen = 0;
    quint32 gammaBlue = 0;
    quint32 intent = 0;
    quint32 profileData = 0;
    quint32 profileSize = 0;

    /// Pixels (RLE8) or nibbles (RLE4) of zeros a delta escape still owes
    /// to the rows that follow.
    qint64 pendingSkip = 0;
    /// Pixels that rows ended by end-of-bitmap may still keep from earlier
    /// rows: what the coded data placed so far, less what was kept before.
    /// A tail beyond it becomes zeros, so repeats cost no more than the data
    /// did. Negative: no limit (the whole-row decoders).
    qint64 repeatAllowance = -1;

private:
    /// Stored rows with bytes in the file, and the rows a read goes through.
    struct StoredRows {
        unsigned present;
        unsigned read;
    };
    StoredRows RowsInFile(unsigned rowBytes, unsigned rows) const;
    /// Checks the header against the caps and the device before a read of
    /// an output of outWidth × outHeight pixels.
    void CheckBeforeReading(qint64 outWidth, qint64 outHeight, bool thumbnail);
    void Dispatch(DataStorage::PixelPlane& image, DataStorage::PixelPlane* preview, unsigned factor,
                  DataStorage::ProgressData* progress);
    void MakeUnusedAlphaOpaque(DataStorage::PixelPlane& image, DataStorage::PixelPlane* preview);

public:
    /// Seeks or throws "Read error!" (also for positions past 32 bits).
    void SeekOrFail(qint64 position);
};

/// An 8-bit value from the bits of `mask` in `word`, the field's top bit
/// moved to bit 7 by `shift` and its bits repeated downwards.
unsigned ExpandBitField(unsigned word, unsigned mask, int shift);
/// Bit index of the mask's highest set bit minus 7; -8 for a zero mask.
int MaskShift(unsigned mask);

} // namespace Tavil::Document::FileFormat
