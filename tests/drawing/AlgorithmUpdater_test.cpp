/*
 * Tests the display that turns a map of float tones, with optional colours, into 8-bit RGB cells
 * of a result image. It becomes active once both halves are bound, in either order: InitLumbra
 * gives the working size and maps, bindResult the size of the result. From then on markPixel takes
 * working coordinates, and copyMarkedCells passes each marked cell to a callback and clears its
 * mark. The maps belong to the caller and must stay alive while they are bound.
 */
#include "drawing/AlgorithmUpdater.h"

#include "drawing/FastConvert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

struct Cell {
    RectT<int> rect;
    std::vector<unsigned char> rgb;  // packed, rect.width() * 3 per row
};

std::vector<Cell> copyAll(AlgorithmUpdater& display)
{
    std::vector<Cell> cells;
    display.copyMarkedCells([&](const RectT<int>& r, const unsigned char* rgb, int stride) {
        Cell c{r, {}};
        // Source rows lie stride bytes apart, while the stored rows are packed, so they are copied
        // one at a time.
        for (int y = 0; y < r.height(); ++y)
            c.rgb.insert(c.rgb.end(), rgb + y * stride, rgb + y * stride + r.width() * 3);
        cells.push_back(std::move(c));
    });
    return cells;
}

} // namespace

TEST(AlgorithmUpdaterTest, InactiveDisplayIgnoresMarksAndCopiesNothing)
{
    AlgorithmUpdater display;
    std::vector<float> tone(16, 10.0f);
    display.markPixel(1, 1);  // before anything is bound
    EXPECT_FALSE(display.copyMarkedCells([](const auto&, const unsigned char*, int) {}));
    display.InitLumbra(SizeT<int>(4, 4), tone.data(), nullptr);
    EXPECT_FALSE(display.isActive());  // the GUI half is missing
    display.markPixel(1, 1);
    display.bindResult(SizeT<int>(4, 4));
    EXPECT_TRUE(display.isActive());
    EXPECT_TRUE(copyAll(display).empty());  // the early mark was not kept
}

TEST(AlgorithmUpdaterTest, SameSizeCellsAreCopiedWithoutResampling)
{
    const int w = 100, h = 70;
    std::vector<float> tone(w * h);
    // Tones run from 0.4 to 250.4, below the top of the range. The period of 251 is no multiple of
    // the width, so a pixel taken from a neighbouring row has a different value.
    for (int i = 0; i < w * h; ++i)
        tone[i] = float(i % 251) + 0.4f;
    AlgorithmUpdater display;
    display.bindResult(SizeT<int>(w, h));
    display.InitLumbra(SizeT<int>(w, h), tone.data(), nullptr);
    display.markPixel(99, 69);  // the bottom-right cell, narrower than 64
    display.markPixel(0, 0);
    const std::vector<Cell> cells = copyAll(display);
    ASSERT_EQ(cells.size(), 2u);
    // Cells arrive by position, not in the order of the marks: pixel (99, 69) was marked first but
    // comes second. Its cell index is 99 / 64 = 1 and 69 / 64 = 1, and the result's edge cuts it
    // to 36 × 6.
    EXPECT_EQ(cells[0].rect, RectT<int>(0, 0, 64, 64));
    EXPECT_EQ(cells[1].rect, RectT<int>(64, 64, 100, 70));
    for (const Cell& c : cells)
        for (int y = c.rect.y0; y < c.rect.y1; ++y)
            for (int x = c.rect.x0; x < c.rect.x1; ++x) {
                const unsigned char* px = &c.rgb[((y - c.rect.y0) * c.rect.width() + (x - c.rect.x0)) * 3];
                const int expected = (y * w + x) % 251;  // 0.4 rounds down
                ASSERT_EQ(px[0], expected);
                ASSERT_EQ(px[2], expected);
            }
    // Copied marks are cleared.
    EXPECT_FALSE(display.copyMarkedCells([](const auto&, const unsigned char*, int) {}));
}

TEST(AlgorithmUpdaterTest, GreyTonesRoundHalfAwayAndClampAtZero)
{
    struct Case {
        float tone;
        int grey;
    } cases[] = {{0.4f, 0}, {254.6f, 255}, {127.5f, 128}, {-3.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tone);
        std::vector<float> tone(1, c.tone);
        AlgorithmUpdater display;
        display.bindResult(SizeT<int>(1, 1));
        display.InitLumbra(SizeT<int>(1, 1), tone.data(), nullptr);
        display.markPixel(0, 0);
        const std::vector<Cell> cells = copyAll(display);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].rgb[0], c.grey);
    }
}

TEST(AlgorithmUpdaterTest, SmallerWorkingSizeIsResampledToTheCell)
{
    // Working size a quarter of the result's: cell (64..128) maps to working
    // columns 15..31, which are stretched back to 64.
    const int W = 50, H = 40, PW = 200, PH = 160;
    std::vector<float> tone(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            tone[y * W + x] = float(x * 5);
    AlgorithmUpdater display;
    display.bindResult(SizeT<int>(PW, PH));
    display.InitLumbra(SizeT<int>(W, H), tone.data(), nullptr);
    // Working pixel 20 lies at 20 * 4 = 80 in the result, and 80 / 64 = 1 selects the second cell
    // in both directions.
    display.markPixel(20, 20);
    const std::vector<Cell> cells = copyAll(display);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].rect, RectT<int>(64, 64, 128, 128));
    const auto& rgb = cells[0].rgb;
    // Ends on ends: first column is working column 15, last is 30.
    EXPECT_EQ(rgb[0], 75);
    // Tones are five times their column, so 75 stands for column 15 and 150 for column 30. Between
    // the two ends the stretched values may repeat but must not fall.
    EXPECT_EQ(rgb[63 * 3], 150);
    for (int x = 1; x < 64; ++x)
        EXPECT_GE(rgb[x * 3], rgb[(x - 1) * 3]);
}

TEST(AlgorithmUpdaterTest, DegenerateSizesMapIntoTheFirstCell)
{
    // Covers single pixels, single rows and columns, and a result much smaller than the working
    // size. The tone is the same everywhere, so however a cell is resampled its values must be
    // 200; anything else would come from outside the map.
    struct Case {
        int W, H, PW, PH;
    } cases[] = {{1, 1, 1, 1}, {1, 30, 200, 100}, {30, 1, 100, 200}, {40, 40, 1, 1}, {3, 3, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " -> " << c.PW << "x" << c.PH);
        std::vector<float> tone(c.W * c.H, 200.0f);
        AlgorithmUpdater display;
        display.bindResult(SizeT<int>(c.PW, c.PH));
        display.InitLumbra(SizeT<int>(c.W, c.H), tone.data(), nullptr);
        display.markPixel(0, 0);
        display.markPixel(c.W - 1, c.H - 1);
        const std::vector<Cell> cells = copyAll(display);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells[0].rect.x0, 0);
        for (const Cell& cell : cells)
            for (unsigned char v : cell.rgb)
                ASSERT_EQ(v, 200);
    }
}

TEST(AlgorithmUpdaterTest, ColoursGoThroughTheGrid)
{
    std::vector<float> tone(4, 255.0f * 0.6f);
    Tavil::MatrixDynamic<AB> colors;
    colors.Resize(SizeT<int>(2, 2));
    for (AB& ab : colors)
        ab = AB{40.0f, -20.0f};
    AlgorithmUpdater display;
    display.bindResult(SizeT<int>(2, 2));
    display.InitLumbra(SizeT<int>(2, 2), tone.data(), &colors);
    display.markPixel(1, 1);
    const std::vector<Cell> cells = copyAll(display);
    ASSERT_EQ(cells.size(), 1u);
    int r, g, b;
    // Tones run from 0 to 255 but lightness from 0 to 100, hence the division by 2.55: the tone
    // 153 becomes 60. The cell must equal this direct conversion in all three channels.
    FastConvert::LABtoRGB(255.0f * 0.6f / 2.55f, 40.0f, -20.0f, r, g, b);
    EXPECT_EQ(cells[0].rgb[0], r);
    EXPECT_EQ(cells[0].rgb[1], g);
    EXPECT_EQ(cells[0].rgb[2], b);
}

TEST(AlgorithmUpdaterTest, DownUnbindsTheWorkersHalfEvenWhenInactive)
{
    AlgorithmUpdater display;
    {
        std::vector<float> tone(16, 1.0f);
        display.InitLumbra(SizeT<int>(4, 4), tone.data(), nullptr);
        // The result is not bound yet, so the display is inactive, but the pointer to the tones
        // must be dropped all the same. Otherwise bindResult below would activate a display that
        // reads freed memory.
        display.Down();
    }  // the tone map is gone
    display.bindResult(SizeT<int>(4, 4));
    EXPECT_FALSE(display.isActive());
}

TEST(AlgorithmUpdaterTest, MarksSurviveUntilTheirCellIsCopied)
{
    std::vector<float> tone(200 * 10, 9.0f);
    AlgorithmUpdater display;
    display.bindResult(SizeT<int>(200, 10));
    display.InitLumbra(SizeT<int>(200, 10), tone.data(), nullptr);
    display.markPixel(5, 5);
    display.markPixel(150, 5);
    EXPECT_EQ(copyAll(display).size(), 2u);
    // Columns 5 and 150 lie in the first and third cells, and 70 in the second. Getting that one
    // alone shows that the first copy cleared the earlier marks.
    display.markPixel(70, 5);
    const std::vector<Cell> cells = copyAll(display);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].rect, RectT<int>(64, 0, 128, 10));
}

// A worker draws into the tone map inside stroke scopes while the GUI
// thread copies cells. At the end every cell the worker touched has been
// copied with its final value, and nothing else.
TEST(AlgorithmUpdaterTest, WorkerAndGuiThreadsShareTheDisplay)
{
    const int w = 256, h = 192, strokes = 20000;
    std::vector<float> tone(w * h, 255.0f);
    // No grey value is -1, so a pixel that was never copied cannot pass for a drawn one.
    std::vector<int> shown(w * h, -1);
    AlgorithmUpdater display;
    display.bindResult(SizeT<int>(w, h));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        display.InitLumbra(SizeT<int>(w, h), tone.data(), nullptr);
        for (int i = 0; i < strokes; ++i) {
            // The positions repeat after 768 strokes, the least common multiple of 256 and 192. So
            // 768 pixels are drawn 26 or 27 times each and end at 229 or 228, well above the clamp
            // at 0.
            const int x = (i * 37) % w, y = (i * 91) % h;
            // Opened before the tone is written and closed at the end of the iteration, after the
            // mark. The tones are plain floats, so a write outside the scope would race with the
            // copy on the other thread.
            AlgorithmUpdater::StrokeScope scope(&display);
            tone[y * w + x] = std::max(0.0f, tone[y * w + x] - 1.0f);
            scope.markPixel(x, y);
        }
        done = true;
    });
    auto poll = [&] {
        display.copyMarkedCells([&](const RectT<int>& r, const unsigned char* rgb, int stride) {
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x)
                    shown[y * w + x] = rgb[(y - r.y0) * stride + (x - r.x0) * 3];
        });
    };
    while (!done)
        poll();
    worker.join();
    // The loop above may see the flag before the last marks are copied, so one more pass is needed
    // once the worker has ended.
    poll();
    for (int i = 0; i < w * h; ++i) {
        // Untouched pixels are skipped because they may show 255 or still -1, depending on whether
        // their cell was marked for another pixel. Drawn tones are whole numbers, so the cast
        // loses nothing.
        if (tone[i] != 255.0f) {
            ASSERT_EQ(shown[i], int(tone[i])) << i;
        }
    }
    display.Down();
    EXPECT_FALSE(display.isActive());
}
