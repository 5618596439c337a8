// Abstract and device-link profiles that adjust colours rather than
// describe a device: brightness/contrast/hue/saturation, ink limiting and
// per-channel linearization.

#include "cmm/Profile.h"

#include "cmm/Lut.h"
#include "cmm/Rounding.h"
#include "cmm/ToneCurve.h"

#include <QtGlobal>

namespace Tavil::CMM {

/// What CreateAbstractBCHSW does to every Lab colour.
struct sBCHSWAdjusts {
    float bright = 0.0f;     ///< added to L*
    float contrast = 1.0f;   ///< factor on L*
    float hue = 0.0f;        ///< degrees added to h
    float saturation = 0.0f; ///< added to C*
    sCIEXYZ sourceWhite;
    sCIEXYZ destinationWhite;
};

namespace {

constexpr int BCHSWGridPoints = 33;
// Coarser than the Lab grid because CMYK has four inputs: 17 points per axis make 83521 nodes,
// where 33 would make 1185921. The three-input Lab grid has 35937.
constexpr int InkLimitGridPoints = 17;

// Works on one grid node: decodes the 16-bit Lab, adjusts it as lightness, chroma and hue, then
// encodes it again.
int sampleBCHSW(const uint16_t* in, uint16_t* out, const sBCHSWAdjusts& adjust)
{
    sCIELab lab;
    lab.SetFromFixed(in);
    sCIELCh lch;
    lch.Set(lab);
    // Contrast is applied before brightness, and the order matters: L* 50 with contrast 1.2 and
    // brightness 10 becomes 70, not 72.
    lch.L = lch.L * adjust.contrast + adjust.bright;
    lch.C = lch.C + adjust.saturation;
    lch.h = lch.h + adjust.hue;
    lab.Set(lch);
    // XYZ is the fixed point between the two whites: the colour is decoded against the source
    // white and encoded against the destination white. Equal whites skip the round trip, which
    // would only add rounding error.
    if (!(adjust.sourceWhite == adjust.destinationWhite)) {
        sCIEXYZ xyz;
        xyz.Set(lab, adjust.sourceWhite);
        lab.Set(xyz, adjust.destinationWhite);
    }
    lab.ToFixed(out);
    return 1;
}

/// Scales C, M and Y by one factor so that C + M + Y + K stays within the
/// limit; K is never changed, so a node with no colour ink passes as it is.
int sampleInkLimit(const uint16_t* in, uint16_t* out, double limitSum)
{
    // The four inks can add up to 262140, which does not fit in 16 bits.
    const double colourSum = double(in[0]) + double(in[1]) + double(in[2]);
    const double k = double(in[3]);
    double factor = 1.0;
    // The second test prevents a division by zero at nodes that hold only black.
    if (k + colourSum > limitSum && colourSum > 0.0) {
        // The whole excess is taken from the colour inks. With a limit of 300 percent (196605) and
        // all inks at 65535, the excess is 65535 of 196605, the factor is 2/3, and C, M and Y
        // become 43690 each.
        factor = 1.0 - (k + colourSum - limitSum) / colourSum;
        // The factor turns negative when black alone exceeds the limit. The colour inks then drop
        // to zero and the total remains at K, above the limit.
        if (factor < 0.0)
            factor = 0.0;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = roundClampU16(double(in[i]) * factor);
    out[3] = in[3];
    return 1;
}

void setNames(cProfile& profile, const QString& description, const QString& model)
{
    profile.SetTag<QString>(icSigProfileDescriptionTag, description);
    profile.SetTag<QString>(icSigDeviceModelDescTag, model);
}

} // namespace

cProfile::ptr_t cProfile::CreateAbstractBCHSW(float bright, float contrast, float hue, float saturation,
                                              int sourceTemp, int destinationTemp)
{
    ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigAbstractClass);
    profile->SetColorSpace(icSigLabData);
    profile->SetPCS(icSigLabData);
    setNames(*profile, QStringLiteral("CMM BCHSW abstract profile"), QStringLiteral("BCHSW built-in"));

    sBCHSWAdjusts adjust;
    adjust.bright = bright;
    adjust.contrast = contrast;
    adjust.hue = hue;
    adjust.saturation = saturation;
    adjust.sourceWhite.SetWhitePointFromTemp(sourceTemp);
    adjust.destinationWhite.SetWhitePointFromTemp(destinationTemp);

    cLUT lut(BCHSWGridPoints, 3, 3, false);
    // The sampler holds a reference to the local adjustments, so it must not be kept or called
    // after this function returns.
    const bool sampled = lut.Sample3DGrid(
        [&adjust](const uint16_t* in, uint16_t* out) { return sampleBCHSW(in, out, adjust); }, eSampler_Flags());
    if (!sampled)
        return nullptr;
    profile->SetTag<cLUT>(icSigAToB0Tag, lut);
    profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, D50XYZ());
    return profile;
}

cProfile::ptr_t cProfile::CreateInkLimitingDeviceLink(icColorSpaceSignature space, float limit)
{
    // The sampler reads and writes a fourth channel, so a space with fewer channels must not get
    // past this point.
    if (space != icSigCmykData)
        qFatal("InkLimiting: Only CMYK currently supported\n");
    // An out-of-range limit is reported and clamped, not refused: 450 is treated as 400.
    if (limit < 0.0f || limit > 400.0f) {
        qCritical("InkLimiting: limit should be between 0..400\n");
        limit = limit < 0.0f ? 0.0f : 400.0f;
    }

    ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigLinkClass);
    profile->SetColorSpace(icSigCmykData);
    profile->SetPCS(icSigCmykData);
    setNames(*profile, QStringLiteral("Ink limiting device link"), QStringLiteral("ink limiting built-in"));

    const int channels = ChannelsOf(space);
    // One percent of ink is 65535 / 100 = 655.35 in 16-bit units, so a limit of 300 gives 196605,
    // directly comparable with the sums in the sampler.
    const double limitSum = 655.35 * double(limit);
    cLUT lut(InkLimitGridPoints, channels, channels, false);
    const bool sampled = lut.Sample3DGrid(
        [limitSum](const uint16_t* in, uint16_t* out) { return sampleInkLimit(in, out, limitSum); },
        eSampler_Flags());
    if (!sampled)
        return nullptr;
    profile->SetTag<cLUT>(icSigAToB0Tag, lut);
    profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, D50XYZ());
    return profile;
}

// The link needs no sampled grid, since each channel depends only on itself. Without curves the
// table is stored with no curves set, and the result is never null.
cProfile::ptr_t cProfile::CreateLinearizationDeviceLink(icColorSpaceSignature space, const cGammaTable* curves)
{
    ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigLinkClass);
    profile->SetColorSpace(space);
    profile->SetPCS(space);
    setNames(*profile, QStringLiteral("Linearization device link"), QStringLiteral("linearization built-in"));

    const int channels = ChannelsOf(space);
    cLUT lut(0, channels, channels, false);
    if (curves)
        lut.SetLinearTable(CurveSet_Input, curves);
    profile->SetTag<cLUT>(icSigAToB0Tag, lut);
    profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, D50XYZ());
    return profile;
}

} // namespace Tavil::CMM
