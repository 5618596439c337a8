/*
 * Converts colour records between CIE XYZ, xyY, Lab and LCh, packs XYZ and Lab into 16-bit triples
 * and back, and translates colour-space numbers to and from ICC signatures. The Set overloads
 * overwrite the record and return it for chaining, with Lab as the hub between XYZ and LCh. The
 * Lab conversions share one pair of curve helpers, labF and labInverseF, and use D50 when no white
 * is passed. sCIELab::Clamp borrows the LCh hue to pick a gamut edge. The signature lookups scan
 * constant tables in which the first match wins.
 */
#include "cmm/ColorTypes.h"

#include "cmm/Rounding.h"

#include <QtGlobal>

#include <cmath>

namespace Tavil::CMM {

namespace {

// CIE 1976: below (6/29)^3 the cube root is replaced by a straight line.
constexpr float LabEpsilon = 0.008856452f;
// The line meets the cube root at the knee: 0.008856452 * 7.787037 + 0.13793103 is about
// 0.2068966, which is 6/29, so labF has no step there.
constexpr float LabSlope = 7.787037f;
constexpr float LabOffset = 0.13793103f; // 16 / 116
constexpr float LabInverseKnee = 0.20689656f; // 6 / 29
constexpr float LabInverseSlope = 0.12841855f; // 1 / 7.787037

float labF(float t)
{
    return t <= LabEpsilon ? t * LabSlope + LabOffset : CubeRoot(t);
}

// Undoes labF, switching at the knee's output value rather than its input. An f below 16/116 would
// give a negative tristimulus value and returns 0 instead.
float labInverseF(float f)
{
    if (f > LabInverseKnee)
        return f * f * f;
    const float t = (f - LabOffset) * LabInverseSlope;
    return t < 0.0f ? 0.0f : t;
}

float clampAB(float v)
{
    // 127.9961 is the largest a or b the version 2 encoding can hold: 65535 / 256 - 128.
    return v < -128.0f ? -128.0f : v > 127.9961f ? 127.9961f : v;
}

float clampL(float v)
{
    return v < 0.0f ? 0.0f : v > 100.0f ? 100.0f : v;
}

} // namespace

float CubeRoot(float x)
{
    // frexp of 0, infinity or NaN gives no usable mantissa/exponent pair.
    if (x == 0.0f || !std::isfinite(x))
        return x;
    int e = 0;
    const float m = std::frexp(x, &e);
    // Splits the exponent into 3 * e3 + r with r in -2..0; the correction is needed because %
    // keeps the sign of e. For positive x, u then lies in 0.125..1, the one interval p / q has to
    // cover. For x = 8: m = 0.5, e = 4, r = -2, e3 = 2, u = 0.125, and its root 0.5 times 2^2
    // gives 2.
    int r = e % 3;
    if (r >= 1)
        r -= 3;
    const int e3 = (e - r) / 3;
    const double u = double(std::ldexp(m, r));
    const double p = (((45.2548339756803 * u + 192.2798368355061) * u + 119.16548242855816) * u
                         + 13.432501390862399) * u + 0.16361612265857542;
    const double q = (((14.808840932191346 * u + 151.97140510444356) * u + 168.52544141015682) * u
                         + 33.99059413502156) * u + 1.0;
    return float(std::ldexp(p / q, e3));
}

sCIEXYZ& sCIEXYZ::Set(const sCIExyY& c)
{
    // The chromaticity y is a divisor here, so it must not be zero.
    X = c.x / c.y * c.Y;
    Y = c.Y;
    Z = (1.0f - c.x - c.y) / c.y * c.Y;
    return *this;
}

sCIEXYZ& sCIEXYZ::Set(const sCIELab& lab)
{
    return Set(lab, D50XYZ());
}

sCIEXYZ& sCIEXYZ::Set(const sCIELab& lab, const sCIEXYZ& white)
{
    // L at or below zero is black whatever a and b hold; otherwise L = 0 with a = 50 would still
    // produce a positive X.
    if (lab.L <= 0.0f) {
        X = Y = Z = 0.0f;
        return *this;
    }
    const float fy = (lab.L + 16.0f) / 116.0f;
    // 0.002 and 0.005 are 1/500 and 1/200, inverting the a and b factors in sCIELab::Set.
    const float fx = fy + 0.002f * lab.a;
    const float fz = fy - 0.005f * lab.b;
    X = labInverseF(fx) * white.X;
    Y = labInverseF(fy) * white.Y;
    Z = labInverseF(fz) * white.Z;
    return *this;
}

sCIEXYZ& sCIEXYZ::SetFromFixed115(const uint16_t* s)
{
    constexpr float scale = 1.0f / 32768.0f;
    X = float(s[0]) * scale;
    Y = float(s[1]) * scale;
    Z = float(s[2]) * scale;
    return *this;
}

void sCIEXYZ::ToFixed115(uint16_t* s) const
{
    // Written as a negation so that a Y that is not a number also takes the black branch.
    if (!(Y > 0.0f)) {
        s[0] = s[1] = s[2] = 0;
        return;
    }
    const auto encode = [](float v) {
        if (v < 0.0f)
            return uint16_t(0);
        if (v > 1.99996f)
            return encodeU16(65534.6875f);
        return encodeU16(v * 32768.0f);
    };
    s[0] = encode(X);
    s[1] = encode(Y);
    s[2] = encode(Z);
}

bool sCIEXYZ::SetWhitePointFromTemp(int kelvin)
{
    // Works on a local record, so a rejected temperature leaves this one untouched.
    sCIExyY white;
    if (!white.SetWhitePointFromTemp(kelvin))
        return false;
    Set(white);
    return true;
}

sCIExyY& sCIExyY::Set(const sCIEXYZ& c)
{
    // The sum must not be zero: an all-zero XYZ has no chromaticity.
    const float s = 1.0f / (c.X + c.Y + c.Z);
    x = c.X * s;
    y = c.Y * s;
    Y = c.Y;
    return *this;
}

bool sCIExyY::SetWhitePointFromTemp(int kelvin)
{
    if (kelvin < 4000 || kelvin > 25000) {
        qCritical("WhitePointFromTemp: invalid temperature\n");
        return false;
    }
    const float t = float(kelvin);
    const float t2 = t * t;
    const float t3 = t2 * t;
    float xd;
    // The locus is two cubics in 1/T that change over at 7000 K, and y follows from x. For 6500 K,
    // x is about 0.3128 and y about 0.3292.
    if (kelvin <= 7000)
        xd = -4.607e9f / t3 + 2.9678e6f / t2 + 0.09911e3f / t + 0.244063f;
    else
        xd = -2.0064e9f / t3 + 1.9018e6f / t2 + 0.24748e3f / t + 0.23704f;
    x = xd;
    y = -3.0f * xd * xd + 2.87f * xd - 0.275f;
    Y = 1.0f;
    return true;
}

sCIELab& sCIELab::Set(const sCIEXYZ& xyz)
{
    return Set(xyz, D50XYZ());
}

sCIELab& sCIELab::Set(const sCIEXYZ& xyz, const sCIEXYZ& white)
{
    // Gives black exact zeros instead of relying on 116 * 16/116 - 16 cancelling in single
    // precision.
    if (xyz.X == 0.0f && xyz.Y == 0.0f && xyz.Z == 0.0f) {
        L = a = b = 0.0f;
        return *this;
    }
    const float fx = labF(xyz.X / white.X);
    const float fy = labF(xyz.Y / white.Y);
    const float fz = labF(xyz.Z / white.Z);
    L = 116.0f * fy - 16.0f;
    a = 500.0f * (fx - fy);
    b = 200.0f * (fy - fz);
    return *this;
}

sCIELab& sCIELab::Set(const sCIELCh& lch)
{
    constexpr float degToRad = 0.017453292f;
    L = clampL(lch.L);
    a = clampAB(lch.C * std::cos(lch.h * degToRad));
    b = clampAB(lch.C * std::sin(lch.h * degToRad));
    return *this;
}

sCIELab& sCIELab::SetFromFixed(const uint16_t* s)
{
    constexpr float ab = 1.0f / 256.0f;
    // The factor is 100 / 65280, so codes above 0xFF00 decode to more than 100, up to about
    // 100.39; no clamp is applied.
    L = float(s[0]) * 0.0015318628f;
    a = float(s[1]) * ab - 128.0f;
    b = float(s[2]) * ab - 128.0f;
    return *this;
}

sCIELab& sCIELab::SetFromFixed_V4(const uint16_t* s)
{
    L = float(s[0]) * 0.0015259022f;
    a = float(s[1]) * 0.0038910506f - 128.0f;
    b = float(s[2]) * 0.0038910506f - 128.0f;
    return *this;
}

void sCIELab::ToFixed(uint16_t* s) const
{
    const float l = L < 0.0f ? 0.0f : L > 100.0f ? 65280.0f : L * 652.8f;
    const auto ab = [](float v) {
        // The upper limit is 255.99609375 because 255.99609375 * 256 is 65535, the last 16-bit
        // code.
        const float shifted = v < -128.0f ? 0.0f : v > 127.9961f ? 255.99609375f : v + 128.0f;
        return encodeU16(shifted * 256.0f);
    };
    s[0] = encodeU16(l);
    s[1] = ab(a);
    s[2] = ab(b);
}

void sCIELab::ToFixed_V4(uint16_t* s) const
{
    const float l = L < 0.0f ? 0.0f : L > 100.0f ? 65534.996f : L * 655.35f;
    const auto ab = [](float v) {
        // The scale of 257 puts the top at a = 127, as 255 * 257 is 65535. Zero becomes 128 * 257
        // = 32896, or 0x8080.
        const float shifted = v < -128.0f ? 0.0f : v > 127.0f ? 255.0f : v + 128.0f;
        return encodeU16(shifted * 257.0f);
    };
    s[0] = encodeU16(l);
    s[1] = ab(a);
    s[2] = ab(b);
}

sCIELab& sCIELab::Clamp(float amax, float amin, float bmax, float bmin)
{
    if (L < 0.0f) {
        L = a = b = 0.0f;
        return *this;
    }
    if (L > 100.0f)
        L = 100.0f;
    if (a >= amin && a <= amax && b >= bmin && b <= bmax)
        return *this;
    // On the b axis the slope b / a below would divide by zero, so the b limit is taken directly.
    if (a == 0.0f) {
        b = b < 0.0f ? bmin : bmax;
        return *this;
    }
    sCIELCh lch;
    lch.Set(*this);
    const float h = lch.h;
    // Keeping b / a constant preserves the hue while the colour moves to the edge its 45-degree
    // sector faces. With a = 200, b = 100 and amax = 127, the slope is 0.5 and the result is a =
    // 127, b = 63.5.
    const float slope = b / a;
    if ((h >= 0.0f && h < 45.0f) || (h >= 315.0f && h <= 360.0f)) {
        a = amax;
        b = amax * slope;
    } else if (h >= 45.0f && h < 135.0f) {
        b = bmax;
        a = bmax / slope;
    } else if (h >= 135.0f && h < 225.0f) {
        a = amin;
        b = amin * slope;
    } else if (h >= 225.0f && h < 315.0f) {
        b = bmin;
        a = bmin / slope;
    } else {
        // sCIELCh::Set leaves h in 0..360, so this is reached when the hue is not a number; a and
        // b stay as they were.
        qCritical("Invalid angle\n");
    }
    return *this;
}

sCIELCh& sCIELCh::Set(const sCIELab& lab)
{
    L = clampL(lab.L);
    const float a = clampAB(lab.a);
    const float b = clampAB(lab.b);
    C = std::sqrt(a * a + b * b);
    if (a == 0.0f && b == 0.0f) {
        h = 0.0f;
        return *this;
    }
    h = std::atan2(b, a) * 57.29578f;
    while (h < 0.0f)
        h += 360.0f;
    // Needed after the first loop too: a tiny negative angle plus 360 can round to exactly 360,
    // which must become 0.
    while (h >= 360.0f)
        h -= 360.0f;
    return *this;
}

namespace {

struct SpaceEntry {
    eColorSpace space;
    uint32_t signature;
};

// GRAY and RGB are listed twice, so both engine numbers find their signature, but a search by
// signature stops at the lower number.
constexpr SpaceEntry spaceTable[] = {
    {CS_Gray1, icSig("GRAY")}, {CS_RGB1, icSig("RGB ")}, {CS_XYZ, icSig("XYZ ")}, {CS_Lab, icSig("Lab ")},
    {CS_Gray, icSig("GRAY")}, {CS_RGB, icSig("RGB ")}, {CS_CMY, icSig("CMY ")}, {CS_CMYK, icSig("CMYK")},
    {CS_YCbCr, icSig("YCbr")}, {CS_Luv, icSig("Luv ")}, {CS_LuvK, icSig("LuvK")}, {CS_HSV, icSig("HSV ")},
    {CS_HLS, icSig("HLS ")}, {CS_Yxy, icSig("Yxy ")}, {CS_MCH6, icSig("MCH6")}, {CS_MCH7, icSig("MCH7")},
    {CS_MCH8, icSig("MCH8")}, {CS_MCH9, icSig("MCH9")}, {CS_MCHA, icSig("MCHA")}, {CS_MCHB, icSig("MCHB")},
    {CS_MCHC, icSig("MCHC")}, {CS_MCHD, icSig("MCHD")}, {CS_MCHE, icSig("MCHE")}, {CS_MCHF, icSig("MCHF")},
};

// The ICC numbered-colour signatures of six colours and more share the
// engine's multichannel numbers.
constexpr SpaceEntry numberedTable[] = {
    {CS_MCH6, icSig("6CLR")}, {CS_MCH7, icSig("7CLR")}, {CS_MCH8, icSig("8CLR")}, {CS_MCH9, icSig("9CLR")},
    {CS_MCHA, icSig("ACLR")}, {CS_MCHB, icSig("BCLR")}, {CS_MCHC, icSig("CCLR")}, {CS_MCHD, icSig("DCLR")},
    {CS_MCHE, icSig("ECLR")}, {CS_MCHF, icSig("FCLR")},
};

} // namespace

icColorSpaceSignature ColorSpace_CMM2ICC(eColorSpace space)
{
    for (const SpaceEntry& e : spaceTable)
        if (e.space == space)
            return icColorSpaceSignature(e.signature);
    return icSigUnsetColorSpace;
}

eColorSpace ColorSpace_ICC2CMM(icColorSpaceSignature signature)
{
    // Gray and RGB are answered before the table search, which would return CS_Gray1 and CS_RGB1.
    if (signature == icSigGrayData)
        return CS_Gray;
    if (signature == icSigRgbData)
        return CS_RGB;
    for (const SpaceEntry& e : spaceTable)
        if (e.signature == signature)
            return e.space;
    // Kept apart from spaceTable so that ColorSpace_CMM2ICC writes the MCH form, while both forms
    // are accepted here.
    for (const SpaceEntry& e : numberedTable)
        if (e.signature == signature)
            return e.space;
    return CS_Any;
}

} // namespace Tavil::CMM
