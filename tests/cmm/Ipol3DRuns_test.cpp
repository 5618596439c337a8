// The run forms of the 3- and 4-input interpolations give, pixel for pixel, the
// words of the per-pixel routines: on every corner and edge of the input
// range, on grid nodes, where fractions tie (the tetrahedron choice) and
// on random points, for grids whose corners swing between 0 and 0xFFFF
// (negative sums, the clamp) as well as smooth ones; and they write only
// the outputs of each pixel. Runs of 3 and 4 outputs go eight or four pixels
// at a time through vector arithmetic (and block by block back to the
// scalar form where a block touches the grid's last node): dense inputs
// over every pair of 8-bit levels and runs of every length up to a few
// blocks hold each width, and the scalar form, to the per-pixel words.

#include "cmm/Ipol3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Tavil::CMM::cIpol3D;

namespace {

/// Random words; only 0 and 0xFFFF (large negative sums, the clamp); a
/// smooth slope; neighbours 1 apart, where a half-way fraction shows the
/// rounding of the last bit.
enum class GridKind { Random, Extremes, Smooth, Ramp };

struct RunCase {
    int points;
    int outputs;
    bool tetrahedral; ///< 3 inputs: tetrahedral or trilinear
    GridKind grid;
    int inputs = 3;   ///< 4: slices along the first input, tetrahedral cells
};

std::vector<uint16_t> makeGrid(const cIpol3D& ipol, GridKind kind)
{
    const int n = ipol.GridPoints();
    size_t entries = size_t(ipol.Outputs());
    for (int i = 0; i < ipol.Inputs(); ++i)
        entries *= size_t(n);
    std::vector<uint16_t> grid(entries);
    std::mt19937 random(5);
    for (size_t i = 0; i < grid.size(); ++i) {
        switch (kind) {
        case GridKind::Random: grid[i] = uint16_t(random()); break;
        case GridKind::Extremes: grid[i] = random() % 2 ? 0xFFFF : 0; break;
        case GridKind::Smooth: grid[i] = uint16_t((i * 977) % 65536); break;
        case GridKind::Ramp: grid[i] = uint16_t(i); break;
        }
    }
    return grid;
}

/// Pixels of `inputs` words: every triple of the special values (ends,
/// halves, nodes, values next to nodes, so fractions tie and vanish), then
/// random ones. A fourth input cycles through the special values.
std::vector<uint16_t> makeInputs(int points, int inputs)
{
    std::vector<uint16_t> special = {0, 1, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    for (int k = 0; k < points; k += (points > 4 ? points / 4 : 1)) {
        const auto node = uint16_t((k * 65535 + (points - 1) / 2) / (points > 1 ? points - 1 : 1));
        special.push_back(node);
        special.push_back(uint16_t(node + 7));
    }
    std::vector<uint16_t> pixels;
    size_t next = 0;
    const auto first = [&] { return special[next++ % special.size()]; };
    for (uint16_t a : special)
        for (uint16_t b : special)
            for (uint16_t c : special) {
                if (inputs == 4)
                    pixels.push_back(first());
                pixels.insert(pixels.end(), {a, b, c});
            }
    std::mt19937 random(9);
    for (int i = 0; i < 3000; ++i) {
        if (inputs == 4)
            pixels.push_back(i % 3 == 0 ? first() : uint16_t(random()));
        const auto v = uint16_t(random());
        // Every fifth pixel repeats one value on two inputs: tied fractions.
        pixels.insert(pixels.end(), {v, i % 5 == 0 ? v : uint16_t(random()), uint16_t(random())});
    }
    return pixels;
}

const char* kindName(GridKind kind)
{
    switch (kind) {
    case GridKind::Random: return "Random";
    case GridKind::Extremes: return "Extremes";
    case GridKind::Smooth: return "Smooth";
    case GridKind::Ramp: return "Ramp";
    }
    return "";
}

class Ipol3DRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(Ipol3DRuns, GiveThePerPixelWordsAndWriteOnlyTheOutputs)
{
    const RunCase c = GetParam();
    const cIpol3D ipol(c.points, c.inputs, c.outputs, c.tetrahedral);
    const std::vector<uint16_t> grid = makeGrid(ipol, c.grid);
    const std::vector<uint16_t> inputs = makeInputs(c.points, c.inputs);
    const size_t n = size_t(c.inputs);
    const int count = int(inputs.size() / n);

    // Pixels staged with room behind them, as the converters stage them.
    constexpr int inStride = 5;
    const int outStride = c.outputs + 2;
    constexpr uint16_t guard = 0xABCD;
    std::vector<uint16_t> staged(size_t(count) * inStride, 0x1111);
    for (int k = 0; k < count; ++k)
        std::copy_n(&inputs[size_t(k) * n], n, &staged[size_t(k) * inStride]);
    std::vector<uint16_t> run(size_t(count) * size_t(outStride), guard);
    if (c.inputs == 4)
        ipol.Eval4InputsRun(staged.data(), inStride, run.data(), outStride, count, grid.data());
    else if (c.tetrahedral)
        ipol.EvalTetrahedral16Run(staged.data(), inStride, run.data(), outStride, count, grid.data());
    else
        ipol.Eval3InputsRun(staged.data(), inStride, run.data(), outStride, count, grid.data());

    for (int k = 0; k < count; ++k) {
        uint16_t expected[cIpol3D::MaxChannels];
        const uint16_t* in = &inputs[size_t(k) * n];
        if (c.inputs == 4)
            ipol.Eval4Inputs(in, expected, grid.data());
        else if (c.tetrahedral)
            ipol.EvalTetrahedral16(in, expected, grid.data());
        else
            ipol.Eval3Inputs(in, expected, grid.data());
        const uint16_t* got = &run[size_t(k) * size_t(outStride)];
        for (int j = 0; j < c.outputs; ++j)
            ASSERT_EQ(got[j], expected[j]) << "pixel " << k << " (" << in[0] << ", " << in[1] << ", " << in[2]
                                           << (c.inputs == 4 ? ", " + std::to_string(in[3]) : "") << ") output "
                                           << j;
        for (int j = c.outputs; j < outStride; ++j)
            ASSERT_EQ(got[j], guard) << "pixel " << k << " word " << j << " written";
    }
}

/// Runs `count` pixels through the run form of `c`'s routine.
void runOf(const RunCase& c, const cIpol3D& ipol, const uint16_t* in, int inStride, uint16_t* out, int outStride,
           int count, const uint16_t* grid)
{
    if (c.inputs == 4)
        ipol.Eval4InputsRun(in, inStride, out, outStride, count, grid);
    else if (c.tetrahedral)
        ipol.EvalTetrahedral16Run(in, inStride, out, outStride, count, grid);
    else
        ipol.Eval3InputsRun(in, inStride, out, outStride, count, grid);
}

/// The per-pixel routine of `c`.
void pixelOf(const RunCase& c, const cIpol3D& ipol, const uint16_t* in, uint16_t* out, const uint16_t* grid)
{
    if (c.inputs == 4)
        ipol.Eval4Inputs(in, out, grid);
    else if (c.tetrahedral)
        ipol.EvalTetrahedral16(in, out, grid);
    else
        ipol.Eval3Inputs(in, out, grid);
}

/// Every pair of 8-bit levels (as 16-bit words) on the first two inputs,
/// the others running through the levels, some repeating the first (tied
/// fractions); then random words.
std::vector<uint16_t> denseInputs(int inputs)
{
    std::vector<uint16_t> pixels;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const int c = (a + b) % 3 == 0 ? a : (a * 7 + b * 3) % 256;
            const int d = (a * 5 + b) % 256;
            const int levels[4] = {a, b, c, d};
            for (int i = 0; i < inputs; ++i)
                pixels.push_back(uint16_t(levels[i] * 257));
        }
    std::mt19937 random(13);
    for (int k = 0; k < 65536; ++k)
        for (int i = 0; i < inputs; ++i)
            pixels.push_back(uint16_t(random()));
    return pixels;
}

/// Sets the widest vectors of the run forms for one scope.
class RunLanes {
public:
    explicit RunLanes(int lanes) : m_previous(cIpol3D::SetRunLanes(lanes)) {}
    ~RunLanes() { cIpol3D::SetRunLanes(m_previous); }

private:
    int m_previous;
};

/// Eight lanes (where the processor has them), four, and the scalar form.
constexpr int kLanes[] = {8, 4, 1};

class Ipol3DDenseRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(Ipol3DDenseRuns, GiveThePerPixelWords)
{
    const RunCase c = GetParam();
    const cIpol3D ipol(c.points, c.inputs, c.outputs, c.tetrahedral);
    const std::vector<uint16_t> grid = makeGrid(ipol, c.grid);
    const std::vector<uint16_t> inputs = denseInputs(c.inputs);
    const int count = int(inputs.size()) / c.inputs;
    std::vector<uint16_t> expected(size_t(count) * size_t(c.outputs));
    for (int k = 0; k < count; ++k) {
        uint16_t words[cIpol3D::MaxChannels];
        pixelOf(c, ipol, &inputs[size_t(k) * size_t(c.inputs)], words, grid.data());
        std::copy_n(words, c.outputs, &expected[size_t(k) * size_t(c.outputs)]);
    }
    for (int lanes : kLanes) {
        const RunLanes width(lanes);
        std::vector<uint16_t> run(expected.size());
        runOf(c, ipol, inputs.data(), c.inputs, run.data(), c.outputs, count, grid.data());
        for (size_t i = 0; i < run.size(); ++i) {
            const uint16_t* in = &inputs[i / size_t(c.outputs) * size_t(c.inputs)];
            ASSERT_EQ(run[i], expected[i]) << lanes << " lanes, pixel " << i / size_t(c.outputs) << " (" << in[0]
                                           << ", " << in[1] << ", " << in[2] << ") output " << i % size_t(c.outputs);
        }
    }
}

// Grids of 91 points with 4 outputs and of 23 points over 4 inputs have
// strides past 2^15, whose offsets take full 32-bit products.
INSTANTIATE_TEST_SUITE_P(
    Grids, Ipol3DDenseRuns,
    ::testing::Values(RunCase{33, 3, true, GridKind::Random}, RunCase{33, 4, true, GridKind::Extremes},
                      RunCase{17, 3, true, GridKind::Ramp}, RunCase{33, 3, false, GridKind::Random},
                      RunCase{17, 4, false, GridKind::Extremes}, RunCase{17, 3, true, GridKind::Random, 4},
                      RunCase{17, 4, true, GridKind::Extremes, 4}, RunCase{9, 3, true, GridKind::Ramp, 4},
                      RunCase{91, 4, true, GridKind::Random}, RunCase{91, 4, false, GridKind::Random},
                      RunCase{23, 3, true, GridKind::Random, 4}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
        const RunCase& c = info.param;
        const std::string kind = c.inputs == 4 ? "FourInputs" : c.tetrahedral ? "Tetrahedral" : "Trilinear";
        return kind + std::to_string(c.points) + "Points" + std::to_string(c.outputs) + "Outputs"
               + kindName(c.grid);
    });

TEST(Ipol3DRunLengths, EveryLengthWritesItsOwnPixelsOnly)
{
    constexpr uint16_t guard = 0xABCD;
    for (const RunCase& c : {RunCase{33, 3, true, GridKind::Random}, RunCase{33, 3, false, GridKind::Random},
                             RunCase{17, 4, true, GridKind::Random, 4}}) {
        const cIpol3D ipol(c.points, c.inputs, c.outputs, c.tetrahedral);
        const std::vector<uint16_t> grid = makeGrid(ipol, c.grid);
        // The special values first: white (the grid's last node) among them.
        const std::vector<uint16_t> inputs = makeInputs(c.points, c.inputs);
        // Up to two blocks of eight, one of four and a tail.
        for (int count = 0; count <= 21; ++count) {
            for (int first : {0, 211}) {
                for (int lanes : kLanes) {
                    const RunLanes width(lanes);
                    SCOPED_TRACE(std::to_string(c.inputs) + " inputs, " + std::to_string(count) + " pixels from "
                                 + std::to_string(first) + ", " + std::to_string(lanes) + " lanes");
                    std::vector<uint16_t> run(size_t(count + 4) * size_t(c.outputs), guard);
                    runOf(c, ipol, &inputs[size_t(first) * size_t(c.inputs)], c.inputs, run.data(), c.outputs, count,
                          grid.data());
                    for (int k = 0; k < count; ++k) {
                        uint16_t expected[cIpol3D::MaxChannels];
                        pixelOf(c, ipol, &inputs[size_t(first + k) * size_t(c.inputs)], expected, grid.data());
                        for (int j = 0; j < c.outputs; ++j)
                            ASSERT_EQ(run[size_t(k) * size_t(c.outputs) + size_t(j)], expected[j]) << "pixel " << k;
                    }
                    for (size_t i = size_t(count) * size_t(c.outputs); i < run.size(); ++i)
                        ASSERT_EQ(run[i], guard) << "word " << i << " past the run written";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, Ipol3DRuns,
    ::testing::Values(RunCase{33, 3, true, GridKind::Random}, RunCase{33, 3, false, GridKind::Random},
                      RunCase{17, 4, true, GridKind::Extremes}, RunCase{17, 4, false, GridKind::Extremes},
                      RunCase{9, 1, true, GridKind::Smooth}, RunCase{9, 5, false, GridKind::Random},
                      RunCase{2, 3, true, GridKind::Extremes}, RunCase{49, 3, true, GridKind::Smooth},
                      RunCase{1, 3, true, GridKind::Random}, RunCase{1, 3, false, GridKind::Random},
                      RunCase{2, 1, true, GridKind::Ramp}, RunCase{2, 1, false, GridKind::Ramp},
                      RunCase{17, 3, true, GridKind::Random, 4}, RunCase{9, 4, true, GridKind::Extremes, 4},
                      RunCase{5, 2, true, GridKind::Smooth, 4}, RunCase{2, 1, true, GridKind::Ramp, 4}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
        const RunCase& c = info.param;
        const std::string kind = c.inputs == 4 ? "FourInputs" : c.tetrahedral ? "Tetrahedral" : "Trilinear";
        return kind + std::to_string(c.points) + "Points"
               + std::to_string(c.outputs) + "Outputs" + kindName(c.grid);
    });

} // namespace
