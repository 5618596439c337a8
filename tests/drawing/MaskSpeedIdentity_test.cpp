// The fast forms of the stroke-mask steps give the bytes of the plain
// sequential walks of their kernels, with one thread and with many, on
// levels with inner tiles, edge tiles cut short, known tiles skipped and
// mixed tiles tested element by element.

#include "drawing/AnisotropicKernels.h"
#include "drawing/AnisotropicRestriction.h"
#include "drawing/AnisotropicRestrictionTiles.h"
#include "drawing/AnisotropicSmoothing.h"
#include "drawing/AnisotropicSolver.h"
#include "drawing/AnisotropicWeightTiles.h"
#include "drawing/ParallelTiles.h"
#include "drawing/StrokeMaskKernels.h"
#include "drawing/StrokeMaskMap.h"

#include "PointProcessingTestSupport.h"

#include <gtest/gtest.h>

#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#include <tbb/info.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

using namespace PointProcessingTest;
using namespace Tavil::DataStorage;

namespace {

using Bytes = std::vector<unsigned char>;

template <class T>
Bytes bytesOf(const DataChannel& channel)
{
    const std::vector<T> values = contents<T>(channel);
    Bytes bytes(values.size() * sizeof(T));
    if (!bytes.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

/// What `compute` gives with one thread and with at least four.
struct Runs {
    Bytes one, many;
};

Runs oneAndMany(const std::function<Bytes()>& compute)
{
    Runs runs;
    {
        const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        runs.one = compute();
    }
    const int threads = std::max(4, tbb::info::default_concurrency());
    const tbb::global_control many(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    runs.many = compute();
    return runs;
}

/// A scrambled number per element, the same on every run.
unsigned int scramble(int x, int y, unsigned int salt)
{
    unsigned int h = static_cast<unsigned int>(x) * 73856093u ^ static_cast<unsigned int>(y) * 19349663u ^ salt;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

/// Where the elements are known: marks sparse enough to leave mixed tiles,
/// a block wholly known (its tiles are skipped) and large free areas.
enum class Known { Sparse, BlockAndDots, Nothing };

struct LevelCase {
    const char* name;
    SizeT<int> size;
    Known known;
};

/// A luminance with sharp edges and noise, and the known elements.
struct Inputs {
    DataChannel luminance;
    DataChannel marks;
};

Inputs inputs(const LevelCase& c)
{
    Inputs in{DataChannel(c.size, Type_8bit), DataChannel(c.size, Type_8bit)};
    paint<unsigned char>(in.luminance, [](int x, int y) {
        const int edge = (x / 23 + y / 17) % 2 == 0 ? 40 : 200;
        return edge + static_cast<int>(scramble(x, y, 1) % 24);
    });
    paint<unsigned char>(in.marks, [&](int x, int y) {
        switch (c.known) {
        case Known::Sparse:
            return scramble(x, y, 2) % 29 == 0 ? 1 : 0;
        case Known::BlockAndDots:
            return (x >= 64 && x < 192 && y < 128) || scramble(x, y, 3) % 53 == 0 ? 1 : 0;
        case Known::Nothing:
            break;
        }
        return 0;
    });
    in.marks.markMonotones(in.marks.rect());
    return in;
}

/// Level 0 of a pyramid over the inputs, with values between -1 and 1
/// everywhere (the known ones stay).
AnisotropicEquation level(const LevelCase& c)
{
    const Inputs in = inputs(c);
    AnisotropicPyramid pyramid =
        buildAnisotropicPyramidMarksAndWeights<unsigned char>(&in.luminance, &in.marks, Type_float, nullptr);
    AnisotropicEquation eq = pyramid[0];
    paint<float>(eq.values, [](int x, int y) {
        return static_cast<float>(static_cast<int>(scramble(x, y, 4) % 2001) - 1000) / 1000.0f;
    });
    eq.values.markMonotones(eq.values.rect());
    return eq;
}

/// The smoothing passes as the plain walk runs them, one after another.
Bytes sequentialPasses(AnisotropicEquation eq)
{
    for (int pass = 0; pass < kAnisotropicSmoothingPasses; ++pass)
        AnisotropicInterpolationSmoother<float>(&eq.values, &eq.mask, &eq.weights)
            .processRectImpl(eq.values.rect(), nullptr);
    return bytesOf<float>(eq.values);
}

const LevelCase levelCases[] = {
    // Tiles on every side of the level and inside it, cut tiles at the east
    // and south edges.
    {"InnerAndEdgeTiles", {300, 260}, Known::Sparse},
    {"SkippedKnownTiles", {330, 200}, Known::BlockAndDots},
    {"EverythingFree", {200, 150}, Known::Nothing},
    // One tile, whose every side is the level's edge.
    {"OneTile", {64, 64}, Known::Sparse},
    // Last tile column (row) one element wide or high.
    {"OneElementWideEdgeTiles", {129, 193}, Known::Sparse},
    {"OneColumn", {1, 150}, Known::Nothing},
    {"OneRow", {150, 1}, Known::Sparse},
};

class LevelSmoothing : public ::testing::TestWithParam<LevelCase> {};

} // namespace

TEST_P(LevelSmoothing, WeightsOfAllTilesAtOnceGiveTheBytesOfTheWalk)
{
    const Inputs in = inputs(GetParam());
    DataChannel expected(in.luminance.size(), AnisotropicEquation::kWeightsType);
    AnisotropicCalcWeights<unsigned char>(&expected, &in.luminance, &in.marks)
        .processRectImpl(in.luminance.rect(), nullptr);
    const Runs runs = oneAndMany([&] {
        DataChannel weights(in.luminance.size(), AnisotropicEquation::kWeightsType);
        EXPECT_TRUE(computeAnisotropicWeights<unsigned char>(&weights, &in.luminance, &in.marks, nullptr));
        return bytesOf<AnisotropicWeights>(weights);
    });
    const Bytes bytes = bytesOf<AnisotropicWeights>(expected);
    EXPECT_TRUE(runs.one == bytes);
    EXPECT_TRUE(runs.many == bytes);
}

TEST_P(LevelSmoothing, AllPassesAtOnceGiveTheBytesOfTheSequentialPasses)
{
    const AnisotropicEquation eq = level(GetParam());
    const Bytes expected = sequentialPasses(eq);
    const Runs runs = oneAndMany([&] {
        AnisotropicEquation copy = eq;
        EXPECT_TRUE(smoothAnisotropicLevel<float>(copy, nullptr));
        return bytesOf<float>(copy.values);
    });
    EXPECT_TRUE(runs.one == expected);
    EXPECT_TRUE(runs.many == expected);
}

TEST_P(LevelSmoothing, RestrictionOfAllCoarseTilesAtOnceGivesTheBytesOfTheWalk)
{
    const AnisotropicEquation eq = level(GetParam());
    const SizeT<int> coarseSize(eq.values.size().width / 2, eq.values.size().height / 2);
    const Inputs in = inputs(GetParam());
    // Float values and 8-bit luminance, each with its progress count.
    auto walked = [&](auto sample, const DataChannel& fine) {
        using T = decltype(sample);
        DataChannel coarse(coarseSize, typeOf<T>());
        BaseProgressData progress;
        PoissonValuesRestriction<T>(&coarse, &fine, &eq.mask).processRectImpl(fine.rect(), &progress);
        Bytes bytes = bytesOf<T>(coarse);
        bytes.push_back(static_cast<unsigned char>(progress.current));
        return bytes;
    };
    auto fast = [&](auto sample, const DataChannel& fine) {
        using T = decltype(sample);
        DataChannel coarse(coarseSize, typeOf<T>());
        BaseProgressData progress;
        EXPECT_TRUE(restrictAnisotropicValues<T>(&coarse, &fine, &eq.mask, &progress));
        Bytes bytes = bytesOf<T>(coarse);
        bytes.push_back(static_cast<unsigned char>(progress.current));
        return bytes;
    };
    const Bytes values = walked(0.0f, eq.values);
    const Bytes luminance = walked((unsigned char)0, in.luminance);
    const Runs valueRuns = oneAndMany([&] { return fast(0.0f, eq.values); });
    const Runs luminanceRuns = oneAndMany([&] { return fast((unsigned char)0, in.luminance); });
    EXPECT_TRUE(valueRuns.one == values);
    EXPECT_TRUE(valueRuns.many == values);
    EXPECT_TRUE(luminanceRuns.one == luminance);
    EXPECT_TRUE(luminanceRuns.many == luminance);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSmoothing, ::testing::ValuesIn(levelCases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(LevelSmoothingProgress, CountsOneStepPerTileAndPassAndStopsAtACancel)
{
    const AnisotropicEquation eq = level({"", {300, 260}, Known::Sparse});
    const int steps = eq.values.tileCount() * kAnisotropicSmoothingPasses;
    {
        AnisotropicEquation copy = eq;
        BaseProgressData progress;
        EXPECT_TRUE(smoothAnisotropicLevel<float>(copy, &progress));
        EXPECT_EQ(progress.current, steps);
    }
    AnisotropicEquation copy = eq;
    CancelAtStep progress(steps / 2);
    EXPECT_FALSE(smoothAnisotropicLevel<float>(copy, &progress));
    EXPECT_EQ(progress.current, steps / 2);
}

TEST(StrokeMap, UniformTilesAtOnceGiveTheWalksBytesAndSingleValueTiles)
{
    // Tiles wholly of each mark value (3 is left alone), tiles of two
    // values, and cut edge tiles.
    const SizeT<int> size(64 * 5 + 17, 64 * 2 + 9);
    DataChannel marks(size, Type_8bit);
    paint<unsigned char>(marks, [](int x, int y) {
        const int tile = x / 64;
        if (tile < 4 && y < 64)
            return tile;
        if (tile == 4)
            return y < 64 ? 2 : 1;
        return (x + y) % 3 == 0 ? 2 : (x % 5 == 0 ? 1 : 0);
    });
    marks.markMonotones(marks.rect());

    DataChannel walkedMarks(marks);
    DataChannel walkedValues(size, Type_float);
    CalcStrokeAndMixmap<float>(&walkedMarks, &walkedValues).processRectImpl(marks.rect(), nullptr);
    walkedMarks.markMonotones(walkedMarks.rect());
    walkedValues.markMonotones(walkedValues.rect());

    struct Result {
        Bytes marks, values;
        std::vector<bool> single;
    };
    auto describe = [](const DataChannel& m, const DataChannel& v) {
        Result r{bytesOf<unsigned char>(m), bytesOf<float>(v), {}};
        for (int i = 0; i < m.tileCount(); ++i) {
            r.single.push_back(m.isTileMonotone(i));
            r.single.push_back(v.isTileMonotone(i));
        }
        return r;
    };
    const Result expected = describe(walkedMarks, walkedValues);
    BaseProgressData progress;
    DataChannel fastMarks(marks);
    DataChannel fastValues(size, Type_float);
    EXPECT_TRUE(strokeAndMixmap(&fastMarks, &fastValues, &progress));
    const Result fast = describe(fastMarks, fastValues);
    EXPECT_TRUE(fast.marks == expected.marks);
    EXPECT_TRUE(fast.values == expected.values);
    EXPECT_EQ(fast.single, expected.single);
    EXPECT_EQ(progress.current, marks.tileCount());
}
