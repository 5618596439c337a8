// The black-preserving CMYK device link.

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace XFormProfiles;

namespace {

class BlackPreservation : public ::testing::Test {
protected:
    /// The same press with a weaker black ink as output, so that K must be
    /// mapped to keep its lightness.
    cProfile::ptr_t m_input = cmykProfile(0.90);
    cProfile::ptr_t m_output = cmykProfile(0.80);

    cXForm build(XFormFlags flags) const
    {
        return cXForm(m_input.get(), CMYK16, m_output.get(), CMYK16, icPerceptual, flags);
    }
};

/// Grid nodes (4 inputs) whose C, M and Y are not all zero.
std::vector<size_t> colouredNodes(const cLUT& lut)
{
    std::vector<size_t> nodes;
    const int n = lut.GridPoints();
    const size_t count = lut.Grid().size() / 4;
    for (size_t k = 0; k < count; ++k) {
        const size_t c = k / size_t(n * n * n), m = k / size_t(n * n) % size_t(n), y = k / size_t(n) % size_t(n);
        if (c || m || y)
            nodes.push_back(k);
    }
    return nodes;
}

} // namespace

TEST_F(BlackPreservation, PureBlackStaysPureBlack)
{
    const cXForm preserving = build(XForm_PreserveBlack);
    const cXForm plain = build(XFormFlags());
    ASSERT_TRUE(preserving.IsValid());
    ASSERT_TRUE(plain.IsValid());

    int plainColouredBlacks = 0;
    uint16_t lastK = 0;
    for (int k = 0; k <= 0xFFFF; k += 0x0FFF) {
        SCOPED_TRACE(k);
        const auto out = eval(preserving, {0, 0, 0, uint16_t(k)});
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 0);
        EXPECT_EQ(out[2], 0);
        EXPECT_GE(out[3], lastK);
        lastK = out[3];
        const auto reference = eval(plain, {0, 0, 0, uint16_t(k)});
        if (reference[0] + reference[1] + reference[2] > 0x100)
            ++plainColouredBlacks;
    }
    // The weaker output black needs more of it for the same lightness.
    EXPECT_GT(lastK, 0xF000);
    // Without preservation the separation builds dark grays from colour.
    EXPECT_GT(plainColouredBlacks, 0);
}

TEST_F(BlackPreservation, EveryOtherColourFollowsThePlainTransform)
{
    const cXForm preserving = build(XForm_PreserveBlack);
    const cXForm plain = build(XFormFlags());
    const cLUT& a = preserving.GetDeviceLink();
    const cLUT& b = plain.GetDeviceLink();
    ASSERT_EQ(a.Grid().size(), b.Grid().size());
    for (size_t node : colouredNodes(a))
        for (int j = 0; j < 4; ++j)
            ASSERT_EQ(a.Grid()[node * 4 + size_t(j)], b.Grid()[node * 4 + size_t(j)]) << "node " << node;
    EXPECT_NE(a.Grid(), b.Grid());
}

TEST_F(BlackPreservation, IsSkippedWhereItCannotBeBuilt)
{
    // Output without a device-to-PCS table for the intent.
    const cProfile::ptr_t tableless(new cProfile(*m_output));
    tableless->RemoveTag(icSigAToB0Tag);
    tableless->RemoveTag(icSigAToB1Tag);
    // Input whose lightness rises again with the last steps of K.
    const cProfile::ptr_t lightening(new cProfile(*m_input));
    cLUT toPCS = *[&] {
        const cLUT* table = nullptr;
        lightening->GetTag(icSigAToB0Tag, table);
        return table;
    }();
    const int n = toPCS.GridPoints();
    toPCS.Grid()[size_t(n - 1) * 3] = 0xE000; // node (0, 0, 0, full K)
    lightening->SetTag(icSigAToB0Tag, toPCS);

    struct Case {
        const char* name;
        const cProfile* input;
        const cProfile* output;
    } cases[] = {{"output without A2B", m_input.get(), tableless.get()},
                 {"K curve not monotonic", lightening.get(), m_output.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cXForm preserving(c.input, CMYK16, c.output, CMYK16, icPerceptual, XForm_PreserveBlack);
        const cXForm plain(c.input, CMYK16, c.output, CMYK16, icPerceptual, XFormFlags());
        ASSERT_TRUE(preserving.IsValid());
        EXPECT_EQ(preserving.GetDeviceLink().Grid(), plain.GetDeviceLink().Grid());
    }
}

TEST_F(BlackPreservation, BlackPlaneStrategyCarriesTheMappedBlackIntoColours)
{
    const cXForm::ePreserveStrategy saved = cXForm::SetCMYKPreservationStrategy(cXForm::PreserveBlackPlane);
    const cXForm preserving = build(XForm_PreserveBlack);
    cXForm::SetCMYKPreservationStrategy(saved);
    const cXForm plain = build(XFormFlags());
    ASSERT_TRUE(preserving.IsValid());

    const auto pure = eval(preserving, {0, 0, 0, 0xC000});
    EXPECT_EQ(pure[0] + pure[1] + pure[2], 0);
    EXPECT_GT(pure[3], 0xC000);

    // Each coloured node either already had the mapped black in the full
    // transform, or was refined to hold it.
    const cLUT& lut = preserving.GetDeviceLink();
    const cLUT& reference = plain.GetDeviceLink();
    const int n = lut.GridPoints();
    int refined = 0;
    for (size_t node : colouredNodes(lut)) {
        const size_t k = node % size_t(n);
        const uint16_t mappedK = lut.Grid()[k * 4 + 3]; // node (0, 0, 0, k)
        const uint16_t* out = &lut.Grid()[node * 4];
        const uint16_t* full = &reference.Grid()[node * 4];
        if (std::equal(out, out + 4, full))
            continue;
        ++refined;
        // The paper node itself is patched to exact white, one unit off the
        // K curve's start.
        ASSERT_NEAR(out[3], mappedK, k == 0 ? 1 : 0) << "node " << node;
    }
    EXPECT_GT(refined, 0);
}
