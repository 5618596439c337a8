// Reading a profile: header, tag table, tag bodies. Every count and offset
// from the file is checked against the data before it is used.

#include "cmm/IccStream.h"
#include "cmm/Profile.h"
#include "cmm/TagIO.h"

#include <QBuffer>
#include <QFile>
#include <QtGlobal>

#include <vector>

namespace Tavil::CMM {

namespace {

constexpr quint32 HeaderSize = 128;
constexpr quint32 TagEntrySize = 12;

} // namespace

bool cProfile::Load(QDataStream& stream, const QString& source)
{
    // ICC data are big-endian whatever order the caller's stream was set to.
    const QDataStream::ByteOrder callerOrder = stream.byteOrder();
    stream.setByteOrder(QDataStream::BigEndian);
    const bool loaded = loadBigEndian(stream, source);
    stream.setByteOrder(callerOrder);
    return loaded;
}

bool cProfile::loadBigEndian(QDataStream& stream, const QString& source)
{
    const QByteArray name = source.toLocal8Bit();
    icHeader header;
    stream >> header;
    if (stream.status() != QDataStream::Ok || header.size < HeaderSize) {
        stream.setStatus(QDataStream::ReadCorruptData);
        qCritical("Invalid '%s' profile header\n", name.constData());
        return false;
    }

    m_deviceClass = icProfileClassSignature(header.deviceClass);
    m_colorSpace = icColorSpaceSignature(header.colorSpace);
    m_pcs = icColorSpaceSignature(header.pcs);
    m_renderingIntent = icRenderingIntent(header.renderingIntent);
    m_version = header.version;
    m_flags = header.flags;
    m_attributes = header.attributes[0];
    m_cmm = int(header.cmmId);
    m_platform = icPlatformSignature(header.platform);
    m_manufacturer = int(header.manufacturer);
    m_model = header.model;
    m_creator = int(header.creator);
    Set(m_created, header.date);
    Set(m_illuminant, header.illuminant);
    SetProfileID(header.reserved);

    const auto corrupt = [&] {
        if (stream.status() == QDataStream::Ok) {
            stream.setStatus(QDataStream::ReadCorruptData);
            qCritical("Corrupted '%s' profile structure\n", name.constData());
        }
        return false;
    };

    qint32 count = 0;
    stream >> count;
    // The table must fit the size field and the data actually present.
    if (stream.status() != QDataStream::Ok || count <= 0
        || HeaderSize + quint64(count) * TagEntrySize > quint64(header.size)
        || quint64(count) * TagEntrySize > quint64(BytesLeft(stream)))
        return corrupt();

    std::vector<icTag> table(static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        icTag& entry = table[size_t(i)];
        stream >> entry;
        if (stream.status() != QDataStream::Ok)
            return corrupt();
        if (entry.offset < HeaderSize || entry.size == 0) {
            qCritical("Invalid icTags%d[%X], offset: %d, size: %d\n", i + 1, entry.sig, int(entry.offset),
                      int(entry.size));
            return corrupt();
        }
    }

    for (const icTag& entry : table) {
        // A body that starts past the data cannot be read.
        if (!SeekWithin(stream, entry.offset))
            return corrupt();
        sTagIO io;
        io.profile = this;
        io.stream = &stream;
        io.signature = icTagSignature(entry.sig);
        io.offset = entry.offset;
        std::unique_ptr<cTagData> object = LoadTag(io, entry.size);
        if (!object)
            return corrupt();
        SetTag(io.signature, std::move(object), true);
    }
    InitMemberTags(icSigAnyTag);
    return true;
}

bool cProfile::Load(const unsigned char* data, unsigned long size)
{
    // A block too large for the buffer's int-sized API is no profile anyway.
    if (!data || size > 0x7FFFFFFFul) {
        qCritical("Invalid '%s' profile header\n", "MemoryBlock");
        return false;
    }
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::BigEndian);
    return Load(stream, QStringLiteral("MemoryBlock"));
}

bool cProfile::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("%s", qPrintable(QStringLiteral("Failed to open file %1: %2\n").arg(path, file.errorString())));
        return false;
    }
    QDataStream stream(&file);
    stream.setByteOrder(QDataStream::BigEndian);
    return Load(stream, path);
}

} // namespace Tavil::CMM
