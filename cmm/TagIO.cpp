// Dispatch of tag signatures to their classes.

#include "cmm/TagIO.h"

#include "cmm/ColorTypes.h"
#include "cmm/IccStream.h"
#include "cmm/Lut.h"
#include "cmm/Matrix3.h"
#include "cmm/Profile.h"
#include "cmm/TagTypes.h"
#include "cmm/ToneCurve.h"

#include <QDateTime>
#include <QString>

namespace Tavil::CMM {

// Ties each tag signature to one in-memory type for creating, loading and saving. CreateTag,
// LoadTag and SaveTag all switch on the class returned here, so an object loaded under a signature
// has the type that SaveTag later asks for under the same signature. Loading checks the size, runs
// the matching reader and hands back a type-erased holder; saving unwraps the holder again and
// refuses one of another type. Moving a signature to another class therefore changes all three at
// once, while a new class needs a branch in each switch.
eTagClass TagClassOf(icTagSignature sig)
{
    switch (uint32_t(sig)) {
    case icSig("desc"):
    case icSig("cprt"):
    case icSig("dmnd"):
    case icSig("dmdd"):
    case icSig("targ"):
    case icSig("vued"):
        return eTagClass::Text;
    case icSig("rXYZ"):
    case icSig("gXYZ"):
    case icSig("bXYZ"):
    case icSig("wtpt"):
    case icSig("bkpt"):
        return eTagClass::XYZ;
    case icSig("chad"):
        return eTagClass::Matrix;
    case icSig("rTRC"):
    case icSig("gTRC"):
    case icSig("bTRC"):
    case icSig("kTRC"):
        return eTagClass::Curve;
    case icSig("A2B0"):
    case icSig("A2B1"):
    case icSig("A2B2"):
    case icSig("B2A0"):
    case icSig("B2A1"):
    case icSig("B2A2"):
    case icSig("pre0"):
    case icSig("pre1"):
    case icSig("pre2"):
    case icSig("gamt"):
        return eTagClass::LUT;
    case icSig("chrm"):
        return eTagClass::Chromaticity;
    case icSig("calt"):
        return eTagClass::DateTime;
    // Not an error: a signature without a case, such as 'tech', is carried as a block of bytes and
    // can be written back.
    default:
        return eTagClass::Raw;
    }
}

std::unique_ptr<cTagData> CreateTag(icTagSignature sig, const cTagData* source)
{
    // The signature plays no part here: the copy has the type of its source. If that type does not
    // fit the signature, SaveTag will refuse the object later.
    if (source)
        return source->clone();
    switch (TagClassOf(sig)) {
    case eTagClass::Text:
        return std::make_unique<tTagData<QString>>();
    case eTagClass::XYZ:
        return std::make_unique<tTagData<sCIEXYZ>>();
    case eTagClass::Matrix:
        return std::make_unique<tTagData<mat33real_t>>();
    case eTagClass::Curve:
        return std::make_unique<tTagData<cGammaTable>>();
    case eTagClass::LUT:
        return std::make_unique<tTagData<cLUT>>();
    case eTagClass::Chromaticity:
        return std::make_unique<tTagData<sCIExyYTriple>>();
    case eTagClass::DateTime:
        return std::make_unique<tTagData<QDateTime>>();
    case eTagClass::Raw:
        break;
    }
    return std::make_unique<tTagData<sUnknownTag>>();
}

namespace {

/// Loads into a new object of type T with `reader`; null on failure.
template <class T, class Reader>
std::unique_ptr<cTagData> loadAs(sTagIO& io, Reader reader)
{
    auto object = std::make_unique<tTagData<T>>();
    // The reader's own result is not enough, because a read past the end shows only in the
    // stream's status. On failure the half-filled object is freed here and never reaches the
    // caller.
    if (!reader(object->value) || io.stream->status() != QDataStream::Ok)
        return nullptr;
    return object;
}

// Null when io.object is null or holds another type. The pointer refers into the holder and is
// valid only as long as that lives.
template <class T>
const T* objectAs(const sTagIO& io)
{
    const auto* typed = dynamic_cast<const tTagData<T>*>(io.object);
    return typed ? &typed->value : nullptr;
}

} // namespace

// The stream must stand at the element's start. Afterwards it stands wherever the reader stopped,
// not necessarily at the element's end, so a caller has to position it before each tag.
std::unique_ptr<cTagData> LoadTag(sTagIO& io, quint32 size)
{
    using namespace TagTypes;
    // The whole element must lie within the data before anything is read.
    if (!EnsureAvailable(*io.stream, size))
        return nullptr;
    switch (TagClassOf(io.signature)) {
    case eTagClass::Text:
        return loadAs<QString>(io, [&](QString& v) { return LoadText(io, size, v); });
    case eTagClass::XYZ:
        return loadAs<sCIEXYZ>(io, [&](sCIEXYZ& v) { return LoadXYZ(io, v); });
    case eTagClass::Matrix:
        return loadAs<mat33real_t>(io, [&](mat33real_t& v) { return LoadMatrix(io, size, v); });
    case eTagClass::Curve:
        return loadAs<cGammaTable>(io, [&](cGammaTable& v) { return LoadCurve(*io.stream, v); });
    case eTagClass::LUT:
        return loadAs<cLUT>(io, [&](cLUT& v) { return LoadLut(io, v); });
    case eTagClass::Chromaticity:
        return loadAs<sCIExyYTriple>(io, [&](sCIExyYTriple& v) { return LoadChromaticity(io, v); });
    case eTagClass::DateTime:
        return loadAs<QDateTime>(io, [&](QDateTime& v) { return LoadDateTime(io, v); });
    case eTagClass::Raw:
        break;
    }
    return loadAs<sUnknownTag>(io, [&](sUnknownTag& v) { return LoadRaw(io, size, v); });
}

bool SaveTag(sTagIO& io)
{
    using namespace TagTypes;
    // Stays false when objectAs finds no object of the expected type; nothing is written then, and
    // saveBigEndian gives up the whole save.
    bool written = false;
    switch (TagClassOf(io.signature)) {
    case eTagClass::Text:
        if (const auto* text = objectAs<QString>(io))
            written = SaveText(io, *text);
        break;
    case eTagClass::XYZ:
        if (const auto* xyz = objectAs<sCIEXYZ>(io))
            written = SaveXYZ(io, *xyz);
        break;
    case eTagClass::Matrix:
        if (const auto* matrix = objectAs<mat33real_t>(io))
            written = SaveMatrix(io, *matrix);
        break;
    // The one class whose writer is told the profile version; without a profile the curve is
    // written as for a version other than 4.
    case eTagClass::Curve:
        if (const auto* curve = objectAs<cGammaTable>(io))
            written = SaveCurve(*io.stream, *curve, io.profile && io.profile->IsVersion4());
        break;
    case eTagClass::LUT:
        if (const auto* lut = objectAs<cLUT>(io))
            written = SaveLut(io, *lut);
        break;
    case eTagClass::Chromaticity:
        if (const auto* primaries = objectAs<sCIExyYTriple>(io))
            written = SaveChromaticity(io, *primaries);
        break;
    case eTagClass::DateTime:
        if (const auto* dateTime = objectAs<QDateTime>(io))
            written = SaveDateTime(io, *dateTime);
        break;
    case eTagClass::Raw:
        if (const auto* block = objectAs<sUnknownTag>(io))
            written = SaveRaw(io, *block);
        break;
    }
    return written && io.stream->status() == QDataStream::Ok;
}

} // namespace Tavil::CMM
