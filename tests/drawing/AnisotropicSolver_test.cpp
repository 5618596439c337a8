/*
 * Checks the whole anisotropic solve: the sizes of the pyramid levels, the progress count, the
 * shape of the solution, cancelling, repeatability and the refusal of channels that do not match.
 * Most tests paint a Problem, solve it in place and read its values channel afterwards. Known
 * values sit in the first and last columns, so the free elements between them show how the
 * luminance steers the blend. Copies of the values taken before a solve serve to prove that a
 * cancelled or refused one left them alone.
 */
#include "drawing/AnisotropicSolver.h"

#include "PointProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace PointProcessingTest;
using namespace Tavil::DataStorage;

namespace {

/// A solve of known 0.0 in the first column and 1.0 in the last over a
/// luminance of the caller's choice.
struct Problem {
    // Both input and result: the solve overwrites the free elements in place.
    DataChannel values;
    DataChannel luminance;
    // 1 where the value is known and must be kept, 0 where it is to be solved.
    DataChannel marks;

    template <class Lum>
    Problem(const SizeT<int>& size, Lum lum)
        : values(size, Type_float), luminance(size, Type_8bit), marks(size, Type_8bit)
    {
        const int last = size.width - 1;
        paint<unsigned char>(luminance, lum);
        paint<unsigned char>(marks, [last](int x, int) { return x == 0 || x == last ? 1 : 0; });
        // Free elements start at 0.0, the value known on the left, so any value above 0 between
        // the two columns comes from the solve.
        paint<float>(values, [last](int x, int) { return x == last ? 1.0f : 0.0f; });
        marks.markMonotones(marks.rect());
        values.markMonotones(values.rect());
    }

    void solve(BaseProgressData* progress = nullptr)
    {
        anisotropicBuildPyramidAndSolve<float, unsigned char>(&values, &luminance, &marks, progress);
    }
};

// Constant luminance has no edges, so only the distance to the known columns shapes the solution.
unsigned char flat(int, int)
{
    return 128;
}

TEST(AnisotropicPyramid, LevelsHalveWhileBothSidesExceedFour)
{
    struct Case {
        SizeT<int> size;
        std::vector<SizeT<int>> levels;
        // The count used for the estimate, which can exceed the number of levels built: a larger
        // side of 100 goes 100, 50, 25, 12, 6, 3 and counts six, while a smaller side of 4 stops
        // the building at level 0.
        int levelCount;
    };
    const Case cases[] = {
        {{5, 5}, {{5, 5}, {2, 2}}, 2},
        {{4, 100}, {{4, 100}}, 6}, // the count follows the larger side
        {{100, 4}, {{100, 4}}, 6},
        {{3, 3}, {{3, 3}}, 1},
        {{130, 70}, {{130, 70}, {65, 35}, {32, 17}, {16, 8}, {8, 4}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
        const DataChannel luminance(c.size, Type_8bit);
        const DataChannel marks(c.size, Type_8bit);
        const AnisotropicPyramid pyramid =
            buildAnisotropicPyramidMarksAndWeights<unsigned char>(&luminance, &marks, Type_float, nullptr);
        std::vector<SizeT<int>> sizes;
        for (const AnisotropicEquation& level : pyramid) {
            sizes.push_back(level.values.size());
            // Values, mask and weights of a level are read element by element together, so their
            // sizes must agree.
            EXPECT_EQ(level.mask.size(), level.values.size());
            EXPECT_EQ(level.weights.size(), level.values.size());
            EXPECT_EQ(level.values.type(), Type_float);
        }
        EXPECT_EQ(sizes, c.levels);
        EXPECT_EQ(AnisotropicEquation::levelCount(c.size), c.levelCount);
    }
}

TEST(AnisotropicPyramid, ProgressCountsTheEstimatedTileSteps)
{
    // 64 × 64 builds exactly the levels the estimate counts: 4 levels of 19
    // walks and the coarsest of 14, one tile each.
    EXPECT_EQ(anisotropicEstimateTiles(SizeT<int>(64, 64)), 90);
    // Two levels, 19 + 14 = 33; a single level, as for 4 × 4 below, costs only the 14 walks of the
    // coarsest.
    EXPECT_EQ(anisotropicEstimateTiles(SizeT<int>(5, 5)), 33);
    EXPECT_EQ(anisotropicEstimateTiles(SizeT<int>(4, 4)), 14);

    Problem problem(SizeT<int>(64, 64), flat);
    BaseProgressData progress;
    // A leftover count: the solve has to restart it, or the end would read 97 instead of 90.
    progress.current = 7;
    problem.solve(&progress);
    EXPECT_EQ(progress.total, 90);
    EXPECT_EQ(progress.current, 90);

    // 4 × 100 estimates six levels but solves on level 0 only.
    Problem narrow(SizeT<int>(4, 100), flat);
    BaseProgressData narrowProgress;
    narrow.solve(&narrowProgress);
    EXPECT_GT(narrowProgress.total, narrowProgress.current);
    // Level 0 is solved as the coarsest level, 14 walks over the two tiles that a height of 100
    // takes. The count therefore ends below the total, and reaching the total is no test for a
    // finished solve.
    EXPECT_EQ(narrowProgress.current, 14 * 2);
}

TEST(AnisotropicSolve, FlatLuminanceSpreadsTheKnownValuesSmoothly)
{
    // Sizes with one coarser level, with level 0 only, and with several
    // levels of odd and even sizes.
    const SizeT<int> sizes[] = {{5, 5}, {4, 20}, {20, 4}, {130, 71}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Problem problem(size, flat);
        problem.solve();
        const DataChannel& v = problem.values;
        int failures = 0;
        for (int y = 0; y < size.height && failures < 5; ++y) {
            ASSERT_EQ(at<float>(v, 0, y), 0.0f);
            ASSERT_EQ(at<float>(v, size.width - 1, y), 1.0f);
            for (int x = 1; x < size.width && failures < 5; ++x) {
                const float left = at<float>(v, x - 1, y);
                const float here = at<float>(v, x, y);
                // Values must rise from left to right up to a small tolerance, stay within 0..1
                // and never step by half or more; width 4 has the steepest even slope, 1/3 a step.
                // Negating the whole condition makes a NaN count as a failure too.
                if (!(here >= left - 1e-3f && here <= 1.0f && here >= 0.0f && here - left < 0.5f)) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << left << " then " << here;
                    ++failures;
                }
            }
        }
    }
}

TEST(AnisotropicSolve, ValuesJumpAtALuminanceEdgeInsteadOfBlending)
{
    const SizeT<int> size(96, 40);
    Problem edge(size, [](int x, int) { return x < 48 ? 40 : 210; });
    edge.solve();
    Problem smooth(size, flat);
    smooth.solve();
    const int y = 20;
    // The luminance edge lies between columns 47 and 48, so this difference spans it. An even
    // slope over 96 columns would step by only 1/95, about 0.01.
    const float jump = at<float>(edge.values, 48, y) - at<float>(edge.values, 47, y);
    const float smoothStep = at<float>(smooth.values, 48, y) - at<float>(smooth.values, 47, y);
    EXPECT_GT(jump, 0.8f) << "flat luminance steps by " << smoothStep;
    EXPECT_LT(smoothStep, 0.1f);
    // Each side stays close to the value known on it.
    EXPECT_LT(at<float>(edge.values, 40, y), 0.01f);
    // The right side is the telling one: it starts at 0.0 and has to be raised by the known
    // column.
    EXPECT_GT(at<float>(edge.values, 56, y), 0.8f);
}

TEST(AnisotropicSolve, ACancelAnywhereLeavesTheValuesUnchanged)
{
    // 256 × 256 has seven levels; the steps cover the build, the carrying
    // down of the values, and the smoothing of the coarse, middle and
    // finest levels.
    const SizeT<int> size(256, 256);
    Problem reference(size, [](int x, int y) { return (x * 3 + y) & 0xFF; });
    const int total = anisotropicEstimateTiles(size);
    // The last entry cancels one step before the estimated end, when nearly all the work is done
    // and a result written early would show.
    for (int stopAt : {1, 16, 73, 97, 150, 190, 230, total - 1}) {
        SCOPED_TRACE(testing::Message() << "cancel at step " << stopAt);
        Problem problem = reference;
        const DataChannel before(problem.values);
        CancelAtStep progress(stopAt);
        problem.solve(&progress);
        EXPECT_TRUE(progress.isCanceled());
        // The channel must still be a clone of the copy, so unfinished values may not be written
        // into it at any step.
        EXPECT_TRUE(problem.values.fastIsClone(before));
        EXPECT_EQ(at<float>(problem.values, 100, 100), 0.0f);
    }
    Problem complete = reference;
    complete.solve();
    // The counterpart without a cancel: free elements do change, so the unchanged values above are
    // not just what every solve leaves.
    EXPECT_GT(at<float>(complete.values, 200, 100), 0.0f);
}

TEST(AnisotropicSolve, SameInputGivesTheSameValues)
{
    const SizeT<int> size(150, 90);
    auto lum = [](int x, int y) { return (x * x + 7 * y) % 200; };
    Problem a(size, lum);
    Problem b(size, lum);
    a.solve();
    b.solve();
    // Compared without a tolerance. A smoothing pass reads values it has already updated, so a
    // different order of updates could change the last bits.
    for (RectT<int>::iterator it(a.values.rect()); it; ++it)
        ASSERT_EQ(at<float>(a.values, it.x(), it.y()), at<float>(b.values, it.x(), it.y()))
            << it.x() << "," << it.y();
}

TEST(AnisotropicSolve, ChannelsOfDifferentSizesAreRefused)
{
    Problem problem(SizeT<int>(40, 40), flat);
    const DataChannel before(problem.values);
    // Only the width of the marks differs; values and luminance still match each other.
    const DataChannel smallMarks(SizeT<int>(20, 40), Type_8bit);
    BaseProgressData progress;
    anisotropicBuildPyramidAndSolve<float, unsigned char>(&problem.values, &problem.luminance, &smallMarks,
                                                          &progress);
    EXPECT_TRUE(problem.values.fastIsClone(before));
    // The refusal has to come before the first step is counted.
    EXPECT_EQ(progress.current, 0);
}

} // namespace
