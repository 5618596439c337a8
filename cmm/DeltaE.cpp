// Colour differences of sCIELab: CIE76, CIE94, CMC(1:1), BFD(1:1) and
// CIEDE2000. This colour is the reference, the argument the sample.

#include "cmm/ColorTypes.h"

#include <cmath>

namespace Tavil::CMM {

namespace {

// Hues stay in degrees throughout, like the constants in the formulas, and become radians at the
// trigonometric calls.
constexpr float DegToRad = 0.01745329f;
constexpr float RadToDeg = 57.29578f;

float cosDeg(float degrees)
{
    return std::cos(degrees * DegToRad);
}

float square(float v)
{
    return v * v;
}

/// Hue difference left over once lightness and chroma are accounted for.
float hueDifference(float deltaE76, float deltaL, float deltaC)
{
    // Lightness, chroma and hue differences are the perpendicular parts of the total: a deltaE76
    // of 5 with deltaL 3 and deltaC 0 leaves sqrt(25 - 9) = 4. For colours of equal hue, rounding
    // can push the remainder slightly below zero, where sqrt would give NaN, hence the test.
    const float h2 = deltaE76 * deltaE76 - deltaL * deltaL - deltaC * deltaC;
    return h2 > 0.0f ? std::sqrt(h2) : 0.0f;
}

/// CIELAB hue in degrees, 0..360, of a colour with the given a and b.
float hueDegrees(float a, float b)
{
    if (a == 0.0f && b == 0.0f)
        return 0.0f;
    float h = std::atan2(b, a) * RadToDeg;
    // atan2 covers -180..180, so the lower half plane has to be wrapped: a = 0, b = -1 gives -90
    // and becomes 270.
    if (h < 0.0f)
        h += 360.0f;
    else if (h >= 360.0f)
        h -= 360.0f;
    return h;
}

} // namespace

float sCIELab::DeltaE(const sCIELab& other) const
{
    // Two colours of zero lightness count as equal whatever their a and b. The test stands before
    // the range check, so such a pair yields 0 even with a = 500.
    if (L == 0.0f && other.L == 0.0f)
        return 0.0f;
    const auto outside = [](float v) { return v < -200.0f || v > 200.0f; };
    // Outside the accepted range the result is a fixed, very large distance instead of an error.
    // The limits themselves, -200 and 200, still pass.
    if (L < 0.0f || other.L < 0.0f || outside(a) || outside(b) || outside(other.a) || outside(other.b))
        return 65536.0f;
    return std::sqrt(square(L - other.L) + square(a - other.a) + square(b - other.b));
}

float sCIELab::CIE94DeltaE(const sCIELab& other) const
{
    if (L == 0.0f && other.L == 0.0f)
        return 0.0f;
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(other);
    const float dL = std::fabs(L - other.L);
    const float dC = std::fabs(c1.C - c2.C);
    // The geometric mean treats both colours alike, so swapping them leaves the result unchanged.
    // If either one is neutral the mean is 0, both weights become 1 and the result equals DeltaE.
    const float meanC = std::sqrt(c1.C * c2.C);
    const float dH = hueDifference(DeltaE(other), dL, dC);
    const float sc = 1.0f + 0.048f * meanC;
    const float sh = 1.0f + 0.014f * meanC;
    return std::sqrt(square(dL) + square(dC / sc) + square(dH / sh));
}

float sCIELab::CMCdeltaE(const sCIELab& other) const
{
    if (L == 0.0f && other.L == 0.0f)
        return 0.0f;
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(other);
    const float dL = other.L - L;
    const float dC = c2.C - c1.C;
    const float dH = hueDifference(DeltaE(other), dL, dC);
    // The three weights depend on the reference alone, so swapping the two colours changes the
    // result. Below L = 16 the lightness weight is constant, which keeps the divisor away from
    // zero for dark references; at L = 50 it is 2.04875 / 1.8825, about 1.09.
    const float sl = L < 16.0f ? 0.511f : 0.040975f * L / (1.0f + 0.01765f * L);
    const float sc = 0.0638f * c1.C / (1.0f + 0.0131f * c1.C) + 0.638f;
    const float c4 = c1.C * c1.C * c1.C * c1.C;
    // f runs from 0 for a neutral reference towards 1 for a vivid one and fades the hue-dependent
    // t in. At chroma 10 it is sqrt(10000 / 11900), about 0.92; at chroma 0, sh equals sc and hue
    // has no influence.
    const float f = std::sqrt(c4 / (c4 + 1900.0f));
    const float t = (c1.h > 164.0f && c1.h < 345.0f) ? 0.56f + std::fabs(0.2f * cosDeg(c1.h + 168.0f))
                                                      : 0.36f + std::fabs(0.4f * cosDeg(c1.h + 35.0f));
    const float sh = sc * (f * t + 1.0f - f);
    return std::sqrt(square(dL / sl) + square(dC / sc) + square(dH / sh));
}

float sCIELab::BFDdeltaE(const sCIELab& other) const
{
    if (L == 0.0f && other.L == 0.0f)
        return 0.0f;
    const auto bfdLightness = [](float l) {
        // CIELAB lightness is first turned back into luminance, with the cube above the breakpoint
        // and the straight line below it, and then put on the logarithmic BFD scale. L = 100 gives
        // y = 1 and 54.6 * log10(101.5) - 9.6, about 99.95, so both scales end nearly together.
        const float y = l > 7.996969f ? std::pow((l + 16.0f) / 116.0f, 3.0f) : l / 903.3f;
        return 54.6f * std::log10(100.0f * y + 1.5f) - 9.6f;
    };
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(other);
    const float dL = bfdLightness(other.L) - bfdLightness(L);
    const float meanC = (c1.C + c2.C) / 2.0f;
    const float dC = c2.C - c1.C;
    const float meanH = (c1.h + c2.h) / 2.0f;
    // The hue difference is what CIELAB leaves after its own lightness and
    // chroma differences; BFD lightness would leak into it.
    const float dH = hueDifference(DeltaE(other), other.L - L, dC);

    const float dc = 0.035f * meanC / (1.0f + 0.00365f * meanC) + 0.521f;
    const float c4 = meanC * meanC * meanC * meanC;
    // g does the job that f does in CMCdeltaE, but from the mean chroma: near neutral it tends to
    // 0 and dh falls back to dc.
    const float g = std::sqrt(c4 / (c4 + 14000.0f));
    const float t = 0.627f + 0.055f * cosDeg(meanH - 254.0f) - 0.040f * cosDeg(2.0f * meanH - 136.0f)
        + 0.070f * cosDeg(3.0f * meanH - 31.0f) + 0.049f * cosDeg(4.0f * meanH + 114.0f)
        - 0.015f * cosDeg(5.0f * meanH - 103.0f);
    const float dh = dc * (g * t + 1.0f - g);
    const float c6 = c4 * meanC * meanC;
    // rc scales the chroma-hue cross term in the sum below. It is 0 at neutral, where hue means
    // nothing, and about 0.69 at a mean chroma of 20, from sqrt(6.4e7 / 1.34e8).
    const float rc = std::sqrt(c6 / (c6 + 7e7f));
    const float rh = -0.260f * cosDeg(meanH - 308.0f) - 0.379f * cosDeg(2.0f * meanH - 160.0f)
        - 0.636f * cosDeg(3.0f * meanH + 254.0f) + 0.226f * cosDeg(4.0f * meanH + 140.0f)
        - 0.194f * cosDeg(5.0f * meanH + 280.0f);
    return std::sqrt(square(dL) + square(dC / dc) + square(dH / dh) + rc * rh * (dC / dc) * (dH / dh));
}

// Works in three stages: a is stretched and chroma and hue are recomputed from it, then
// differences and means are formed, and last the weights and the rotation term are applied. Unlike
// the other formulas it has no shortcut for zero lightness. Kl, Kc and Kh are divisors and must
// not be zero.
float sCIELab::CIE2000DeltaE(const sCIELab& other, float Kl, float Kc, float Kh) const
{
    constexpr float pow25_7 = 6103515625.0f; // 25^7
    const auto pow7 = [](float v) { return v * v * v * v * v * v * v; };

    const float c1 = std::sqrt(a * a + b * b);
    const float c2 = std::sqrt(other.a * other.a + other.b * other.b);
    const float meanC7 = pow7((c1 + c2) / 2.0f);
    // g is 0.5 for neutrals and falls towards 0 with chroma, so a is stretched by up to half near
    // the grey axis. When the mean chroma is 25, g is 0.5 * (1 - sqrt(0.5)), about 0.15.
    const float g = 0.5f * (1.0f - std::sqrt(meanC7 / (meanC7 + pow25_7)));

    const float a1 = a * (1.0f + g);
    const float a2 = other.a * (1.0f + g);
    const float cp1 = std::sqrt(a1 * a1 + b * b);
    const float cp2 = std::sqrt(a2 * a2 + other.b * other.b);
    const float hp1 = hueDegrees(a1, b);
    const float hp2 = hueDegrees(a2, other.b);

    const float dL = other.L - L;
    const float dC = cp2 - cp1;
    // The product is zero as soon as one colour has no chroma. Its hue is then meaningless, so dh
    // stays 0.
    const bool achromatic = cp1 * cp2 == 0.0f;
    float dh = 0.0f;
    if (!achromatic) {
        dh = hp2 - hp1;
        // Takes the short way round the hue circle: from 350 to 10 the raw difference is -340,
        // which becomes 20.
        if (dh > 180.0f)
            dh -= 360.0f;
        else if (dh < -180.0f)
            dh += 360.0f;
    }
    // Turns the angle into a distance comparable with dL and dC. It keeps the sign of dh, which
    // the cross term in the final sum needs.
    const float dH = 2.0f * std::sqrt(cp1 * cp2) * std::sin(dh / 2.0f * DegToRad);

    const float meanL = (L + other.L) / 2.0f;
    const float meanCp = (cp1 + cp2) / 2.0f;
    // With a neutral colour the plain sum is already right: hueDegrees gives 0 for the neutral
    // one, so the sum is the hue of the other.
    float meanH = hp1 + hp2;
    if (!achromatic) {
        // The mean must lie on the shorter arc. Hues 340 and 10 differ by more than 180 and sum to
        // 350, so the mean is (350 + 360) / 2 = 355, not 175.
        if (std::fabs(hp1 - hp2) <= 180.0f)
            meanH = (hp1 + hp2) / 2.0f;
        else if (hp1 + hp2 < 360.0f)
            meanH = (hp1 + hp2 + 360.0f) / 2.0f;
        else
            meanH = (hp1 + hp2 - 360.0f) / 2.0f;
    }

    const float t = 1.0f - 0.17f * cosDeg(meanH - 30.0f) + 0.24f * cosDeg(2.0f * meanH)
        + 0.32f * cosDeg(3.0f * meanH + 6.0f) - 0.20f * cosDeg(4.0f * meanH - 63.0f);
    const float l50 = square(meanL - 50.0f);
    // Lightness differences count fully around a mean L of 50, where sl is 1; at a mean of 100 it
    // reaches about 1.75.
    const float sl = 1.0f + 0.015f * l50 / std::sqrt(20.0f + l50);
    const float sc = 1.0f + 0.045f * meanCp;
    const float sh = 1.0f + 0.015f * meanCp * t;
    const float meanCp7 = pow7(meanCp);
    // The rotation acts on blues: 30 degrees at hue 275 and already down to 30 / e, about 11, at
    // hue 300. rt is therefore close to zero for other hues, and also for low chroma.
    const float dTheta = 30.0f * std::exp(-square((meanH - 275.0f) / 25.0f));
    const float rt = -2.0f * std::sqrt(meanCp7 / (meanCp7 + pow25_7)) * std::sin(2.0f * dTheta * DegToRad);

    const float tl = dL / (Kl * sl);
    const float tc = dC / (Kc * sc);
    const float th = dH / (Kh * sh);
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

} // namespace Tavil::CMM
