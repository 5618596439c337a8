// oneTBB before Qt: Qt's "emit" keyword would break a oneTBB header.
#include <tbb/parallel_for.h>

#include "PressProfile.h"

#include "cmm/ColorTypes.h"
#include "cmm/ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace PressProfile {

using namespace Tavil::CMM;

namespace {

/// Entries of the B2A input curves: entry 256 lies on 0xFF00 (L* = 100),
/// so that paper white meets the last lightness node exactly.
constexpr int PcsCurveEntries = 258;

void encodeLab(const Lab& lab, uint16_t* out)
{
    const sCIELab value{float(lab.L), float(lab.a), float(lab.b)};
    value.ToFixed(out);
}

// Clamps before scaling, since a value past 65535 would wrap in the conversion to 16 bits. A tone
// of 0.5 gives 32767.5, which lround takes up to 32768.
uint16_t encodeTone(double tone)
{
    return uint16_t(std::lround(std::clamp(tone, 0.0, 1.0) * 65535.0));
}

/// Version 2 Lab of a B2A node: the lightness curve puts the last node on
/// L* = 100 (0xFF00) so that paper white is a node, a* and b* are linear.
Lab nodeLab(int l, int a, int b)
{
    constexpr double last = PcsToDeviceGridPoints - 1;
    // Version 2 coding has 256 steps to a unit and puts -128 at 0. Index 0 gives -128, 16 about
    // -0.002 and 32 about 127.996, so neutral lies almost on the middle node.
    const auto ab = [](int i) { return i * 65535.0 / last / 256.0 - 128.0; };
    return {l * 100.0 / last, ab(a), ab(b)};
}

void setPcsCurves(cLUT& lut)
{
    cGammaTable curves[3];
    for (int channel = 0; channel < 3; ++channel) {
        cGammaTable& curve = curves[channel];
        curve.Resize(PcsCurveEntries);
        for (int i = 0; i < PcsCurveEntries; ++i) {
            const double v = i * 65535.0 / (PcsCurveEntries - 1);
            // The entries lie 255 apart (65535 / 257), so entry 256 has v = 65280, which the
            // factor lifts to 65535. Entry 257 would reach about 65791 and is held at 65535.
            const double u = channel == 0 ? std::min(65535.0, v * 65535.0 / 65280.0) : v;
            curve.Table()[size_t(i)] = uint16_t(std::lround(u));
        }
        curve.UpdateChecksum();
    }
    lut.SetLinearTable(CurveSet_Input, curves);
}

} // namespace

// The smaller smoothness than the FitOptions default lets the fit follow the patches more closely
// along each ink; the larger twist restrains the mixed differences of two inks more. leftOut stays
// empty, so every patch counts.
FitOptions ProfileFitOptions()
{
    FitOptions options;
    options.smoothness = 0.003;
    options.twist = 0.03;
    return options;
}

cLUT DeviceToPcsTable(const PressTable& table, const PressSeparation* perceptual)
{
    constexpr int n = PressTable::GridPoints;
    cLUT lut(n, 4, 3, false);
    cGammaTable curves[4];
    for (int ink = 0; ink < 4; ++ink) {
        curves[ink].Resize(InkCurve::Samples);
        curves[ink].Table() = table.Curves()[size_t(ink)].Table();
        curves[ink].UpdateChecksum();
    }
    lut.SetLinearTable(CurveSet_Input, curves);
    std::vector<uint16_t>& grid = lut.Grid();
    // Nodes are copied by index, so the LUT has to run through the inks in the same order as the
    // press table.
    for (int node = 0; node < PressTable::Nodes; ++node) {
        const Lab& lab = table.Grid()[size_t(node)];
        // With a separation given, the press black moves to L* = 0 while paper white stays where
        // it is.
        encodeLab(perceptual ? perceptual->PerceptualFromRelative(lab) : lab, &grid[size_t(node) * 3]);
    }
    return lut;
}

cLUT PcsToDeviceTable(const PressSeparation& separation, const PerceptualMapping* perceptual)
{
    constexpr int n = PcsToDeviceGridPoints;
    cLUT lut(n, 3, 4, false);
    setPcsCurves(lut);
    std::vector<uint16_t>& grid = lut.Grid();
    // Every node is separated on its own, so the order of work does not
    // change the result.
    tbb::parallel_for(0, n * n, [&](int la) {
        // One work item is a pair of L* and a* indices: 35 splits into l = 1 and a = 2. Each item
        // writes only its own 33 nodes, so the grid needs no lock.
        const int l = la / n, a = la % n;
        for (int b = 0; b < n; ++b) {
            const Lab lab = nodeLab(l, a, b);
            const Cmyk tones = perceptual ? perceptual->Separate(lab) : separation.Separate(lab);
            // b* runs fastest and L* slowest: l = 1, a = 2, b = 3 is node 35 * 33 + 3 = 1158,
            // whose four tones start at 4632.
            uint16_t* out = &grid[(size_t(la) * n + size_t(b)) * 4];
            for (int ink = 0; ink < 4; ++ink)
                out[ink] = encodeTone(tones[size_t(ink)]);
        }
    });
    return lut;
}

cProfile::ptr_t BuildPressCmykProfile(const PressMeasurements& measurements, std::string& error)
{
    PressTable table;
    if (!FitPressTable(measurements.patches, ProfileFitOptions(), table)) {
        error = "the data hold no ramp of each ink alone from paper to solid";
        return nullptr;
    }
    const PressSeparation separation(table);

    cProfile::ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigOutputClass);
    profile->SetColorSpace(icSigCmykData);
    profile->SetPCS(icSigLabData);
    profile->SetRenderingIntent(icPerceptual);
    profile->SetTag<QString>(
        icSigProfileDescriptionTag, QStringLiteral("Lumbra coated offset CMYK, built from the FOGRA39 data, 330% ink"));
    profile->SetTag<QString>(icSigCopyrightTag, QStringLiteral("No copyright, use freely"));
    const Xyz& paper = measurements.paper;
    // The tables hold colours relative to the paper, so the sheet's absolute colour goes into this
    // tag.
    profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, sCIEXYZ{float(paper.X), float(paper.Y), float(paper.Z)});

    profile->SetTag<cLUT>(icSigAToB0Tag, DeviceToPcsTable(table, &separation));
    profile->SetTag<cLUT>(icSigAToB1Tag, DeviceToPcsTable(table, nullptr));
    const PerceptualMapping mapping(separation);
    profile->SetTag<cLUT>(icSigBToA0Tag, PcsToDeviceTable(separation, &mapping));
    profile->SetTag<cLUT>(icSigBToA1Tag, PcsToDeviceTable(separation, nullptr));
    return profile;
}

cProfile::ptr_t BuildPressCmykProfile(const QString& measurementsPath, std::string& error)
{
    PressMeasurements measurements;
    if (!LoadMeasurements(measurementsPath, measurements, error))
        return nullptr;
    return BuildPressCmykProfile(measurements, error);
}

} // namespace PressProfile
