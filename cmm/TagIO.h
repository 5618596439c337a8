#pragma once
// Reading and writing the tagged elements of ICC profiles. The signature of
// a tag selects its class, and the class its in-memory type:
//
//   text   'desc' 'cprt' 'dmnd' 'dmdd' 'targ' 'vued'   QString
//   XYZ    'rXYZ' 'gXYZ' 'bXYZ' 'wtpt' 'bkpt'          sCIEXYZ
//   matrix 'chad'                                      mat33real_t
//   curve  'rTRC' 'gTRC' 'bTRC' 'kTRC'                 cGammaTable
//   LUT    'A2Bn' 'B2An' 'pren' 'gamt'                 cLUT
//   chromaticity 'chrm'                                sCIExyYTriple
//   date-time    'calt'                                QDateTime
//   raw    every other signature                       sUnknownTag
//
// Reads leave the stream in an error state, with one critical line, when the
// data are corrupt; every size is checked against the data left first.

#include "cmm/IccSignatures.h"
#include "cmm/TagData.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>

class QDataStream;

namespace Tavil::CMM {

class cProfile;

/// What a tag reader or writer works on.
struct sTagIO {
    const cProfile* profile = nullptr;
    QDataStream* stream = nullptr;
    icTagSignature signature{};
    /// Position of the element's start on the stream's device.
    qint64 offset = 0;
    /// The object to write.
    const cTagData* object = nullptr;
};

/// A tag kept as the bytes of its whole element, type signature included.
struct sUnknownTag {
    QByteArray data;
    bool operator==(const sUnknownTag&) const = default;
};

enum class eTagClass { Text, XYZ, Matrix, Curve, LUT, Chromaticity, DateTime, Raw };

eTagClass TagClassOf(icTagSignature sig);

/// A copy of `source`, or with null a new default object of the class.
std::unique_ptr<cTagData> CreateTag(icTagSignature sig, const cTagData* source = nullptr);
/// Reads the element at the stream position (the tag table's `size`); null
/// on failure, with the stream in an error state.
std::unique_ptr<cTagData> LoadTag(sTagIO& io, quint32 size);
/// Writes io.object at the stream position; false on failure.
bool SaveTag(sTagIO& io);

} // namespace Tavil::CMM
