/*
 * Lays small RGB pictures over one another with MaxFlow and checks which picture each result pixel
 * came from and where seams are recorded. The fixture owns the result buffer and hands its address
 * to the flow, so a test first calls makeResult, then patch or cover, and then reads the bytes and
 * the counters. Random pictures make the origin of a pixel visible, while equal or nearly equal
 * pictures steer the cut to a known place. Seam positions are read back by letting markSeams paint
 * them and collecting the painted pixels.
 */
#include "drawing/MaxFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using Tavil::Detail::PointT;

namespace {

/// An RGB picture, 3 bytes per pixel, rows without gaps.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    // Widening the width first makes the whole product a std::size_t, so large pictures do not
    // overflow int. The value fills all three channels alike.
    Picture(int w, int h, unsigned char value = 0)
        : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 3, value)
    {
    }
    unsigned char* at(int x, int y) { return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    const unsigned char* at(int x, int y) const
    {
        return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    // Coordinates are not checked, so callers must keep both positions inside their pictures.
    bool same(int x, int y, const Picture& other, int ox, int oy) const
    {
        return std::memcmp(at(x, y), other.at(ox, oy), 3) == 0;
    }
};

/// Random colours in 10 ... 240, so that no pixel looks like a painted seam
/// and two pictures from different seeds differ almost everywhere.
Picture randomPicture(int width, int height, unsigned seed)
{
    Picture picture(width, height);
    std::mt19937 random(seed);
    // The remainder is 0 to 230, which gives bytes from 10 to 240. A seam pixel needs two zero
    // channels, so these pictures cannot contain one, and a fill of 7 stays distinguishable from
    // picture content.
    for (unsigned char& byte : picture.bytes)
        byte = static_cast<unsigned char>(10 + random() % 231);
    return picture;
}

Picture uniformPicture(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            picture.at(x, y)[0] = r;
            picture.at(x, y)[1] = g;
            picture.at(x, y)[2] = b;
        }
    return picture;
}

bool isSeamColour(const unsigned char* pixel)
{
    return pixel[0] == 100 && pixel[1] == 0 && pixel[2] == 0;
}

/// A result picture with its MaxFlow; source pictures are set per patch.
class MaxFlowTest : public ::testing::Test {
protected:
    // The new picture brings a new buffer, so setResult has to follow the assignment; otherwise
    // the flow would keep the address of the old one. Tests that loop over cases also rely on this
    // call to start again with no pixel covered and no seams.
    void makeResult(int width, int height, unsigned char fill = 0)
    {
        result = Picture(width, height, fill);
        flow.setResult(result.bytes.data(), width, height, 3);
    }

    void patch(const Picture& source, PointT<int> from, PointT<int> to, int width, int height)
    {
        // The source is set anew for each patch. That lets cover take a temporary picture, which
        // is gone after the call, because the next patch names its own source before it reads any
        // pixels.
        flow.setSource(source.bytes.data(), source.width, source.height, 3, 3);
        flow.patch(from, to, width, height);
    }

    /// Covers the whole result with `picture` (same size) as a first patch.
    void cover(const Picture& picture) { patch(picture, {0, 0}, {0, 0}, picture.width, picture.height); }

    /// Pixels that markSeams paints, on a copy of the result.
    std::vector<PointT<int>> paintedSeams()
    {
        // markSeams paints into the result itself, so the bytes are saved first and copied back
        // afterwards. Later patches and comparisons then see the picture as it was.
        const std::vector<unsigned char> saved = result.bytes;
        flow.markSeams();
        std::vector<PointT<int>> painted;
        // Scanning row by row yields the points ordered by y and then x. Expected lists must use
        // the same order, since the vectors are compared element by element.
        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x)
                if (isSeamColour(result.at(x, y)))
                    painted.emplace_back(x, y);
        result.bytes = saved;
        return painted;
    }

    // Picture has no default constructor, so an empty one stands here until makeResult runs. Being
    // declared before the flow, it is destroyed after it, and the buffer outlives its user.
    Picture result{0, 0};
    MaxFlow flow;
};

TEST_F(MaxFlowTest, FirstPatchOnEmptyResultTakesEveryPixelAndRecordsNoSeam)
{
    makeResult(10, 8, 7);
    const Picture source = randomPicture(6, 5, 1);
    patch(source, {0, 0}, {2, 1}, 6, 5);

    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            // The 6 x 5 patch placed at (2, 1) covers columns 2 to 7 and rows 1 to 5, that is 30
            // of the 80 pixels.
            const bool inside = x >= 2 && x < 8 && y >= 1 && y < 6;
            if (inside)
                EXPECT_TRUE(result.same(x, y, source, x - 2, y - 1));
            else
                EXPECT_EQ(result.at(x, y)[0], 7);
        }
    EXPECT_EQ(flow.unknownCount(), 80 - 30);
    EXPECT_EQ(flow.seamCount(), 0);
}

TEST_F(MaxFlowTest, RectangleIsClippedToSourceAndResultWithoutWrap)
{
    // The corner (x1, y1) is exclusive, and a case that writes nothing has all four bounds at 0.
    // The read point is the source pixel that lands on (x0, y0).
    struct Case {
        const char* name;
        PointT<int> from, to;
        int width, height;
        // Written part of the result, as a rectangle, and where it reads.
        int x0, y0, x1, y1;
        PointT<int> read;
    };
    // Clipping one side has to move the other along with it. Destination (-2, -1) with size 4 x 3
    // loses two columns and one row, so 2 x 2 pixels remain and reading starts at (2, 1). Source
    // corner (-3, 0) with width 5 loses three columns, so writing starts at 3 + 3 = 6 and is 2
    // wide.
    const Case cases[] = {
        {"past the right edge", {0, 0}, {7, 1}, 6, 3, 7, 1, 10, 4, {0, 0}},
        {"past the bottom edge", {0, 0}, {1, 6}, 3, 6, 1, 6, 4, 8, {0, 0}},
        {"past the source's end", {4, 3}, {0, 0}, 6, 6, 0, 0, 2, 2, {4, 3}},
        {"negative destination corner", {0, 0}, {-2, -1}, 4, 3, 0, 0, 2, 2, {2, 1}},
        {"negative source corner", {-3, 0}, {3, 0}, 5, 2, 6, 0, 8, 2, {0, 0}},
        {"entirely outside", {0, 0}, {10, 0}, 4, 4, 0, 0, 0, 0, {0, 0}},
        {"empty size", {0, 0}, {1, 1}, 0, 4, 0, 0, 0, 0, {0, 0}},
    };
    const Picture source = randomPicture(6, 5, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeResult(10, 8, 7);
        patch(source, c.from, c.to, c.width, c.height);
        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x) {
                SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
                if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1)
                    EXPECT_TRUE(result.same(x, y, source, c.read.x + x - c.x0, c.read.y + y - c.y0));
                else
                    EXPECT_EQ(result.at(x, y)[0], 7);
            }
        EXPECT_EQ(flow.unknownCount(), 80 - (c.x1 - c.x0) * (c.y1 - c.y0));
    }
}

TEST_F(MaxFlowTest, WrapFoldsThePatchAroundTheResult)
{
    makeResult(6, 4, 7);
    flow.setWrap(true);
    const Picture source = randomPicture(4, 3, 3);
    // From column 4 and row 3 of a 6 x 4 result, the patch lands on columns 4, 5, 0, 1 and rows 3,
    // 0, 1. It is no larger than the result in either direction, so no pixel is hit twice and
    // exactly 12 become known.
    patch(source, {0, 0}, {4, 3}, 4, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "patch pixel " << i << "," << j);
            EXPECT_TRUE(result.same((4 + i) % 6, (3 + j) % 4, source, i, j));
        }
    EXPECT_EQ(flow.unknownCount(), 24 - 12);
}

TEST_F(MaxFlowTest, UncoveredPixelsTakeTheNewPatchAndTheCoveredBorderKeepsTheOld)
{
    makeResult(12, 10);
    const Picture first = randomPicture(12, 10, 4);
    patch(first, {0, 0}, {0, 0}, 6, 10);
    const Picture second = randomPicture(12, 10, 5);
    // The second patch spans columns 2 to 11 and overlaps the first in columns 2 to 5. Its pixel
    // (0, 0) lands on (2, 0), hence the x - 2 in the comparisons below.
    patch(second, {0, 0}, {2, 0}, 10, 10);

    EXPECT_EQ(flow.unknownCount(), 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            const bool wasCovered = x < 6;
            // Column 11 is also a border of the patch, but nothing covered it before, so it takes
            // the new picture like the other uncovered pixels. In columns 3 to 5 of rows 1 to 8
            // the cut may fall either way, and both origins are accepted.
            const bool onBorder = x == 2 || y == 0 || y == 9;
            if (x < 2 || (wasCovered && onBorder))
                EXPECT_TRUE(result.same(x, y, first, x, y));
            else if (!wasCovered)
                EXPECT_TRUE(result.same(x, y, second, x - 2, y));
            else
                EXPECT_TRUE(result.same(x, y, first, x, y) || result.same(x, y, second, x - 2, y));
        }
}

TEST_F(MaxFlowTest, CoveredRectangleAlwaysTakesTheCentreOfTheNewPatch)
{
    struct Case {
        int width, height;
    };
    // The centre is (width / 2, height / 2), rounded down. For 2 x 5 that is (1, 2), on the right
    // border, and for 1 x 1 it is the border itself, so these cases show that the centre wins over
    // the rule that a covered border keeps the old pixel.
    const Case cases[] = {{9, 7}, {8, 8}, {2, 5}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        makeResult(c.width, c.height);
        cover(uniformPicture(c.width, c.height, 20, 20, 20));
        const Picture white = uniformPicture(c.width, c.height, 230, 230, 230);
        patch(white, {0, 0}, {0, 0}, c.width, c.height);
        EXPECT_TRUE(result.same(c.width / 2, c.height / 2, white, 0, 0));
        EXPECT_EQ(flow.unknownCount(), 0);
    }
}

TEST_F(MaxFlowTest, EqualContentOverCoveredRectangleCutsAroundTheCentreOnly)
{
    makeResult(9, 7);
    const Picture picture = randomPicture(9, 7, 6);
    cover(picture);
    patch(picture, {0, 0}, {0, 0}, 9, 7);

    // With equal pictures the bytes cannot tell which side a pixel took, so the seam records below
    // are what shows the cut.
    EXPECT_EQ(result.bytes, picture.bytes);
    // The centre (4, 3) alone took the new patch: seams run to its upper and
    // left neighbours (flags on them) and below and right of it (its flags).
    EXPECT_EQ(flow.seamCount(), 4);
    // Four flags give three painted pixels, because (4, 3) carries both its right and its lower
    // flag.
    const std::vector<PointT<int>> expected = {{4, 2}, {3, 3}, {4, 3}};
    EXPECT_EQ(paintedSeams(), expected);
}

TEST_F(MaxFlowTest, CutRunsWhereOldAndNewAgreeAndSeamsAreRecordedAlongIt)
{
    // Old and new nearly agree on two square rings around the centre
    // (Chebyshev distances 4 and 5: distance 2 on the inner, 1 on the outer
    // ring) and differ widely everywhere else, so the cheapest cut runs
    // between the rings: the 9 x 9 square inside takes the new patch. Old
    // and new differ at every pixel, so each result pixel tells its side.
    constexpr int width = 18;
    constexpr int height = 14;
    // This is (width / 2, height / 2), the pixel that must take the new patch. Ring 5 spans
    // columns 4 to 14 and rows 2 to 12, so both rings are closed inside the picture.
    const PointT<int> centre(9, 7);
    const auto ring = [&](int x, int y) { return std::max(std::abs(x - centre.x), std::abs(y - centre.y)); };
    for (unsigned seed = 10; seed < 14; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        makeResult(width, height);
        const Picture old = randomPicture(width, height, seed);
        cover(old);
        Picture fresh = randomPicture(width, height, seed + 100);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (ring(x, y) == 4 || ring(x, y) == 5) {
                    std::memcpy(fresh.at(x, y), old.at(x, y), 3);
                    // The copied byte is at most 240, so adding 2 cannot wrap around.
                    fresh.at(x, y)[0] += ring(x, y) == 4 ? 2 : 1;
                }
        patch(fresh, {0, 0}, {0, 0}, width, height);

        std::vector<int> side(width * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
                const bool inside = ring(x, y) <= 4;
                EXPECT_TRUE(result.same(x, y, inside ? fresh : old, x, y));
                side[y * width + x] = inside ? 2 : 1;
            }

        std::vector<PointT<int>> expected;
        std::int64_t flags = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // A seam between two pixels is recorded on the left or the upper one. The 9 x 9
                // square has 9 such pairs on each side, so 36 flags, but 35 painted pixels, since
                // the corner (13, 11) holds two.
                const bool right = x < width - 1 && side[y * width + x] != side[y * width + x + 1];
                const bool down = y < height - 1 && side[y * width + x] != side[(y + 1) * width + x];
                flags += right + down;
                if (right || down)
                    expected.emplace_back(x, y);
            }
        EXPECT_EQ(paintedSeams(), expected);
        EXPECT_EQ(flow.seamCount(), flags);
    }
}

TEST_F(MaxFlowTest, LaterPatchTakingBothSidesOfASeamClearsIt)
{
    makeResult(20, 20);
    const Picture inner = randomPicture(10, 10, 20);
    patch(inner, {0, 0}, {5, 5}, 10, 10);
    // Repeating the same content cuts out the centre alone, at (5 + 5, 5 + 5), and leaves four
    // flags for the larger patch to clear.
    patch(inner, {0, 0}, {5, 5}, 10, 10);
    ASSERT_EQ(flow.seamCount(), 4);

    // No covered pixel on this patch's border: it takes every pixel, so the
    // recorded seams between its pixels are gone.
    const Picture outer = randomPicture(20, 20, 21);
    patch(outer, {0, 0}, {0, 0}, 20, 20);
    EXPECT_EQ(flow.seamCount(), 0);
    EXPECT_EQ(result.bytes, outer.bytes);
    EXPECT_TRUE(paintedSeams().empty());
}

TEST_F(MaxFlowTest, PatchOverEarlierSeamsChangesOnlyItsInteriorAndKeepsOtherSeams)
{
    // The second patch leaves seams; the third lies over some of them, so
    // they enter its graph as seam nodes.
    makeResult(24, 16);
    const Picture a = randomPicture(24, 16, 30);
    Picture b = a;
    Picture c = a;
    std::mt19937 random(31);
    // Both masks are never zero, so b and c differ from a in every byte: by 2 or 4 for about three
    // quarters of them, by 16 or 48 for the rest. The uneven cost gives the cut a reason to
    // wander.
    for (std::size_t k = 0; k < a.bytes.size(); ++k) {
        b.bytes[k] = static_cast<unsigned char>(a.bytes[k] ^ (random() % 4 == 0 ? 0x30 : 0x02));
        c.bytes[k] = static_cast<unsigned char>(a.bytes[k] ^ (random() % 4 == 0 ? 0x30 : 0x04));
    }
    cover(a);
    patch(b, {0, 0}, {0, 0}, 24, 16);
    ASSERT_GT(flow.seamCount(), 0);
    const Picture before = result;
    const std::vector<PointT<int>> seamsBefore = paintedSeams();

    // Source and destination corners are equal, so pixel (x, y) of c lands on (x, y). The
    // rectangle covers columns 2 to 19 and rows 1 to 13, and its centre is (2 + 9, 1 + 6) = (11,
    // 7).
    patch(c, {2, 1}, {2, 1}, 18, 13);

    // Everything is covered by now, so the whole border of the rectangle must keep its old pixels,
    // which leaves columns 3 to 18 and rows 2 to 12 free to change.
    const auto interior = [](int x, int y) { return x > 2 && x < 19 && y > 1 && y < 13; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            if (interior(x, y))
                EXPECT_TRUE(result.same(x, y, before, x, y) || result.same(x, y, c, x, y));
            else
                EXPECT_TRUE(result.same(x, y, before, x, y));
        }
    EXPECT_TRUE(result.same(11, 7, c, 11, 7)) << "the patch's centre";

    // Seam records of pixels outside the patch are not touched.
    const auto outside = [](const std::vector<PointT<int>>& seams) {
        std::vector<PointT<int>> kept;
        for (const PointT<int>& p : seams)
            if (p.x < 2 || p.x >= 20 || p.y < 1 || p.y >= 14)
                kept.push_back(p);
        return kept;
    };
    EXPECT_EQ(outside(paintedSeams()), outside(seamsBefore));
}

TEST_F(MaxFlowTest, MarkSeamsWithoutSeamsChangesNothing)
{
    makeResult(8, 6);
    const Picture picture = randomPicture(8, 6, 40);
    cover(picture);
    ASSERT_EQ(flow.seamCount(), 0);
    flow.markSeams();
    EXPECT_EQ(result.bytes, picture.bytes);
}

TEST_F(MaxFlowTest, ClearForgetsCoverageAndSeams)
{
    makeResult(9, 7);
    const Picture picture = randomPicture(9, 7, 50);
    cover(picture);
    patch(picture, {0, 0}, {0, 0}, 9, 7);
    ASSERT_GT(flow.seamCount(), 0);

    // No setResult follows, yet the next patch still writes to the same picture: clear drops the
    // coverage and the seams but keeps the result buffer.
    flow.clear();
    EXPECT_EQ(flow.unknownCount(), 63);
    EXPECT_EQ(flow.seamCount(), 0);
    // Nothing counts as covered now: a new patch takes every pixel.
    const Picture other = randomPicture(9, 7, 51);
    // If any coverage were left, covered border pixels would keep the first picture and the
    // comparison would fail.
    cover(other);
    EXPECT_EQ(result.bytes, other.bytes);
}

TEST_F(MaxFlowTest, PatchWithoutPicturesIsIgnored)
{
    MaxFlow empty;
    empty.patch({0, 0}, {0, 0}, 4, 4);
    EXPECT_EQ(empty.unknownCount(), 0);

    makeResult(4, 4, 7);
    // Called on the flow directly, because the fixture's own patch would set a source first.
    flow.patch({0, 0}, {0, 0}, 4, 4);  // no source set
    EXPECT_EQ(flow.unknownCount(), 16);
    EXPECT_EQ(result.bytes, std::vector<unsigned char>(48, 7));
}

} // namespace
