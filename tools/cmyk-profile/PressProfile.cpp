#include "PressProfile.h"

#include "PressModel.h"
#include "PressSeparation.h"

#include "cmm/ColorTypes.h"
#include "cmm/Lut.h"
#include "cmm/ToneCurve.h"

#include <cmath>

namespace PressProfile {

using namespace Tavil::CMM;

namespace {

constexpr int DotGainCurveEntries = 1024;

/// Black point scaling, per component: the press black becomes 0 and the
/// paper stays the PCS white.
Xyz toPerceptual(const Xyz& relative, const Xyz& black)
{
    return {(relative.X - black.X) * D50.X / (D50.X - black.X), (relative.Y - black.Y) * D50.Y / (D50.Y - black.Y),
            (relative.Z - black.Z) * D50.Z / (D50.Z - black.Z)};
}

Xyz fromPerceptual(const Xyz& perceptual, const Xyz& black)
{
    return {perceptual.X * (D50.X - black.X) / D50.X + black.X, perceptual.Y * (D50.Y - black.Y) / D50.Y + black.Y,
            perceptual.Z * (D50.Z - black.Z) / D50.Z + black.Z};
}

void encodeLab(const Lab& lab, uint16_t* out)
{
    const sCIELab value{float(lab.L), float(lab.a), float(lab.b)};
    value.ToFixed(out);
}

Lab decodeLab(const uint16_t* in)
{
    sCIELab value;
    value.SetFromFixed(in);
    return {double(value.L), double(value.a), double(value.b)};
}

uint16_t encodeTone(double tone)
{
    const double scaled = std::floor(tone * 65535.0 + 0.5);
    return scaled <= 0.0 ? 0 : scaled >= 65535.0 ? 0xFFFF : uint16_t(scaled);
}

/// Lab to CMYK, one separation per grid node.
cLUT pcsToDevice(const PressSeparation& separation, const Xyz* perceptualBlack)
{
    cLUT lut(PcsToDeviceGridPoints, 3, 4, false);
    lut.Sample3DGrid(
        [&](const uint16_t* in, uint16_t* out) {
            SeparateNode(separation, in, out, perceptualBlack);
            return 1;
        },
        eSampler_Flags());
    return lut;
}

} // namespace

// The input curves carry the dot gain, so the grid spans effective ink
// areas, in which the print is nearly multilinear.
cLUT DeviceToPcsTable(const PressModel& model, const Xyz* perceptualBlack)
{
    cLUT lut(DeviceToPcsGridPoints, 4, 3, false);
    cGammaTable curves[4];
    for (int ink = 0; ink < 4; ++ink) {
        cGammaTable& curve = curves[ink];
        curve.Resize(DotGainCurveEntries);
        for (int i = 0; i < DotGainCurveEntries; ++i)
            curve.Table()[size_t(i)] = encodeTone(model.EffectiveArea(ink, double(i) / (DotGainCurveEntries - 1)));
        curve.UpdateChecksum();
    }
    lut.SetLinearTable(CurveSet_Input, curves);
    lut.Sample3DGrid(
        [&](const uint16_t* in, uint16_t* out) {
            const Cmyk areas{in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0};
            Xyz xyz = model.RelativeFromAreas(areas);
            if (perceptualBlack)
                xyz = toPerceptual(xyz, *perceptualBlack);
            encodeLab(LabFromXyz(xyz), out);
            return 1;
        },
        eSampler_Flags());
    return lut;
}

Xyz PressBlack(const PressSeparation& separation)
{
    const Separation black = separation.Separate({0.0, 0.0, 0.0});
    const PressModel& model = separation.Model();
    Cmyk areas;
    for (int ink = 0; ink < 4; ++ink)
        areas[size_t(ink)] = model.EffectiveArea(ink, black.tones[size_t(ink)]);
    return model.RelativeFromAreas(areas);
}

void SeparateNode(const PressSeparation& separation, const uint16_t* lab, uint16_t* cmyk,
                  const Xyz* perceptualBlack)
{
    Lab target = decodeLab(lab);
    if (perceptualBlack)
        target = LabFromXyz(fromPerceptual(XyzFromLab(target), *perceptualBlack));
    const Separation result = separation.Separate(target);
    for (int ink = 0; ink < 4; ++ink)
        cmyk[ink] = encodeTone(result.tones[size_t(ink)]);
}

cProfile::ptr_t BuildPressCmykProfile()
{
    const PressModel model;
    const PressSeparation separation(model);
    const Xyz black = PressBlack(separation);

    cProfile::ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigOutputClass);
    profile->SetColorSpace(icSigCmykData);
    profile->SetPCS(icSigLabData);
    profile->SetRenderingIntent(icPerceptual);
    profile->SetTag<QString>(icSigProfileDescriptionTag, QStringLiteral("Lumbra coated press CMYK"));
    profile->SetTag<QString>(icSigCopyrightTag, QStringLiteral("No copyright, use freely"));
    const Xyz paper = model.Paper();
    profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, sCIEXYZ{float(paper.X), float(paper.Y), float(paper.Z)});

    profile->SetTag<cLUT>(icSigAToB0Tag, DeviceToPcsTable(model, &black));
    profile->SetTag<cLUT>(icSigAToB1Tag, DeviceToPcsTable(model, nullptr));
    profile->SetTag<cLUT>(icSigBToA0Tag, pcsToDevice(separation, &black));
    profile->SetTag<cLUT>(icSigBToA1Tag, pcsToDevice(separation, nullptr));
    return profile;
}

} // namespace PressProfile
