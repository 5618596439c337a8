// The engine's own converter: pixel adapters, extras, refusals and the
// transform's lifetime. A Lab identity transform without precalculation
// passes working samples through unchanged, so it shows what the adapters
// unpack and pack.

#include "tests/support/CriticalLog.h"
#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace XFormProfiles;

namespace {

/// Code fields: colour space 0 (any), so the Lab identity accepts any layout.
constexpr uint32_t code(unsigned colours, unsigned extras, unsigned bytes, bool reverse = false, bool rotate = false)
{
    // code(3, 1, 2) gives 0x18 | 0x80 | 2 = 0x9A. Colours must stay within 15 and extras within 7,
    // or they run into the next field. A byte count of 0 stands for float samples.
    return colours << 3 | extras << 7 | bytes | (reverse ? 0x400u : 0u) | (rotate ? 0x800u : 0u);
}

class InternalProcessing : public ::testing::Test {
protected:
    /// A converter through the identity between two codes.
    cProcessing::ptr_t identity(uint32_t in, uint32_t out)
    {
        return cProcessing::ptr_t(new cInternalProcessing(
            cXForm::ptr_t(new cXForm(m_lab.get(), in, m_lab.get(), out, icPerceptual, XForm_NoPrecalculation))));
    }

    // outSamples counts every sample of an output pixel, extras included, so RGBA needs 4. A
    // smaller count would let Do write past the vector.
    template <class Out, class In>
    std::vector<Out> convert(uint32_t inCode, uint32_t outCode, const std::vector<In>& in, int pixels, int outSamples)
    {
        // The filler is neither zero nor full scale, so a sample that was never written shows up
        // in the comparison.
        std::vector<Out> out(size_t(pixels * outSamples), Out(0x7E));
        identity(inCode, outCode)->Do(in.data(), out.data(), pixels);
        return out;
    }

    // Transforms get this profile as a raw pointer, so the fixture holds it for the length of the
    // test.
    cProfile::ptr_t m_lab = cProfile::CreateLab();
};

} // namespace

TEST_F(InternalProcessing, FloatLabUnpacksOntoTheVersion2Encoding)
{
    // L has 652.8 steps per unit and a and b have 256 with an offset of 128: L 50 gives 32640 and
    // a -0.5 gives 127.5 * 256 = 32640. L above 100 stops at 65280, while a and b use the full
    // range up to 65535.
    struct Case {
        float lab[3];
        uint16_t expected[3];
    } cases[] = {
        {{50.0f, 0.0f, 0.0f}, {32640, 32768, 32768}},
        {{100.0f, 127.9961f, -128.0f}, {65280, 65535, 0}},
        {{120.0f, 200.0f, -300.0f}, {65280, 65535, 0}},
        {{-5.0f, -0.5f, 0.5f}, {0, 32640, 32896}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lab[0]);
        const auto out = convert<uint16_t>(LabFloat, Lab16, std::vector<float>(c.lab, c.lab + 3), 1, 3);
        EXPECT_EQ(out, std::vector<uint16_t>(c.expected, c.expected + 3));
    }
}

TEST_F(InternalProcessing, Version2EncodingPacksIntoFloatLab)
{
    // The second pixel holds the ends of the a and b range: 0 / 256 - 128 = -128 and 65535 / 256 -
    // 128 = 127.996.
    const auto out = convert<float>(Lab16, LabFloat, std::vector<uint16_t>{65280, 32768, 32768, 0, 0, 65535}, 2, 3);
    EXPECT_NEAR(out[0], 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    EXPECT_FLOAT_EQ(out[4], -128.0f);
    EXPECT_NEAR(out[5], 127.996f, 1e-3f);
}

TEST_F(InternalProcessing, LayoutsReachTheCanonicalOrder)
{
    // Bytes widen by 257, so that 255 reaches 65535 exactly: 10 becomes 2570 and 200 becomes
    // 51400. Each pixel lists its samples in memory order, and the expected words are in canonical
    // order.
    struct Case {
        const char* name;
        uint32_t in;
        std::vector<uint8_t> pixel;
        uint32_t out;
        std::vector<uint16_t> expected;
    } cases[] = {
        // Gray spreads over three working channels; alpha follows at 3.
        {"gray + alpha to RGBA", code(1, 1, 1), {10, 200}, code(3, 1, 2), {2570, 2570, 2570, 51400}},
        {"reversed gray + alpha", code(1, 1, 1, true), {200, 10}, code(3, 1, 2), {2570, 2570, 2570, 51400}},
        {"BGRA (rotate + reverse)", code(3, 1, 1, true, true), {3, 2, 1, 4}, code(3, 1, 2),
         {257, 514, 771, 1028}},
        {"ARGB (rotate)", code(3, 1, 1, false, true), {4, 1, 2, 3}, code(3, 1, 2), {257, 514, 771, 1028}},
        {"ABGR (reverse)", code(3, 1, 1, true), {4, 3, 2, 1}, code(3, 1, 2), {257, 514, 771, 1028}},
        // The input has no alpha: the output's arrives as full scale.
        {"RGB to RGBA", code(3, 0, 1), {1, 2, 3}, code(3, 1, 2), {257, 514, 771, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert<uint16_t>(c.in, c.out, c.pixel, 1, int(c.expected.size())), c.expected);
    }
}

TEST_F(InternalProcessing, PacksGrayWithAlphaIntoTwoBytes)
{
    // Gray fills three working channels on the way in, but only one may be packed again, with
    // alpha right behind it. Two pixels show that the output advances by two bytes each.
    const auto out = convert<uint8_t>(code(1, 1, 1), code(1, 1, 1), std::vector<uint8_t>{10, 200, 255, 0}, 2, 2);
    EXPECT_EQ(out, (std::vector<uint8_t>{10, 200, 255, 0}));
    // The missing alpha arrives as full scale and packs to 255, in last place because rotate and
    // reverse together give BGRA.
    const auto rgba = convert<uint8_t>(code(3, 0, 1), code(3, 1, 1, true, true), std::vector<uint8_t>{1, 2, 3}, 1, 4);
    EXPECT_EQ(rgba, (std::vector<uint8_t>{3, 2, 1, 255}));
}

TEST_F(InternalProcessing, FloatSamplesClampToTheSixteenBitRange)
{
    // 0.5 * 65535 = 32767.5 rounds up to 32768, and values outside 0 to 1 stop at the ends instead
    // of wrapping.
    const auto out = convert<uint16_t>(code(3, 0, 0), code(3, 0, 2), std::vector<float>{-0.2f, 1.7f, 0.5f}, 1, 3);
    EXPECT_EQ(out, (std::vector<uint16_t>{0, 65535, 32768}));
    const auto back = convert<float>(code(3, 0, 2), code(3, 0, 0), std::vector<uint16_t>{0, 65535, 32768}, 1, 3);
    EXPECT_FLOAT_EQ(back[0], 0.0f);
    EXPECT_FLOAT_EQ(back[1], 1.0f);
    EXPECT_NEAR(back[2], 0.5f, 1e-4f);
}

TEST_F(InternalProcessing, RefusesWhatItCannotConvertWithoutWriting)
{
    // Set up before the converters exist, so the message is caught whether it comes from building
    // one or from Do.
    TestSupport::CriticalLog capture;
    const std::vector<uint16_t> in{1, 2, 3};
    // The second case asks for 15 + 7 = 22 samples per pixel, the most these fields can express.
    struct Case {
        const char* name;
        cProcessing::ptr_t converter;
    } cases[] = {
        {"3-byte samples", identity(code(3, 0, 3), code(3, 0, 2))},
        {"extras beyond the working buffer", identity(code(15, 7, 2), code(15, 7, 2))},
        {"invalid transform", cProcessing::ptr_t(new cInternalProcessing(cXForm::ptr_t(new cXForm())))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input holds just three words, so a refused layout has to be turned down before its
        // pixel is read, and the output must keep its fill.
        std::vector<uint16_t> out(64, 0x7E7E);
        c.converter->Do(in.data(), out.data(), 1);
        EXPECT_EQ(out, std::vector<uint16_t>(64, 0x7E7E));
    }
    EXPECT_TRUE(capture.contains("Unsupported bytes size: 3\n"));
}

TEST_F(InternalProcessing, KeepsItsTransformAliveAfterTheCallerDropsIt)
{
    cProcessing::ptr_t converter;
    {
        const cXForm::ptr_t xform(
            new cXForm(m_lab.get(), Lab16, m_lab.get(), Lab16, icPerceptual, XForm_NoPrecalculation));
        converter.reset(new cInternalProcessing(xform));
        // One reference is the local pointer and the other belongs to the converter.
        EXPECT_EQ(xform->refCount(), 2);
    }
    // The local pointer is gone and the converter holds the last reference. A count of 1 also
    // shows that GetXForm adds none of its own.
    EXPECT_EQ(converter->GetXForm()->refCount(), 1);
    const uint16_t in[3] = {1000, 2000, 3000};
    uint16_t out[3] = {};
    converter->Do(in, out, 1);
    EXPECT_EQ(out[2], 3000);
}
