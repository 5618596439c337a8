// MonotoneHint of every family: the answers, the loop choices they leave
// for the next Do, and the coefficient rules behind them.

#include "ReferenceModel.h"

#include "pixelops/AlphaUnion.h"
#include "pixelops/Blend.h"
#include "pixelops/DataProcessingSelectors.h"
#include "pixelops/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace Tavil::DataStorage;
using Tavil::SmartPtr;
using Reference::Sample;

namespace {

/// A single value for a hint: absent (null pointer) or a sample.
using Single = std::optional<double>;

// One row of a hint table. An answer above 0 names the argument to copy, counted from 1; 0 means
// that the samples have to be computed; -1 means that the result is single-valued too, so one
// computed sample is enough.
struct HintCase {
    const char* family;
    // The result's type comes first, then one code per argument, so singles[i] has the type
    // codes[i + 1].
    std::vector<int> codes;
    std::vector<Single> singles;
    int answer;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of HintCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.family << " (";
    for (int code : c.codes)
        *os << code << " ";
    *os << ") singles";
    for (const Single& s : c.singles)
        *os << " " << (s ? std::to_string(*s) : std::string("null"));
}

/// Holds the samples behind the pointers.
struct SingleValues {
    SingleValues(const std::vector<int>& codes, const std::vector<Single>& singles)
    {
        buffers.resize(singles.size());
        for (std::size_t i = 0; i < singles.size(); ++i) {
            // A null pointer tells the hint that this argument varies over the tile.
            if (!singles[i]) {
                pointers.push_back(nullptr);
                continue;
            }
            const int type = codes[i + 1];
            // The value is narrowed to the argument's own type. For float this keeps NaN and the
            // sign of -0.0, which some rows depend on.
            Reference::store(buffers[i], 0,
                             type == -3 ? Sample::real(float(*singles[i])) : Sample::integer(type, std::int64_t(*singles[i])));
            // The address is taken only after the store, because store() allocates the buffer.
            pointers.push_back(buffers[i].data());
        }
    }
    // Two singles go to the two-argument hint and any other count to the four-argument one, so
    // there must be exactly 2 or 4 entries.
    int ask(const BaseDataProcessing& op) const
    {
        const auto& p = pointers;
        return p.size() == 2 ? op.MonotoneHint(p[0], p[1]) : op.MonotoneHint(p[0], p[1], p[2], p[3]);
    }
    std::vector<std::vector<unsigned char>> buffers;
    // These point into `buffers`, so a copy of this object would still point into the original.
    std::vector<const void*> pointers;
};

class ArithmeticHint : public testing::TestWithParam<HintCase> {};

TEST_P(ArithmeticHint, Answers)
{
    const HintCase& c = GetParam();
    // As a std::string the name is compared by content; two const char* would be compared by
    // address.
    const std::string f = c.family;
    // The last branch catches every other name, so a mistyped family would be tested as sub_sat.
    SmartPtr<BaseDataProcessing> op = f == "mul"       ? GetDataProcessing_mul(c.codes[0], c.codes[1], c.codes[2])
                                      : f == "add"     ? GetDataProcessing_add(c.codes[0], c.codes[1], c.codes[2])
                                      : f == "add_sat" ? GetDataProcessing_add_sat(c.codes[0], c.codes[1], c.codes[2])
                                      : f == "sub"     ? GetDataProcessing_sub(c.codes[0], c.codes[1], c.codes[2])
                                                       : GetDataProcessing_sub_sat(c.codes[0], c.codes[1], c.codes[2]);
    ASSERT_TRUE(op);
    // These families have no coefficient that could settle the result by itself, so nothing forces
    // the hint.
    EXPECT_FALSE(op->ForceMonotoneHint());
    EXPECT_EQ(SingleValues(c.codes, c.singles).ask(*op), c.answer);
}

const std::vector<int> bytes3 = {-1, -1, -1}, floats3 = {-3, -3, -3};
const Single null = std::nullopt;

// A zero is the product whatever the other factor holds, so the hint names the zero itself.
// Argument 1 is tested first: {0, 0} gives 1 and {5, 0} gives 2. A copy across types is fine, as
// zero converts to zero, and -0.0 counts as zero while NaN does not.
INSTANTIATE_TEST_SUITE_P(Multiply, ArithmeticHint, testing::Values(
    HintCase{"mul", bytes3, {0, null}, 1}, HintCase{"mul", bytes3, {0, 0}, 1}, HintCase{"mul", bytes3, {5, 0}, 2},
    HintCase{"mul", bytes3, {null, 0}, 2}, HintCase{"mul", bytes3, {5, 7}, -1}, HintCase{"mul", bytes3, {null, 7}, 0},
    HintCase{"mul", bytes3, {7, null}, 0}, HintCase{"mul", floats3, {-0.0, null}, 1},
    HintCase{"mul", floats3, {NAN, null}, 0}, HintCase{"mul", {-2, -3, -1}, {0.0, 9}, 1}));

// Here a zero names the other argument, so {0, 0} gives 2. Subtraction accepts it only on the
// right, since 0 - b is not b. The saturating families refuse float computation because a copy
// skips the limit: 1.5 limited to 1 gives 255 in 8 bits, while converted directly it gives 382 mod
// 256 = 126. They also refuse an 8-bit argument that the formula would widen to 16 bits on its way
// to float, because the two routes round differently.
INSTANTIATE_TEST_SUITE_P(AddSubtract, ArithmeticHint, testing::Values(
    HintCase{"add", bytes3, {0, 0}, 2}, HintCase{"add", bytes3, {5, 0}, 1}, HintCase{"add", bytes3, {0, null}, 2},
    HintCase{"add", bytes3, {null, 0}, 1}, HintCase{"add", bytes3, {5, 7}, -1}, HintCase{"add", bytes3, {null, 7}, 0},
    HintCase{"add", floats3, {-0.0, null}, 2}, HintCase{"add", floats3, {NAN, null}, 0},
    HintCase{"add", floats3, {1.5, 0.0}, 1}, // wrapping add copies whatever the value
    HintCase{"sub", bytes3, {0, null}, 0}, HintCase{"sub", bytes3, {null, 0}, 1}, HintCase{"sub", bytes3, {5, 0}, 1},
    HintCase{"sub", bytes3, {5, 7}, -1}, HintCase{"sub", floats3, {null, -0.0}, 1},
    // Saturating families: copies where they equal the formula...
    HintCase{"add_sat", bytes3, {0, null}, 2}, HintCase{"add_sat", bytes3, {null, 0}, 1},
    HintCase{"sub_sat", bytes3, {null, 0}, 1}, HintCase{"add_sat", {-3, -1, -2}, {0, null}, 2},
    HintCase{"add_sat", {-1, -1, -2}, {null, 0}, 1},
    // ...and none in float computation or where the copy would round differently.
    HintCase{"add_sat", floats3, {0.0, null}, 0}, HintCase{"add_sat", floats3, {0.0, 1.5}, -1},
    HintCase{"sub_sat", floats3, {null, 0.0}, 0}, HintCase{"add_sat", {-3, -1, -2}, {null, 0}, 0},
    HintCase{"sub_sat", {-3, -1, -2}, {null, 0}, 0}, HintCase{"add_sat", {-1, -1, -3}, {0, null}, 0}));

TEST(InterpolationHint, CoefficientEndsNameAnArgumentAndForceTheHint)
{
    struct Case {
        float m;
        // Set when the coefficient alone decides the result, so that the hint is worth asking even
        // if no tile is single-valued.
        bool force;
        int bothSingle;  // answer with both arguments single-valued
        int oneSingle;   // answer with argument 2 varying
    };
    // The ends are judged after conversion to the computation type: 0.001 × 255 + 0.5 is 0.755,
    // which rounds down to 0, so it acts like 0. Values outside 0 to 1 are limited first, so 1.5
    // acts like 1.
    const Case cases[] = {{0.5f, false, -1, 0}, {0.0f, true, 1, 1}, {1.0f, true, 2, 2}, {0.001f, true, 1, 1},
                          {-1.0f, true, 1, 1},  {1.5f, true, 2, 2},  {NAN, true, 1, 1}};  // NaN gives 0 in 8 bits
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        DataProcessing_ipol<-1, -1, -1> op;
        op.SetMasterCoeff(c.m);
        // The bits are compared because NaN is not equal to itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(op.masterCoeff), std::bit_cast<std::uint32_t>(c.m))
            << "masterCoeff keeps the value";
        EXPECT_EQ(op.ForceMonotoneHint(), c.force);
        const std::uint8_t five = 5, seven = 7;
        EXPECT_EQ(op.MonotoneHint(&five, &seven), c.bothSingle);
        EXPECT_EQ(op.MonotoneHint(&five, nullptr), c.oneSingle);
    }
}

TEST(InterpolationHint, CoefficientInEachComputationType)
{
    DataProcessing_ipol<-1, -1, -1> bytes;
    DataProcessing_ipol<-1, -2, -1> words;
    DataProcessing_ipol<-1, -1, -3> floats;
    // The default of 0.5 becomes floor(0.5 × 255 + 0.5) = 128 in 8 bits and floor(0.5 × 65535 +
    // 0.5) = 32768 in 16 bits.
    EXPECT_EQ(bytes.masterCoeff, 0.5f);
    EXPECT_EQ(bytes.sampleCoeff, 128);
    EXPECT_EQ(words.sampleCoeff, 32768);
    EXPECT_EQ(floats.sampleCoeff, 0.5f);
    for (auto* op : std::initializer_list<BaseDataProcessing*>{&bytes, &words, &floats})
        op->SetMasterCoeff(0.001f);
    EXPECT_EQ(bytes.sampleCoeff, 0);
    // 0.001 × 65535 + 0.5 is about 66.04, so in 16 bits this coefficient does not vanish as it
    // does in 8.
    EXPECT_EQ(words.sampleCoeff, 66);
    EXPECT_EQ(floats.sampleCoeff, 0.001f);
    // The sign of a negative zero is dropped here, whereas the blend keeps it.
    floats.SetMasterCoeff(-0.0f);
    EXPECT_FALSE(std::signbit(floats.sampleCoeff));
    floats.SetMasterCoeff(NAN);
    EXPECT_TRUE(std::isnan(floats.sampleCoeff));
    // An integer coefficient cannot hold NaN and becomes 0.
    words.SetMasterCoeff(NAN);
    EXPECT_EQ(words.sampleCoeff, 0);
}

TEST(AlphaUnionHint, AnswersAndLoopChoices)
{
    struct Case {
        float m;
        Single a0, x0;
        int answer;
        // Loop 2 unites without scaling, 3 and 4 only scale x because a is 0, and 0 and 1 run the
        // full formula, 1 where x is single-valued. Rows that copy an argument leave 0.
        int loop; // uniformCase left for Do
    };
    const Case cases[] = {
        {1.0f, null, null, 0, 2}, {1.0f, 255, null, 1, 0}, {1.0f, 255, 17, 1, 0},  {1.0f, 0, 200, 2, 0},
        {1.0f, null, 0, 1, 0},    {1.0f, 0, null, 0, 4},   {1.0f, null, 255, 2, 0}, {1.0f, 100, 200, -1, 1},
        {0.5f, 0, 200, -1, 3},    {0.5f, 100, 200, -1, 1}, {0.5f, null, 200, 0, 1}, {0.5f, null, null, 0, 0},
        {0.5f, 100, 255, -1, 1},  {0.0f, 0, 200, 1, 0},    {0.0f, null, null, 1, 0},
    };
    for (const Case& c : cases) {
        // -1 stands for a null pointer in the trace.
        SCOPED_TRACE(testing::Message() << c.m << " " << (c.a0 ? *c.a0 : -1) << " " << (c.x0 ? *c.x0 : -1));
        DataProcessing_alpha_blend<-1, -1, -1> op;
        EXPECT_EQ(op.uniformCase, 0);
        op.SetMasterCoeff(c.m);
        const SingleValues singles({-1, -1, -1}, {c.a0, c.x0});
        EXPECT_EQ(singles.ask(op), c.answer);
        EXPECT_EQ(op.uniformCase, c.loop);
    }
}

TEST(AlphaUnionHint, UniformResultIsComputedFromTheSingleValues)
{
    DataProcessing_alpha_blend<-1, -1, -1> op;
    op.SetMasterCoeff(0.5f);
    const std::uint8_t zero = 0, x = 200;
    // Do relies on the loop that this call chooses, so the test cannot go on if the answer is
    // wrong.
    ASSERT_EQ(op.MonotoneHint(&zero, &x), -1);
    std::uint8_t out = 0;
    // Loop 3 gives just the scaled x: k is 128, and 128 × 200 / 255 = 100.
    op.Do(&out, &zero, &x, Tavil::Detail::SizeT<int>(1, 1));
    EXPECT_EQ(out, 100);
    // Do puts the choice back to 0, so it holds for one call and cannot leak into the next tile.
    EXPECT_EQ(op.uniformCase, 0);
}

TEST(AlphaUnionHint, ScaledSecondArgumentIsComparedInItsOwnType)
{
    // 16-bit x with float computation: t goes back through × 65535.
    DataProcessing_alpha_blend<-2, -3, -2> op;
    const float zero = 0.0f;
    const std::uint16_t x = 40000;
    EXPECT_EQ(op.MonotoneHint(&zero, &x), 2) << "k = 1 leaves x as it is";
    op.SetMasterCoeff(0.5f);
    // Half of 40000 is no longer x, so x cannot be copied, but both arguments are single-valued
    // and one scaled sample is enough.
    EXPECT_EQ(op.MonotoneHint(&zero, &x), -1);
    EXPECT_EQ(op.uniformCase, 3);
}

TEST(BlendHint, AnswersAndPathChoices)
{
    struct Case {
        float m;
        Single x1, a1, x2, a2;
        int answer;
        // Paths from 3 up mix x1 and x2 directly, which needs an a1 of 255. Paths 2 and 3 use a2
        // unscaled, which needs coefficient 1. In the rows that compute, 1 and 4 go with a
        // single-valued a2 and the others with a varying one.
        int path;
    };
    // Answers count in the order x1, a1, x2, a2, so 1 keeps the lower colour and 3 takes the upper
    // one. An a2 of 255 gives 3 only at coefficient 1; at 0.5 the upper layer is half transparent
    // and has to be mixed.
    const Case cases[] = {
        {0.0f, 5, 100, 6, 100, 1, 0},      {1.0f, null, 0, null, 0, 3, 0},      {1.0f, null, 0, null, null, 3, 0},
        {1.0f, null, 255, null, null, 0, 3}, {0.5f, null, 255, null, null, 0, 5}, {1.0f, null, 255, null, 0, 1, 0},
        {1.0f, null, 255, null, 255, 3, 0}, {0.5f, null, 255, null, 255, 0, 4},  {1.0f, 5, 255, 6, 128, -1, 4},
        {1.0f, null, 255, 6, 128, 0, 4},   {1.0f, null, null, null, null, 0, 2}, {0.5f, null, null, null, null, 0, 0},
        {1.0f, null, 100, null, null, 0, 2}, {1.0f, null, null, null, 0, 1, 0},  {1.0f, null, null, null, 255, 3, 0},
        {0.5f, 5, 100, 6, 255, -1, 1},     {1.0f, 5, 100, 6, 128, -1, 1},        {1.0f, null, 100, 6, 128, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "m " << c.m << " answer " << c.answer << " path " << c.path);
        DataProcessing_blend<-1, -1, -1, -1, -1> op;
        op.SetMasterCoeff(c.m);
        EXPECT_EQ(SingleValues({-1, -1, -1, -1, -1}, {c.x1, c.a1, c.x2, c.a2}).ask(op), c.answer);
        EXPECT_EQ(op.uniformCase, c.path);
    }
}

TEST(BlendHint, AlphasAreTestedInTheirOwnTypes)
{
    DataProcessing_blend<-1, -1, -1, -3, -3> op;
    const std::uint8_t opaque = 255;
    const float one = 1.0f;
    // Full is 255 for the 8-bit a1 and 1.0 for the float a2; the colours stay null because they
    // play no part in this answer.
    EXPECT_EQ(op.MonotoneHint(nullptr, &opaque, nullptr, &one), 3);
    DataProcessing_blend<-2, -2, -2, -2, -1> words;
    const std::uint16_t fullWord = 65535;
    EXPECT_EQ(words.MonotoneHint(nullptr, &fullWord, nullptr, &opaque), 3) << "an 8-bit a2 is full at 255";
}

TEST(BlendHint, CoefficientInEachComputationType)
{
    DataProcessing_blend<-1, -1, -1, -1, -1> bytes;
    // The computation type follows x1 and x2, here 16 and 8 bits, so the coefficient is a 16-bit
    // one although the result has 8 bits.
    DataProcessing_blend<-1, -2, -2, -1, -1> words;
    EXPECT_EQ(bytes.masterCoeff, 1.0f);
    EXPECT_EQ(bytes.sampleCoeff, 255);
    // At coefficient 1 the hint matters even without single values, because it picks the path that
    // leaves a2 unscaled.
    EXPECT_TRUE(bytes.ForceMonotoneHint());
    const std::pair<float, int> cases[] = {{-0.3f, 0}, {1.7f, 255}, {0.5f, 128}};
    for (const auto& [m, k] : cases) {
        bytes.SetMasterCoeff(m);
        EXPECT_EQ(bytes.masterCoeff, m);
        EXPECT_EQ(bytes.sampleCoeff, k) << m;
    }
    // This depends on the last coefficient of the loop, 0.5, which is neither end.
    EXPECT_FALSE(bytes.ForceMonotoneHint());
    words.SetMasterCoeff(0.5f);
    EXPECT_EQ(words.sampleCoeff, 32768);
    words.SetMasterCoeff(0.8f);
    EXPECT_EQ(words.sampleCoeff, 52428);
    DataProcessing_blend<-3, -3, -3, -3, -3> floats;
    floats.SetMasterCoeff(-0.0f);
    EXPECT_TRUE(std::signbit(floats.sampleCoeff)) << "m = c";
    floats.SetMasterCoeff(NAN);
    EXPECT_TRUE(std::isnan(floats.sampleCoeff));
    EXPECT_FALSE(floats.ForceMonotoneHint());
}

} // namespace
