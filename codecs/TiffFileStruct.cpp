/*
 * Ties libtiff to a QIODevice: open hands the object itself to TIFFClientOpenExt as client data,
 * and the static procedures turn libtiff's requests back into calls on that object's device. The
 * tag reader's byte access runs through the same procedures, so both sides move one device
 * position. Rows go straight through libtiff, except subsampled YCbCr ones, which are copied out
 * of a decoded strip kept in the object. A written file is finished with Close, which reports
 * failures; the destructor closes silently.
 */
#include "codecs/TiffFileStruct.h"

#include "codecs/tiffpixels/TiffStrileBytes.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ImageSizeCheck.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstdarg>
#include <cstring>
#include <limits>

namespace Tavil::Document::FileFormat {

namespace {

/// libtiff's messages are never shown: its results carry the failures.
int DiscardMessage(TIFF*, void*, const char*, const char*, va_list)
{
    // A nonzero result tells libtiff the message is dealt with, so it does not go on to the
    // process-wide handlers.
    return 1;
}

/// libtiff's largest single allocation: a strip or tile of the largest
/// image the file layer loads.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(kMaxFullLoadPixels) * 8;

QIODevice* DeviceOf(thandle_t client)
{
    // The client data is the `this` that open passes; a void pointer carries no type, so it must
    // be cast back to exactly that class.
    return static_cast<TiffFileStruct*>(client)->Device();
}

[[noreturn]] void ThrowCannotCreate()
{
    throw FileFormatError(FileFormatText("Can not create TiffFileStruct!"));
}

} // namespace

TiffFileStruct::TiffFileStruct(QIODevice* device) : JpegSizedTags<TagsFileStruct>(device, 0)
{
    // The base starts with byte order 0, as the order is known only once libtiff has read the
    // header. The m in the mode turns memory mapping off, so data comes through ReadProc.
    open("rm");
    // libtiff stores the field through an untyped variable argument, so the variable has to be 16
    // bits wide.
    quint16 value = 1;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &value);
    m_compression = value;
    value = 1;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &value);
    m_planar = value;
    SetByteOrder(TIFFIsBigEndian(m_tiff) ? kBigEndian : kLittleEndian);
}

TiffFileStruct::TiffFileStruct(QIODevice* device, quint16 byteOrder)
    : JpegSizedTags<TagsFileStruct>(device, byteOrder), m_writing(true)
{
    open(ByteOrder() == kBigEndian ? "wmb" : "wml");
}

void TiffFileStruct::open(const char* mode)
{
    if (!Device())
        ThrowCannotCreate();
    Device()->seek(0);
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        ThrowCannotCreate();
    TIFFOpenOptionsSetErrorHandlerExtR(options, DiscardMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, DiscardMessage, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    m_tiff = TIFFClientOpenExt("Tiff", mode, this, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                               UnmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!m_tiff)
        ThrowCannotCreate();
}

TiffFileStruct::~TiffFileStruct()
{
    if (m_tiff)
        TIFFClose(m_tiff);
}

void TiffFileStruct::Close()
{
    if (!m_tiff)
        return;
    // TIFFClose cannot report a failure: flush first and look.
    const bool flushed = !m_writing || TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    // Cleared before the throw below, so the destructor does not close the handle a second time.
    m_tiff = nullptr;
    bool written = flushed;
    // flush stands left of && so that it runs even when libtiff has already failed. For a device
    // that is not a QFileDevice, libtiff's result alone decides.
    if (m_writing)
        if (auto* file = qobject_cast<QFileDevice*>(Device()))
            written = file->flush() && written;
    if (!written)
        ThrowWriteError();
}

// --- Client procedures ---------------------------------------------------

tmsize_t TiffFileStruct::ReadProc(thandle_t client, void* buffer, tmsize_t size)
{
    return DeviceOf(client)->read(static_cast<char*>(buffer), size);
}

tmsize_t TiffFileStruct::WriteProc(thandle_t client, void* buffer, tmsize_t size)
{
    return DeviceOf(client)->write(static_cast<const char*>(buffer), size);
}

toff_t TiffFileStruct::SeekProc(thandle_t client, toff_t offset, int whence)
{
    QIODevice* device = DeviceOf(client);
    // An offset of 0xFFFFFFFFFFFFFFFC, for example, becomes -4 here; with SEEK_CUR at position 100
    // the target is 96.
    qint64 target = qint64(offset);
    // Relative offsets come as two's complement in the unsigned type.
    if (whence == SEEK_CUR)
        target = device->pos() + qint64(offset);
    else if (whence == SEEK_END)
        target = device->size() + qint64(offset);
    // Reading never goes past the end; writing may extend the file.
    if (target < 0 || (target > device->size() && !device->isWritable()) || !device->seek(target))
        return toff_t(-1);
    return toff_t(device->pos());
}

int TiffFileStruct::CloseProc(thandle_t)
{
    // The device stays open: Close still flushes it after TIFFClose has returned.
    return 0;
}

toff_t TiffFileStruct::SizeProc(thandle_t client)
{
    return toff_t(DeviceOf(client)->size());
}

int TiffFileStruct::MapProc(thandle_t, void**, toff_t*)
{
    // Zero means no mapping, which makes libtiff fall back to ReadProc and SeekProc.
    return 0;
}

void TiffFileStruct::UnmapProc(thandle_t, void*, toff_t) {}

// --- Byte access -----------------------------------------------------------

quint8 TiffFileStruct::GetChar()
{
    unsigned char byte = 0;
    if (ReadProc(this, &byte, 1) != 1)
        ThrowReadError();
    return byte;
}

bool TiffFileStruct::Seek(quint32 position)
{
    // A failed seek gives all ones in 64 bits, which no 32-bit position can equal.
    return SeekProc(this, position, SEEK_SET) == toff_t(position);
}

qint64 TiffFileStruct::ReadBuffer(void* buffer, quint32 length)
{
    return ReadProc(this, buffer, tmsize_t(length));
}

qint64 TiffFileStruct::ReadBuffer(void* buffer, quint32 length, quint32& position)
{
    // Reads at `position`, then goes back to where the device stood before the call. After a short
    // read `position` moves by the bytes that came, say 6 of 10; after a failed seek or read it
    // stays.
    const quint32 back = Position();
    if (!Seek(position))
        return 0;
    const qint64 count = ReadBuffer(buffer, length);
    Seek(back);
    if (count > 0)
        position += quint32(count);
    return count;
}

// --- Rows ----------------------------------------------------------------

bool TiffFileStruct::ReadScanline(void* buffer, unsigned row)
{
    quint16 horizontal = 1, vertical = 1;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical);
    quint16 photometric = 0;
    TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric != PHOTOMETRIC_YCBCR || (horizontal == 1 && vertical == 1)) {
        return TIFFReadScanline(m_tiff, buffer, row, 0) >= 0;
    }
    // Subsampled strips decode whole; the row's place follows from its number.
    const int strip = int(TIFFComputeStrip(m_tiff, row, 0));
    // An empty cache counts as a miss even when the strip number matches, because a failed decode
    // below empties it but leaves the number set.
    if (strip != m_cachedStrip || m_stripCache.empty()) {
        const tmsize_t size = TIFFStripSize(m_tiff);
        quint16 compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
        // The strip is decoded whole: only when its bytes can hold it.
        const std::uint64_t budget =
            TiffPixels::DecodeBudget(compression, TiffPixels::PresentBytes(m_tiff, uint32_t(strip)));
        // Tested before the buffer is allocated and the cached strip replaced, so a refusal leaves
        // the earlier strip usable.
        if (size <= 0 || std::uint64_t(size) > budget)
            return false;
        m_stripCache.assign(std::size_t(size), 0);
        m_cachedStrip = strip;
        if (TIFFReadEncodedStrip(m_tiff, uint32_t(strip), m_stripCache.data(), size) < 0) {
            m_stripCache.clear();
            return false;
        }
    }
    quint32 rowsPerStrip = 0;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const tmsize_t lineSize = TIFFScanlineSize(m_tiff);
    const std::uint64_t start = std::uint64_t(rowsPerStrip ? row % rowsPerStrip : 0) * std::uint64_t(lineSize);
    if (lineSize <= 0 || start + std::uint64_t(lineSize) > m_stripCache.size())
        return false;
    std::memcpy(buffer, m_stripCache.data() + start, std::size_t(lineSize));
    return true;
}

void TiffFileStruct::ReadScanline(void* buffer, unsigned row, unsigned short sample)
{
    if (TIFFReadScanline(m_tiff, buffer, row, sample) == -1)
        throw 0;
}

void TiffFileStruct::WriteScanline(void* buffer, unsigned row)
{
    if (TIFFWriteScanline(m_tiff, buffer, row, 0) == -1)
        throw 0;
}

void TiffFileStruct::WriteScanline(void* buffer, unsigned row, unsigned short sample)
{
    if (TIFFWriteScanline(m_tiff, buffer, row, sample) == -1)
        throw 0;
}

// --- Tags ----------------------------------------------------------------

void TiffFileStruct::SetAlpha()
{
    const quint16 kind = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(m_tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
}

void TiffFileStruct::WriteProfile(const unsigned char* data, unsigned length)
{
    TIFFSetField(m_tiff, TIFFTAG_ICCPROFILE, uint32_t(length), data);
}

bool TiffFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile)
{
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(m_tiff, TIFFTAG_ICCPROFILE, &count, &data) != 1 || !data || count == 0)
        return false;
    // Loaded into a new object, so the profile the caller's pointer held is not altered for others
    // that share it.
    SmartPtr<CMM::cProfile> loaded(new CMM::cProfile);
    if (!loaded->Load(static_cast<const unsigned char*>(data), count)) {
        profile = SmartPtr<CMM::cProfile>();
        return false;
    }
    profile = loaded;
    return true;
}

} // namespace Tavil::Document::FileFormat
