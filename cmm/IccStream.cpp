/*
 * Moves ICC profile structures and sample arrays between a QDataStream and memory, and converts
 * ICC numbers and dates to the engine's types. The header reader and the array functions handle
 * big-endian bytes themselves, whereas the field operators rely on the stream keeping its default
 * big-endian order. Failures are recorded in the stream status, so callers can chain reads and
 * test once. QDataStream keeps the first error until it is reset, and the logging in
 * EnsureAvailable and SeekWithin uses this to report just the first problem.
 */
#include "cmm/IccStream.h"

#include "cmm/IccSignatures.h"

#include <QIODevice>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace Tavil::CMM {

namespace {

/// Chunk for bulk sample reads and writes (bytes).
constexpr size_t ChunkBytes = 16384;

quint32 readBE32(const quint8* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint16 readBE16(const quint8* p)
{
    return quint16(p[0] << 8 | p[1]);
}

} // namespace

QDataStream& operator>>(QDataStream& s, icHeader& h)
{
    quint8 raw[128] = {};
    // Taking the fixed 128 bytes in one read means that a short header leaves h untouched instead
    // of half filled.
    s.readRawData(reinterpret_cast<char*>(raw), 128);
    if (s.status() == QDataStream::Ok) {
        quint32* const fields[] = {&h.size, &h.cmmId, &h.version, &h.deviceClass, &h.colorSpace, &h.pcs};
        for (int i = 0; i < 6; ++i)
            *fields[i] = readBE32(raw + 4 * i);
        quint16* date[] = {&h.date.year, &h.date.month, &h.date.day, &h.date.hours, &h.date.minutes, &h.date.seconds};
        for (int i = 0; i < 6; ++i)
            *date[i] = readBE16(raw + 24 + 2 * i);
        h.magic = readBE32(raw + 36);
        h.platform = readBE32(raw + 40);
        h.flags = readBE32(raw + 44);
        h.manufacturer = readBE32(raw + 48);
        h.model = readBE32(raw + 52);
        h.attributes[0] = readBE32(raw + 56);
        h.attributes[1] = readBE32(raw + 60);
        h.renderingIntent = readBE32(raw + 64);
        // The illuminant is signed 15.16, so the unsigned bits are reinterpreted as signed.
        h.illuminant.X = qint32(readBE32(raw + 68));
        h.illuminant.Y = qint32(readBE32(raw + 72));
        h.illuminant.Z = qint32(readBE32(raw + 76));
        h.creator = readBE32(raw + 80);
        std::memcpy(h.reserved, raw + 84, 44);
    }
    // The status is tested first because after a failed read h.magic still holds whatever the
    // caller had there. With a wrong magic number the other fields have already been overwritten,
    // so callers must look at the stream status before using h.
    if (s.status() != QDataStream::Ok || h.magic != icMagicNumber)
        MarkCorrupt(s, "Corrupted profile header\n");
    return s;
}

QDataStream& operator<<(QDataStream& s, const icHeader& h)
{
    // The order must mirror the offsets in the reader. These fields take 84 bytes, and the 44
    // reserved ones complete the 128-byte header.
    s << h.size << h.cmmId << h.version << h.deviceClass << h.colorSpace << h.pcs << h.date << h.magic
      << h.platform << h.flags << h.manufacturer << h.model << h.attributes[0] << h.attributes[1]
      << h.renderingIntent << h.illuminant << h.creator;
    s.writeRawData(reinterpret_cast<const char*>(h.reserved), 44);
    return s;
}

QDataStream& operator>>(QDataStream& s, icTag& t)
{
    return s >> t.sig >> t.offset >> t.size;
}

QDataStream& operator<<(QDataStream& s, const icTag& t)
{
    return s << t.sig << t.offset << t.size;
}

QDataStream& operator>>(QDataStream& s, icTagBase& t)
{
    return s >> t.sig >> t.reserved;
}

QDataStream& operator<<(QDataStream& s, const icTagBase& t)
{
    // The reserved word is written as zero whatever was read into t.reserved.
    return s << t.sig << quint32(0);
}

QDataStream& operator>>(QDataStream& s, icXYZNumber& x)
{
    return s >> x.X >> x.Y >> x.Z;
}

QDataStream& operator<<(QDataStream& s, const icXYZNumber& x)
{
    return s << x.X << x.Y << x.Z;
}

QDataStream& operator>>(QDataStream& s, icDateTimeNumber& d)
{
    return s >> d.year >> d.month >> d.day >> d.hours >> d.minutes >> d.seconds;
}

QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& d)
{
    return s << d.year << d.month << d.day << d.hours << d.minutes << d.seconds;
}

QDataStream& operator>>(QDataStream& s, vec3fixed_t& v)
{
    qint32 a = 0, b = 0, c = 0;
    s >> a >> b >> c;
    v = vec3fixed_t(a, b, c);
    return s;
}

QDataStream& operator<<(QDataStream& s, const vec3fixed_t& v)
{
    return s << qint32(v[0]) << qint32(v[1]) << qint32(v[2]);
}

void Set(sCIEXYZ& out, const icXYZNumber& in)
{
    out = {s15Fixed16ToFloat(in.X), s15Fixed16ToFloat(in.Y), s15Fixed16ToFloat(in.Z)};
    // Brings white points stored on a 0..100 scale back to about 1: 96.42, 100, 82.49 becomes
    // 9.642, 10, 8.249 and then 0.9642, 1, 0.8249. The loop stops once one component is 2 or less,
    // so a colour with one small component is left as it is.
    while (out.X > 2.0f && out.Y > 2.0f && out.Z > 2.0f) {
        out.X *= 0.1f;
        out.Y *= 0.1f;
        out.Z *= 0.1f;
    }
}

void Set(vec3real_t& out, const icXYZNumber& in)
{
    // No rescaling here, unlike the sCIEXYZ overload: the stored values pass through unchanged in
    // scale.
    out = {s15Fixed16ToFloat(in.X), s15Fixed16ToFloat(in.Y), s15Fixed16ToFloat(in.Z)};
}

void Set(icXYZNumber& out, const sCIEXYZ& in)
{
    // toFixed1516 rounds and saturates, so oversized values end at the limits of the format
    // instead of wrapping: 0.9642 becomes 63190.
    out.X = toFixed1516(in.X);
    out.Y = toFixed1516(in.Y);
    out.Z = toFixed1516(in.Z);
}

void Set(QDateTime& out, const icDateTimeNumber& in)
{
    // Impossible dates, such as an all-zero field, raise no error here but give an invalid
    // QDateTime, which the caller can test for.
    out = QDateTime(QDate(in.year, in.month, in.day), QTime(in.hours, in.minutes, in.seconds), Qt::LocalTime);
}

void Set(icDateTimeNumber& out, const QDateTime& in)
{
    const QDate date = in.date();
    const QTime time = in.time();
    out.year = quint16(date.year());
    out.month = quint16(date.month());
    out.day = quint16(date.day());
    out.hours = quint16(time.hour());
    out.minutes = quint16(time.minute());
    out.seconds = quint16(time.second());
}

qint64 BytesLeft(const QDataStream& s)
{
    const QIODevice* device = s.device();
    if (!device)
        return 0;
    // The position can lie beyond the end after a seek, and a negative count would turn into a
    // huge one in the unsigned comparison in EnsureAvailable.
    return std::max<qint64>(0, device->size() - device->pos());
}

bool EnsureAvailable(QDataStream& s, quint64 bytes)
{
    const qint64 left = BytesLeft(s);
    if (bytes <= quint64(left))
        return true;
    // The status has to be read before it is set below; otherwise the message would never appear.
    if (s.status() == QDataStream::Ok)
        qCritical("Truncated ICC data: %llu bytes needed, %lld left\n", static_cast<unsigned long long>(bytes),
                  static_cast<long long>(left));
    s.setStatus(QDataStream::ReadPastEnd);
    return false;
}

bool SeekWithin(QDataStream& s, qint64 position)
{
    QIODevice* device = s.device();
    // The end of the data is itself refused as a target, since nothing could be read there.
    if (device && position >= 0 && position < device->size() && device->seek(position))
        return true;
    if (s.status() == QDataStream::Ok)
        qCritical("ICC data offset %lld lies beyond the end of the data\n", static_cast<long long>(position));
    s.setStatus(QDataStream::ReadPastEnd);
    return false;
}

void MarkCorrupt(QDataStream& s, const char* message)
{
    // An earlier status, such as a read past the end, stays in place, but the message is logged in
    // either case.
    s.setStatus(QDataStream::ReadCorruptData);
    qCritical("%s", message);
}

bool ReadU16Array(QDataStream& s, uint16_t* out, size_t count)
{
    // Checking the whole size up front rejects an absurd count from a damaged profile before
    // anything is written to out, which must have room for count values.
    if (!EnsureAvailable(s, quint64(count) * 2))
        return false;
    quint8 buffer[ChunkBytes];
    while (count > 0) {
        // 8192 samples fill the buffer at most, so the byte counts also fit the int that
        // QDataStream expects.
        const size_t n = std::min(count, ChunkBytes / 2);
        if (s.readRawData(reinterpret_cast<char*>(buffer), int(n * 2)) != int(n * 2))
            return false;
        for (size_t i = 0; i < n; ++i)
            out[i] = readBE16(buffer + 2 * i);
        out += n;
        count -= n;
    }
    return s.status() == QDataStream::Ok;
}

bool ReadU8ArrayAsU16(QDataStream& s, uint16_t* out, size_t count)
{
    if (!EnsureAvailable(s, quint64(count)))
        return false;
    quint8 buffer[ChunkBytes];
    while (count > 0) {
        const size_t n = std::min(count, ChunkBytes);
        if (s.readRawData(reinterpret_cast<char*>(buffer), int(n)) != int(n))
            return false;
        // Multiplying by 257 repeats the byte in both halves, so the ends of the range match
        // exactly: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
        for (size_t i = 0; i < n; ++i)
            out[i] = uint16_t(buffer[i] * 257);
        out += n;
        count -= n;
    }
    return s.status() == QDataStream::Ok;
}

bool WriteU16Array(QDataStream& s, const uint16_t* in, size_t count)
{
    quint8 buffer[ChunkBytes];
    while (count > 0) {
        const size_t n = std::min(count, ChunkBytes / 2);
        for (size_t i = 0; i < n; ++i) {
            // Bytes are placed by hand, high byte first, so the output is big-endian whatever byte
            // order the stream is set to. If a later chunk fails, earlier ones have already been
            // written.
            buffer[2 * i] = quint8(in[i] >> 8);
            buffer[2 * i + 1] = quint8(in[i]);
        }
        if (s.writeRawData(reinterpret_cast<const char*>(buffer), int(n * 2)) != int(n * 2))
            return false;
        in += n;
        count -= n;
    }
    return s.status() == QDataStream::Ok;
}

bool WriteU16ArrayAsU8(QDataStream& s, const uint16_t* in, size_t count, bool highByte)
{
    quint8 buffer[ChunkBytes];
    while (count > 0) {
        const size_t n = std::min(count, ChunkBytes);
        // Both ways undo the widening in ReadU8ArrayAsU16 exactly, but they differ in between:
        // 0xFF00 gives 255 as a high byte and 254 when divided by 257, because the division
        // truncates.
        for (size_t i = 0; i < n; ++i)
            buffer[i] = quint8(highByte ? in[i] >> 8 : in[i] / 257);
        if (s.writeRawData(reinterpret_cast<const char*>(buffer), int(n)) != int(n))
            return false;
        in += n;
        count -= n;
    }
    return s.status() == QDataStream::Ok;
}

bool WriteAlignment(QDataStream& s)
{
    QIODevice* device = s.device();
    if (!device)
        return false;
    // The outer remainder turns 4 into 0 for a position that is already aligned; position 13 needs
    // 3 bytes. Positions count from the start of the device, so a profile must itself begin at a
    // multiple of 4.
    const int padding = int((4 - device->pos() % 4) % 4);
    if (padding == 0)
        return true;
    const char zeros[4] = {0, 0, 0, 0};
    return s.writeRawData(zeros, padding) == padding;
}

bool SkipAlignment(QDataStream& s)
{
    QIODevice* device = s.device();
    if (!device)
        return false;
    // Rounds up to the next multiple of 4, so 13 becomes 16 and 16 stays. The padding bytes are
    // skipped without checking that they are zero.
    const qint64 aligned = (device->pos() + 3) / 4 * 4;
    return aligned == device->pos() || device->seek(aligned);
}

} // namespace Tavil::CMM
