// Every member of every family against the scalar reference model, on the
// edge values of each sample type, bit for bit.

#include "KernelTestSupport.h"

#include "pixelops/AlphaUnion.h"
#include "pixelops/ArithmeticOperations.h"
#include "pixelops/Blend.h"
#include "pixelops/Interpolation.h"
#include "pixelops/Invert.h"

using namespace KernelTest;
using namespace Tavil::DataStorage;
using Reference::Arith;

namespace {

// Each code is followed by one space, so {-1, -2} becomes "-1 -2 ".
std::string codes(std::initializer_list<int> list)
{
    std::string s;
    for (int c : list)
        s += std::to_string(c) + " ";
    return s;
}

} // namespace

TEST(ReferenceModel, InvertEveryMember)
{
    // The codes arrive as template arguments, not as call arguments, because DataProcessing_invert
    // needs them at compile time; each R and A pair instantiates its own member.
    forCodes([]<int R>() {
        forCodes([]<int A>() {
            SCOPED_TRACE(codes({R, A}));
            const DataProcessing_invert<R, A> op;
            const auto rows = combinations({A});
            // The lambda recomputes element i from the same input row the kernel reads. The final
            // false is the one-by-one flag, which the alpha and blend tests set for loops that
            // read an operand once per call.
            expectRow(op, R, rows, [&](int i) { return Reference::invert(R, rows[0][std::size_t(i)]); }, false);
            expectDoWritesOnlyItsPiece(op, R, {A});
        });
    });
}

namespace {

template <template <int, int, int> class Family>
void expectArithmetic(Arith formula)
{
    forCodeTriples([formula]<int R, int A, int B>() {
        SCOPED_TRACE(codes({R, A, B}));
        const Family<R, A, B> op;
        const auto rows = combinations({A, B});
        // rows[0] holds the left operand and rows[1] the right one. The order matters for the two
        // subtraction families, where swapped rows would change the expected value.
        expectRow(op, R, rows,
                  [&](int i) { return Reference::arithmetic(formula, R, rows[0][std::size_t(i)], rows[1][std::size_t(i)]); },
                  false);
        expectDoWritesOnlyItsPiece(op, R, {A, B});
    });
}

} // namespace

TEST(ReferenceModel, MultiplyEveryMember)
{
    expectArithmetic<DataProcessing_mul>(Arith::Mul);
}

TEST(ReferenceModel, AddEveryMember)
{
    expectArithmetic<DataProcessing_add>(Arith::Add);
}

TEST(ReferenceModel, AddSaturatedEveryMember)
{
    expectArithmetic<DataProcessing_add_sat>(Arith::AddSat);
}

TEST(ReferenceModel, SubtractEveryMember)
{
    expectArithmetic<DataProcessing_sub>(Arith::Sub);
}

TEST(ReferenceModel, SubtractSaturatedEveryMember)
{
    expectArithmetic<DataProcessing_sub_sat>(Arith::SubSat);
}

TEST(ReferenceModel, InterpolationEveryMemberAndCoefficient)
{
    forCodeTriples([]<int R, int A, int B>() {
        // The coefficients include the upper end 1.0 and -2.0, which lies outside 0..1, so
        // extrapolation is compared with the model too.
        for (float m : {0.5f, 0.3f, 0.77f, 1.0f, -2.0f}) {
            SCOPED_TRACE(codes({R, A, B}) + std::to_string(m));
            DataProcessing_ipol<R, A, B> op;
            op.SetMasterCoeff(m);
            EXPECT_EQ(op.masterCoeff, m);
            const Sample k = Reference::coefficient(m, Reference::wider(A, B));
            const auto rows = combinations({A, B});
            expectRow(op, R, rows,
                      [&](int i) { return Reference::interpolate(R, rows[0][std::size_t(i)], rows[1][std::size_t(i)], k); },
                      false);
            // One coefficient is enough for the piece check, so it runs once per type triple.
            // Comparing floats with == works because m is copied from the same literal.
            if (m == 0.5f)
                expectDoWritesOnlyItsPiece(op, R, {A, B});
        }
    });
}

TEST(ReferenceModel, AlphaUnionEveryMemberLoopAndCoefficient)
{
    forCodeTriples([]<int R, int A, int X>() {
        for (float m : {1.0f, 0.3f, 0.9f}) {
            DataProcessing_alpha_blend<R, A, X> op;
            op.SetMasterCoeff(m);
            const Sample k = Reference::coefficient(m, Reference::wider(A, X));
            const auto rows = combinations({A, X});
            for (int loop = 0; loop <= 4; ++loop) {
                SCOPED_TRACE(codes({R, A, X, loop}) + std::to_string(m));
                // Loops 1 and 3 read x[0] once: one element per call.
                const bool oneByOne = loop == 1 || loop == 3;
                // Do resets uniformCase to 0, so the loop is chosen in a callback handed to
                // expectRow instead of being set once before it.
                expectRow(op, R, rows,
                          [&](int i) {
                              return Reference::alphaUnion(R, loop, rows[0][std::size_t(i)], rows[1][std::size_t(i)], k);
                          },
                          oneByOne, [&] { op.uniformCase = loop; });
                EXPECT_EQ(op.uniformCase, 0) << "Do consumes the choice";
            }
            if (m == 1.0f)
                expectDoWritesOnlyItsPiece(op, R, {A, X});
        }
    });
}

namespace {

template <int R, int X1, int X2, int A2>
void expectBlendMember(float m)
{
    DataProcessing_blend<R, X1, X1, X2, A2> op;
    op.SetMasterCoeff(m);
    // Only the value types X1 and X2 decide how the coefficient is converted. A2 is left out, so
    // an 8-bit upper alpha beside 16-bit values doesn't narrow it.
    const Sample mc = Reference::coefficient(m, Reference::wider(X1, X2));
    // X1 appears twice because x1 and a1 share one type; the rows follow the operand order x1, a1,
    // x2, a2.
    const auto rows = combinations({X1, X1, X2, A2});
    for (int path = 0; path <= 5; ++path) {
        SCOPED_TRACE(codes({R, X1, X1, X2, A2, path}) + std::to_string(m));
        const bool oneByOne = path == 1 || path == 4; // a2 read once
        expectRow(op, R, rows,
                  [&](int i) {
                      const auto at = std::size_t(i);
                      return Reference::blend(R, path, rows[0][at], rows[1][at], rows[2][at], rows[3][at], mc);
                  },
                  oneByOne, [&] { op.uniformCase = path; });
        EXPECT_EQ(op.uniformCase, 0);
    }
    if (m == 1.0f)
        expectDoWritesOnlyItsPiece(op, R, {X1, X1, X2, A2});
}

template <int R>
void expectBlendMembersWithResult(float m)
{
    // The upper alpha has either the type of X2 or -1. With X2 = -1 both choices coincide, so the
    // three X2 types give 1 + 2 + 2 = 5 pairs.
    forCodes([m]<int X1>() {
        expectBlendMember<R, X1, -1, -1>(m);
        expectBlendMember<R, X1, -2, -1>(m);
        expectBlendMember<R, X1, -2, -2>(m);
        expectBlendMember<R, X1, -3, -1>(m);
        expectBlendMember<R, X1, -3, -3>(m);
    });
}

/// One result type and coefficient per case keeps each case short.
class BlendReference : public testing::TestWithParam<std::tuple<int, float>> {};

TEST_P(BlendReference, EveryMemberAndPath)
{
    const auto [r, m] = GetParam();
    // The parameter is a run-time value while R must be a compile-time one, so the switch maps
    // between them. The default runs -3; a further result code needs its own case.
    switch (r) {
    case -1: expectBlendMembersWithResult<-1>(m); break;
    case -2: expectBlendMembersWithResult<-2>(m); break;
    default: expectBlendMembersWithResult<-3>(m); break;
    }
}

// Three result types times two coefficients make six separate cases. The piece check runs only in
// those with 1.0.
INSTANTIATE_TEST_SUITE_P(ResultTypesAndCoefficients, BlendReference,
                         testing::Combine(testing::Values(-1, -2, -3), testing::Values(1.0f, 0.4f)));

} // namespace
