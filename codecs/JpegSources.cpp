/*
 * Carries compressed JPEG bytes between libjpeg and the program's storage. For decoding, libjpeg
 * calls plain C callbacks, which find the manager through client_data and fetch bytes with its
 * virtual seek, read and Position, so one set of callbacks serves a device, a memory block and a
 * region of another stream. Positions count from the first byte of the JPEG data; the region
 * source adds its offset itself. For encoding, a fixed buffer is written to a device whenever it
 * fills and once more at the end. In both directions client_data must be set before libjpeg makes
 * its first callback.
 */
#include "codecs/JpegSources.h"

#include <QIODevice>

#include <jerror.h>

#include <algorithm>
#include <cstring>

namespace Tavil::Document::FileFormat {

namespace {

// The cast from void* adjusts nothing, so client_data must have been stored as a MyJpegSourceMgr
// pointer, not as one to a derived class.
MyJpegSourceMgr* sourceOf(j_decompress_ptr cinfo)
{
    return static_cast<MyJpegSourceMgr*>(cinfo->client_data);
}

void initSource(j_decompress_ptr cinfo)
{
    // Every header read starts at the beginning of the JPEG data, also a
    // second one after a finished decompression.
    MyJpegSourceMgr* source = sourceOf(cinfo);
    source->seek(0);
    // Bytes left over from an earlier read belong to another position; dropping them forces a
    // refill from the start.
    source->pub.bytes_in_buffer = 0;
}

// Never suspends the decoder: a read that returns 0 or an error still yields two bytes, and does
// so again on each later call.
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* source = sourceOf(cinfo);
    source->pub.next_input_byte = source->buffer.data();
    const qint64 n = source->read(reinterpret_cast<char*>(source->buffer.data()), MyJpegSourceMgr::kBufferSize);
    if (n > 0) {
        source->pub.bytes_in_buffer = static_cast<size_t>(n);
    } else {
        // The end of the data is an end of image to libjpeg: a truncated
        // file decodes as far as it goes (with a warning) instead of failing
        // or waiting for more.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        source->pub.bytes_in_buffer = 2;
    }
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& pub = sourceOf(cinfo)->pub;
    // With 100 bytes buffered and 250 to skip, 150 remain after the first pass; a refill of 200
    // then ends the loop with 50 unread. Past the end of the data each refill still supplies two
    // bytes, so the loop finishes.
    while (count > static_cast<long>(pub.bytes_in_buffer)) {
        count -= static_cast<long>(pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    pub.next_input_byte += count;
    pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr cinfo)
{
    // Leaves the stream just after the last byte libjpeg consumed.
    MyJpegSourceMgr* source = sourceOf(cinfo);
    // The stream stands after the whole buffer, not after the bytes used: at position 4096 with 96
    // unread, it goes back to 4000.
    source->seek(source->Position() - static_cast<qint64>(source->pub.bytes_in_buffer));
}

} // namespace

MyJpegSourceMgr::MyJpegSourceMgr() : pub(), buffer()
{
    pub.init_source = initSource;
    pub.fill_input_buffer = fillInputBuffer;
    pub.skip_input_data = skipInputData;
    pub.resync_to_restart = jpeg_resync_to_restart;
    pub.term_source = termSource;
    // An empty buffer makes the first access call fillInputBuffer, so the null pointer below is
    // not read.
    pub.bytes_in_buffer = 0;
    pub.next_input_byte = nullptr;
}

MyJpegSourceMgr::~MyJpegSourceMgr() = default;

MyJpegSourceMgr* MyJpegSourceMgr::From(j_decompress_ptr cinfo)
{
    return sourceOf(cinfo);
}

// --- Device -------------------------------------------------------------

FileJpegSourceMgr::FileJpegSourceMgr(QIODevice* device) : m_device(device)
{
    m_device->seek(0);
}

bool FileJpegSourceMgr::seek(qint64 position)
{
    return m_device->seek(position);
}

qint64 FileJpegSourceMgr::Position()
{
    return m_device->pos();
}

qint64 FileJpegSourceMgr::read(char* buffer, qint64 count)
{
    return m_device->read(buffer, count);
}

bool FileJpegSourceMgr::getChar(unsigned char& byte)
{
    char c = 0;
    if (!m_device->getChar(&c))
        return false;
    byte = static_cast<unsigned char>(c);
    return true;
}

// A sequential device has no known size; -1 makes ReadScaledImage skip its data-size check and use
// the fixed memory limit.
qint64 FileJpegSourceMgr::dataSize()
{
    return m_device->isSequential() ? -1 : m_device->size();
}

// --- Memory -------------------------------------------------------------

MemJpegSourceMgr::MemJpegSourceMgr(const unsigned char* data, quint32 size)
{
    // The bytes are copied, so the caller's block may go away afterwards. Null or empty input
    // leaves no data, and the first fill then yields the end-of-image marker.
    if (data && size > 0)
        m_bytes.assign(data, data + size);
}

bool MemJpegSourceMgr::seek(qint64 position)
{
    if (position < 0 || position >= static_cast<qint64>(m_bytes.size()))
        return false;
    m_position = position;
    return true;
}

qint64 MemJpegSourceMgr::Position()
{
    return m_position;
}

qint64 MemJpegSourceMgr::read(char* buffer, qint64 count)
{
    // With 100 bytes held and the position at 90, a request for 4096 gives 10. A negative count
    // becomes 0, which also keeps the clamp's bounds in order.
    const qint64 n = std::clamp<qint64>(static_cast<qint64>(m_bytes.size()) - m_position, 0, std::max<qint64>(count, 0));
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

bool MemJpegSourceMgr::getChar(unsigned char& byte)
{
    if (m_position >= static_cast<qint64>(m_bytes.size()))
        return false;
    byte = m_bytes[static_cast<size_t>(m_position++)];
    return true;
}

qint64 MemJpegSourceMgr::dataSize()
{
    return static_cast<qint64>(m_bytes.size());
}

// --- Region of another stream -------------------------------------------

ExternalJpegSourceMgr::ExternalJpegSourceMgr(BaseReadWrite* stream, quint32 offset)
    : m_stream(stream), m_offset(offset)
{
    m_stream->Seek(offset);
}

bool ExternalJpegSourceMgr::seek(qint64 position)
{
    // With offset 1000, position 20 becomes 1020. The sum is made in 64 bits and checked, because
    // the narrowing cast below would wrap a larger target.
    const qint64 target = position + m_offset;
    if (position < 0 || target > 0xFFFFFFFFll)
        return false;
    return m_stream->Seek(static_cast<quint32>(target));
}

qint64 ExternalJpegSourceMgr::Position()
{
    return static_cast<qint64>(m_stream->Position()) - m_offset;
}

// Nothing here stops at the end of the embedded JPEG: a fill may buffer bytes of the enclosing
// stream that follow it.
qint64 ExternalJpegSourceMgr::read(char* buffer, qint64 count)
{
    return m_stream->ReadBuffer(buffer, static_cast<quint32>(std::clamp<qint64>(count, 0, 0x7FFFFFFF)));
}

bool ExternalJpegSourceMgr::getChar(unsigned char& byte)
{
    return m_stream->ReadBuffer(&byte, 1) == 1;
}

// Counts everything from the offset to the end of the stream, so it is an upper bound on the
// JPEG's own length.
qint64 ExternalJpegSourceMgr::dataSize()
{
    const qint64 size = m_stream->Size();
    return size > m_offset ? size - m_offset : 0;
}

// --- Destination --------------------------------------------------------

namespace {

my_jpeg_destination_mgr* destinationOf(j_compress_ptr cinfo)
{
    return static_cast<my_jpeg_destination_mgr*>(cinfo->client_data);
}

void initDestination(j_compress_ptr) {}

/// Writes `count` bytes of the buffer; any short write (a full disk reports
/// fewer bytes, not -1) fails the save.
void flush(j_compress_ptr cinfo, qint64 count)
{
    my_jpeg_destination_mgr* destination = destinationOf(cinfo);
    if (count > 0 && destination->device->write(reinterpret_cast<const char*>(destination->buffer.data()), count) != count) {
        // The cast relies on cinfo->err being the start of a JpegErrorManager. The flag is set
        // first, since libjpeg expects error_exit not to return.
        auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        error->writeFailed = true;
        cinfo->err->msg_code = JERR_FILE_WRITE;
        cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    }
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    // libjpeg calls this with the buffer full, and its contract is to write all of it whatever
    // free_in_buffer says.
    flush(cinfo, my_jpeg_destination_mgr::kBufferSize);
    my_jpeg_destination_mgr* destination = destinationOf(cinfo);
    destination->pub.next_output_byte = destination->buffer.data();
    destination->pub.free_in_buffer = my_jpeg_destination_mgr::kBufferSize;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    my_jpeg_destination_mgr* destination = destinationOf(cinfo);
    // Only the used part is written; an untouched buffer gives a count of 0 and no write.
    flush(cinfo, my_jpeg_destination_mgr::kBufferSize - static_cast<qint64>(destination->pub.free_in_buffer));
}

} // namespace

my_jpeg_destination_mgr::my_jpeg_destination_mgr(QIODevice* target) : pub(), device(target), buffer()
{
    device->seek(0);
    pub.init_destination = initDestination;
    pub.empty_output_buffer = emptyOutputBuffer;
    pub.term_destination = termDestination;
    // The buffer is made ready here because initDestination does nothing.
    pub.next_output_byte = buffer.data();
    pub.free_in_buffer = kBufferSize;
}

} // namespace Tavil::Document::FileFormat
