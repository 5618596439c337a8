// The worked values of each family, one table row per case, through the
// selectors and a one-element Do (after a hint where a path needs one).

#include "ReferenceModel.h"

#include "pixelops/DataProcessingSelectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace Tavil::DataStorage;
using Reference::Sample;
using Tavil::SmartPtr;

namespace {

// The float size of one step in a -1 or -2 sample; for example, subtracting the -1 sample 1 from
// 0.0 is expected to give -c8.
const float c8 = Reference::c8;
const float c16 = Reference::c16;

struct EdgeCase {
    const char* family;
    // Code -1 is an 8-bit sample, -2 a 16-bit one and -3 a float. Because the result leads, input
    // i has the code at i + 1.
    std::vector<int> codes;       // result first
    std::vector<double> inputs;   // one per argument
    // Given in the result type's own scale: 0 to 255, 0 to 65535, or the float itself.
    double expected;
    // When absent, SetMasterCoeff is not called and the operation keeps its default.
    std::optional<float> coeff = std::nullopt;
    /// Arguments passed to MonotoneHint as single values before Do (bit i
    /// for argument i); no hint when absent.
    std::optional<unsigned> hintSingles = std::nullopt;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing row. The
// coefficient and hint are not printed, so rows that differ only in those read the same.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.family << " (";
    for (int code : c.codes)
        *os << code << " ";
    *os << ") of";
    for (double v : c.inputs)
        *os << " " << v;
}

// Maps a row's family name to its selector, passing the codes on with the result first. Invert
// takes two codes and blend five; the rest share a three-code signature and go through the table.
// An unknown name gives a null pointer, which the test's ASSERT_TRUE catches.
SmartPtr<BaseDataProcessing> selectOperation(const std::string& family, const std::vector<int>& c)
{
    if (family == "invert")
        return GetDataProcessing_invert(c[0], c[1]);
    if (family == "blend")
        return GetDataProcessing_blend(c[0], c[1], c[2], c[3], c[4]);
    using Selector = SmartPtr<BaseDataProcessing> (*)(int, int, int);
    const std::pair<const char*, Selector> selectors[] = {
        {"mul", GetDataProcessing_mul},       {"add", GetDataProcessing_add},
        {"add_sat", GetDataProcessing_add_sat}, {"sub", GetDataProcessing_sub},
        {"sub_sat", GetDataProcessing_sub_sat}, {"ipol", GetDataProcessing_ipol},
        {"alpha", GetDataProcessing_alpha_blend}};
    for (const auto& [name, selector] : selectors)
        if (family == name)
            return selector(c[0], c[1], c[2]);
    return nullptr;
}

// Integer types drop any fraction of v. NaN, infinity and values outside the 64-bit range belong
// only in rows where the matching code is -3, because their cast to an integer is undefined.
Sample sampleOf(int type, double v)
{
    return type == -3 ? Sample::real(float(v)) : Sample::integer(type, std::int64_t(v));
}

class EdgeTable : public testing::TestWithParam<EdgeCase> {};

// Runs one row: select the operation, set the coefficient, store the inputs, give the hint if
// there is one, then compute a single element. The coefficient is set before the hint, so a hint
// that depends on it sees the final value.
TEST_P(EdgeTable, GivesTheWorkedValue)
{
    const EdgeCase& c = GetParam();
    SmartPtr<BaseDataProcessing> op = selectOperation(c.family, c.codes);
    ASSERT_TRUE(op);
    if (c.coeff)
        op->SetMasterCoeff(*c.coeff);
    std::vector<std::vector<unsigned char>> buffers(c.inputs.size());
    std::vector<const void*> p;
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        Reference::store(buffers[i], 0, sampleOf(c.codes[i + 1], c.inputs[i]));
        // The address is taken after the store, since filling the buffer may move its memory.
        p.push_back(buffers[i].data());
    }
    // An absent hint means no call at all, while a hint of 0 still calls MonotoneHint with null
    // pointers throughout. Only two or four inputs are handled here, so invert rows must leave the
    // hint out.
    if (c.hintSingles) {
        std::vector<const void*> singles;
        // Shift binds tighter than the mask, so this tests bit i: with a1Single, only argument 1
        // is passed as a single value.
        for (std::size_t i = 0; i < p.size(); ++i)
            singles.push_back(*c.hintSingles >> i & 1 ? p[i] : nullptr);
        const int answer = singles.size() == 2 ? op->MonotoneHint(singles[0], singles[1])
                                               : op->MonotoneHint(singles[0], singles[1], singles[2], singles[3]);
        ASSERT_LE(answer, 0) << "the case needs a computing path";
    }
    // Four bytes hold the widest sample, a float.
    std::vector<unsigned char> result(4, 0);
    const Tavil::Detail::SizeT<int> one(1, 1);
    switch (p.size()) {
    case 1: op->Do(result.data(), p[0], one); break;
    case 2: op->Do(result.data(), p[0], p[1], one); break;
    default: op->Do(result.data(), p[0], p[1], p[2], p[3], one); break;
    }
    const int r = c.codes[0];
    // Comparing bit patterns lets the NaN row match, which a float comparison could not do, and
    // allows no tolerance elsewhere.
    EXPECT_EQ(Reference::loadBits(result, r, 0), sampleOf(r, c.expected).bits());
}

// Bits of hintSingles: argument 1 is bit 0.
constexpr unsigned none = 0, a1Single = 1u << 1;

// Inversion happens in the source type, before conversion. For 16 to 8 bits, 1 becomes 65534, and
// 65534 / 257 is cut to 254; converting first would give 0 and then 255. Floats outside 0 to 1
// wrap: 1 - 1.5 is -0.5, which becomes -127 and is stored as 129.
INSTANTIATE_TEST_SUITE_P(Invert, EdgeTable, testing::Values(
    EdgeCase{"invert", {-1, -1}, {0}, 255}, EdgeCase{"invert", {-1, -1}, {255}, 0},
    EdgeCase{"invert", {-1, -1}, {100}, 155}, EdgeCase{"invert", {-2, -2}, {1000}, 64535},
    EdgeCase{"invert", {-1, -2}, {0}, 255}, EdgeCase{"invert", {-1, -2}, {1}, 254},
    EdgeCase{"invert", {-1, -2}, {256}, 254}, EdgeCase{"invert", {-1, -2}, {257}, 254},
    EdgeCase{"invert", {-1, -2}, {65535}, 0}, EdgeCase{"invert", {-2, -1}, {0}, 65535},
    EdgeCase{"invert", {-2, -1}, {1}, 65278}, EdgeCase{"invert", {-2, -1}, {255}, 0},
    EdgeCase{"invert", {-1, -3}, {0.0}, 255}, EdgeCase{"invert", {-1, -3}, {1.0}, 0},
    EdgeCase{"invert", {-1, -3}, {0.5}, 127}, EdgeCase{"invert", {-1, -3}, {1.5}, 129},
    EdgeCase{"invert", {-1, -3}, {-0.5}, 126}, EdgeCase{"invert", {-2, -3}, {0.5}, 32767},
    EdgeCase{"invert", {-2, -3}, {-1.0}, 65534}, EdgeCase{"invert", {-3, -1}, {0}, 1.0},
    EdgeCase{"invert", {-3, -1}, {255}, 0.0}, EdgeCase{"invert", {-3, -1}, {128}, 127 * c8},
    EdgeCase{"invert", {-3, -2}, {0}, 1.0}, EdgeCase{"invert", {-3, -3}, {0.25}, 0.75},
    EdgeCase{"invert", {-3, -3}, {2.0}, -1.0}));

// Two 8-bit inputs are multiplied in 8 bits even for a wider result: 128 * 128 gives 64, then 64 *
// 257 = 16448. A mixed pair is computed in 16 bits: 128 widens to 32896, times 32768 over 65535 is
// 16448, and that narrows to 64. With a float input, 257 comes back as 256, because the scaled
// value lands just below 257 and is cut.
INSTANTIATE_TEST_SUITE_P(Multiply, EdgeTable, testing::Values(
    EdgeCase{"mul", {-1, -1, -1}, {255, 255}, 255}, EdgeCase{"mul", {-1, -1, -1}, {128, 128}, 64},
    EdgeCase{"mul", {-1, -1, -1}, {1, 254}, 0}, EdgeCase{"mul", {-1, -1, -1}, {255, 77}, 77},
    EdgeCase{"mul", {-2, -1, -1}, {128, 128}, 16448}, EdgeCase{"mul", {-2, -2, -2}, {32896, 32896}, 16512},
    EdgeCase{"mul", {-2, -2, -2}, {32768, 32768}, 16384}, EdgeCase{"mul", {-2, -2, -2}, {65535, 1234}, 1234},
    EdgeCase{"mul", {-1, -2, -2}, {32768, 32768}, 63}, EdgeCase{"mul", {-1, -2, -2}, {65535, 65535}, 255},
    EdgeCase{"mul", {-1, -1, -2}, {128, 32768}, 64}, EdgeCase{"mul", {-1, -1, -2}, {1, 65535}, 1},
    EdgeCase{"mul", {-2, -1, -2}, {1, 65535}, 257}, EdgeCase{"mul", {-3, -1, -1}, {255, 255}, 1.0},
    EdgeCase{"mul", {-3, -2, -2}, {65535, 65535}, 1.0}, EdgeCase{"mul", {-1, -3, -3}, {0.5, 0.5}, 63},
    EdgeCase{"mul", {-1, -3, -3}, {1.0, 1.0}, 255}, EdgeCase{"mul", {-1, -3, -3}, {2.0, 1.0}, 254},
    EdgeCase{"mul", {-1, -3, -1}, {0.5, 255}, 127}, EdgeCase{"mul", {-2, -3, -2}, {1.0, 257}, 256},
    EdgeCase{"mul", {-2, -3, -3}, {1.0, 1.0}, 65535}, EdgeCase{"mul", {-3, -3, -3}, {2.0, 0.75}, 1.5},
    EdgeCase{"mul", {-3, -3, -3}, {-1.0, 0.5}, -0.5}));

// Plain add and sub wrap in the type they are computed in, before conversion: 255 + 1 in 8 bits is
// 0, so the 16-bit result is 0 too, while the saturating form gives 255 and then 65535. In a mixed
// pair the 8-bit value is widened first: 257 + 65535 wraps to 256. Float results are not wrapped;
// the saturating forms limit them to 1.0 but let NaN through.
INSTANTIATE_TEST_SUITE_P(AddSubtract, EdgeTable, testing::Values(
    EdgeCase{"add", {-1, -1, -1}, {200, 100}, 44}, EdgeCase{"add", {-1, -1, -1}, {255, 255}, 254},
    EdgeCase{"add_sat", {-1, -1, -1}, {200, 100}, 255}, EdgeCase{"sub", {-1, -1, -1}, {100, 200}, 156},
    EdgeCase{"sub_sat", {-1, -1, -1}, {100, 200}, 0}, EdgeCase{"add", {-2, -2, -2}, {65535, 1}, 0},
    EdgeCase{"add_sat", {-2, -2, -2}, {65535, 1}, 65535}, EdgeCase{"sub", {-2, -2, -2}, {0, 1}, 65535},
    EdgeCase{"sub_sat", {-2, -2, -2}, {0, 1}, 0}, EdgeCase{"add", {-2, -1, -1}, {255, 1}, 0},
    EdgeCase{"add_sat", {-2, -1, -1}, {255, 1}, 65535}, EdgeCase{"add", {-2, -1, -2}, {1, 65535}, 256},
    EdgeCase{"add_sat", {-2, -1, -2}, {1, 65535}, 65535}, EdgeCase{"add", {-1, -1, -2}, {1, 255}, 1},
    EdgeCase{"sub", {-1, -2, -1}, {1000, 3}, 0}, EdgeCase{"sub", {-3, -1, -1}, {0, 1}, 1.0},
    EdgeCase{"sub", {-3, -3, -1}, {0.0, 1}, -c8}, EdgeCase{"add", {-3, -2, -1}, {65535, 1}, 256 * c16},
    EdgeCase{"add", {-2, -3, -3}, {1.0, 1.0}, 65534}, EdgeCase{"add_sat", {-2, -3, -3}, {1.0, 1.0}, 65535},
    EdgeCase{"sub", {-2, -3, -3}, {0.0, 0.5}, 32769}, EdgeCase{"sub_sat", {-2, -3, -3}, {0.0, 0.5}, 0},
    EdgeCase{"add", {-2, -3, -3}, {1e10, 0.0}, 0}, EdgeCase{"add", {-1, -3, -3}, {0.5, 0.0}, 127},
    EdgeCase{"add", {-1, -3, -3}, {1.0, 1.0}, 254}, EdgeCase{"sub", {-1, -3, -3}, {0.0, 0.5}, 129},
    EdgeCase{"add", {-1, -3, -1}, {0.999, 0}, 254}, EdgeCase{"add", {-3, -3, -3}, {0.75, 0.5}, 1.25},
    EdgeCase{"add_sat", {-3, -3, -3}, {0.75, 0.5}, 1.0}, EdgeCase{"sub_sat", {-3, -1, -3}, {255, -0.5}, 1.0},
    EdgeCase{"add_sat", {-3, -3, -3}, {INFINITY, 0.0}, 1.0}, EdgeCase{"add_sat", {-3, -3, -3}, {NAN, 0.0}, NAN},
    EdgeCase{"add", {-2, -2, -3}, {257, 0.0}, 256}, EdgeCase{"add", {-1, -2, -3}, {257, 0.0}, 0},
    EdgeCase{"add", {-1, -2, -3}, {65535, 0.0}, 255}));

// Rows without a coefficient go half way from the first input to the second. The integer results
// fit a step that is cut toward zero and then added to the first input, so 10 to 11 stays at 10
// and 11 to 10 stays at 11. The 40000 / 65535 row moves down by exactly 40000, leaving 25535.
INSTANTIATE_TEST_SUITE_P(Interpolation, EdgeTable, testing::Values(
    EdgeCase{"ipol", {-1, -1, -1}, {0, 255}, 128}, EdgeCase{"ipol", {-1, -1, -1}, {255, 0}, 127},
    EdgeCase{"ipol", {-1, -1, -1}, {10, 11}, 10}, EdgeCase{"ipol", {-1, -1, -1}, {11, 10}, 11},
    EdgeCase{"ipol", {-2, -2, -2}, {0, 65535}, 32768}, EdgeCase{"ipol", {-2, -2, -2}, {65535, 0}, 32767},
    EdgeCase{"ipol", {-2, -2, -2}, {0, 40000}, 40000, 1.0f},
    EdgeCase{"ipol", {-2, -2, -2}, {65535, 0}, 25535, 40000.0f / 65535.0f},
    EdgeCase{"ipol", {-1, -2, -1}, {65535, 0}, 127}, EdgeCase{"ipol", {-1, -3, -3}, {0.0, 1.0}, 127},
    EdgeCase{"ipol", {-2, -2, -3}, {257, 257 * c16}, 256}, EdgeCase{"ipol", {-2, -2, -3}, {257, 257 * c16}, 256, 0.9f},
    EdgeCase{"ipol", {-2, -3, -3}, {0.0, 2.0}, 65535}, EdgeCase{"ipol", {-2, -3, -3}, {0.0, 3.0}, 32766}));

// The union is a + b - a * b / max: for 100 and 200 the product term is 78.4, cut to 78, which
// leaves 222. A coefficient scales the second input first: 255 at 0.5 counts as 128, and 100 + 128
// - 50 = 178. The last row is computed in 16 bits, so the same inputs end at 221 after narrowing.
INSTANTIATE_TEST_SUITE_P(AlphaUnion, EdgeTable, testing::Values(
    EdgeCase{"alpha", {-1, -1, -1}, {100, 200}, 222}, EdgeCase{"alpha", {-1, -1, -1}, {128, 128}, 192},
    EdgeCase{"alpha", {-1, -1, -1}, {255, 17}, 255}, EdgeCase{"alpha", {-1, -1, -1}, {0, 200}, 200},
    EdgeCase{"alpha", {-1, -1, -1}, {100, 255}, 178, 0.5f},
    EdgeCase{"alpha", {-2, -2, -2}, {30000, 60000}, 59281, 0.9f},
    EdgeCase{"alpha", {-2, -2, -2}, {65535, 65535}, 65535}, EdgeCase{"alpha", {-2, -2, -2}, {32768, 32768}, 49152},
    EdgeCase{"alpha", {-3, -3, -3}, {0.5, 0.5}, 0.75}, EdgeCase{"alpha", {-1, -1, -2}, {100, 51400}, 221}));

// Inputs are value, alpha, value, alpha. Without a hint the 8-bit result fits weighted sums with
// each step cut: 100 * 100 / 255 is 39, of which 19 remains under alpha 128; adding 200 * 128 /
// 255 = 100 gives 119, and 119 * 255 / 178 is 170, where 178 is the union of the alphas. The cuts
// explain why a second alpha of 0 turns 100 into 99. When both alphas are 0, the first value is
// returned as is. A single opaque alpha gives 150 instead of 149.
INSTANTIATE_TEST_SUITE_P(Blend, EdgeTable, testing::Values(
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {100, 100, 200, 128}, 170},
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {100, 100, 200, 128}, 170, std::nullopt, none}, // path 2
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {100, 100, 200, 128}, 144, 0.5f},
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {100, 255, 200, 128}, 149},
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {100, 255, 200, 128}, 150, std::nullopt, a1Single}, // path 3
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {200, 255, 100, 128}, 150, std::nullopt, a1Single},
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {77, 0, 200, 0}, 77},
    EdgeCase{"blend", {-1, -1, -1, -1, -1}, {100, 100, 200, 0}, 99},
    EdgeCase{"blend", {-2, -1, -1, -1, -1}, {100, 100, 200, 128}, 43690},
    EdgeCase{"blend", {-3, -1, -1, -1, -1}, {100, 100, 200, 128}, 170 * c8},
    EdgeCase{"blend", {-2, -2, -2, -2, -2}, {25700, 25700, 51400, 32896}, 44199},
    EdgeCase{"blend", {-2, -2, -2, -2, -2}, {25700, 25700, 51400, 32896}, 44199, std::nullopt, none},
    EdgeCase{"blend", {-1, -1, -1, -2, -1}, {100, 100, 51400, 128}, 171},
    EdgeCase{"blend", {-3, -3, -3, -3, -3}, {0.2, 0.5, 0.8, 0.5}, double(0.6f)},
    EdgeCase{"blend", {-1, -3, -3, -3, -3}, {0.2, 0.5, 0.8, 0.5}, 153},
    EdgeCase{"blend", {-2, -2, -2, -2, -2}, {0, 65535, 65535, 65535}, 65535, std::nullopt, a1Single},
    EdgeCase{"blend", {-2, -2, -2, -2, -2}, {0, 65535, 65535, 65535}, 52428, 0.8f}));

} // namespace
