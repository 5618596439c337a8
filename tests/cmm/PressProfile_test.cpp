// The built-in CMYK profile is what its generator makes from the FOGRA39
// data, and says what it is.

#include "PressProfileSupport.h"

#include "PressProfile.h"

#include "cmm/CmmResources.h"
#include "cmm/Lut.h"

#include <QBuffer>
#include <QFile>

using namespace PressProfileSupport;

namespace {

// A missing tag is reported with ADD_FAILURE, which unlike the ASSERT macros can be used in a
// function that returns a value. The caller then carries on with an empty table.
const cLUT& table(const cProfile& profile, icTagSignature sig)
{
    const cLUT* lut = nullptr;
    if (!profile.GetTag(sig, lut)) {
        // Static, because the reference returned must outlive the call.
        static const cLUT none;
        ADD_FAILURE() << "missing table " << sig;
        return none;
    }
    return *lut;
}

} // namespace

// Separating every node takes a few seconds in an optimised build; under
// the sanitizers the next test checks the tables node by node instead.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

QByteArray bytesOf(const cProfile& profile)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(profile.Save(buffer));
    return buffer.data();
}

QByteArray compiledInBytes()
{
    InitCmmResources();
    // The ":/" prefix reads from the Qt resources built into the program, not from disk.
    QFile file(QStringLiteral(":/profile/cmyk.icc"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(PressProfile, CompiledInProfileIsWhatTheGeneratorWrites)
{
    std::string error;
    const cProfile::ptr_t generated = PressProfile::BuildPressCmykProfile(QString::fromLatin1(MeasurementsPath), error);
    ASSERT_TRUE(generated) << error;
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print both byte arrays. Every byte
    // counts, so a value that changed from run to run, such as a creation time, would fail here.
    EXPECT_TRUE(bytesOf(*generated) == compiledInBytes())
        << "regenerate resources/profile/cmyk.icc with make_cmyk_profile";
}
#endif

TEST(PressProfile, CompiledInTablesMatchTheGeneratorsFitAndSeparation)
{
    const cProfile& builtIn = *builtInCmyk();
    PressProfile::PressTable fitted;
    ASSERT_TRUE(PressProfile::FitPressTable(measurements().patches, PressProfile::ProfileFitOptions(), fitted));
    const PressProfile::PressSeparation separation(fitted);
    const PressProfile::PerceptualMapping mapping(separation);
    EXPECT_TRUE(PressProfile::DeviceToPcsTable(fitted, nullptr) == table(builtIn, icSigAToB1Tag))
        << "regenerate resources/profile/cmyk.icc";
    // Passing the separation selects the perceptual table; the null pointer above gives the
    // colorimetric one.
    EXPECT_TRUE(PressProfile::DeviceToPcsTable(fitted, &separation) == table(builtIn, icSigAToB0Tag))
        << "regenerate resources/profile/cmyk.icc";

    // A fixed sample of the Lab-to-CMYK nodes.
    constexpr int n = PressProfile::PcsToDeviceGridPoints;
    for (const bool perceptual : {false, true}) {
        const cLUT& lut = table(builtIn, perceptual ? icSigBToA0Tag : icSigBToA1Tag);
        // The node arithmetic below assumes n points per axis, so another grid size has to stop
        // the test here.
        ASSERT_EQ(lut.GridPoints(), n);
        uint32_t seed = 12345;
        for (int sample = 0; sample < 60; ++sample) {
            // Unsigned arithmetic wraps, so every run visits the same nodes, and both tables are
            // sampled at the same ones.
            seed = seed * 1664525u + 1013904223u;
            const uint32_t index = seed % uint32_t(n * n * n);
            // L varies slowest and b fastest: index = (l * n + a) * n + b. If n were 33, index
            // 1123 would give l = 1, a = 1, b = 1.
            const int l = int(index / (n * n)), a = int(index / n % n), b = int(index % n);
            // Nodes are evenly spaced in 16-bit code. L runs from 0 to 100, but a and b run from
            // -128 to 65535 / 256 - 128, about 127.996, so the middle of an odd grid lies near
            // -0.002, not at 0.
            const PressProfile::Lab lab{
                l * 100.0 / (n - 1), a * 65535.0 / (n - 1) / 256.0 - 128.0, b * 65535.0 / (n - 1) / 256.0 - 128.0};
            const PressProfile::Cmyk tones = perceptual ? mapping.Separate(lab) : separation.Separate(lab);
            // The grid holds four inks per node. Tones are rounded to 16 bits by toneCode and must
            // then match exactly.
            for (int ink = 0; ink < 4; ++ink)
                ASSERT_EQ(toneCode(tones[size_t(ink)]), lut.Grid()[size_t(index) * 4 + size_t(ink)])
                    << (perceptual ? "perceptual" : "colorimetric") << " node " << l << "," << a << "," << b << " ink "
                    << ink << ": regenerate resources/profile/cmyk.icc";
        }
    }
}

TEST(PressProfile, DescribesItselfAsCoatedOffsetFromTheFograData)
{
    const cProfile& builtIn = *builtInCmyk();
    EXPECT_EQ(builtIn.GetDeviceClass(), icSigOutputClass);
    EXPECT_EQ(builtIn.GetColorSpace(), icSigCmykData);
    EXPECT_EQ(builtIn.GetPCS(), icSigLabData);
    const QString* description = nullptr;
    ASSERT_TRUE(builtIn.GetTag(icSigProfileDescriptionTag, description));
    EXPECT_TRUE(description->contains(QStringLiteral("coated offset")));
    EXPECT_TRUE(description->contains(QStringLiteral("FOGRA39")));
    // The same limit as the 3.3 summed tones that the accuracy tests allow.
    EXPECT_TRUE(description->contains(QStringLiteral("330%")));
    // The media white is the measured paper.
    sCIELab paper;
    paper.Set(builtIn.GetMediaWhitePoint());
    EXPECT_NEAR(paper.L, 95.0f, 0.01f);
    EXPECT_NEAR(paper.a, 0.0f, 0.01f);
    EXPECT_NEAR(paper.b, -2.0f, 0.01f);
}

TEST(PressProfile, DataWithoutARampOfEachInkMakeNoProfile)
{
    // Paper and three of the four solids.
    PressProfile::PressMeasurements data;
    data.paper = PressProfile::XyzFromLab({95.0, 0.0, -2.0});
    // Tones, then absolute and media-relative Lab: the paper itself becomes L* 100 once measured
    // relative to itself.
    data.patches.push_back({{0, 0, 0, 0}, {95.0, 0.0, -2.0}, {100.0, 0.0, 0.0}});
    for (int ink = 0; ink < 4; ++ink) {
        PressProfile::Patch solid;
        solid.tones[size_t(ink)] = 1.0;
        solid.absolute = solid.relative = {50.0, 0.0, 0.0};
        data.patches.push_back(solid);
    }
    // Without the cyan solid, cyan has no ramp from paper to solid.
    PressProfile::PressMeasurements noCyan = data;
    // Patch 0 is the paper, so patch 1 is the solid of ink 0.
    noCyan.patches.erase(noCyan.patches.begin() + 1);
    std::string error;
    EXPECT_FALSE(PressProfile::BuildPressCmykProfile(noCyan, error));
    // The message is checked too, since a null profile alone would not show that the missing ramp
    // was the cause.
    EXPECT_NE(error.find("no ramp"), std::string::npos) << error;
}
