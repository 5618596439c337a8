#pragma once
// What the tests of the built-in CMYK profile share: the measurements it is
// built from, the compiled-in profile, and the engine's transforms through
// which every figure is measured.

#include "PressMeasurements.h"

#include "cmm/ColorTypes.h"
#include "cmm/InternalProcessing.h"
#include "cmm/Profile.h"
#include "cmm/XForm.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace PressProfileSupport {

using namespace Tavil::CMM;

inline constexpr uint32_t RGB8 = 0x60019;
inline constexpr uint32_t CMYK16 = 0x80022;
inline constexpr uint32_t Lab16 = 0x4001A;

inline constexpr const char* MeasurementsPath = "/usr/share/color/icc/FOGRA39L.ti3";

/// The FOGRA39 data, loaded once; the test fails when they cannot be read.
inline const PressProfile::PressMeasurements& measurements()
{
    static const PressProfile::PressMeasurements data = [] {
        PressProfile::PressMeasurements m;
        std::string error;
        EXPECT_TRUE(PressProfile::LoadMeasurements(QString::fromLatin1(MeasurementsPath), m, error)) << error;
        return m;
    }();
    return data;
}

inline const cProfile::ptr_t& builtInCmyk()
{
    static const cProfile::ptr_t profile = cProfile::Create_CMYK();
    return profile;
}

inline const cProfile::ptr_t& labProfile()
{
    static const cProfile::ptr_t profile = cProfile::CreateLab();
    return profile;
}

inline const cProfile::ptr_t& srgbProfile()
{
    static const cProfile::ptr_t profile = cProfile::Create_sRGB();
    return profile;
}

inline uint16_t toneCode(double tone)
{
    return uint16_t(std::lround(std::clamp(tone, 0.0, 1.0) * 65535.0));
}

inline sCIELab labOf(const PressProfile::Lab& lab)
{
    return {float(lab.L), float(lab.a), float(lab.b)};
}

/// Media-relative Lab the press prints for CMYK, through the engine.
class Printer {
public:
    explicit Printer(const cProfile* cmyk = builtInCmyk().get(), icRenderingIntent intent = icRelativeColorimetric)
        : m_xform(cmyk, CMYK16, labProfile().get(), Lab16, intent, XFormFlags())
    {
        EXPECT_TRUE(m_xform.IsValid());
    }

    sCIELab operator()(const uint16_t* cmyk) const
    {
        uint16_t in[cLUT::MaxChannels] = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]}, out[cLUT::MaxChannels] = {};
        m_xform.Eval(in, out);
        sCIELab lab;
        lab.SetFromFixed(out);
        return lab;
    }
    sCIELab operator()(const PressProfile::Cmyk& tones) const
    {
        const uint16_t code[4] = {toneCode(tones[0]), toneCode(tones[1]), toneCode(tones[2]), toneCode(tones[3])};
        return (*this)(code);
    }

private:
    cXForm m_xform;
};

/// CMYK for colours of another profile (sRGB 8-bit or Lab), through the
/// engine with one rendering intent.
class Separator {
public:
    Separator(const cProfile* source, uint32_t format, icRenderingIntent intent)
        : m_xform(source, format, builtInCmyk().get(), CMYK16, intent, XFormFlags())
    {
        EXPECT_TRUE(m_xform.IsValid());
    }

    std::array<uint16_t, 4> operator()(const uint16_t* in3) const
    {
        uint16_t in[cLUT::MaxChannels] = {in3[0], in3[1], in3[2]}, out[cLUT::MaxChannels] = {};
        m_xform.Eval(in, out);
        return {out[0], out[1], out[2], out[3]};
    }
    /// For a transform from 8-bit sRGB: the converter images use.
    std::array<uint16_t, 4> rgb(int r, int g, int b) const
    {
        const uint8_t in[3] = {uint8_t(r), uint8_t(g), uint8_t(b)};
        std::array<uint16_t, 4> out{};
        cInternalProcessing(&m_xform, RGB8, CMYK16).Do(in, out.data(), 1);
        return out;
    }
    std::array<uint16_t, 4> lab(const sCIELab& colour) const
    {
        uint16_t in[3];
        colour.ToFixed(in);
        return (*this)(in);
    }

private:
    cXForm m_xform;
};

/// Lab of an 8-bit sRGB colour, through the engine.
inline sCIELab srgbLab(int r, int g, int b)
{
    static const cXForm xform(
        srgbProfile().get(), RGB8, labProfile().get(), Lab16, icRelativeColorimetric, XFormFlags());
    const uint8_t in[3] = {uint8_t(r), uint8_t(g), uint8_t(b)};
    uint16_t out[3] = {};
    cInternalProcessing(&xform, RGB8, Lab16).Do(in, out, 1);
    sCIELab lab;
    lab.SetFromFixed(out);
    return lab;
}

inline float deltaE2000(const sCIELab& reference, const sCIELab& sample)
{
    return reference.CIE2000DeltaE(sample, 1.0f, 1.0f, 1.0f);
}

/// Mean, 95th percentile and largest value of a set of differences.
struct Spread {
    double mean = 0.0, p95 = 0.0, max = 0.0;
};

inline Spread spreadOf(std::vector<float> values)
{
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (float v : values)
        sum += v;
    s.mean = sum / double(values.size());
    s.p95 = values[size_t(std::ceil(0.95 * double(values.size()))) - 1];
    s.max = values.back();
    return s;
}

inline std::ostream& operator<<(std::ostream& out, const Spread& s)
{
    return out << "mean " << s.mean << ", 95th percentile " << s.p95 << ", max " << s.max;
}

} // namespace PressProfileSupport
