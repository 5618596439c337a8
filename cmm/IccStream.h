#pragma once
// ICC.1 binary structures and the big-endian stream primitives every tag
// reader and writer shares. Every length read from a file is checked against
// the data left on the device before anything is allocated for it.

#include "cmm/ColorTypes.h"
#include "cmm/Fixed1516.h"

#include <QDataStream>
#include <QDateTime>

#include <cstddef>
#include <cstdint>

namespace Tavil::CMM {

/// year, month, day, hours, minutes, seconds.
struct icDateTimeNumber {
    quint16 year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
};

/// Three s15Fixed16 numbers.
struct icXYZNumber {
    qint32 X = 0, Y = 0, Z = 0;
};

/// One entry of the tag table.
struct icTag {
    quint32 sig = 0, offset = 0, size = 0;
};

/// The start of every tagged element: type signature and 4 reserved bytes.
struct icTagBase {
    quint32 sig = 0, reserved = 0;
};

/// The 128-byte profile header.
struct icHeader {
    quint32 size = 0;
    quint32 cmmId = 0;
    quint32 version = 0;
    quint32 deviceClass = 0;
    quint32 colorSpace = 0;
    quint32 pcs = 0;
    icDateTimeNumber date;
    quint32 magic = 0;
    quint32 platform = 0;
    quint32 flags = 0;
    quint32 manufacturer = 0;
    quint32 model = 0;
    quint32 attributes[2] = {0, 0};
    quint32 renderingIntent = 0;
    icXYZNumber illuminant;
    quint32 creator = 0;
    /// Profile ID (16 bytes) and 28 reserved bytes, copied unchanged.
    quint8 reserved[44] = {};
};

/// Reading checks the stream status and the magic 'acsp'; either failing
/// marks the stream corrupt with "Corrupted profile header\n".
QDataStream& operator>>(QDataStream& s, icHeader& h);
QDataStream& operator<<(QDataStream& s, const icHeader& h);
QDataStream& operator>>(QDataStream& s, icTag& t);
QDataStream& operator<<(QDataStream& s, const icTag& t);
QDataStream& operator>>(QDataStream& s, icTagBase& t);
QDataStream& operator<<(QDataStream& s, const icTagBase& t);
QDataStream& operator>>(QDataStream& s, icXYZNumber& x);
QDataStream& operator<<(QDataStream& s, const icXYZNumber& x);
QDataStream& operator>>(QDataStream& s, icDateTimeNumber& d);
QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& d);
QDataStream& operator>>(QDataStream& s, vec3fixed_t& v);
QDataStream& operator<<(QDataStream& s, const vec3fixed_t& v);

/// s15Fixed16 to float (value / 65536).
inline float s15Fixed16ToFloat(qint32 v)
{
    return float(double(v) / 65536.0);
}

/// XYZ number to a colour; values stored on a 0..100 scale come back to 0..1.
void Set(sCIEXYZ& out, const icXYZNumber& in);
/// XYZ number to a vector, without rescaling.
void Set(vec3real_t& out, const icXYZNumber& in);
/// Colour to XYZ number, each value * 65536 rounded half away from zero.
void Set(icXYZNumber& out, const sCIEXYZ& in);
void Set(QDateTime& out, const icDateTimeNumber& in);
void Set(icDateTimeNumber& out, const QDateTime& in);

/// Bytes between the device position and the device end (0 when unknown).
qint64 BytesLeft(const QDataStream& s);
/// True when `bytes` are left; otherwise marks the stream as read past its
/// end, with a critical diagnostic, so nothing is reserved for them.
bool EnsureAvailable(QDataStream& s, quint64 bytes);
/// Moves the device to `position`; a position at or past the device end
/// marks the stream as read past its end, with a critical diagnostic.
bool SeekWithin(QDataStream& s, qint64 position);
/// Marks the stream as holding corrupt data and writes `message` (a text
/// that carries its own newline).
void MarkCorrupt(QDataStream& s, const char* message);

/// Big-endian 16-bit samples.
bool ReadU16Array(QDataStream& s, uint16_t* out, size_t count);
/// 8-bit samples widened to 16 bits (v * 257).
bool ReadU8ArrayAsU16(QDataStream& s, uint16_t* out, size_t count);
bool WriteU16Array(QDataStream& s, const uint16_t* in, size_t count);
/// 16-bit samples narrowed to bytes, by / 257 or by keeping the high byte.
bool WriteU16ArrayAsU8(QDataStream& s, const uint16_t* in, size_t count, bool highByte);

/// Zero bytes up to the next multiple of four of the device position; true
/// when all were written (or none were needed).
bool WriteAlignment(QDataStream& s);
/// Moves the device to the next multiple of four (reading side).
bool SkipAlignment(QDataStream& s);

} // namespace Tavil::CMM
