#pragma once
// A libjpeg-turbo compressor that writes into memory, for the tests and
// benchmarks that build JPEG files with bare libjpeg: set up `cinfo`,
// compress (or write the tables), take the bytes; TestJpegEncoder.h builds
// whole files on it. Any test or benchmark may include it; it needs nothing
// of the project.

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace JpegTest {

class MemoryCompressor {
public:
    MemoryCompressor()
    {
        cinfo.err = jpeg_std_error(&m_error);
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &m_out, &m_size);
    }
    ~MemoryCompressor()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(m_out);
    }
    MemoryCompressor(const MemoryCompressor&) = delete;
    MemoryCompressor& operator=(const MemoryCompressor&) = delete;

    /// What the finished compression (or jpeg_write_tables) wrote.
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(m_out), qsizetype(m_size)); }
    unsigned long size() const { return m_size; }

    jpeg_compress_struct cinfo{};

private:
    jpeg_error_mgr m_error{};
    unsigned char* m_out = nullptr;
    unsigned long m_size = 0;
};

} // namespace JpegTest
