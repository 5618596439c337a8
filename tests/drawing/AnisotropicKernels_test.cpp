/*
 * Checks the pixel kernels of the anisotropic solver one at a time, on small painted channels,
 * against results worked out by plain loops or by hand. Masks hold 1 for a known element and 0 for
 * a free one. The weights kernel has to run before the smoother, which reads its output, while the
 * restrictions and the expansion link a fine channel to one of half its size, rounded down.
 * Kernels are run by calling processRectImpl once over the whole rectangle, so the channels must
 * be painted before that call.
 */
#include "drawing/AnisotropicKernels.h"
#include "drawing/AnisotropicRestriction.h"

#include "PointProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace PointProcessingTest;
using namespace Tavil::DataStorage;

namespace {

// Offsets of neighbour k, row by row: k = 0 is (-1, -1), k = 4 is (1, 0) and k = 7 is (1, 1). The
// order has to match that of the w array in AnisotropicWeights, or expected weights are held
// against the wrong neighbours.
constexpr int kDx[] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kDy[] = {-1, -1, -1, 0, 0, 1, 1, 1};

AnisotropicWeights weightsAt(const DataChannel& weights, int x, int y)
{
    return at<AnisotropicWeights>(weights, x, y);
}

TEST(AnisotropicCalcWeights, FlatLuminanceWeighsEveryExistingNeighbourAlike)
{
    // 70 × 66 crosses tile edges both ways; the image edges leave 5
    // neighbours, the corners 3.
    const SizeT<int> size(70, 66);
    DataChannel luminance(size, Type_8bit);
    paint<unsigned char>(luminance, [](int, int) { return 90; });
    // Never painted: the expected weights need it to read as 0, so that no element counts as
    // known.
    const DataChannel mask(size, Type_8bit);
    DataChannel weights(size, AnisotropicEquation::kWeightsType);
    AnisotropicCalcWeights<unsigned char>(&weights, &luminance, &mask).processRectImpl(luminance.rect(), nullptr);

    int failures = 0;
    // The limit of five failures is tested between elements only, so one bad element can still
    // report all eight of its neighbours.
    for (RectT<int>::iterator it(luminance.rect()); it && failures < 5; ++it) {
        int present = 0;
        for (int k = 0; k < 8; ++k)
            present += luminance.rect().contains(it.x() + kDx[k], it.y() + kDy[k]);
        const AnisotropicWeights w = weightsAt(weights, it.x(), it.y());
        for (int k = 0; k < 8; ++k) {
            const bool inside = luminance.rect().contains(it.x() + kDx[k], it.y() + kDy[k]);
            // The weights of a free element sum to 1 and equal luminance splits them evenly: 1/8
            // inside, 1/5 on an edge, 1/3 in a corner. A neighbour outside the image must get
            // exactly 0.
            const float expected = inside ? 1.0f / static_cast<float>(present) : 0.0f;
            if (w.w[k] != expected) {
                ADD_FAILURE() << "element " << it.x() << "," << it.y() << " neighbour " << k << ": " << w.w[k]
                              << ", expected " << expected;
                ++failures;
            }
        }
    }
    // Three values by hand, independent of the loop above: an inner element, the neighbour above
    // an element of the left edge, and the last corner, where only neighbours 0, 1 and 3 exist.
    EXPECT_EQ(weightsAt(weights, 30, 30).w[0], 0.125f);
    EXPECT_EQ(weightsAt(weights, 0, 30).w[1], 0.2f);
    EXPECT_EQ(weightsAt(weights, 69, 65).w[0], 1.0f / 3.0f);
}

TEST(AnisotropicCalcWeights, NeighboursAcrossALuminanceEdgeWeighAlmostNothing)
{
    const SizeT<int> size(128, 8);
    DataChannel luminance(size, Type_8bit);
    // The step lies between x = 63 and x = 64, which is also a tile edge, so the eastern
    // neighbours of column 63 come from the next tile.
    paint<unsigned char>(luminance, [](int x, int) { return x < 64 ? 50 : 200; });
    const DataChannel mask(size, Type_8bit);
    DataChannel weights(size, AnisotropicEquation::kWeightsType);
    AnisotropicCalcWeights<unsigned char>(&weights, &luminance, &mask).processRectImpl(luminance.rect(), nullptr);

    // Left of the edge: the three eastern neighbours are across it.
    const AnisotropicWeights w = weightsAt(weights, 63, 4);
    for (int k : {Neighbour::NE, Neighbour::E, Neighbour::SE})
        EXPECT_LT(w.w[k], 1e-6f) << "neighbour " << k;
    // The five neighbours on the same side share the sum of 1, so each gets 1/5 less the tiny
    // amount that goes across the edge.
    for (int k : {Neighbour::NW, Neighbour::N, Neighbour::W, Neighbour::SW, Neighbour::S})
        EXPECT_NEAR(w.w[k], 0.2f, 1e-6f) << "neighbour " << k;
}

TEST(AnisotropicCalcWeights, KnownElementsGetNoWeights)
{
    const SizeT<int> size(20, 20);
    const DataChannel luminance(size, Type_8bit);
    DataChannel mask(size, Type_8bit);
    paint<unsigned char>(mask, [](int x, int) { return x < 10 ? 1 : 0; });
    DataChannel weights(size, AnisotropicEquation::kWeightsType);
    AnisotropicCalcWeights<unsigned char>(&weights, &luminance, &mask).processRectImpl(luminance.rect(), nullptr);
    EXPECT_EQ(weightsAt(weights, 9, 5).w[Neighbour::E], 0.0f);
    // The known elements of column 9 still count as neighbours of a free element. Leaving them out
    // would divide the sum among five and give 0.2 here.
    EXPECT_EQ(weightsAt(weights, 10, 5).w[Neighbour::E], 0.125f);
}

/// A mask with about one known element in `oneIn`, from a fixed seed.
DataChannel randomMask(const SizeT<int>& size, unsigned seed, int oneIn)
{
    DataChannel mask(size, Type_8bit);
    std::mt19937 random(seed);
    // The values must be exactly 0 or 1, because the tests combine them with a bitwise or and use
    // them as an array index. oneIn must not be 0, being the divisor.
    paint<unsigned char>(mask, [&](int, int) { return random() % oneIn == 0 ? 1 : 0; });
    return mask;
}

DataChannel randomBytes(const SizeT<int>& size, unsigned seed)
{
    DataChannel channel(size, Type_8bit);
    std::mt19937 random(seed);
    paint<unsigned char>(channel, [&](int, int) { return random() & 0xFF; });
    return channel;
}

/// The 3 × 3 block of coarse element (X, Y) inside the fine channel, with
/// its weights 4, 2, 1.
template <class F>
void forBlock(const DataChannel& fine, int cx, int cy, F f)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // The block is centred on the odd fine element (2 * cx + 1, 2 * cy + 1). Coarse column
            // 0 covers fine columns 0 to 2 and coarse column 1 covers 2 to 4, so neighbouring
            // blocks share a column.
            const int x = 2 * cx + 1 + dx;
            const int y = 2 * cy + 1 + dy;
            // With an even fine size the last block sticks out by one: for width 6, coarse column
            // 2 covers 4 to 6 and column 6 is skipped. Its weights then sum to less than 16.
            if (fine.rect().contains(x, y))
                f(x, y, (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1));
        }
}

// Odd and even sides in several pairings; the last two sizes also cross tile edges in the fine
// channel.
const SizeT<int> kRestrictionSizes[] = {{5, 5}, {6, 6}, {7, 10}, {130, 131}, {129, 128}};

TEST(MaskRestriction, ACoarseElementIsKnownWhenAnyElementOfItsBlockIs)
{
    for (const SizeT<int>& size : kRestrictionSizes) {
        SCOPED_TRACE(testing::Message() << "fine " << size.width << "x" << size.height);
        // With one element in 12 known, a full block of nine has none with a chance of (11/12)^9,
        // about 46 %, so both outcomes occur often.
        const DataChannel fine = randomMask(size, 7, 12);
        DataChannel coarse(SizeT<int>(size.width / 2, size.height / 2), Type_8bit);
        // The rectangle is given in fine coordinates although the kernel writes the coarse
        // channel; the other restrictions are called the same way.
        MaskRestriction(&coarse, &fine).processRectImpl(fine.rect(), nullptr);
        int failures = 0;
        for (RectT<int>::iterator it(coarse.rect()); it && failures < 5; ++it) {
            int known = 0;
            forBlock(fine, it.x(), it.y(), [&](int x, int y, int) { known |= at<unsigned char>(fine, x, y); });
            if (at<unsigned char>(coarse, it.x(), it.y()) != known) {
                ADD_FAILURE() << "coarse " << it.x() << "," << it.y();
                ++failures;
            }
        }
    }
}

TEST(PoissonValuesRestriction, TakesTheWeightedMeanOfTheKnownElementsElseOfTheWholeBlock)
{
    for (const SizeT<int>& size : kRestrictionSizes) {
        SCOPED_TRACE(testing::Message() << "fine " << size.width << "x" << size.height);
        const DataChannel mask = randomMask(size, 3, 6);
        const DataChannel bytes = randomBytes(size, 5);
        // The conversion has to map 0..255 to 0..1, since the expected float below is the byte sum
        // divided by 255.
        const DataChannel floats(bytes, Type_float);
        const SizeT<int> coarseSize(size.width / 2, size.height / 2);
        DataChannel coarseBytes(coarseSize, Type_8bit);
        DataChannel coarseFloats(coarseSize, Type_float);
        PoissonValuesRestriction<unsigned char>(&coarseBytes, &bytes, &mask).processRectImpl(bytes.rect(), nullptr);
        PoissonValuesRestriction<float>(&coarseFloats, &floats, &mask).processRectImpl(floats.rect(), nullptr);

        int failures = 0;
        for (RectT<int>::iterator it(coarseBytes.rect()); it && failures < 5; ++it) {
            // Index 0 gathers the free elements and index 1 the known ones, with the mask value
            // itself as the index.
            int weights[2] = {0, 0};
            int sums[2] = {0, 0};
            forBlock(bytes, it.x(), it.y(), [&](int x, int y, int w) {
                const int m = at<unsigned char>(mask, x, y);
                weights[m] += w;
                sums[m] += w * at<unsigned char>(bytes, x, y);
            });
            // Without a known element, index 0 has gathered the whole block, so it serves as the
            // fallback mean. The divisor is never 0: the centre of a block always lies inside the
            // fine channel.
            const int side = weights[1] ? 1 : 0;
            const int expectedByte = sums[side] / weights[side];
            // The float mean is compared with a tolerance because the kernel may add and divide in
            // another order, which changes the rounding; the byte mean has to match exactly.
            const float expectedFloat = static_cast<float>(sums[side]) / 255.0f / static_cast<float>(weights[side]);
            const int gotByte = at<unsigned char>(coarseBytes, it.x(), it.y());
            const float gotFloat = at<float>(coarseFloats, it.x(), it.y());
            if (gotByte != expectedByte || std::abs(gotFloat - expectedFloat) > 1e-6f) {
                ADD_FAILURE() << "coarse " << it.x() << "," << it.y() << ": " << gotByte << " / " << gotFloat
                              << ", expected " << expectedByte << " / " << expectedFloat;
                ++failures;
            }
        }
    }
}

TEST(PoissonValuesRestriction, EightBitMeansTruncate)
{
    // All free, 10 at the centre of the first block: 4 × 10 / 16 = 2.5 -> 2.
    DataChannel fine(SizeT<int>(6, 6), Type_8bit);
    fine.setElementT<unsigned char>(PointT<int>(1, 1), 10);
    const DataChannel mask(fine.size(), Type_8bit);
    DataChannel coarse(SizeT<int>(3, 3), Type_8bit);
    PoissonValuesRestriction<unsigned char>(&coarse, &fine, &mask).processRectImpl(fine.rect(), nullptr);
    // Rounding halves up would give 3, so this value tells truncation from rounding.
    EXPECT_EQ(at<unsigned char>(coarse, 0, 0), 2);
}

TEST(PoissonExpandError, FreeFineValuesGainTheMeanOfTheCoarseElementsThatExist)
{
    // Odd and even fine sizes; 261 × 140 spans several coarse tiles, so
    // coarse neighbours are read across coarse tile edges.
    const SizeT<int> sizes[] = {{5, 5}, {6, 7}, {261, 140}, {130, 129}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << "fine " << size.width << "x" << size.height);
        const SizeT<int> coarseSize(size.width / 2, size.height / 2);
        DataChannel coarse(coarseSize, Type_float);
        // No coarse channel here is wider than 130, so x + 200 * y differs for every element and a
        // wrong neighbour shows up in the mean.
        auto coarseValue = [](int x, int y) { return static_cast<float>(x + 200 * y); };
        paint<float>(coarse, coarseValue);
        DataChannel mask(size, Type_8bit);
        paint<unsigned char>(mask, [](int x, int y) { return (x * 31 + y * 17) % 11 == 0 ? 1 : 0; });
        DataChannel fine(size, Type_float);
        paint<float>(fine, [](int, int) { return 0.5f; });
        PoissonExpandError<float>(&fine, &coarse, &mask).processRectImpl(fine.rect(), nullptr);

        int failures = 0;
        for (RectT<int>::iterator it(fine.rect()); it && failures < 5; ++it) {
            float expected = 0.5f;
            if (at<unsigned char>(mask, it.x(), it.y()) == 0) {
                const int cx = it.x() / 2;
                const int cy = it.y() / 2;
                // An odd fine coordinate is the centre of a coarse element, an even one lies
                // between two. Fine (2, 2) averages coarse (1, 1), (0, 0), (1, 0) and (0, 1): (201
                // + 0 + 1 + 200) / 4 = 100.5, which added to 0.5 gives 101.
                const bool oddX = it.x() & 1;
                const bool oddY = it.y() & 1;
                std::vector<PointT<int>> around{{cx, cy}};
                if (!oddX && !oddY)
                    around.insert(around.end(), {{cx - 1, cy - 1}, {cx, cy - 1}, {cx - 1, cy}});
                else if (!oddY)
                    around.push_back({cx, cy - 1});
                else if (!oddX)
                    around.push_back({cx - 1, cy});
                float sum = 0.0f;
                int n = 0;
                for (const PointT<int>& p : around)
                    if (coarse.rect().contains(p.x, p.y)) {
                        sum += coarseValue(p.x, p.y);
                        ++n;
                    }
                expected += n ? sum / static_cast<float>(n) : 0.0f;
            }
            const float got = at<float>(fine, it.x(), it.y());
            // Exact comparison works because each axis contributes one or two existing coarse
            // elements. The divisor is thus 1, 2 or 4, and the sums are whole numbers small enough
            // for a float.
            if (got != expected) {
                ADD_FAILURE() << "fine " << it.x() << "," << it.y() << ": " << got << ", expected " << expected;
                ++failures;
            }
        }
    }
}

TEST(ClearUnmasked, ClearsFreeValuesOnly)
{
    const SizeT<int> size(70, 3);
    DataChannel values(size, Type_float);
    paint<float>(values, [](int, int) { return 0.75f; });
    DataChannel mask(size, Type_8bit);
    // Known columns are 0, 3, 6 and so on; a width of 70 carries the pattern over a tile edge.
    paint<unsigned char>(mask, [](int x, int) { return x % 3 == 0 ? 1 : 0; });
    ClearUnmasked<float>(&values, &mask).processRectImpl(values.rect(), nullptr);
    for (int x = 0; x < size.width; ++x)
        EXPECT_EQ(at<float>(values, x, 1), x % 3 == 0 ? 0.75f : 0.0f) << "x " << x;
}

TEST(AnisotropicInterpolationSmoother, APassSeesTheValuesItUpdatedBeforeAcrossTileEdges)
{
    // Known 1.0 everywhere except the pair (63, 1), (64, 1) on either side
    // of a tile edge, with flat weights. Gauss–Seidel: the first becomes
    // 7/8 (its partner still 0), the second (7 + 7/8) / 8.
    const SizeT<int> size(128, 3);
    DataChannel values(size, Type_float);
    paint<float>(values, [](int x, int y) { return y == 1 && (x == 63 || x == 64) ? 0.0f : 1.0f; });
    DataChannel mask(size, Type_8bit);
    paint<unsigned char>(mask, [](int x, int y) { return y == 1 && (x == 63 || x == 64) ? 0 : 1; });
    const DataChannel luminance(size, Type_8bit);
    DataChannel weights(size, AnisotropicEquation::kWeightsType);
    AnisotropicCalcWeights<unsigned char>(&weights, &luminance, &mask).processRectImpl(values.rect(), nullptr);
    // Has to be taken before the smoother runs, to show that writing in place does not reach a
    // copy made earlier.
    const DataChannel before(values);

    AnisotropicInterpolationSmoother<float>(&values, &mask, &weights).processRectImpl(values.rect(), nullptr);
    EXPECT_EQ(at<float>(values, 63, 1), 0.875f);
    // A pass that read only the old values would give 0.875 here as well.
    EXPECT_EQ(at<float>(values, 64, 1), 0.984375f);
    // A known element stays fixed even though its neighbour (63, 1) changed.
    EXPECT_EQ(at<float>(values, 62, 1), 1.0f);
    EXPECT_EQ(at<float>(before, 63, 1), 0.0f) << "a copy sharing the tiles keeps its values";
}

} // namespace
