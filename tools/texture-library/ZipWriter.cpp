/*
 * Collects entries in memory and serialises them in one pass of local headers and bodies, followed
 * by the central directory and end record. write() notes each entry's offset and packed body in
 * the first loop, and the second loop reads them back by the same index. All numbers go through
 * put16() and put32(), which fix the byte order independently of the machine.
 */
#include "ZipWriter.h"

#include <zlib.h>

namespace ZipWriting {

void put16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

// Low half first, so 0x04034b50 comes out as the bytes 50 4b 03 04.
void put32(QByteArray& out, uint32_t v)
{
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

uint32_t crc32Of(const QByteArray& data)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

QByteArray rawDeflate(const QByteArray& data)
{
    z_stream stream{};
    // Negative window bits make zlib leave out its own header and checksum.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst-case size, so a single Z_FINISH call has room for the whole
    // stream; the buffer is cut to total_out afterwards.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void ZipWriter::addFolder(const QByteArray& name)
{
    Entry e;
    // The trailing slash is what marks a folder by name, so it is added when the caller leaves it
    // out.
    e.name = name.endsWith('/') ? name : name + '/';
    e.folder = true;
    m_entries.push_back(e);
}

void ZipWriter::addFile(const QByteArray& name, const QByteArray& data, Method method)
{
    Entry e;
    e.name = name;
    e.data = data;
    e.method = method;
    m_entries.push_back(e);
}

QByteArray ZipWriter::write(const QByteArray& comment)
{
    QByteArray out;
    std::vector<QByteArray> packed;
    for (Entry& e : m_entries) {
        const QByteArray body = e.method == Method::Deflated ? rawDeflate(e.data) : e.data;
        packed.push_back(body);
        // Taken before the header is appended, because the directory must point at the header's
        // first byte. Each write() sets it afresh.
        e.localOffset = uint32_t(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, uint16_t(e.method));
        put16(out, 0);
        put16(out, 0x21); // 1980-01-01: fixed, so the output is reproducible
        // The checksum covers the unpacked data even for a deflated member; only the size after it
        // is that of the packed body.
        put32(out, crc32Of(e.data));
        put32(out, uint32_t(body.size()));
        put32(out, uint32_t(e.data.size()));
        put16(out, uint16_t(e.name.size()));
        put16(out, 0);
        out.append(e.name);
        out.append(body);
    }
    const uint32_t dirStart = uint32_t(out.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        put32(out, 0x02014b50);
        put16(out, 20);
        put16(out, 20);
        put16(out, 0);
        put16(out, uint16_t(e.method));
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc32Of(e.data));
        put32(out, uint32_t(packed[i].size()));
        put32(out, uint32_t(e.data.size()));
        put16(out, uint16_t(e.name.size()));
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, e.folder ? 0x10u : 0u);
        put32(out, e.localOffset);
        out.append(e.name);
    }
    // Must be computed before the end record is appended, or that record would count as part of
    // the directory.
    const uint32_t dirSize = uint32_t(out.size()) - dirStart;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, uint16_t(m_entries.size()));
    put16(out, uint16_t(m_entries.size()));
    put32(out, dirSize);
    put32(out, dirStart);
    put16(out, uint16_t(comment.size()));
    out.append(comment);
    return out;
}

} // namespace ZipWriting
