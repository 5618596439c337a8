// Reading a profile: header, tag table, tag bodies. Every count and offset
// from the file is checked against the data before it is used.

#include "cmm/IccStream.h"
#include "cmm/Profile.h"
#include "cmm/TagIO.h"

#include <QBuffer>
#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace Tavil::CMM {

namespace {

constexpr quint32 HeaderSize = 128;
constexpr quint32 TagEntrySize = 12;
// Tag bodies one load may read, as a multiple of the profile's bytes. Tags
// of a sound profile share bodies only within a family (three TRCs, the ten
// LUT tags), so sixteen times its size is never reached; a table of
// thousands of entries on one body would cost that many copies.
constexpr quint64 BodyBytesPerProfileByte = 16;
constexpr quint64 BodyBytesFloor = 64 * 1024;

/// For each entry, whether a later entry of the table has its signature:
/// the last takes effect, so the earlier ones need not be read at all.
std::vector<bool> supersededEntries(const std::vector<icTag>& table)
{
    std::vector<bool> superseded(table.size(), false);
    std::unordered_set<quint32> seen;
    for (size_t i = table.size(); i-- > 0;)
        superseded[i] = !seen.insert(table[i].sig).second;
    return superseded;
}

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

    const std::vector<bool> superseded = supersededEntries(table);
    const quint64 present = HeaderSize + 4 + quint64(count) * TagEntrySize + quint64(BytesLeft(stream));
    const quint64 bodyBudget = BodyBytesPerProfileByte * present + BodyBytesFloor;
    quint64 bodyBytes = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (superseded[i])
            continue;
        const icTag& entry = table[i];
        // A body that starts past the data cannot be read.
        if (!SeekWithin(stream, entry.offset))
            return corrupt();
        // A body longer than the data left fails its own read below.
        bodyBytes += std::min<quint64>(entry.size, quint64(BytesLeft(stream)));
        if (bodyBytes > bodyBudget) {
            qCritical("Tags of '%s' profile name %llu bytes, more than its %llu bytes can hold\n", name.constData(),
                      static_cast<unsigned long long>(bodyBytes), static_cast<unsigned long long>(present));
            return corrupt();
        }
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
