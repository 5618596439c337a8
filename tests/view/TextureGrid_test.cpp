/*
 * Checks how a texture grid cuts a 1000 x 700 image into nodes, which nodes it uploads first and
 * how its upload budget follows the time a pass takes. The fixture replaces the view clock with a
 * fake one that moves on at each read, so a test chooses the duration of a pass with takes and
 * then calls update. The number update returns is that of the nodes still waiting, and bit 0 of a
 * node's flags marks it as current.
 */
#include "ViewTestSupport.h"

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "view/TextureGrid.h"
#include "view/ViewClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tavil;
using namespace Tavil::GPU;
using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

// Every read of the clock moves it on by `stepMs`: one UpdateTextures reads
// it before and after its uploads, so each pass "takes" one step.
struct FakeClock {
    qint64 now = 1000;
    qint64 stepMs = 0;
};

} // namespace

class TextureGridTest : public ViewTest::GLContextTest {
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        setViewClock([this] {
            const qint64 value = m_clock.now;
            m_clock.now += m_clock.stepMs;
            return value;
        });
    }
    void TearDown() override
    {
        // The installed clock captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        setViewClock(ClockSource());
        GLContextTest::TearDown();
    }
    // One tick is 10 ms: takes(12) makes the next pass seem to last 120 ms.
    void takes(int ticks) { m_clock.stepMs = ticks * 10; }

    // Node ranges are half open, in columns and rows of nodes: (0, 0, 8, 6) asks for 48 nodes.
    int update(cTextureGrid& grid, const RectT<int>& nodes, int level = 0)
    {
        EXPECT_TRUE(grid.InitCache(&m_pyramid, SmartPtr<CMM::cProfile>()));
        return grid.UpdateTextures(nodes, level, 1.0, tAffineTransform<double>(), TexFilter_Nearest, TexFilter_Nearest,
                                   false);
    }
    static int current(cTextureGrid& grid)
    {
        int n = 0;
        for (auto& node : grid.nodes())
            n += node.flags & 1;
        return n;
    }

    DataPyramid m_pyramid{ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit, SizeT<int>(1000, 700),
                          DataPyramid::ProfilePtr()};
    FakeClock m_clock;
};

TEST_F(TextureGridTest, WholeLevelIsCutIntoNodesAndTheFirstPassMeasuresTheBudget)
{
    cTextureGrid grid;
    takes(12);
    EXPECT_EQ(update(grid, RectT<int>(0, 0, 8, 6)), 0) << "an unmeasured budget uploads everything";
    EXPECT_EQ(grid.nodes().width(), 8);
    EXPECT_EQ(grid.nodes().height(), 6);
    // Nodes are 128 pixels wide and high, and the last ones hold the rest: 1000 - 7 * 128 = 104
    // columns and 700 - 5 * 128 = 60 rows.
    EXPECT_EQ(grid.contentOf(7, 0).width(), 104);
    EXPECT_EQ(grid.contentOf(0, 5).height(), 60);
    EXPECT_EQ(grid.node(7, 5).contentSize, SizeT<int>(104, 60));
    EXPECT_EQ(current(grid), 48);
    // The budget is the number of uploads that fit into three ticks: 48 in 12 ticks make 12.
    EXPECT_EQ(grid.budget(), 48 * 3 / 12);

    cTextureGrid quick;
    takes(3);
    update(quick, RectT<int>(0, 0, 8, 6));
    EXPECT_EQ(quick.budget(), -1) << "three ticks or less leave it unmeasured";
}

TEST_F(TextureGridTest, BudgetedPassesUploadNearestTheMiddleFirst)
{
    cTextureGrid grid;
    grid.setBudget(12);
    takes(3); // 12 uploads in 3 ticks: rate 12, the budget stays
    std::vector<int> left;
    left.push_back(update(grid, RectT<int>(0, 0, 8, 6)));
    EXPECT_TRUE(grid.node(4, 3).flags & 1) << "the middle goes first";
    EXPECT_FALSE(grid.node(0, 0).flags & 1);
    for (int i = 0; i < 3; ++i)
        left.push_back(update(grid, RectT<int>(0, 0, 8, 6)));
    // Each pass takes 12 of the 48 nodes, so the fourth leaves none.
    EXPECT_EQ(left, (std::vector<int>{36, 24, 12, 0}));
    EXPECT_EQ(grid.budget(), 12);
    EXPECT_EQ(current(grid), 48);
}

TEST_F(TextureGridTest, BudgetFollowsTheMeasuredRate)
{
    struct Case {
        int ticks;
        int budget;
    } cases[] = {{2, 18}, {4, 10}, {8, 12}, {3, 12}};
    // With 12 uploads the rate is 12 * 3 / ticks. Two ticks give 18, which becomes the budget;
    // four give 9 and the budget drops only to 10; eight give 4 and the budget stays at 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        cTextureGrid grid;
        grid.setBudget(12);
        takes(c.ticks);
        EXPECT_EQ(update(grid, RectT<int>(0, 0, 8, 6)), 36);
        EXPECT_EQ(grid.budget(), c.budget);
    }
}

TEST_F(TextureGridTest, ScrollingOneNodeKeepsCurrentNodesAndQueuesTheNewColumnFirst)
{
    cTextureGrid grid;
    takes(0);
    update(grid, RectT<int>(0, 0, 4, 3));
    ASSERT_EQ(current(grid), 12);
    cTexture2D* kept = grid.node(2, 1).texture;
    grid.setBudget(2);
    // Columns 1 to 3 stay and column 4 is new. Its three nodes need an upload and the budget
    // allows two, so one is left.
    EXPECT_EQ(update(grid, RectT<int>(1, 0, 5, 3)), 1);
    for (int ny = 0; ny < 3; ++ny)
        for (int nx = 1; nx < 4; ++nx)
            EXPECT_TRUE(grid.node(nx, ny).flags & 1) << nx << "," << ny;
    EXPECT_EQ(grid.node(2, 1).texture, kept);
    ASSERT_EQ(grid.queue().size(), 1u);
    EXPECT_EQ(grid.queue()[0].content.x0, 4 * 128) << "the queue holds only the new column";
    EXPECT_EQ(update(grid, RectT<int>(1, 0, 5, 3)), 0);
}

TEST_F(TextureGridTest, PartialChangeInvalidatesOnlyTheNodesItTouches)
{
    m_pyramid.NotifyChanges();
    cTextureGrid grid;
    takes(0);
    update(grid, RectT<int>(0, 0, 8, 6));
    // Writing marks a tile-aligned area of level 0 as changed; the grid
    // reads it while the change is being announced.
    std::vector<unsigned char> pixels(10 * 10 * 3, 200);
    // The rows of the source are 30 bytes apart, 10 pixels of 3 bytes. The write touches the area
    // from 256 to 320, which lies inside node (2, 2), covering 256 to 384.
    setData(m_pyramid, RectT<int>(300, 300, 310, 310), pixels.data(), 30,
            m_pyramid.pixelFormat(Filter_Color | Filter_Extra));
    grid.MarkPartialDirty(77);
    EXPECT_EQ(grid.waiting(), 1);
    EXPECT_FALSE(grid.node(2, 2).flags & 1);
    EXPECT_EQ(current(grid), 47);

    cTextureGrid coarse;
    // Level 2 is a quarter of the size, 250 x 175, so two by two nodes cover it.
    update(coarse, RectT<int>(0, 0, 2, 2), 2);
    coarse.MarkPartialDirty(78);
    // (256, 256, 320, 320) / 4 outward is (64, 64, 80, 80): node (0, 0).
    EXPECT_EQ(coarse.waiting(), 1);
    EXPECT_FALSE(coarse.node(0, 0).flags & 1);
    // The change is announced only here, after both grids have read it.
    m_pyramid.NotifyChanges();
}

TEST_F(TextureGridTest, NewFiltersChangeNoUpload)
{
    cTextureGrid grid;
    takes(0);
    update(grid, RectT<int>(0, 0, 2, 2));
    ASSERT_TRUE(grid.InitCache(&m_pyramid, SmartPtr<CMM::cProfile>()));
    // The same nodes are asked for with other filters: none is left waiting, and the existing
    // texture takes the new filter.
    EXPECT_EQ(grid.UpdateTextures(RectT<int>(0, 0, 2, 2), 0, 1.0, tAffineTransform<double>(), TexFilter_Linear,
                                  TexFilter_Linear, false),
              0);
    EXPECT_EQ(current(grid), 4);
    EXPECT_EQ(grid.node(0, 0).texture->filterMin(), TexFilter_Linear);
}
