/*
 * Checks patch-based texture growing from its parts up to whole runs: the computed layout, the
 * search for a patch position, the cell schedule and then growTexture itself. Generated textures
 * go in, and the tests look at the output bytes and at the placements reported through a callback.
 * The position-coded texture makes copied pixels recognisable, while blurred noise gives the
 * search distinct neighbourhoods. For the threaded cases StageWatch hooks the stage observer, so a
 * test can stop or cancel at a known moment instead of sleeping.
 */
#include "drawing/TextureGrowing.h"

#include "core/ProgressData.h"
#include "drawing/TextureGrowingSchedule.h"
#include "drawing/TextureGrowingSearch.h"
#include "drawing/TextureGrowingStages.h"

#include <gtest/gtest.h>

#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#pragma pop_macro("emit")

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using Tavil::Detail::PointT;

namespace {

/// An RGB picture, 3 bytes per pixel, rows without gaps.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    // The vector zeroes its bytes, so an output pixel that is never written stays black.
    Picture(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 3) {}
    unsigned char* at(int x, int y) { return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    const unsigned char* at(int x, int y) const
    {
        return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

/// Noise blurred into soft blobs, like a paper texture, with a fixed seed.
Picture paperLikeTexture(int width, int height, unsigned seed)
{
    Picture noise(width, height);
    // The standard fixes the sequence mt19937 gives for a seed, so the noise is the same on each
    // platform.
    std::mt19937 random(seed);
    for (unsigned char& byte : noise.bytes)
        byte = static_cast<unsigned char>(random() & 0xFF);
    Picture blurred(width, height);
    constexpr int radius = 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                int count = 0;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const int sx = x + dx;
                        const int sy = y + dy;
                        // Samples outside the picture are left out of both sum and count: an inner
                        // pixel averages 25 values, a corner pixel of a larger picture only 9. The
                        // centre is inside, so count is at least 1.
                        if (sx >= 0 && sy >= 0 && sx < width && sy < height) {
                            sum += noise.at(sx, sy)[c];
                            ++count;
                        }
                    }
                blurred.at(x, y)[c] = static_cast<unsigned char>(sum / count);
            }
    return blurred;
}

/// Every pixel names its own position: R = 2x, G = 3y, and B a check value
/// that no other colour (in particular black) satisfies.
unsigned char checkByte(int x, int y)
{
    // At (0, 0) this gives 1, so the colour there is (0, 0, 1) and an untouched black pixel is not
    // mistaken for it.
    return static_cast<unsigned char>((x * 7 + y * 13 + 1) & 0xFF);
}

// The coding is exact only while 2x and 3y fit a byte, so the width may be at most 128 and the
// height at most 86. The largest sides used below, 96 and 80, reach 190 and 237.
Picture positionCodedTexture(int width, int height)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            picture.at(x, y)[0] = static_cast<unsigned char>(2 * x);
            picture.at(x, y)[1] = static_cast<unsigned char>(3 * y);
            picture.at(x, y)[2] = checkByte(x, y);
        }
    return picture;
}

// Reverses the coding: red and green give the position, blue must then agree with it. (10, 6, 62)
// decodes to x = 5, y = 2, and checkByte(5, 2) = 35 + 26 + 1 = 62, so it passes for a texture of
// at least 6 x 3.
bool isTexturePixel(const unsigned char* pixel, int width, int height)
{
    if (pixel[0] % 2 != 0 || pixel[1] % 3 != 0)
        return false;
    const int x = pixel[0] / 2;
    const int y = pixel[1] / 3;
    return x < width && y < height && pixel[2] == checkByte(x, y);
}

struct Grown {
    bool ok = false;
    std::vector<TexturePlacement> placements;
};

// Collects the placements in the order they are reported. The vector is not locked, so this relies
// on the callbacks coming one at a time.
Grown grow(const Picture& texture, Picture& output, const Tavil::DataStorage::BaseProgressData* progress = nullptr,
           const std::function<void(const TexturePlacement&)>& extra = {})
{
    Grown grown;
    grown.ok = growTexture(texture.bytes.data(), texture.width, texture.height, output.bytes.data(), output.width,
                           output.height, progress, [&](const TexturePlacement& placement) {
                               // Recorded before extra runs, so a placement during which a test
                               // cancels is still counted.
                               grown.placements.push_back(placement);
                               // Calling an empty std::function would throw
                               // std::bad_function_call.
                               if (extra)
                                   extra(placement);
                           });
    return grown;
}

// The expected values fit these rules: the patch is a quarter of the shorter texture side, raised
// to 64 but not beyond that side; the overlap is a quarter of the patch, rounded down; a grid
// count is output / step, rounded down, plus 1. For 1000 x 600 this gives 150, 37, a step of 113
// and 2000 / 113 + 1 = 18 columns.
TEST(TextureGrowingLayout, FollowsFromTheTextureAndOutputSizes)
{
    struct Case {
        int textureWidth, textureHeight, outputWidth, outputHeight;
        int patch, overlap, step, coarsest, fftRows, fftColumns, columns, rows;
    };
    // The FFT sizes fit the texture sides divided by 2^coarsest and raised to a power of two, rows
    // going with the width and columns with the height: 512 x 600 at level 3 gives 64 and 75,
    // hence 64 and 128. The last entry has an output that the step divides exactly and still gets
    // the extra column: 5 / 1 + 1 = 6.
    const Case cases[] = {
        {256, 256, 1000, 700, 64, 16, 48, 2, 64, 64, 21, 15},
        {1000, 600, 2000, 1500, 150, 37, 113, 3, 128, 128, 18, 14},
        {40, 40, 100, 100, 40, 10, 30, 2, 16, 16, 4, 4},
        {512, 600, 1000, 1000, 128, 32, 96, 3, 64, 128, 11, 11},
        {1024, 1100, 2000, 2000, 256, 64, 192, 4, 64, 128, 11, 11},
        {300, 180, 500, 400, 64, 16, 48, 2, 128, 64, 11, 9},
        {3, 3, 10, 10, 3, 0, 3, 2, 1, 1, 4, 4},
        {1, 1, 5, 2, 1, 0, 1, 2, 1, 1, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "texture " << c.textureWidth << " x " << c.textureHeight << ", output "
                                          << c.outputWidth << " x " << c.outputHeight);
        const TextureGrowingLayout layout =
            textureGrowingLayout(c.textureWidth, c.textureHeight, c.outputWidth, c.outputHeight);
        EXPECT_EQ(layout.patchSize, c.patch);
        EXPECT_EQ(layout.overlap, c.overlap);
        EXPECT_EQ(layout.step, c.step);
        EXPECT_EQ(layout.coarsestLevel, c.coarsest);
        EXPECT_EQ(layout.fftRows, c.fftRows);
        EXPECT_EQ(layout.fftColumns, c.fftColumns);
        EXPECT_EQ(layout.gridColumns, c.columns);
        EXPECT_EQ(layout.gridRows, c.rows);
    }
}

TEST(TexturePatchSearch, FindsThePositionANeighbourhoodWasCutFrom)
{
    // The picture searched is the texture itself, so the overlap at a
    // texture position matches there exactly and nowhere else.
    struct Case {
        int width, height;
        PointT<int> corner;
        bool left, top;
    };
    // Some corners lie at the limits: with a 64 pixel patch, 256 - 64 = 192 is the last position
    // on both axes, and 180 - 64 = 116 is the last row for 300 x 180. In the 40 x 40 texture the
    // patch covers everything, so (0, 0) is the one possible answer.
    const Case cases[] = {
        {256, 256, {0, 0}, true, true},     {256, 256, {37, 101}, true, false}, {256, 256, {150, 3}, false, true},
        {256, 256, {192, 192}, true, true}, {256, 256, {93, 57}, true, true},   {300, 180, {201, 97}, true, true},
        {300, 180, {235, 116}, false, true}, {40, 40, {0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " at " << c.corner.x << ","
                                          << c.corner.y << (c.left ? " left" : "") << (c.top ? " top" : ""));
        const Picture texture = paperLikeTexture(c.width, c.height, 5);
        const TextureGrowingLayout layout = textureGrowingLayout(c.width, c.height, 1000, 1000);
        TexturePatchSearch search(texture.bytes.data(), c.width, c.height, layout);
        PointT<int> found(-1, -1);
        ASSERT_TRUE(search.find(texture.bytes.data(), c.width, c.height, c.corner, c.left, c.top, nullptr, found));
        EXPECT_EQ(found.x, c.corner.x);
        EXPECT_EQ(found.y, c.corner.y);
    }
}

TEST(TexturePatchSearch, StopsWhenCanceled)
{
    const Picture texture = paperLikeTexture(128, 128, 7);
    TexturePatchSearch search(texture.bytes.data(), 128, 128, textureGrowingLayout(128, 128, 500, 500));
    Tavil::DataStorage::ProgressData progress;
    // Cancelled before the search begins, so find has to return false and leave found at its start
    // value.
    progress.cancel();
    PointT<int> found(-1, -1);
    EXPECT_FALSE(search.find(texture.bytes.data(), 128, 128, {30, 40}, true, true, &progress, found));
    EXPECT_EQ(found, PointT<int>(-1, -1));
}

TEST(TextureGrowing, PlacesOnePatchPerGridCellRowByRow)
{
    const Picture texture = paperLikeTexture(256, 256, 1);
    Picture output(1000, 700);
    const Grown grown = grow(texture, output);
    ASSERT_TRUE(grown.ok);
    ASSERT_EQ(grown.placements.size(), 21u * 15u);
    for (std::size_t k = 0; k < grown.placements.size(); ++k) {
        const TexturePlacement& placement = grown.placements[k];
        SCOPED_TRACE(::testing::Message() << "placement " << k);
        // Row by row with 21 columns, placement 22 has to be column 1 of row 1.
        EXPECT_EQ(placement.column, static_cast<int>(k % 21));
        EXPECT_EQ(placement.row, static_cast<int>(k / 21));
        EXPECT_GE(placement.texturePosition.x, 0);
        EXPECT_GE(placement.texturePosition.y, 0);
        // The whole 64 pixel patch must lie inside the texture, so its corner can be at 192 at
        // most.
        EXPECT_LE(placement.texturePosition.x, 256 - 64);
        EXPECT_LE(placement.texturePosition.y, 256 - 64);
    }
    EXPECT_EQ(grown.placements[0].texturePosition, PointT<int>(0, 0));
}

TEST(TextureGrowing, FirstPlacementCopiesTheTopLeftBlock)
{
    const Picture texture = paperLikeTexture(96, 80, 2);
    Picture output(300, 200);
    int checked = 0;
    // The block is compared inside the callback because later patches overlap its right and bottom
    // margins and may replace pixels there.
    const Grown grown = grow(texture, output, nullptr, [&](const TexturePlacement& placement) {
        if (placement.column != 0 || placement.row != 0)
            return;
        ++checked;
        for (int y = 0; y < 64; ++y)
            EXPECT_EQ(std::memcmp(output.at(0, y), texture.at(0, y), 64 * 3), 0) << "row " << y;
    });
    EXPECT_TRUE(grown.ok);
    // Without this count the test would also pass if the first cell were never reported.
    EXPECT_EQ(checked, 1);
}

TEST(TextureGrowing, EveryOutputPixelIsCopiedFromTheTexture)
{
    struct Case {
        int textureWidth, textureHeight, outputWidth, outputHeight;
    };
    const Case cases[] = {{96, 80, 300, 200}, {80, 40, 97, 211}, {20, 30, 70, 50}, {3, 3, 20, 15},
                          {1, 1, 7, 5},       {2, 7, 9, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "texture " << c.textureWidth << " x " << c.textureHeight << ", output "
                                          << c.outputWidth << " x " << c.outputHeight);
        const Picture texture = positionCodedTexture(c.textureWidth, c.textureHeight);
        Picture output(c.outputWidth, c.outputHeight);
        ASSERT_TRUE(grow(texture, output).ok);
        // Counting the foreign pixels gives one failure per case instead of one per pixel.
        int foreign = 0;
        for (int y = 0; y < c.outputHeight; ++y)
            for (int x = 0; x < c.outputWidth; ++x)
                foreign += !isTexturePixel(output.at(x, y), c.textureWidth, c.textureHeight);
        EXPECT_EQ(foreign, 0);
    }
}

TEST(TextureGrowing, SameTextureAndSizeGrowTheSameOutput)
{
    const Picture texture = paperLikeTexture(128, 96, 3);
    Picture first(400, 300);
    Picture second(400, 300);
    std::fill(second.bytes.begin(), second.bytes.end(), 0xFF);  // whatever the buffer held
    const Grown a = grow(texture, first);
    const Grown b = grow(texture, second);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(first.bytes, second.bytes);
    ASSERT_EQ(a.placements.size(), b.placements.size());
    for (std::size_t k = 0; k < a.placements.size(); ++k)
        EXPECT_EQ(a.placements[k].texturePosition, b.placements[k].texturePosition) << "placement " << k;
}

TEST(TextureGrowing, CancelEndsGrowingAsFailed)
{
    const Picture texture = paperLikeTexture(96, 80, 4);
    Picture output(300, 200);

    Tavil::DataStorage::ProgressData untouched;
    EXPECT_TRUE(grow(texture, output, &untouched).ok);

    Tavil::DataStorage::ProgressData record;
    std::size_t seen = 0;
    // The cancel comes from inside the third callback, so the run may finish that report but must
    // not make a fourth.
    const Grown canceled = grow(texture, output, &record, [&](const TexturePlacement&) {
        if (++seen == 3)
            record.cancel();
    });
    EXPECT_FALSE(canceled.ok);
    EXPECT_EQ(canceled.placements.size(), 3u);

    Tavil::DataStorage::ProgressData early;
    early.cancel();
    const Grown none = grow(texture, output, &early);
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.placements.empty());
}

TEST(CellSchedule, HandsOutEachCellOnceAfterTheNeighboursBeforeIt)
{
    struct Case {
        int columns, rows;
    };
    for (const Case& c : {Case{1, 1}, Case{1, 5}, Case{6, 1}, Case{2, 2}, Case{7, 4}, Case{33, 21}}) {
        SCOPED_TRACE(::testing::Message() << c.columns << " x " << c.rows);
        CellSchedule schedule(c.columns, c.rows);
        std::vector<char> finished(std::size_t(c.columns) * c.rows, 0);
        std::size_t taken = 0;
        int cell = 0;
        while (schedule.take(cell)) {
            // Ends the test if the schedule hands out more cells than the grid has, which would
            // otherwise index past finished.
            ASSERT_LT(taken++, finished.size());
            const int column = cell % c.columns, row = cell / c.columns;
            EXPECT_FALSE(finished[std::size_t(cell)]) << "cell " << cell << " handed out twice";
            // Left, upper left, above and upper right must be finished first. In the 7 x 4 grid,
            // cell 9 (column 2, row 1) needs cells 8, 1, 2 and 3; neighbours outside the grid are
            // skipped.
            for (const auto& [dc, dr] : {std::pair{-1, 0}, std::pair{-1, -1}, std::pair{0, -1}, std::pair{1, -1}}) {
                const int pc = column + dc, pr = row + dr;
                if (pc >= 0 && pc < c.columns && pr >= 0) {
                    EXPECT_TRUE(finished[std::size_t(pr) * c.columns + pc]) << "cell " << cell;
                }
            }
            finished[std::size_t(cell)] = 1;
            schedule.finish(cell);
        }
        EXPECT_EQ(taken, finished.size());
    }
}

/// Observes the stages of texture growing for one test, and lets it wait
/// until a stage has been reached.
class StageWatch {
public:
    /// act runs at every report, on the reporting thread.
    explicit StageWatch(std::function<void(TextureGrowingStage)> act = {}) : m_act(std::move(act))
    {
        // The observer captures this, so the destructor has to replace it before the members are
        // gone.
        setTextureGrowingObserver([this](TextureGrowingStage stage) {
            // Runs before the report is counted and without m_mutex held. So act may call waitFor
            // itself without a deadlock, and a thread released by waitFor can rely on act having
            // returned for that report.
            if (m_act)
                m_act(stage);
            {
                const std::lock_guard lock(m_mutex);
                ++m_seen[int(stage)];
            }
            m_reached.notify_all();
        });
    }
    ~StageWatch() { setTextureGrowingObserver({}); }

    /// False only when the stage is not reached within a minute: a thread
    /// that never gets there fails the test instead of hanging it.
    bool waitFor(TextureGrowingStage stage)
    {
        std::unique_lock lock(m_mutex);
        // The condition looks at the counter, not at the notification, so a stage reached before
        // the call returns at once.
        return m_reached.wait_for(lock, std::chrono::minutes(1), [&] { return m_seen[int(stage)] > 0; });
    }
    int seen(TextureGrowingStage stage)
    {
        const std::lock_guard lock(m_mutex);
        return m_seen[int(stage)];
    }

private:
    std::function<void(TextureGrowingStage)> m_act;
    std::mutex m_mutex;
    std::condition_variable m_reached;
    // Indexed by int(stage), so the stage values have to be 0 and 1.
    int m_seen[2] = {0, 0};
};

TEST(CellSchedule, StopWakesAThreadWaitingForACell)
{
    CellSchedule schedule(3, 3);
    int first = 0;
    ASSERT_TRUE(schedule.take(first));  // nothing else is ready while it is out
    StageWatch watch;
    // The result travels through a future because that can be waited for with a time limit, which
    // join cannot.
    std::promise<bool> result;
    std::thread waiter([&] {
        int cell = 0;
        result.set_value(schedule.take(cell));
    });
    // Reported under the schedule's lock: stop gets through only once the
    // waiter is waiting.
    ASSERT_TRUE(watch.waitFor(TextureGrowingStage::WaitingForCell));
    schedule.stop();
    std::future<bool> taken = result.get_future();
    const bool woken = taken.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    EXPECT_TRUE(woken) << "stop left the waiting thread asleep";
    if (!woken)
        schedule.finish(first);  // wakes it, so that the test ends
    waiter.join();
    EXPECT_FALSE(taken.get());
}

TEST(TextureGrowing, CancelWhilePatchesAreMergedWithoutWatcherEndsAsFailed)
{
    // Without a watcher the patches are handed out as they become ready;
    // a cancel must stop every thread, waiting ones too, with one thread
    // (cancelled as it takes its third cell) and with several (cancelled
    // while one waits for a cell, the first cell held back until one does).
    const Picture texture = paperLikeTexture(96, 80, 6);
    for (std::size_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // With a limit of 1 the cells are merged one after another, which makes the expected count
        // of 3 exact.
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
        Picture output(2400, 1800);
        Tavil::DataStorage::ProgressData progress;
        std::atomic<int> merging{0};
        std::atomic<bool> heldBack{true};
        // The lambda needs the watch that is only being constructed from it, so it goes through
        // this pointer, which is set before growing starts.
        StageWatch* watching = nullptr;
        // Declared after everything the lambda captures, so it is destroyed first and the observer
        // is cleared while those variables still exist.
        StageWatch watch([&](TextureGrowingStage stage) {
            if (stage == TextureGrowingStage::WaitingForCell) {
                // The cancel is set before this report is counted, so the held-back first cell
                // resumes only once progress is cancelled.
                progress.cancel();
            } else if (++merging == 1 && threads > 1) {
                heldBack = watching->waitFor(TextureGrowingStage::WaitingForCell);
            } else if (merging == 3 && threads == 1) {
                // The condition above has already raised merging for this report, so 3 means the
                // third cell.
                progress.cancel();
            }
        });
        watching = &watch;
        // Called directly, because grow always passes a watcher.
        const bool ok = growTexture(texture.bytes.data(), texture.width, texture.height, output.bytes.data(),
                                    output.width, output.height, &progress);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(progress.isCanceled());
        if (threads > 1) {
            EXPECT_TRUE(heldBack) << "no second thread came to wait for a cell";
            EXPECT_GT(watch.seen(TextureGrowingStage::WaitingForCell), 0);
        } else {
            EXPECT_EQ(merging.load(), 3);
        }
    }
}

TEST(TextureGrowing, RefusesEmptyAndOversizedPicturesWithoutWriting)
{
    struct Case {
        const char* name;
        int textureWidth, textureHeight, outputWidth, outputHeight;
    };
    // Both oversized cases pass the limit only through the 3 bytes per pixel: 40000 * 40000 =
    // 1.6e9 still fits a 32-bit int, but times 3 it is 4.8e9, above 2147483647. Likewise 30000 *
    // 30000 * 3 = 2.7e9.
    const Case cases[] = {
        {"empty texture", 0, 16, 32, 32},
        {"negative texture height", 16, -4, 32, 32},
        {"empty output", 16, 16, 32, 0},
        {"output bytes beyond the int range", 16, 16, 40000, 40000},
        {"texture bytes beyond the int range", 30000, 30000, 32, 32},
    };
    const Picture texture = paperLikeTexture(16, 16, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only as much memory as a valid call could use is passed: a refusal
        // must come before anything is read or written.
        std::vector<unsigned char> output(32 * 32 * 3, 0xAB);
        EXPECT_FALSE(growTexture(texture.bytes.data(), c.textureWidth, c.textureHeight, output.data(), c.outputWidth,
                                 c.outputHeight, nullptr));
        EXPECT_EQ(output, std::vector<unsigned char>(32 * 32 * 3, 0xAB));
    }
    std::vector<unsigned char> output(32 * 32 * 3);
    // The sizes are valid here, so the null pointer alone has to cause the refusal.
    EXPECT_FALSE(growTexture(nullptr, 16, 16, output.data(), 32, 32, nullptr));
    EXPECT_FALSE(growTexture(texture.bytes.data(), 16, 16, nullptr, 32, 32, nullptr));
}

} // namespace
