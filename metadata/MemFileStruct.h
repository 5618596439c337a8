#pragma once
// The tag reader over its own in-memory copy of a byte block (EXIF blocks,
// IPTC records) or over a new, growing buffer (the EXIF writer's output).

#include "metadata/TagsFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <vector>

namespace Tavil::Document::FileFormat {

// Not named Detail: a FileFormat::Detail would hide Tavil::Detail (SizeT,
// RectT) from every file-layer header included after this one.
namespace MemoryDevice {

/// A buffer device that refuses seeks past its end. A plain read-write
/// QBuffer fills the gap with zeros instead, so an offset taken from a
/// damaged block could make it allocate up to 4 GiB.
class BoundedBuffer : public QBuffer {
public:
    bool seek(qint64 position) override;
};

/// Holds the device so that it exists before the stream is built on it.
struct MemoryDeviceHolder {
    BoundedBuffer device;
};

} // namespace MemoryDevice

class MemFileStruct : private MemoryDevice::MemoryDeviceHolder, public TagsFileStruct {
public:
    /// An empty buffer for writing.
    explicit MemFileStruct(quint16 byteOrder);
    /// A copy of `size` bytes (none for a null pointer).
    MemFileStruct(const void* bytes, quint32 size, quint16 byteOrder);
    MemFileStruct(const std::vector<unsigned char>& bytes, quint16 byteOrder);
    MemFileStruct(const QByteArray& bytes, quint16 byteOrder);
    ~MemFileStruct() override;

    /// The bytes held, including everything written so far.
    const QByteArray& Data() const noexcept { return device.data(); }

    /// The byte at the device position, taken straight from the buffer: the
    /// bit reader's one call per byte skips the device's generic read path.
    quint8 GetChar() override;
};

} // namespace Tavil::Document::FileFormat
