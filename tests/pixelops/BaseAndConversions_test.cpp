// The base operation's defaults and the sample conversions that kernels
// and drivers share (the drivers convert through convertMemory).

#include "ReferenceModel.h"

#include "pixelops/BaseDataProcessing.h"
#include "pixelops/DataProcessingSelectors.h"
#include "resample/SampleConversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace Tavil::DataStorage;

namespace {

// Supplies the one override needed to create an object, so the calls below reach the base class's
// own defaults.
class OnlyTypes : public BaseDataProcessing {
public:
    int ArgumentType(int) const override { return -1; }
};

} // namespace

TEST(BaseDataProcessing, DefaultsAnswerBySingleValuesAndComputeNothing)
{
    const OnlyTypes op;
    const int v = 0;
    const void* p = &v;
    EXPECT_EQ(op.masterCoeff, 0.0f);
    EXPECT_FALSE(op.ForceMonotoneHint());
    // The default hint is -1 when each pointer passed is set and 0 as soon as one is null,
    // whatever its position.
    EXPECT_EQ(op.MonotoneHint(p), -1);
    EXPECT_EQ(op.MonotoneHint(nullptr), 0);
    EXPECT_EQ(op.MonotoneHint(p, p), -1);
    EXPECT_EQ(op.MonotoneHint(p, nullptr), 0);
    EXPECT_EQ(op.MonotoneHint(p, p, p), -1);
    EXPECT_EQ(op.MonotoneHint(p, p, p, p), -1);
    EXPECT_EQ(op.MonotoneHint(p, p, p, p, p), -1);
    EXPECT_EQ(op.MonotoneHint(p, p, p, p, nullptr), 0);
    EXPECT_EQ(op.MonotoneHint(nullptr, p, p, p, p), 0);

    unsigned char result[64 * 2] = {};
    // Only the first byte is 9, which is enough to reveal a default Do that copies its source into
    // the zeroed result.
    const unsigned char source[64 * 2] = {9};
    const Tavil::Detail::SizeT<int> size(3, 2);
    op.Do(result, source, size);
    op.Do(result, source, source, size);
    op.Do(result, source, source, source, size);
    op.Do(result, source, source, source, source, size);
    op.Do(result, source, source, source, source, source, size);
    for (unsigned char c : result)
        ASSERT_EQ(c, 0);
}

TEST(BaseDataProcessing, CoefficientOfFamiliesWithoutOneChangesNothing)
{
    Tavil::SmartPtr<BaseDataProcessing> op = GetDataProcessing_mul(-1, -1, -1);
    // The coefficient is stored but must not enter the product: 128 * 128 / 255 is 64.25, cut to
    // 64, where a factor of 0.5 would give about 32.
    op->SetMasterCoeff(0.5f);
    EXPECT_EQ(op->masterCoeff, 0.5f);
    const unsigned char a = 128, b = 128;
    unsigned char r = 0;
    op->Do(&r, &a, &b, Tavil::Detail::SizeT<int>(1, 1));
    EXPECT_EQ(r, 64);
}

// The conversion table, through the conversion the drivers use on copies
// and fills: c8 and c16 by bit pattern, float to integer without rounding
// or limits, and 0 for NaN, infinities and values beyond int32.
TEST(SampleConversions, FollowTheTableBitForBit)
{
    struct Case {
        int from, to;
        double value;
        std::uint32_t bits; // of the converted sample
    };
    // Widening multiplies by 257 and narrowing divides by 257 with the rest dropped, so 256
    // becomes 0 although its high byte is 1. Floats are scaled by 255 or 65535, cut toward zero,
    // then reduced to the low bits: 1.5 gives 382.5, then 382, then 382 - 256 = 126, and -0.5
    // gives -127, which is stored as 129.
    const Case cases[] = {
        {-1, -2, 255, 65535},       {-1, -2, 1, 257},         {-2, -1, 65535, 255},     {-2, -1, 514, 2},
        {-2, -1, 256, 0},           {-1, -3, 1, 0x3B808081u}, {-2, -3, 1, 0x37800080u}, {-1, -3, 255, 0x3F800000u},
        {-2, -3, 65535, 0x3F800000u}, {-3, -1, 0.5, 127},     {-3, -2, 0.5, 32767},     {-3, -1, 1.5, 126},
        {-3, -1, -0.5, 129},        {-3, -2, 1.5, 32766},     {-3, -2, -0.5, 32769},    {-3, -1, -0.0, 0},
        {-3, -1, NAN, 0},           {-3, -2, INFINITY, 0},    {-3, -2, -INFINITY, 0},   {-3, -1, 1e10, 0},
        {-3, -1, 2.0, 254},         {-3, -2, 2.0, 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " of " << c.value);
        std::vector<unsigned char> in(8, 0), out(8, 0);
        Reference::store(in, 0,
                         c.from == -3 ? Reference::Sample::real(float(c.value))
                                      : Reference::Sample::integer(c.from, std::int64_t(c.value)));
        // The target comes before the source in both the pointers and the type codes, the reverse
        // of the table's columns. A refused conversion has to stop here, since the zeroed output
        // would otherwise satisfy the rows that expect 0.
        ASSERT_TRUE(convertMemory(out.data(), in.data(), c.to, c.from, 1));
        // Cleared first because a narrow sample fills only one or two of the four bytes; the copy
        // puts them in the low end on a little-endian machine.
        std::uint32_t got = 0;
        std::memcpy(&got, out.data(), std::size_t(Reference::sampleBytes(c.to)));
        EXPECT_EQ(got, c.bits);
    }
}
