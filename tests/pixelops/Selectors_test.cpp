// The selectors: every accepted call creates the matching member, every
// refused one a critical line and nothing else.

#include "KernelTestSupport.h"

#include "pixelops/AlphaUnion.h"
#include "pixelops/ArithmeticOperations.h"
#include "pixelops/Blend.h"
#include "pixelops/DataProcessingSelectors.h"
#include "pixelops/Interpolation.h"
#include "pixelops/Invert.h"

#include "tests/support/CriticalLog.h"

using namespace Tavil::DataStorage;
using Tavil::SmartPtr;
using KernelTest::forCodes;
using KernelTest::forCodeTriples;

namespace {

/// A fresh, only reference whose ArgumentType repeats the codes and gives 0
/// beyond them, and which is the typed member Op.
template <class Op>
void expectMember(const SmartPtr<BaseDataProcessing>& op, const std::vector<int>& codes)
{
    // ASSERT_TRUE leaves this helper on a null pointer, so the dereferences below aren't reached;
    // the calling test goes on with its next member.
    ASSERT_TRUE(op);
    // op is taken by reference, so the selector's temporary is the only owner. A by-value
    // parameter would raise the count to 2.
    EXPECT_EQ(op->refCount(), 1);
    // The pointer form of dynamic_cast gives null on a mismatch, so a selector that swapped two
    // codes fails here even if it returned a valid object.
    EXPECT_NE(dynamic_cast<const Op*>(op.get()), nullptr);
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(op->ArgumentType(int(i)), codes[i]) << "slot " << i;
    EXPECT_EQ(op->ArgumentType(-1), 0);
    EXPECT_EQ(op->ArgumentType(int(codes.size())), 0);
    EXPECT_EQ(op->ArgumentType(100), 0);
}

} // namespace

TEST(Selectors, EveryAcceptedCallCreatesTheMemberOfItsCodes)
{
    // The capture outlives every call in this test, so a single stray critical line from an
    // accepted combination fails the check at the end.
    TestSupport::CriticalLog capture;
    forCodes([]<int R>() {
        forCodes([]<int A>() { expectMember<DataProcessing_invert<R, A>>(GetDataProcessing_invert(R, A), {R, A}); });
    });
    forCodeTriples([]<int R, int A, int B>() {
        SCOPED_TRACE(testing::Message() << R << " " << A << " " << B);
        expectMember<DataProcessing_mul<R, A, B>>(GetDataProcessing_mul(R, A, B), {R, A, B});
        expectMember<DataProcessing_add<R, A, B>>(GetDataProcessing_add(R, A, B), {R, A, B});
        expectMember<DataProcessing_add_sat<R, A, B>>(GetDataProcessing_add_sat(R, A, B), {R, A, B});
        expectMember<DataProcessing_sub<R, A, B>>(GetDataProcessing_sub(R, A, B), {R, A, B});
        expectMember<DataProcessing_sub_sat<R, A, B>>(GetDataProcessing_sub_sat(R, A, B), {R, A, B});
        expectMember<DataProcessing_ipol<R, A, B>>(GetDataProcessing_ipol(R, A, B), {R, A, B});
        expectMember<DataProcessing_alpha_blend<R, A, B>>(GetDataProcessing_alpha_blend(R, A, B), {R, A, B});
    });
    forCodes([]<int R>() {
        forCodes([]<int X1>() {
            auto expectBlend = []<int X2, int A2>() {
                SCOPED_TRACE(testing::Message() << R << " " << X1 << " " << X2 << " " << A2);
                expectMember<DataProcessing_blend<R, X1, X1, X2, A2>>(GetDataProcessing_blend(R, X1, X1, X2, A2),
                                                                     {R, X1, X1, X2, A2});
            };
            // X2 and A2 can't be deduced from call arguments, so the call operator is named
            // explicitly. These are the accepted pairs: A2 equals X2 or is -1.
            expectBlend.template operator()<-1, -1>();
            expectBlend.template operator()<-2, -1>();
            expectBlend.template operator()<-2, -2>();
            expectBlend.template operator()<-3, -1>();
            expectBlend.template operator()<-3, -3>();
        });
    });
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST(Selectors, EachCallCreatesANewObjectWithDefaults)
{
    // Both objects are held at once; if the first were released before the second call, the
    // allocator could hand out the same address again.
    const SmartPtr<BaseDataProcessing> first = GetDataProcessing_mul(-1, -1, -1);
    const SmartPtr<BaseDataProcessing> second = GetDataProcessing_mul(-1, -1, -1);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->refCount(), 1);
    // The default depends on the family: 0 for multiply, 0.5 for interpolation, 1 for alpha union
    // and blend.
    EXPECT_EQ(first->masterCoeff, 0.0f);
    EXPECT_EQ(GetDataProcessing_ipol(-1, -1, -1)->masterCoeff, 0.5f);
    EXPECT_EQ(GetDataProcessing_alpha_blend(-1, -1, -1)->masterCoeff, 1.0f);
    EXPECT_EQ(GetDataProcessing_blend(-1, -1, -1, -1, -1)->masterCoeff, 1.0f);
    first->SetMasterCoeff(0.25f);
    EXPECT_EQ(second->masterCoeff, 0.0f);
}

TEST(Selectors, RefusedCodesGiveNullAndOneExactCriticalLine)
{
    // The call is stored rather than its result, so that it runs only after the capture of its own
    // case exists.
    struct Case {
        std::function<SmartPtr<BaseDataProcessing>()> call;
        const char* line;
    };
    // In the families other than blend the line repeats the codes as passed. Blend checks in
    // steps: unequal x1 and a1 come first, so (-4, -4, -3, 0, 5) reports only that although it
    // breaks other rules too. The unsupported-type line for blend lists just the result, x1 and x2
    // codes: (-1, -1, -1, -4, -4) gives ( -1, -1, -4 ).
    const Case cases[] = {
        {[] { return GetDataProcessing_invert(-4, -1); }, "( -4, -1 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_invert(-1, 0); }, "( -1, 0 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_invert(1, -1); }, "( 1, -1 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_mul(-1, -1, 0); }, "( -1, -1, 0 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_add(-5, -1, -1); }, "( -5, -1, -1 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_add_sat(-1, 2, -1); }, "( -1, 2, -1 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_sub(-1, -1, -4); }, "( -1, -1, -4 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_sub_sat(0, 0, 0); }, "( 0, 0, 0 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_ipol(-3, -4, -3); }, "( -3, -4, -3 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_alpha_blend(-1, -3, 7); }, "( -1, -3, 7 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_blend(-1, -1, -2, -1, -1); }, "Assert x1 channelType same as a1 channelType\n"},
        {[] { return GetDataProcessing_blend(-4, -4, -3, 0, 5); }, "Assert x1 channelType same as a1 channelType\n"},
        {[] { return GetDataProcessing_blend(-4, -1, -1, -1, -1); }, "( -4, -1, -1 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_blend(-2, -3, -3, -3, -2); },
         "Assert x2 channelType same as a2 channelType or a2_channelType == Type_8bit\n"},
        {[] { return GetDataProcessing_blend(-2, -3, -3, -1, -3); },
         "Assert x2 channelType same as a2 channelType or a2_channelType == Type_8bit\n"},
        {[] { return GetDataProcessing_blend(-2, -3, -3, -2, -3); },
         "Assert x2 channelType same as a2 channelType or a2_channelType == Type_8bit\n"},
        {[] { return GetDataProcessing_blend(-1, -1, -1, -4, -4); }, "( -1, -1, -4 ) unsupported parameters type\n"},
        {[] { return GetDataProcessing_blend(-1, -1, -1, 0, -1); }, "( -1, -1, 0 ) unsupported parameters type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestSupport::CriticalLog capture;
        EXPECT_FALSE(c.call());
        // Comparing the whole list demands exactly one line, including its newline; a second
        // message would fail as well as a missing one.
        EXPECT_EQ(capture.lines(), QStringList{QString::fromLatin1(c.line)});
    }
}

TEST(Selectors, BlendAcceptsAnEightBitUpperAlphaWithAnyUpperValue)
{
    using Member = DataProcessing_blend<-2, -3, -3, -3, -1>;
    // The temporary SmartPtr lives until the end of the full expression, so the raw pointer stays
    // valid for the cast.
    EXPECT_NE(dynamic_cast<const Member*>(GetDataProcessing_blend(-2, -3, -3, -3, -1).get()), nullptr);
}
