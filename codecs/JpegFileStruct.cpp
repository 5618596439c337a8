/*
 * Connects libjpeg's decompressor or compressor to its data, routes its errors, and reads image
 * sizes from headers. A constructor makes the source or destination first, then prepares the error
 * manager, creates the libjpeg object and attaches the source or destination to it. ReadHeader
 * runs through Call, and the two ReadJpegImageSize functions build a short-lived reader on top of
 * it.
 */
#include "codecs/JpegFileStruct.h"

#include "codecs/JpegSources.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <QBuffer>

#include <cstdio>
#include <cstring>

namespace Tavil::Document::FileFormat {

namespace {

// The cast holds because pub is the first member of JpegErrorManager and must stay first. libjpeg
// requires that error_exit never returns; the jump sees to that.
void myErrorExit(j_common_ptr cinfo)
{
    // Only the fixed buffer is written before the jump: no C++ object lives
    // in the libjpeg frames the jump leaves.
    auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    cinfo->err->format_message(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

/// Warnings (a truncated file, extraneous bytes) are not printed: the codec
/// decodes what it can and reports only errors.
void silentOutput(j_common_ptr) {}

/// Scans a decode of a small image may meet (ReadScaledImage allows fewer
/// for large ones).
constexpr int kMaxScans = 1000;

// Installed as libjpeg's progress monitor, so it runs repeatedly during a decode. With maxScans at
// 1000, scan 1000 still passes and scan 1001 ends the decode. is_decompressor is tested first,
// since the cast fits no other object.
void limitScans(j_common_ptr cinfo)
{
    auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (!cinfo->is_decompressor || reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= error->maxScans)
        return;
    // Called only inside a Call: the jump lands there, as error_exit's does.
    std::snprintf(error->message, sizeof error->message, "JPEG image has more than %d scans", error->maxScans);
    std::longjmp(error->jump, 1);
}

void setUpErrorManager(JpegErrorManager& error)
{
    std::memset(&error, 0, sizeof error);
    // jpeg_std_error installs the default callbacks, so the two replacements must follow it.
    jpeg_std_error(&error.pub);
    error.pub.error_exit = myErrorExit;
    error.pub.output_message = silentOutput;
}

} // namespace

void JpegFileStruct::createDecompressor()
{
    setUpErrorManager(m_error);
    m_decompress = std::make_unique<jpeg_decompress_struct>();
    std::memset(m_decompress.get(), 0, sizeof(jpeg_decompress_struct));
    m_decompress->err = &m_error.pub;
    jpeg_decompress_struct* cinfo = m_decompress.get();
    // jpeg_create_decompress needs err set beforehand and clears the rest of the struct except
    // client_data, so src and progress must be attached afterwards.
    Call([cinfo] { jpeg_create_decompress(cinfo); });
    m_decompress->client_data = m_source.get();
    m_decompress->src = &m_source->pub;
    m_error.progress.progress_monitor = limitScans;
    m_error.maxScans = kMaxScans;
    m_decompress->progress = &m_error.progress;
}

JpegFileStruct::JpegFileStruct(QIODevice* device, bool) : BaseReadWrite(device, kBigEndian)
{
    if (!device)
        throw FileFormatError(FileFormatText("Can not create JpegFileStruct!"));
    m_source = std::make_unique<FileJpegSourceMgr>(device);
    createDecompressor();
}

JpegFileStruct::JpegFileStruct(BaseReadWrite* stream, quint32 offset) : BaseReadWrite(nullptr, kBigEndian)
{
    if (!stream)
        throw FileFormatError(FileFormatText("Can not create JpegFileStruct!"));
    m_source = std::make_unique<ExternalJpegSourceMgr>(stream, offset);
    createDecompressor();
}

JpegFileStruct::JpegFileStruct(const unsigned char* data, quint32 size) : BaseReadWrite(nullptr, kBigEndian)
{
    m_source = std::make_unique<MemJpegSourceMgr>(data, size);
    createDecompressor();
}

JpegFileStruct::JpegFileStruct(const std::vector<unsigned char>& data)
    : JpegFileStruct(data.data(), static_cast<quint32>(data.size()))
{
}

JpegFileStruct::JpegFileStruct(QIODevice* device) : BaseReadWrite(nullptr, kBigEndian)
{
    if (!device)
        throw FileFormatError(FileFormatText("Can not create JpegFileStruct!"));
    m_destination = std::make_unique<my_jpeg_destination_mgr>(device);
    setUpErrorManager(m_error);
    m_compress = std::make_unique<jpeg_compress_struct>();
    std::memset(m_compress.get(), 0, sizeof(jpeg_compress_struct));
    m_compress->err = &m_error.pub;
    jpeg_compress_struct* cinfo = m_compress.get();
    // As in createDecompressor, dest would be cleared if it were set before this call.
    Call([cinfo] { jpeg_create_compress(cinfo); });
    m_compress->client_data = m_destination.get();
    m_compress->dest = &m_destination->pub;
}

// This body runs before the members are destroyed, so the source and destination still exist while
// libjpeg releases its objects.
JpegFileStruct::~JpegFileStruct()
{
    // jpeg_destroy only frees memory; it raises no error.
    if (m_decompress)
        jpeg_destroy_decompress(m_decompress.get());
    if (m_compress)
        jpeg_destroy_compress(m_compress.get());
}

// A failed device write takes precedence over libjpeg's text; otherwise message holds what
// myErrorExit or limitScans put there.
void JpegFileStruct::throwLibraryError()
{
    if (m_error.writeFailed)
        throw FileFormatError(FileFormatText("Write error!"));
    throw FileFormatError(m_error.message);
}

// With requireImage false, a stream of tables alone returns JPEG_HEADER_TABLES_ONLY; with true,
// libjpeg raises an error, which Call throws.
int JpegFileStruct::ReadHeader(bool requireImage)
{
    int result = 0;
    jpeg_decompress_struct* cinfo = m_decompress.get();
    Call([cinfo, requireImage, &result] { result = jpeg_read_header(cinfo, requireImage ? TRUE : FALSE); });
    return result;
}

quint8 JpegFileStruct::GetChar()
{
    unsigned char byte = 0;
    if (!m_source || !m_source->getChar(byte))
        ThrowReadError();
    return byte;
}

bool JpegFileStruct::Seek(quint32 position)
{
    return m_source && m_source->seek(position);
}

quint32 JpegFileStruct::Position()
{
    if (!m_source)
        return 0;
    const qint64 position = m_source->Position();
    // Clamps to 32 bits: -1 becomes 0 and 5,000,000,000 becomes 4,294,967,295.
    return position < 0 ? 0 : position > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<quint32>(position);
}

namespace {

bool headerSize(JpegFileStruct& reader, quint32& width, quint32& height)
{
    // The size fields are filled by the header alone, so no decompression is started. Any result
    // but JPEG_HEADER_OK leaves width and height untouched.
    if (reader.ReadHeader(false) != JPEG_HEADER_OK)
        return false;
    width = reader.Decompressor()->image_width;
    height = reader.Decompressor()->image_height;
    return true;
}

} // namespace

bool ReadJpegImageSize(BaseReadWrite* stream, quint32 offset, quint32& width, quint32& height)
{
    JpegFileStruct reader(stream, offset);
    return headerSize(reader, width, height);
}

bool ReadJpegImageSize(const QByteArray& data, quint32& width, quint32& height)
{
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    // The second argument selects the reader; JpegFileStruct(&device) would be a writer. The
    // buffer is declared first and so outlives the reader.
    JpegFileStruct reader(&device, true);
    return headerSize(reader, width, height);
}

} // namespace Tavil::Document::FileFormat
