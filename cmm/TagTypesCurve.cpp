// Tone-curve elements: 'curv' (sampled, or a single gamma) and 'para'
// (ICC parametric functions 0..4).

#include "cmm/IccStream.h"
#include "cmm/Rounding.h"
#include "cmm/TagTypes.h"
#include "cmm/ToneCurve.h"

#include <QtGlobal>

#include <cmath>

namespace Tavil::CMM::TagTypes {

namespace {
// An old encoding of the 'curv' type word that profiles in the wild carry.
constexpr quint32 LegacyCurveType = 0x9478EE00;
/// Samples of a curve built from a gamma or a parametric function.
constexpr unsigned long BuiltCurveSamples = 4096;
} // namespace

bool LoadCurve(QDataStream& s, cGammaTable& curve)
{
    quint32 type = 0;
    if (!ReadTypeBase(s, {icSigCurveType, LegacyCurveType, icSigParametricCurveType}, type))
        return false;

    if (type == icSigParametricCurveType) {
        quint16 function = 0, reserved = 0;
        s >> function >> reserved;
        if (s.status() != QDataStream::Ok)
            return false;
        if (function > 4) {
            s.setStatus(QDataStream::ReadCorruptData);
            qCritical("Unknown parametric curve type '%d' found.\n", int(function));
            return false;
        }
        float params[10] = {};
        const int count = cGammaParams::ParamCount(function + 1);
        for (int i = 0; i < count; ++i) {
            qint32 v = 0;
            s >> v;
            params[i] = s15Fixed16ToFloat(v);
        }
        if (s.status() != QDataStream::Ok)
            return false;
        curve.Build(BuiltCurveSamples, function + 1, params);
        return true;
    }

    quint32 count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok)
        return false;
    if (count >= 65536) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Too large curve table: %d items.\n", int(count));
        return false;
    }
    if (count == 1) {
        quint16 gamma = 0;
        s >> gamma;
        if (s.status() != QDataStream::Ok)
            return false;
        const float g = float(gamma) / 256.0f;
        curve.Build(BuiltCurveSamples, 1, &g);
        return true;
    }
    if (count == 0) {
        // No samples: the identity.
        curve.Resize(2);
        curve.Table() = {0, 0xFFFF};
    } else {
        if (!EnsureAvailable(s, quint64(count) * 2))
            return false;
        curve.Resize(count);
        if (!ReadU16Array(s, curve.Table().data(), count))
            return false;
    }
    curve.UpdateChecksum();
    return true;
}

bool SaveCurve(QDataStream& s, const cGammaTable& curve, bool version4)
{
    const cGammaParams& p = curve.Params();
    // A plain gamma is 'curv' with one u8Fixed8 entry in every version, as
    // readers of version-2 and version-4 profiles alike expect; its
    // precision of 1/256 is the format's.
    if (curve.IsParametric() && p.type == 1) {
        s << icTagBase{icSigCurveType, 0} << quint32(1) << roundClampU16(256.0 * double(p.params[0]));
    } else if (curve.IsParametric() && version4) {
        s << icTagBase{icSigParametricCurveType, 0} << quint16(p.type - 1) << quint16(0);
        const int count = cGammaParams::ParamCount(p.type);
        for (int i = 0; i < count; ++i)
            s << qint32(toFixed1516(p.params[i]));
    } else {
        s << icTagBase{icSigCurveType, 0} << quint32(curve.Size());
        WriteU16Array(s, curve.Table().data(), size_t(curve.Size()));
    }
    return s.status() == QDataStream::Ok;
}

} // namespace Tavil::CMM::TagTypes
