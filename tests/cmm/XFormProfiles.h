#pragma once
// Profiles that transform tests run through, made in memory: the built-in
// sRGB profile, other matrix/TRC display profiles, a gray profile, a LUT-based RGB profile and a
// LUT-based CMYK printer profile of a simple ink model with a paper white
// that is not D50.

#include "cmm/Adaptation.h"
#include "cmm/InternalProcessing.h"
#include "cmm/Lut.h"
#include "cmm/Profile.h"
#include "cmm/ToneCurve.h"
#include "cmm/XForm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace XFormProfiles {

using namespace Tavil;
using namespace Tavil::CMM;

// Pixel-format codes: colour space << 16 | colours << 3 | bytes (0 float).
inline constexpr uint32_t RGB8 = 0x60019;
inline constexpr uint32_t RGB16 = 0x6001A;
inline constexpr uint32_t RGBA8 = 0x60099;
inline constexpr uint32_t Gray8 = 0x50009;
inline constexpr uint32_t Gray16 = 0x5000A;
inline constexpr uint32_t CMYK16 = 0x80022;
inline constexpr uint32_t Lab16 = 0x4001A;
inline constexpr uint32_t LabFloat = 0x40018;

inline constexpr float SRGBParams[5] = {2.4f, float(1.0 / 1.055), float(0.055 / 1.055), float(1.0 / 12.92), 0.04045f};

/// Red, green, blue colorant tags from the columns of an RGB-to-XYZ matrix.
inline void setColorants(cProfile& p, const mat33real_t& m)
{
    const icTagSignature tags[3] = {icSigRedColorantTag, icSigGreenColorantTag, icSigBlueColorantTag};
    for (int c = 0; c < 3; ++c)
        p.SetTag(tags[c], sCIEXYZ{m[0][c], m[1][c], m[2][c]});
}

/// sRGB primaries, a 6504 K white adapted to D50 and the sRGB curve with
/// `curveParams` (type 4), or a plain gamma when `gamma` > 0.
inline cProfile::ptr_t rgbProfile(float gamma = 0.0f,
                                  const sCIExyYTriple& primaries = {{0.64f, 0.33f, 1}, {0.30f, 0.60f, 1}, {0.15f, 0.06f, 1}})
{
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(icSigDisplayClass);
    p->SetColorSpace(icSigRgbData);
    p->SetPCS(icSigXYZData);
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    mat33real_t m;
    BuildRGB2XYZ_TransferMatrix(m, sCIExyY{white.x, white.y, 1.0f}, primaries);
    AdaptMatrixToD50(m, white);
    setColorants(*p, m);
    sCIEXYZ whiteXYZ;
    whiteXYZ.Set(white);
    p->SetTag(icSigMediaWhitePointTag, whiteXYZ);
    const cGammaTable curve = gamma > 0.0f ? cGammaTable(1024, gamma) : cGammaTable(1024, 4, SRGBParams);
    p->SetTag(icSigRedTRCTag, curve);
    p->SetTag(icSigGreenTRCTag, curve);
    p->SetTag(icSigBlueTRCTag, curve);
    return p;
}

inline cProfile::ptr_t srgbProfile() { return cProfile::Create_sRGB(); }

inline cProfile::ptr_t grayProfile(float gamma)
{
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(icSigDisplayClass);
    p->SetColorSpace(icSigGrayData);
    p->SetPCS(icSigXYZData);
    p->SetTag(icSigMediaWhitePointTag, D50XYZ());
    p->SetTag(icSigGrayTRCTag, cGammaTable(256, gamma));
    return p;
}

/// Samples `from` into a LUT through a transform without precalculation.
inline cLUT sampledTable(const cProfile* from, uint32_t fromCode, const cProfile* to, uint32_t toCode,
                         icRenderingIntent intent)
{
    const cXForm xform(from, fromCode, to, toCode, intent, XForm_NoPrecalculation);
    cLUT lut;
    if (xform.IsValid())
        xform.PrecalculateDeviceLink(lut, XFormFlags());
    lut.SetTagType(icSigLut16Type);
    return lut;
}

/// An RGB output profile of LUTs only ('A2B0', 'B2A0' in Lab), sampled from
/// a matrix/TRC profile with a plain gamma and wide primaries.
inline cProfile::ptr_t lutRgbProfile()
{
    const cProfile::ptr_t shaper = rgbProfile(1.8f, {{0.68f, 0.31f, 1}, {0.21f, 0.71f, 1}, {0.15f, 0.06f, 1}});
    const cProfile::ptr_t lab = cProfile::CreateLab();
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(icSigOutputClass);
    p->SetColorSpace(icSigRgbData);
    p->SetPCS(icSigLabData);
    p->SetTag(icSigMediaWhitePointTag, D50XYZ());
    p->SetTag(icSigAToB0Tag, sampledTable(shaper.get(), RGB16, lab.get(), Lab16, icPerceptual));
    cLUT toDevice = sampledTable(lab.get(), Lab16, shaper.get(), RGB16, icPerceptual);
    p->SetTag(icSigBToA0Tag, toDevice);
    return p;
}

/// Subtractive ink model: cyan, magenta, yellow absorb mostly red, green,
/// blue; K absorbs all. Reflectances relative to the paper.
inline std::array<double, 3> inkReflectance(const double* cmyk, double blackAbsorb)
{
    const double absorb[4][3] = {{0.92, 0.25, 0.06}, {0.12, 0.90, 0.20}, {0.03, 0.10, 0.88},
                                 {blackAbsorb, blackAbsorb, blackAbsorb}};
    std::array<double, 3> r{1.0, 1.0, 1.0};
    for (int ink = 0; ink < 4; ++ink)
        for (int c = 0; c < 3; ++c)
            r[size_t(c)] *= 1.0 - absorb[ink][c] * cmyk[ink];
    return r;
}

/// Media-relative Lab of a CMYK value (paper white is L = 100).
inline sCIELab inkLab(const double* cmyk, double blackAbsorb)
{
    static const mat33real_t toXYZ = [] {
        mat33real_t m;
        sCIExyY d50;
        d50.Set(D50XYZ());
        BuildRGB2XYZ_TransferMatrix(m, sCIExyY{d50.x, d50.y, 1.0f},
                                    {{0.64f, 0.33f, 1}, {0.30f, 0.60f, 1}, {0.15f, 0.06f, 1}});
        return m;
    }();
    const std::array<double, 3> r = inkReflectance(cmyk, blackAbsorb);
    const vec3real_t xyz = toXYZ * vec3real_t(float(r[0]), float(r[1]), float(r[2]));
    sCIELab lab;
    lab.Set(sCIEXYZ{xyz[0], xyz[1], xyz[2]});
    return lab;
}

/// The paper white of the CMYK profile: yellowish and darker than D50.
inline sCIEXYZ paperWhite() { return {0.86f, 0.90f, 0.66f}; }

/// A version 2 CMYK printer profile: 'A2B0'/'A2B1' sampled from the ink
/// model, 'B2A0'/'B2A1' inverting it with a black generation that starts in
/// the midtones; media white `paperWhite()`. A negative `blackAbsorb` makes
/// black ink lighten the paper.
inline cProfile::ptr_t cmykProfile(double blackAbsorb = 0.90)
{
    cLUT toPCS(9, 4, 3, false);
    toPCS.SetTagType(icSigLut16Type);
    toPCS.Sample3DGrid(
        [blackAbsorb](const uint16_t* in, uint16_t* out) {
            const double cmyk[4] = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0};
            inkLab(cmyk, blackAbsorb).ToFixed(out);
            return 1;
        },
        eSampler_Flags());

    cLUT toDevice(17, 3, 4, false);
    toDevice.SetTagType(icSigLut16Type);
    toDevice.Sample3DGrid(
        [&toPCS](const uint16_t* in, uint16_t* out) {
            sCIELab lab;
            lab.SetFromFixed(in);
            // Black ink grows from L = 60 down to full at L = 10.
            const double k = std::clamp((60.0 - lab.L) / 50.0, 0.0, 1.0) * 0.85;
            uint16_t target[4] = {in[0], in[1], in[2], uint16_t(std::lround(k * 65535.0))};
            const uint16_t hint[4] = {0x4000, 0x4000, 0x4000, 1};
            toPCS.EvalReverse(target, out, hint);
            return 1;
        },
        eSampler_Flags());

    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(icSigOutputClass);
    p->SetColorSpace(icSigCmykData);
    p->SetPCS(icSigLabData);
    p->SetTag(icSigMediaWhitePointTag, paperWhite());
    p->SetTag(icSigAToB0Tag, toPCS);
    p->SetTag(icSigAToB1Tag, toPCS);
    p->SetTag(icSigBToA0Tag, toDevice);
    p->SetTag(icSigBToA1Tag, toDevice);
    return p;
}

/// Runs a transform on one pixel of 16-bit words.
inline std::array<uint16_t, 16> eval(const cXForm& xform, std::initializer_list<uint16_t> in)
{
    std::array<uint16_t, 16> a{}, out{};
    std::copy(in.begin(), in.end(), a.begin());
    xform.Eval(a.data(), out.data());
    return out;
}

inline sCIELab labOf(const uint16_t* v)
{
    sCIELab lab;
    lab.SetFromFixed(v);
    return lab;
}

} // namespace XFormProfiles
