#include "metadata/MemFileStruct.h"

namespace Tavil::Document::FileFormat {

namespace MemoryDevice {

bool BoundedBuffer::seek(qint64 position)
{
    if (position < 0 || position > size())
        return false;
    return QBuffer::seek(position);
}

} // namespace MemoryDevice

MemFileStruct::MemFileStruct(quint16 byteOrder) : MemFileStruct(QByteArray(), byteOrder) {}

MemFileStruct::MemFileStruct(const void* bytes, quint32 size, quint16 byteOrder)
    : MemFileStruct(bytes ? QByteArray(static_cast<const char*>(bytes), size) : QByteArray(), byteOrder)
{
}

MemFileStruct::MemFileStruct(const std::vector<unsigned char>& bytes, quint16 byteOrder)
    : MemFileStruct(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                    byteOrder)
{
}

MemFileStruct::MemFileStruct(const QByteArray& bytes, quint16 byteOrder) : TagsFileStruct(&device, byteOrder)
{
    device.setData(bytes);
    device.open(QIODevice::ReadWrite);
}

quint8 MemFileStruct::GetChar()
{
    const QByteArray& bytes = device.data();
    const qint64 position = device.pos();
    if (position < 0 || position >= bytes.size())
        ThrowReadError();
    // The device keeps no position of its own beyond QIODevice's, and the
    // new position lies within the data, so the base seek is all it needs.
    device.QIODevice::seek(position + 1);
    return static_cast<quint8>(bytes[position]);
}

MemFileStruct::~MemFileStruct()
{
    device.close();
}

} // namespace Tavil::Document::FileFormat
