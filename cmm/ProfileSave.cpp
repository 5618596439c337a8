// Writing a profile: header, tag table, tag bodies on 4-byte boundaries and,
// for version 4, the MD5 profile ID.

#include "cmm/IccStream.h"
#include "cmm/Profile.h"
#include "cmm/TagIO.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace Tavil::CMM {

namespace {

// Serialises a profile front to back and then jumps back to fill in what was not known earlier:
// each table entry once its body is written, the total size after the last body, and the version 4
// ID last of all. The path overload builds everything in a buffer, the buffer overload wraps that
// in a stream, and the stream overload sets the byte order around saveBigEndian. The device must
// be seekable, and for version 4 readable too, because the ID is computed from the bytes read
// back.
constexpr qint64 TableStart = 132;
// Must not fall below 100: computeProfileID clears bytes up to index 99 in the first chunk alone.
constexpr int IdChunk = 1024;

/// Written for profiles whose creation time was never set.
const icDateTimeNumber UnsetCreationDate{2000, 1, 1, 0, 0, 0};

/// MD5 of the profile as ICC.1 defines its ID: the whole profile with the
/// flags, the rendering intent and the ID itself taken as zeros.
bool computeProfileID(QIODevice& device, qint64 size, cProfile::ProfileID& id)
{
    if (!device.seek(0))
        return false;
    QCryptographicHash md5(QCryptographicHash::Md5);
    char chunk[IdChunk];
    qint64 done = 0;
    while (done < size) {
        const qint64 wanted = std::min<qint64>(IdChunk, size - done);
        const qint64 got = device.read(chunk, wanted);
        // A short read just means another round, but no progress has to end the loop, or it would
        // never finish.
        if (got <= 0)
            return false;
        if (done == 0) {
            // The first chunk always holds the whole header.
            std::memset(chunk + 44, 0, 4);
            std::memset(chunk + 64, 0, 4);
            std::memset(chunk + 84, 0, 16);
        }
        md5.addData(QByteArrayView(chunk, got));
        done += got;
    }
    const QByteArray digest = md5.result();
    std::memcpy(id.data(), digest.constData(), id.size());
    return true;
}

} // namespace

bool cProfile::Save(QDataStream& stream) const
{
    // ICC data are big-endian whatever order the caller's stream was set to.
    const QDataStream::ByteOrder callerOrder = stream.byteOrder();
    stream.setByteOrder(QDataStream::BigEndian);
    const bool saved = saveBigEndian(stream);
    stream.setByteOrder(callerOrder);
    return saved;
}

bool cProfile::saveBigEndian(QDataStream& stream) const
{
    QIODevice* device = stream.device();
    if (!device || !device->seek(0))
        return false;

    icHeader header;
    header.cmmId = quint32(m_cmm);
    header.version = m_version;
    header.deviceClass = m_deviceClass;
    header.colorSpace = m_colorSpace;
    header.pcs = m_pcs;
    if (m_created.isValid())
        Set(header.date, m_created);
    else
        header.date = UnsetCreationDate;
    header.magic = icMagicNumber;
    header.platform = m_platform;
    header.flags = m_flags;
    header.manufacturer = quint32(m_manufacturer);
    header.model = m_model;
    header.attributes[0] = m_attributes;
    header.renderingIntent = m_renderingIntent;
    Set(header.illuminant, m_illuminant);
    header.creator = quint32(m_creator);
    stream << header;

    const quint32 count = quint32(m_tags.size());
    stream << count;
    // Reserves 12 bytes per tag for signature, offset and size, because the bodies' places are not
    // known yet. With 9 tags that is 108 bytes, so the first body starts at 132 + 108 = 240,
    // already a multiple of 4.
    const QByteArray placeholder(qsizetype(count) * 12, '\0');
    stream.writeRawData(placeholder.constData(), int(placeholder.size()));
    if (stream.status() != QDataStream::Ok)
        return false;

    qint64 entry = TableStart;
    for (const auto& [sig, object] : m_tags) {
        const qint64 offset = device->pos();
        sTagIO io;
        io.profile = this;
        io.stream = &stream;
        io.signature = sig;
        io.offset = offset;
        io.object = object.get();
        if (!SaveTag(io))
            return false;
        // Measured before the padding, so the table holds the true length: a 90-byte body is
        // entered as 90, although the next one starts 92 bytes after it.
        const qint64 size = device->pos() - offset;
        if (!WriteAlignment(stream))
            return false;
        const qint64 end = device->pos();
        if (!device->seek(entry))
            return false;
        stream << icTag{quint32(sig), quint32(offset), quint32(size)};
        if (!device->seek(end))
            return false;
        entry += 12;
    }
    if (stream.status() != QDataStream::Ok)
        return false;

    const qint64 profileSize = device->pos();
    if (!device->seek(0))
        return false;
    stream << quint32(profileSize);
    // The size must be in place before this step, since bytes 0 to 3 are part of what the MD5
    // covers.
    if (IsVersion4()) {
        if (!computeProfileID(*device, profileSize, m_profileID) || !device->seek(84))
            return false;
        stream.writeRawData(reinterpret_cast<const char*>(m_profileID.data()), int(m_profileID.size()));
    }
    if (!device->seek(profileSize))
        return false;
    return stream.status() == QDataStream::Ok;
}

// Discards what the buffer held. On success it stays open, positioned at the end of the profile;
// on failure it is closed.
bool cProfile::Save(QBuffer& buffer) const
{
    if (buffer.isOpen())
        buffer.close();
    if (!buffer.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::BigEndian);
    if (Save(stream))
        return true;
    buffer.close();
    return false;
}

bool cProfile::Save(const QString& path) const
{
    if (path.isEmpty()) {
        qCritical("File name not defined\n");
        return false;
    }
    // The profile is complete in memory before the file is opened, so one that cannot be built
    // leaves an existing file untouched.
    QBuffer buffer;
    if (!Save(buffer))
        return false;
    const QByteArray& bytes = buffer.data();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        qCritical("%s", qPrintable(QStringLiteral("Failed to create file %1: %2\n").arg(path, file.errorString())));
        return false;
    }
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace Tavil::CMM
