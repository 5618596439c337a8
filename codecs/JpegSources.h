#pragma once
// Where libjpeg reads and writes: a device, a private memory copy or a region
// of another stream, through one 4,096-byte buffer; the end of the data is
// a fake EOI marker, so a truncated file ends as an image, never a hang.
// The source also keeps the raw bytes of the segments the marker readers
// collect. None of these callbacks throws.

#include "codecs/JpegFileStruct.h"

#include <QString>

#include <array>
#include <vector>

class QIODevice;

namespace Tavil::Document::FileFormat {

class MyJpegSourceMgr {
public:
    static constexpr int kBufferSize = 4096;

    MyJpegSourceMgr();
    virtual ~MyJpegSourceMgr();
    MyJpegSourceMgr(const MyJpegSourceMgr&) = delete;
    MyJpegSourceMgr& operator=(const MyJpegSourceMgr&) = delete;

    /// Moves to a position counted from the start of the JPEG data.
    virtual bool seek(qint64 position) = 0;
    virtual qint64 Position() = 0;
    /// Up to count bytes: the number read, 0 at the end, negative on error.
    virtual qint64 read(char* buffer, qint64 count) = 0;
    /// One byte; false at the end.
    virtual bool getChar(unsigned char& byte) = 0;
    /// Bytes of JPEG data from its start to the end of the stream; -1 when
    /// unknown (a sequential device).
    virtual qint64 dataSize() = 0;

    /// The record libjpeg reads through; its address identifies this object.
    jpeg_source_mgr pub;
    std::array<JOCTET, kBufferSize> buffer;

    // Marker buffers (filled by the marker readers).
    std::vector<std::vector<unsigned char>> iccChunks;
    std::vector<unsigned char> exifBlock;
    std::vector<std::vector<unsigned char>> comments;
    std::vector<unsigned char> photoshopBlock;
    std::vector<unsigned char> xmpPacket;

    /// The source behind a decompressor built by JpegFileStruct.
    static MyJpegSourceMgr* From(j_decompress_ptr cinfo);
};

class FileJpegSourceMgr final : public MyJpegSourceMgr {
public:
    explicit FileJpegSourceMgr(QIODevice* device);
    bool seek(qint64 position) override;
    qint64 Position() override;
    qint64 read(char* buffer, qint64 count) override;
    bool getChar(unsigned char& byte) override;
    qint64 dataSize() override;

private:
    QIODevice* m_device;
};

class MemJpegSourceMgr final : public MyJpegSourceMgr {
public:
    MemJpegSourceMgr(const unsigned char* data, quint32 size);
    bool seek(qint64 position) override;
    qint64 Position() override;
    qint64 read(char* buffer, qint64 count) override;
    bool getChar(unsigned char& byte) override;
    qint64 dataSize() override;

private:
    std::vector<unsigned char> m_bytes;
    qint64 m_position = 0;
};

class ExternalJpegSourceMgr final : public MyJpegSourceMgr {
public:
    ExternalJpegSourceMgr(BaseReadWrite* stream, quint32 offset);
    bool seek(qint64 position) override;
    qint64 Position() override;
    qint64 read(char* buffer, qint64 count) override;
    bool getChar(unsigned char& byte) override;
    qint64 dataSize() override;

private:
    BaseReadWrite* m_stream;
    quint32 m_offset;
};

/// The writer's destination: a device, from position 0.
class my_jpeg_destination_mgr {
public:
    static constexpr int kBufferSize = 4096;

    explicit my_jpeg_destination_mgr(QIODevice* device);

    jpeg_destination_mgr pub;
    QIODevice* device;
    std::array<JOCTET, kBufferSize> buffer;
};

} // namespace Tavil::Document::FileFormat
