// Black point detection.

#include "cmm/BlackPoint.h"

#include "cmm/Adaptation.h"
#include "cmm/AuxTransform.h"
#include "cmm/Lut.h"
#include "cmm/Profile.h"

#include <algorithm>

namespace Tavil::CMM {

namespace {

constexpr uint32_t FloatLab = 0x40018;
constexpr uint32_t Cmyk16 = 0x80022;

/// The black that version-4 perceptual tables are built against (D50).
constexpr sCIEXYZ PerceptualBlackV4{0.00336f, 0.0034731f, 0.00287f};

bool noBlack(sCIEXYZ& black)
{
    black = sCIEXYZ{};
    return false;
}

/// A measured Lab black as XYZ: lightness capped at 50 and made neutral,
/// adapted from D50 to the media white unless `keepD50`.
void blackFromLab(sCIEXYZ& black, const float* lab, const cProfile& profile, bool keepD50)
{
    const sCIELab neutral{std::min(lab[0], 50.0f), 0.0f, 0.0f};
    sCIEXYZ xyz;
    xyz.Set(neutral);
    if (keepD50)
        black = xyz;
    else
        AdaptToIlluminant(black, D50XYZ(), profile.GetMediaWhitePoint(), xyz);
}

/// Printer CMYK, relative intent: the darkest ink the perceptual table
/// produces for Lab black, measured back through the relative table.
bool cmykPrinterBlack(sCIEXYZ& black, const cProfile& profile, bool relativeToD50, const cProfile& lab)
{
    if (!profile.IsIntentSupported(icPerceptual, cProfile::UsedAsInput))
        return noBlack(black);
    const cAuxTransform toCmyk(&lab, FloatLab, &profile, Cmyk16, icPerceptual, XForm_NoPrecalculation);
    const cAuxTransform toLab(&profile, Cmyk16, &lab, FloatLab, icRelativeColorimetric, XForm_NoPrecalculation);
    if (!toCmyk.IsValid() || !toLab.IsValid())
        return noBlack(black);
    const float labBlack[3] = {0.0f, 0.0f, 0.0f};
    uint16_t cmyk[4] = {};
    float measured[3] = {};
    toCmyk.Run(labBlack, cmyk);
    toLab.Run(cmyk, measured);
    blackFromLab(black, measured, profile, relativeToD50);
    return true;
}

/// The black end point of the colour space, measured through the intent.
bool endPointBlack(sCIEXYZ& black, const cProfile& profile, icRenderingIntent intent, bool relativeToD50,
                   const cProfile& lab)
{
    if (!profile.IsIntentSupported(intent, cProfile::UsedAsInput))
        return noBlack(black);
    const uint16_t* endPoint = nullptr;
    const int channels = EndPointsBySpace(profile.GetColorSpace(), nullptr, &endPoint);
    if (channels == 0)
        return noBlack(black);
    const uint32_t code = uint32_t(channels & 0xF) << 3 | 2u;
    const cAuxTransform toLab(&profile, code, &lab, FloatLab, intent, XForm_NoPrecalculation);
    if (!toLab.IsValid())
        return noBlack(black);
    float measured[3] = {};
    toLab.Run(endPoint, measured);
    blackFromLab(black, measured, profile, relativeToD50 || intent == icAbsoluteColorimetric);
    return true;
}

} // namespace

bool DetectBlackPoint(sCIEXYZ& black, const cProfile& profile, icRenderingIntent intent, bool relativeToD50,
                      const cProfile& lab)
{
    if (profile.IsVersion4() && (intent == icPerceptual || intent == icSaturation)) {
        if (profile.IsMatrixShaper())
            return endPointBlack(black, profile, icRelativeColorimetric, relativeToD50, lab);
        if (relativeToD50)
            black = PerceptualBlackV4;
        else
            AdaptToIlluminant(black, D50XYZ(), profile.GetMediaWhitePoint(), PerceptualBlackV4);
        return true;
    }
    if (intent == icRelativeColorimetric && profile.GetDeviceClass() == icSigOutputClass
        && profile.GetColorSpace() == icSigCmykData)
        return cmykPrinterBlack(black, profile, relativeToD50, lab);
    return endPointBlack(black, profile, intent, relativeToD50, lab);
}

} // namespace Tavil::CMM
