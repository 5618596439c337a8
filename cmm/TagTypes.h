#pragma once
// Readers and writers of the tag classes, used by the dispatch in TagIO.cpp.
// Internal to the colour engine.

#include "cmm/TagIO.h"

#include <QString>

#include <initializer_list>

namespace Tavil::CMM {

class cGammaTable;
class cLUT;
struct sCIEXYZ;
struct sCIExyYTriple;
struct mat33real_t;

namespace TagTypes {

/// Reads the element base; false, with the stream marked corrupt, for a type
/// of 0 ("Bad icTagBase") or one not in `accepted` ("Bad tag signature").
bool ReadTypeBase(QDataStream& s, std::initializer_list<quint32> accepted, quint32& type);

bool LoadText(sTagIO& io, quint32 size, QString& text);
bool SaveText(sTagIO& io, const QString& text);

bool LoadXYZ(sTagIO& io, sCIEXYZ& xyz);
bool SaveXYZ(sTagIO& io, const sCIEXYZ& xyz);
bool LoadMatrix(sTagIO& io, quint32 size, mat33real_t& matrix);
bool SaveMatrix(sTagIO& io, const mat33real_t& matrix);
bool LoadChromaticity(sTagIO& io, sCIExyYTriple& primaries);
bool SaveChromaticity(sTagIO& io, const sCIExyYTriple& primaries);
bool LoadDateTime(sTagIO& io, QDateTime& dateTime);
bool SaveDateTime(sTagIO& io, const QDateTime& dateTime);
bool LoadRaw(sTagIO& io, quint32 size, sUnknownTag& block);
bool SaveRaw(sTagIO& io, const sUnknownTag& block);

/// One 'curv' or 'para' element at the stream position.
bool LoadCurve(QDataStream& s, cGammaTable& curve);
/// An unchanged parametric curve of type 1 is a 'curv' gamma (in version 4
/// only when u8Fixed8 holds it exactly); of types 2..5 a 'para' in profiles
/// of version 4. Every other curve is written sampled.
bool SaveCurve(QDataStream& s, const cGammaTable& curve, bool version4);

bool LoadLut(sTagIO& io, cLUT& lut);
bool SaveLut(sTagIO& io, const cLUT& lut);

// Per LUT type (TagTypesLut.cpp and TagTypesLutV4.cpp).
bool Load_8(sTagIO& io, cLUT& lut);
bool Load_16(sTagIO& io, cLUT& lut);
bool Load_AtoB_V4(sTagIO& io, cLUT& lut);
bool Load_BtoA_V4(sTagIO& io, cLUT& lut);
bool Save_8(sTagIO& io, const cLUT& lut);
bool Save_16(sTagIO& io, const cLUT& lut);
bool Save_AtoB_V4(sTagIO& io, const cLUT& lut);
bool Save_BtoA_V4(sTagIO& io, const cLUT& lut);
/// The CLUT element of a version-4 LUT at an absolute device position.
bool ReadCLUT_V4(sTagIO& io, cLUT& lut, qint64 position);

} // namespace TagTypes
} // namespace Tavil::CMM
