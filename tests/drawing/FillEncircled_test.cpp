/*
 * Checks the filling of unmarked regions in a channel of marks 0, 1 and 2. A 4-connected region of
 * zeros takes a mark if it touches marks of exactly one kind, and stays free if it touches both.
 * FillEncircled is given a pointer to the channel, and Do changes that channel in place and
 * reports through its argument whether there was no mark at all. Small layouts are written as text
 * and compared as text, while large random ones are compared with a simple flood fill.
 */
#include "drawing/FillEncircled.h"

#include "PointProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

using namespace PointProcessingTest;
using namespace Tavil::DataStorage;

namespace {

using Rows = std::vector<std::string>;

/// '.' no mark, '1' and '2' the pencils.
DataChannel channelFrom(const Rows& rows)
{
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    DataChannel channel(SizeT<int>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())), Type_8bit);
    paint<unsigned char>(channel, [&](int x, int y) {
        const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        return c == '.' ? 0 : c - '0';
    });
    return channel;
}

Rows rowsOf(const DataChannel& channel)
{
    Rows rows;
    for (int y = 0; y < channel.size().height; ++y) {
        std::string row;
        for (int x = 0; x < channel.size().width; ++x) {
            const int v = at<unsigned char>(channel, x, y);
            // Reverses channelFrom, so a failed comparison prints the layout in the same form as
            // the tables.
            row += v == 0 ? '.' : static_cast<char>('0' + v);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(FillEncircled, EnclosedRegionsTakeTheirBoundarysMark)
{
    struct Case {
        const char* name;
        Rows input;
        Rows expected;
    };
    // In the first case the zeros between ring and field touch both 1 and 2 and stay free. In the
    // second the image edge counts as no mark: the left part touches only 2 and is filled, the
    // right part also meets the 1. In the last, a diagonal step would let the centre leak out to
    // the 1 in the corner; with four neighbours it meets only 2.
    const Case cases[] = {
        {"a ring of 2 inside a field of 1 fills its inside; between the two nothing changes",
         {"1111111111", "1........1", "1.22222..1", "1.2...2..1", "1.2...2..1", "1.22222..1", "1........1",
          "1111111111"},
         {"1111111111", "1........1", "1.22222..1", "1.22222..1", "1.22222..1", "1.22222..1", "1........1",
          "1111111111"}},
        {"a region at the image edge is judged by the marks it touches",
         {"..2.....", "..2..1..", "..2....."},
         {"222.....", "222..1..", "222....."}},
        {"marks of one kind cover everything", {".....", "..1..", "....."}, {"11111", "11111", "11111"}},
        {"neighbours are 4-connected: a diagonal ring encloses nothing more than its centre",
         {"1....", "..2..", ".2.2.", "..2..", "....."},
         {"1....", "..2..", ".222.", "..2..", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel marks = channelFrom(c.input);
        // Starts with the opposite of the expected answer, so the check fails if Do does not write
        // to it.
        bool empty = true;
        FillEncircled<unsigned char>(&marks).Do(empty);
        EXPECT_FALSE(empty);
        EXPECT_EQ(rowsOf(marks), c.expected);
    }
}

TEST(FillEncircled, NoMarkAnywhereIsReportedEmptyAndLeftAlone)
{
    DataChannel marks(SizeT<int>(130, 70), Type_8bit);
    // Taken before the call, as the state that the channel must still be in afterwards.
    const DataChannel before(marks);
    bool empty = false;
    FillEncircled<unsigned char>(&marks).Do(empty);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(marks.fastIsClone(before));
}

/// The reference: a plain flood of each 4-connected region of zeros.
std::vector<unsigned char> referenceFill(std::vector<unsigned char> v, int w, int h)
{
    std::vector<bool> seen(v.size(), false);
    for (int start = 0; start < w * h; ++start) {
        // Regions that touch both marks or none keep their zeros, so without the seen flags they
        // would be flooded again from each of their pixels.
        if (v[static_cast<std::size_t>(start)] != 0 || seen[static_cast<std::size_t>(start)])
            continue;
        std::vector<int> region;
        std::deque<int> queue{start};
        // Pixels are flagged when they enter the queue, not when they leave it; otherwise a pixel
        // reached from two sides would be queued twice.
        seen[static_cast<std::size_t>(start)] = true;
        // Indexed by the mark itself, so element 0 is never set.
        bool met[3] = {false, false, false};
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            region.push_back(i);
            // Row-major index: with w = 300, i = 605 is x = 5, y = 2.
            const int x = i % w;
            const int y = i / w;
            const int nx[] = {x, x - 1, x + 1, x};
            const int ny[] = {y - 1, y, y, y + 1};
            for (int d = 0; d < 4; ++d) {
                // Has to come before the index is formed. A step left from x = 0 would otherwise
                // land on the last pixel of the row above.
                if (nx[d] < 0 || ny[d] < 0 || nx[d] >= w || ny[d] >= h)
                    continue;
                const auto j = static_cast<std::size_t>(ny[d] * w + nx[d]);
                if (v[j] == 0 && !seen[j]) {
                    seen[j] = true;
                    queue.push_back(static_cast<int>(j));
                } else if (v[j] == 1 || v[j] == 2) {
                    met[v[j]] = true;
                }
            }
        }
        // True when exactly one kind was met; a region that met none stays free as well. Filling
        // at once cannot disturb later regions, because a zero next to this region would have been
        // part of it.
        if (met[1] != met[2])
            for (int i : region)
                v[static_cast<std::size_t>(i)] = met[1] ? 1 : 2;
    }
    return v;
}

TEST(FillEncircled, LargeLayoutsMatchAPlainFloodAcrossUniformAndMixedTiles)
{
    // Rectangle outlines of random marks over a channel whose sides are not
    // multiples of 64: big outlines enclose whole uniform tiles, small ones
    // lie inside mixed tiles.
    const SizeT<int> size(300, 200);
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::vector<unsigned char> v(static_cast<std::size_t>(size.width * size.height), 0);
        for (int r = 0; r < 12; ++r) {
            // x0 is at most 279 and y0 at most 179, so even after the cut at the far sides an
            // outline spans at least four pixels each way and has an inside. With x0 = 279 and a
            // large width, x1 is held at 299, on the image border.
            const int x0 = static_cast<int>(random() % 280);
            const int y0 = static_cast<int>(random() % 180);
            const int x1 = std::min(size.width - 1, x0 + 3 + static_cast<int>(random() % 200));
            const int y1 = std::min(size.height - 1, y0 + 3 + static_cast<int>(random() % 150));
            const auto mark = static_cast<unsigned char>(1 + random() % 2);
            // Later outlines overwrite earlier ones where they cross, which opens some rings to
            // the other mark and gives regions that touch both.
            for (int x = x0; x <= x1; ++x)
                v[static_cast<std::size_t>(y0 * size.width + x)] = v[static_cast<std::size_t>(y1 * size.width + x)] =
                    mark;
            for (int y = y0; y <= y1; ++y)
                v[static_cast<std::size_t>(y * size.width + x0)] = v[static_cast<std::size_t>(y * size.width + x1)] =
                    mark;
        }
        // Computed from the plain array before the channel is filled, so both methods start from
        // the same marks.
        const std::vector<unsigned char> expected = referenceFill(v, size.width, size.height);

        DataChannel marks(size, Type_8bit);
        paint<unsigned char>(marks, [&](int x, int y) { return v[static_cast<std::size_t>(y * size.width + x)]; });
        bool empty = true;
        FillEncircled<unsigned char>(&marks).Do(empty);
        EXPECT_FALSE(empty);
        int failures = 0;
        // Stops after five wrong pixels, as one wrongly filled region could otherwise print
        // thousands of lines.
        for (RectT<int>::iterator it(marks.rect()); it && failures < 5; ++it) {
            const int got = at<unsigned char>(marks, it.x(), it.y());
            const int want = expected[static_cast<std::size_t>(it.y() * size.width + it.x())];
            if (got != want) {
                ADD_FAILURE() << "at " << it.x() << "," << it.y() << ": " << got << ", expected " << want;
                ++failures;
            }
        }
    }
}

TEST(FillEncircled, UniformTilesInsideARingTakeItsMarkAndThoseOutsideStayFree)
{
    // A ring of 2 from 10 to 245 encloses four whole uniform tiles and
    // parts of twelve more; outside it, a 1 near the corner makes the band
    // along the edges touch both marks. A second ring of 1 inside encloses
    // a region that touches only 1.
    const SizeT<int> size(256, 256);
    auto ring = [](int x, int y, int lo, int hi) {
        // Both limits belong to the ring: the one from 100 to 140 encloses columns and rows 101 to
        // 139.
        return (x == lo || x == hi || y == lo || y == hi) && x >= lo && x <= hi && y >= lo && y <= hi;
    };
    DataChannel marks(size, Type_8bit);
    paint<unsigned char>(marks, [&](int x, int y) {
        // The two rings do not cross, so the order of these tests does not affect the picture.
        if (ring(x, y, 10, 245))
            return 2;
        if (ring(x, y, 100, 140) || (x == 3 && y == 3))
            return 1;
        return 0;
    });
    bool empty = true;
    FillEncircled<unsigned char>(&marks).Do(empty);
    EXPECT_EQ(at<unsigned char>(marks, 0, 0), 0);
    // Right of the ring's last column 245, in the band that runs round to the 1 at (3, 3).
    EXPECT_EQ(at<unsigned char>(marks, 250, 128), 0);
    EXPECT_EQ(at<unsigned char>(marks, 11, 11), 0) << "inside the ring, touching both rings";
    // The only probe in a region that meets a single kind of mark. The next one, at 150, is
    // already past the small ring and back in the region between the two.
    EXPECT_EQ(at<unsigned char>(marks, 120, 120), 1);
    EXPECT_EQ(at<unsigned char>(marks, 150, 150), 0);
}

TEST(FillEncircled, AFloodStartingInAUniformTileReachesTheMarksBeyondIt)
{
    // The region above the line of 2 begins with uniform tiles, so its
    // flood starts tile-wise and must carry on into the mixed tiles that
    // hold the line. Below the line a 1 makes that region touch both.
    const SizeT<int> size(256, 256);
    DataChannel marks(size, Type_8bit);
    // With tiles of 64 pixels, rows 0 to 127 are two full rows of zero tiles. The line at 130 lies
    // in the third, so rows 128 and 129 are reached only if the flood goes on pixel by pixel.
    paint<unsigned char>(marks, [](int x, int y) { return y == 130 ? 2 : (x == 3 && y == 250 ? 1 : 0); });
    bool empty = true;
    FillEncircled<unsigned char>(&marks).Do(empty);
    // The rectangle excludes its bottom edge, so it ends at row 129, just above the line.
    for (RectT<int>::iterator it(RectT<int>(0, 0, 256, 130)); it; ++it)
        ASSERT_EQ(at<unsigned char>(marks, it.x(), it.y()), 2) << it.x() << "," << it.y();
    // The lower region meets the 2 of the line and the 1 at (3, 250), so everything except that
    // one pixel must still be 0.
    for (RectT<int>::iterator it(RectT<int>(0, 131, 256, 256)); it; ++it)
        ASSERT_EQ(at<unsigned char>(marks, it.x(), it.y()), it.x() == 3 && it.y() == 250 ? 1 : 0)
            << it.x() << "," << it.y();
}

TEST(FillEncircled, TheSourceOfACopyKeepsItsMarks)
{
    // A layout that the fill does change, as its left part touches only 2. An untouched source
    // therefore shows that writing to the copy does not reach it.
    const DataChannel strokes = channelFrom({"..2.....", "..2..1..", "..2....."});
    DataChannel marks(strokes);
    bool empty = true;
    FillEncircled<unsigned char>(&marks).Do(empty);
    EXPECT_EQ(rowsOf(strokes), (Rows{"..2.....", "..2..1..", "..2....."}));
}

} // namespace
