// Element base, XYZ, 'sf32' matrix, chromaticity, date-time and raw tags.

#include "cmm/IccStream.h"
#include "cmm/Matrix3.h"
#include "cmm/Rounding.h"
#include "cmm/TagTypes.h"

#include <QtGlobal>

#include <algorithm>

namespace Tavil::CMM::TagTypes {

namespace {
// An old encoding of the 'XYZ ' type word that profiles in the wild carry.
constexpr quint32 LegacyXYZType = 0x07C3B10C;
} // namespace

bool ReadTypeBase(QDataStream& s, std::initializer_list<quint32> accepted, quint32& type)
{
    icTagBase base;
    s >> base;
    // The type is handed out before the checks, so it is set even when false is returned and must
    // not be used then.
    type = base.sig;
    if (s.status() != QDataStream::Ok)
        return false;
    if (type == 0) {
        MarkCorrupt(s, "Bad icTagBase\n");
        return false;
    }
    // Callers list legacy type words beside the regular one, and get back the word as it was
    // found.
    if (std::find(accepted.begin(), accepted.end(), type) == accepted.end()) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Bad tag signature %x found\n", type);
        return false;
    }
    return true;
}

bool LoadXYZ(sTagIO& io, sCIEXYZ& xyz)
{
    QDataStream& s = *io.stream;
    quint32 type = 0;
    if (!ReadTypeBase(s, {icSigXYZType, LegacyXYZType}, type))
        return false;
    icXYZNumber number;
    s >> number;
    // The conversion runs before the status is known, so after a failed read xyz has been
    // overwritten and only the result tells whether it counts.
    Set(xyz, number);
    return s.status() == QDataStream::Ok;
}

// Writes the regular type word even for a value that was read under the legacy one.
bool SaveXYZ(sTagIO& io, const sCIEXYZ& xyz)
{
    icXYZNumber number;
    Set(number, xyz);
    *io.stream << icTagBase{icSigXYZType, 0} << number;
    return io.stream->status() == QDataStream::Ok;
}

bool LoadMatrix(sTagIO& io, quint32 size, mat33real_t& matrix)
{
    QDataStream& s = *io.stream;
    quint32 type = 0;
    if (!ReadTypeBase(s, {icSigS15Fixed16ArrayType}, type))
        return false;
    // The type base takes 8 bytes and nine 4-byte values take 36, which gives 44. Up to 11
    // trailing bytes are tolerated; at 56 there would be room for another row of three.
    if (size < 44 || size > 55) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Bad array size of %lu entries.\n", static_cast<unsigned long>(size / 12));
        return false;
    }
    mat33fixed_t fixed;
    s >> fixed[0] >> fixed[1] >> fixed[2];
    matrix = mat33real_t(fixed);
    return s.status() == QDataStream::Ok;
}

bool SaveMatrix(sTagIO& io, const mat33real_t& matrix)
{
    // The file holds s15Fixed16 words, so the values pass through a fixed-point matrix and are
    // rounded to steps of 1/65536.
    mat33fixed_t fixed;
    fixed = matrix;
    *io.stream << icTagBase{icSigS15Fixed16ArrayType, 0} << fixed[0] << fixed[1] << fixed[2];
    return io.stream->status() == QDataStream::Ok;
}

bool LoadChromaticity(sTagIO& io, sCIExyYTriple& primaries)
{
    QDataStream& s = *io.stream;
    quint32 type = 0;
    if (!ReadTypeBase(s, {icSigChromaticityType}, type))
        return false;
    quint16 channels = 0, colorant = 0;
    s >> channels >> colorant;
    if (s.status() != QDataStream::Ok)
        return false;
    if (channels != 3) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Bad channels count %d.\n", int(channels));
        return false;
    }
    // The coordinates are unsigned 16.16 numbers: 41943 / 65536 gives about 0.64. The tag has no
    // luminance, so Y is set to 1, and SaveChromaticity does not write it.
    for (sCIExyY* p : {&primaries.Red, &primaries.Green, &primaries.Blue}) {
        quint32 x = 0, y = 0;
        s >> x >> y;
        *p = {float(double(x) / 65536.0), float(double(y) / 65536.0), 1.0f};
    }
    return s.status() == QDataStream::Ok;
}

bool SaveChromaticity(sTagIO& io, const sCIExyYTriple& primaries)
{
    QDataStream& s = *io.stream;
    s << icTagBase{icSigChromaticityType, 0} << quint16(3) << quint16(0);
    // Negative coordinates are raised to 0, because the unsigned cast would turn -1 into
    // 0xFFFFFFFF, which reads back as nearly 65536.
    for (const sCIExyY* p : {&primaries.Red, &primaries.Green, &primaries.Blue})
        s << quint32(std::max(0, toFixed1516(p->x))) << quint32(std::max(0, toFixed1516(p->y)));
    return s.status() == QDataStream::Ok;
}

bool LoadDateTime(sTagIO& io, QDateTime& dateTime)
{
    QDataStream& s = *io.stream;
    quint32 type = 0;
    if (!ReadTypeBase(s, {icSigDateTimeType}, type))
        return false;
    icDateTimeNumber number;
    s >> number;
    Set(dateTime, number);
    return s.status() == QDataStream::Ok;
}

bool SaveDateTime(sTagIO& io, const QDateTime& dateTime)
{
    icDateTimeNumber number;
    Set(number, dateTime);
    *io.stream << icTagBase{icSigDateTimeType, 0} << number;
    return io.stream->status() == QDataStream::Ok;
}

bool LoadRaw(sTagIO& io, quint32 size, sUnknownTag& block)
{
    QDataStream& s = *io.stream;
    // The size is checked before the buffer is allocated, so a corrupt length cannot ask for more
    // memory than the data could fill.
    if (size == 0 || !EnsureAvailable(s, size))
        return false;
    block.data.resize(qsizetype(size));
    // No type base is parsed here and SaveRaw adds none, so the block passes through byte for
    // byte.
    return s.readRawData(block.data.data(), int(size)) == int(size);
}

bool SaveRaw(sTagIO& io, const sUnknownTag& block)
{
    const int size = int(block.data.size());
    return io.stream->writeRawData(block.data.constData(), size) == size;
}

} // namespace Tavil::CMM::TagTypes
