/*
 * Builds curves, LUTs and whole profiles in memory for tests that write them, read them back and
 * compare. Constants rounded by q and samples cut to multiples of 257 fit the number formats of
 * the file, so rounding does not show up as a difference. The curve helpers feed
 * lutWithEveryStage, and both feed profileWithEveryTagType. From version 4 on, profiles also get
 * parametric curves.
 */
#pragma once
// Profiles and tag objects that tests write, read and damage.

#include "cmm/Lut.h"
#include "cmm/Matrix3.h"
#include "cmm/Profile.h"
#include "cmm/TagIO.h"
#include "cmm/ToneCurve.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace ProfileSamples {

using namespace Tavil::CMM;

// The top byte is the major version and the next four bits the minor one: 2.1 and 4.2.
inline constexpr uint32_t Version2 = 0x02100000;
inline constexpr uint32_t Version4 = 0x04200000;

inline cGammaTable gammaCurve(unsigned long n, float gamma)
{
    return cGammaTable(n, 1, &gamma);
}

/// The sRGB function with parameters that s15Fixed16 holds exactly, so that
/// a written and re-read curve is the same object.
constexpr float q(double v)
{
    // Rounds to the nearest 1/65536. The cast cuts towards zero, so the half takes the sign of v:
    // 2.4 * 65536 = 157286.4 becomes 157286. Below 256 in size the result fits the 24 bits of a
    // float exactly.
    return float(double(int64_t(v * 65536.0 + (v < 0 ? -0.5 : 0.5))) / 65536.0);
}
// In order: exponent, scale and offset of the power part, slope of the linear part, and the input
// where the two meet.
inline const float SRGBParams[] = {q(2.4), q(1.0 / 1.055), q(0.055 / 1.055), q(1.0 / 12.92), q(0.04045)};

inline cGammaTable sampledCurve(int n)
{
    cGammaTable t;
    t.Resize(static_cast<unsigned long>(n));
    // A square curve from 0 to 65535; n must be at least 2, or the divisor is zero. With n = 17,
    // entry 8 is 64 * 65535 / 256 = 16383. The ll suffix matters because the product passes 32
    // bits for longer tables.
    for (int i = 0; i < n; ++i)
        t.Table()[size_t(i)] = uint16_t((i * i * 65535ll) / ((n - 1) * (n - 1)));
    // The samples were written directly into the table, so the checksum has to be brought up to
    // date by hand.
    t.UpdateChecksum();
    return t;
}

/// A LUT of the given type with every stage the type can hold. Without
/// `parametric` its curves are gammas and samples only ('para' needs a
/// version-4 profile).
inline cLUT lutWithEveryStage(icTagTypeSignature type, bool parametric = true)
{
    cLUT lut(3, 3, 3, false);
    // The factor is odd, so the first 65536 samples all differ and a misplaced one is noticed:
    // entry 26 is 65546 % 65536 = 10.
    for (size_t i = 0; i < lut.Grid().size(); ++i)
        lut.Grid()[i] = uint16_t(i * 2521 % 65536);
    // Three different curves, so that swapped channels do not compare equal.
    const cGammaTable curves[3] = {gammaCurve(4096, 2.5f), sampledCurve(200),
                                   parametric ? cGammaTable(4096, 4, SRGBParams) : sampledCurve(17)};
    // lut8 holds 8-bit samples: v * 257 survives the trip through a byte.
    const auto eightBit = [](bool falling) {
        cGammaTable t = sampledCurve(256);
        // 1000 becomes 3 * 257 = 771, or 0x0303; its byte 0x03 expands to 771 again.
        for (uint16_t& v : t.Table())
            v = uint16_t(v / 257 * 257);
        // Makes the middle channel differ from its neighbours. It has to happen before the
        // checksum is taken.
        if (falling)
            std::reverse(t.Table().begin(), t.Table().end());
        t.UpdateChecksum();
        return t;
    };
    const cGammaTable curves256[3] = {eightBit(false), eightBit(true), eightBit(false)};
    lut.SetTagType(type);
    if (type == icSigLut8Type) {
        lut.SetLinearTable(CurveSet_Input, curves256);
        lut.SetLinearTable(CurveSet_Output, curves256);
        for (uint16_t& v : lut.Grid())
            v = uint16_t(v / 257 * 257);
    } else if (type == icSigLut16Type) {
        // A lut16 stores one entry count for all its input tables and one for its output tables,
        // so the three curves have the same length.
        const cGammaTable same[3] = {sampledCurve(300), sampledCurve(300), sampledCurve(300)};
        lut.SetLinearTable(CurveSet_Input, same);
        lut.SetLinearTable(CurveSet_Output, same);
    } else {
        lut.SetLinearTable(CurveSet_Input, curves);
        lut.SetLinearTable(CurveSet_Output, curves);
        // The additional curves and the matrix with offset sit on the output side of an A-to-B LUT
        // and on the input side of a B-to-A one.
        lut.SetLinearTable(type == icSigLutAtoBType ? CurveSet_Output2 : CurveSet_Input2, curves);
        lut.SetMatrix(type == icSigLutAtoBType ? LUT_HasOutputMatrix : LUT_HasInputMatrix,
                      mat33real_t{{0.9f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.2f, 0.8f}}, vec3real_t{0.01f, 0.0f, -0.02f});
    }
    // lut8 and lut16 have a single matrix without an offset; these fractions are exact in
    // s15Fixed16.
    if (type != icSigLutAtoBType && type != icSigLutBtoAType)
        lut.SetMatrix(mat33real_t{{0.5f, 0.25f, 0.25f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}});
    return lut;
}

/// A profile holding one tag of every class (and every LUT type).
inline cProfile profileWithEveryTagType(uint32_t version)
{
    cProfile p;
    p.SetFormatVersion(version);
    p.SetDeviceClass(icSigOutputClass);
    p.SetTag(icSigProfileDescriptionTag, QStringLiteral("Every tag, \u00e9t\u00e9"));
    p.SetTag(icSigCopyrightTag, QStringLiteral("No copyright"));
    p.SetTag(icSigDeviceMfgDescTag, QStringLiteral("Maker"));
    p.SetTag(icSigDeviceModelDescTag, QStringLiteral("Model"));
    p.SetTag(icSigCharTargetTag, QStringLiteral("Target"));
    p.SetTag(icSigViewingCondDescTag, QStringLiteral("Viewing"));
    // Values s15Fixed16 holds exactly, so the re-read objects compare equal.
    p.SetTag(icSigMediaWhitePointTag, sCIEXYZ{q(0.9642), q(1.0), q(0.8249)});
    p.SetTag(icSigMediaBlackPointTag, sCIEXYZ{q(0.01), q(0.0125), q(0.005)});
    p.SetTag(icSigRedColorantTag, sCIEXYZ{q(0.4360747), q(0.2225045), q(0.0139322)});
    p.SetTag(icSigGreenColorantTag, sCIEXYZ{q(0.3850649), q(0.7168786), q(0.0971045)});
    p.SetTag(icSigBlueColorantTag, sCIEXYZ{q(0.1430804), q(0.0606169), q(0.7141733)});
    p.SetTag(icSigChromaticAdaptationTag, mat33real_t{{q(1.0478), q(0.0229), q(-0.0501)},
                                                      {q(0.0295), q(0.9905), q(-0.0171)},
                                                      {q(-0.0092), q(0.0150), q(0.7521)}});
    p.SetTag(icSigRedTRCTag, sampledCurve(1024));
    p.SetTag(icSigGreenTRCTag, gammaCurve(4096, 2.5f));
    // Below version 4 the profile has no blue curve at all, not a sampled substitute.
    if (version >= 0x04000000)
        p.SetTag(icSigBlueTRCTag, cGammaTable(4096, 4, SRGBParams));
    p.SetTag(icSigGrayTRCTag, gammaCurve(4096, 1.0f));
    p.SetTag(icSigAToB0Tag, lutWithEveryStage(icSigLut8Type));
    p.SetTag(icSigAToB1Tag, lutWithEveryStage(icSigLut16Type));
    const bool version4 = version >= 0x04000000;
    p.SetTag(icSigAToB2Tag, lutWithEveryStage(icSigLutAtoBType, version4));
    p.SetTag(icSigBToA0Tag, lutWithEveryStage(icSigLutBtoAType, version4));
    p.SetTag(icSigChromaticityTag,
             sCIExyYTriple{{q(0.64), q(0.33), 1}, {q(0.30), q(0.60), 1}, {q(0.15), q(0.06), 1}});
    p.SetTag(icSigCalibrationDateTimeTag, QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6)));
    // The length is given because the literal contains zero bytes, where a plain conversion would
    // stop: 4 + 4 + 8 = 16.
    p.SetTag(icTagSignature(icSig("meta")), sUnknownTag{QByteArray("dict\0\0\0\0rawbytes", 16)});
    return p;
}

} // namespace ProfileSamples
