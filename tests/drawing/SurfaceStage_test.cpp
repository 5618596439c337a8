/*
 * Checks how a texture becomes a height map, how that map bends and lights a picture, and when a
 * stored map may be used again. Small synthetic textures and graded pictures make the expected
 * bytes computable by hand or by a second, independent run. The first tests call the map builder
 * and the two relief passes directly. The fixture then drives the whole stage through a builder
 * that counts its calls, with one remembered generation and one progress object carried from run
 * to run, so the order of runs inside a test matters. The last tests reach the stage through the
 * filter and check the numbering of kept input pictures.
 */
#include "drawing/SurfaceStage.h"

#include "core/DataChannel.h"
#include "core/ProgressData.h"
#include "drawing/LumbraFilter.h"
#include "drawing/SurfaceHeightMap.h"
#include "drawing/SurfaceInputCache.h"
#include "drawing/SurfaceRelief.h"
#include "resample/ChannelBuffers.h"
#include "tests/drawing/TestPictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::ProgressData;
using testpictures::Rgba;

namespace {

// A texture whose column x has gray value levels[x], one row high.
QImage grayColumns(const std::vector<int>& levels, int height = 1)
{
    QImage image(static_cast<int>(levels.size()), height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(levels[std::size_t(x)], levels[std::size_t(x)], levels[std::size_t(x)]));
    return image;
}

// A texture with a distinct, position-coded colour in every pixel.
QImage codedTexture(int width, int height)
{
    // Red, green and blue grow at different rates in x and y, so a map read from a shifted or
    // transposed position shows up: pixel (2, 2) is (96, 152, 12).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y * 3) % 256));
    return image;
}

// Only the pointer is stored, so the texture must outlive the options. Null is accepted here,
// which the refusal test uses. Settings not assigned keep their defaults.
SurfaceOption surfaceWith(QImage* texture, int tiling)
{
    SurfaceOption options;
    options.apply = true;
    options.texture = texture;
    options.tiling = tiling;
    return options;
}

// Linear ramps let a displaced sample be worked out by hand: red is 10 times the column. Red wraps
// from x = 26 on (260 is stored as 4), so hand-computed values need narrower pictures; the wider
// ones are only compared with other runs. Alpha keeps what the constructor gave it.
Rgba graded(int width, int height)
{
    Rgba picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = picture.at(x, y);
            p[0] = static_cast<unsigned char>(10 * x);
            p[1] = static_cast<unsigned char>(20 + 7 * y);
            p[2] = static_cast<unsigned char>(200 - 3 * x - 2 * y);
        }
    return picture;
}

} // namespace

TEST(SurfaceHeightMap, MosaicsReadTextureColumnsInTheirOrder)
{
    // Each level is 100 times its column index, so an expected column number converts straight
    // into the gray value to look for.
    QImage texture = grayColumns({0, 100, 200});
    struct Case {
        int tiling;
        std::vector<int> columns;
    } const cases[] = {
        {0, {0, 1, 2, 0, 1, 2, 0}},
        {1, {0, 1, 2, 2, 1, 0, 0}},
        {7, {0, 1, 2, 2, 1, 0, 0}}, // any unknown mode mirrors
    };
    // Seven output columns cover the three texture columns twice and start a third round.
    // Mirroring repeats the edge column at each turn: x = 3 reads column 2 again, and x = 6 reads
    // column 0 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiling);
        // The -1 prefill makes a column that was never written fail the comparison.
        std::vector<float> heights(7, -1.0f);
        ASSERT_TRUE(buildHeightMap(surfaceWith(&texture, c.tiling), 7, 1, heights.data(), nullptr));
        for (int x = 0; x < 7; ++x) {
            const unsigned char v = static_cast<unsigned char>(100 * c.columns[std::size_t(x)]);
            EXPECT_EQ(heights[std::size_t(x)], surfaceLuma(v, v, v)) << "column " << x;
        }
    }
}

TEST(SurfaceHeightMap, GenerationOfACoveringTextureIsItsCentredCrop)
{
    // The spare 4 columns and 5 rows are halved with truncation, giving an offset of 2 in both
    // directions, so map cell (0, 0) comes from texture pixel (2, 2).
    QImage texture = codedTexture(9, 8);
    std::vector<float> heights(5 * 3);
    ASSERT_TRUE(buildHeightMap(surfaceWith(&texture, 2), 5, 3, heights.data(), nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const QRgb p = texture.pixel(2 + x, 2 + y);
            EXPECT_EQ(heights[std::size_t(y * 5 + x)],
                      surfaceLuma(uchar(qRed(p)), uchar(qGreen(p)), uchar(qBlue(p))))
                << x << "," << y;
        }
}

TEST(SurfaceHeightMap, GrownTextureIsDeterministic)
{
    // The map exceeds the texture in both directions, so a crop cannot fill it and the texture has
    // to be grown.
    QImage texture = codedTexture(24, 20);
    // Different start values in the two buffers keep a cell that neither build writes from
    // comparing equal.
    std::vector<float> first(70 * 50), second(70 * 50, -1.0f);
    ASSERT_TRUE(buildHeightMap(surfaceWith(&texture, 2), 70, 50, first.data(), nullptr));
    ASSERT_TRUE(buildHeightMap(surfaceWith(&texture, 2), 70, 50, second.data(), nullptr));
    EXPECT_EQ(first, second);
}

TEST(SurfaceHeightMap, RefusesPicturesThatGiveNoMap)
{
    QImage texture = grayColumns({10, 20, 30});
    QImage empty;
    SurfaceOption shrunkAway = surfaceWith(&texture, 1);
    shrunkAway.textureScale = 0.1f; // 3 * 0.1 + 0.5 truncates to 0 columns
    SurfaceOption nanScale = surfaceWith(&texture, 1);
    nanScale.textureScale = std::numeric_limits<float>::quiet_NaN();
    // One case each for no texture, a texture without pixels, a scale that leaves no columns, and
    // a scale that is not a number. Each must be reported as failure rather than give a map.
    const SurfaceOption cases[] = {surfaceWith(nullptr, 1), surfaceWith(&empty, 1), shrunkAway, nanScale};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::vector<float> heights(4 * 4);
        EXPECT_FALSE(buildHeightMap(cases[i], 4, 4, heights.data(), nullptr));
    }
}

TEST(SurfaceRelief, DistortionAveragesAlongTheSlopeWithFallingWeights)
{
    // Heights rising by 0.1 a column: slope 4 * 0.1 + ... = 1.0 inside the
    // picture, smaller at the clamped borders.
    const int w = 12, h = 2;
    // Both rows hold the same heights, so there is no vertical slope and the displacement is
    // purely horizontal.
    std::vector<float> heights(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            heights[std::size_t(y * w + x)] = 0.1f * static_cast<float>(x);
    const Rgba src = graded(w, h);

    SurfaceOption options;
    options.distortion = 0.0f;
    // The fill differs from the source, so matching colours prove that the pass wrote them even at
    // zero distortion, and the 77 proves that it skipped alpha.
    Rgba still(w, h, 1, 2, 3, 77);
    ASSERT_TRUE(distortAlongSlopes(options, src.pixels.data(), still.pixels.data(), w, h, heights.data(), nullptr));
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(still.at(x, 1)[c], src.at(x, 1)[c]) << x;
    EXPECT_EQ(still.at(0, 0)[3], 77) << "alpha is never written";

    // With slope 1.0, a distortion of 2 moves the end point two columns to the right, from x = 4
    // to 6.
    options.distortion = 2.0f;
    Rgba moved(w, h);
    ASSERT_TRUE(distortAlongSlopes(options, src.pixels.data(), moved.pixels.data(), w, h, heights.data(), nullptr));
    // x = 4: u = 6, samples x 4, 5, 6 weighing 3, 2, 1.
    const int expectedRed = (3 * 40 + 2 * 50 + 1 * 60 + 3) / 6;
    // The red values 40, 50 and 60 give (120 + 100 + 60 + 3) / 6 = 47. The added 3 is half the
    // weight sum, so 46.67 rounds up instead of truncating to 46.
    EXPECT_EQ(moved.at(4, 0)[0], expectedRed);
    // Near the right border the displacement is clamped to the last column.
    EXPECT_EQ(moved.at(w - 1, 0)[0], src.at(w - 1, 0)[0]);
}

// A flat map has the same normal everywhere, so one expected gray covers all 16 pixels. From gray
// 100 the cases move by 0, by -64 to 36, by +127 to 227, or stop at 255. The light (1, 1) has a
// squared length of 2, which leaves nothing under the root for a z part, yet it must give the same
// 227 as the light straight above.
TEST(SurfaceRelief, FlatMapShiftsEveryLuminanceByOneDelta)
{
    const std::vector<float> flatHalf(16, 0.5f), flatBlack(16, 0.0f);
    struct Case {
        const char* name;
        const std::vector<float>* heights;
        QPointF light;
        float brightness, contrast, degree;
        int expectedGray;
    } const cases[] = {
        {"lit from above at brightness 1: unchanged", &flatHalf, {0, 0}, 1.0f, 1.2f, 2.0f, 100},
        {"brightness above 1 darkens", &flatHalf, {0, 0}, 1.5f, 1.0f, 2.0f, 36},
        {"black map still faces up", &flatBlack, {0, 0}, 1.5f, 1.0f, 2.0f, 36},
        {"brightness below d brightens", &flatHalf, {0, 0}, 0.5f, 1.0f, 1.0f, 227},
        {"light outside the unit disc keeps a real lz", &flatHalf, {1, 1}, 0.5f, 1.0f, 1.0f, 227},
        {"clamped at white", &flatHalf, {0, 0}, 0.0f, 2.0f, 1.0f, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceOption options;
        options.light = c.light;
        options.brightness = c.brightness;
        options.contrast = c.contrast;
        options.contrastDegree = c.degree;
        // Alpha starts at 9, apart from the gray, so the check below notices if lighting touches
        // it.
        Rgba picture(4, 4, 100, 100, 100, 9);
        ASSERT_TRUE(lightRelief(options, picture.pixels.data(), 4, 4, c.heights->data(), nullptr));
        for (int i = 0; i < 16; ++i) {
            const unsigned char* p = picture.pixels.data() + 4 * i;
            EXPECT_EQ(p[0], c.expectedGray);
            EXPECT_EQ(p[1], c.expectedGray);
            EXPECT_EQ(p[2], c.expectedGray);
            EXPECT_EQ(p[3], 9);
        }
    }
}

// Counts height-map builds; optionally cancels the run at the end of the
// next build, as a user pressing Cancel while a texture is grown.
class SurfaceStageCache : public ::testing::Test {
protected:
    // The options point at the fixture's own texture, which therefore lives as long as they do.
    SurfaceStageCache() : texture(codedTexture(16, 12)), options(surfaceWith(&texture, 1)) {}

    // Runs the stage in place, with source and destination the same buffer. A picture that went
    // through a successful run is already changed, so tests that compare pixels start each run
    // from a new graded one.
    bool run(Rgba& picture, DataChannel& cache, int flags = 0)
    {
        HeightMapBuilder builder = [this](const SurfaceOption& o, int w, int h, float* heights,
                                          const Tavil::DataStorage::BaseProgressData* p) {
            ++builds;
            const bool built = buildHeightMap(o, w, h, heights, p);
            // The cancel comes after the map is complete, and the builder still returns its
            // success. The stage therefore has to look at the progress object itself before it
            // treats the map as stored. The flag clears itself, so only one build is affected.
            if (cancelNextBuild) {
                cancelNextBuild = false;
                progress.cancel();
            }
            return built;
        };
        return runSurfaceStage(options, picture.pixels.data(), picture.pixels.data(), picture.width, picture.height,
                               cache, &progress, flags, generation, builder);
    }

    QImage texture;
    SurfaceOption options;
    // Shared by every run of a test, whichever cache is passed, so a run on one cache can change
    // what is remembered for another.
    SurfaceGeneration generation;
    // A cancel stays in force for later runs until reset() is called.
    ProgressData progress;
    int builds = 0;
    bool cancelNextBuild = false;
};

TEST_F(SurfaceStageCache, LightingChangeReusesTheStoredHeightMap)
{
    DataChannel cache;
    Rgba first = graded(40, 30);
    ASSERT_TRUE(run(first, cache));
    EXPECT_EQ(builds, 1);

    // Light and brightness are used only when the relief is applied to a finished map, so neither
    // may cause another build.
    options.light = QPointF(0.3, -0.2);
    options.brightness = 0.6f;
    Rgba second = graded(40, 30);
    ASSERT_TRUE(run(second, cache));
    EXPECT_EQ(builds, 1) << "only the light changed";

    // The same options with a fresh build give the same picture.
    DataChannel freshCache;
    // An empty cache and a new generation leave nothing to reuse, which makes the reference
    // independent of the runs above.
    SurfaceGeneration freshGeneration;
    Rgba reference = graded(40, 30);
    ASSERT_TRUE(runSurfaceStage(options, reference.pixels.data(), reference.pixels.data(), 40, 30, freshCache,
                                nullptr, 0, freshGeneration, buildHeightMap));
    EXPECT_EQ(second.pixels, reference.pixels);
}

TEST_F(SurfaceStageCache, RerunReadsACacheWrittenSinceTheLastRun)
{
    // A rerun takes the map it kept while the cache still holds the tiles
    // it stored; once someone writes the cache, its contents count.
    DataChannel cache;
    Rgba first = graded(40, 30);
    ASSERT_TRUE(run(first, cache));
    std::vector<float> written(40 * 30);
    // The heights cycle through 0 to 0.9 in steps of 0.15, unlike the built map, so the picture
    // reveals which of the two the rerun used.
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = float(i % 7) * 0.15f;
    BufToChannel<float>(&cache, cache.rect(), written.data(), cache.size());

    Rgba rerun = graded(40, 30);
    ASSERT_TRUE(run(rerun, cache));
    // The foreign contents are taken as they are: a write to the cache replaces the map without
    // causing a build.
    EXPECT_EQ(builds, 1);
    Rgba expected = graded(40, 30);
    ASSERT_TRUE(applyRelief(options, expected.pixels.data(), expected.pixels.data(), 40, 30, written.data(), nullptr));
    EXPECT_EQ(rerun.pixels, expected.pixels);

    // Kept again: a third run with nothing written gives the same picture.
    Rgba third = graded(40, 30);
    ASSERT_TRUE(run(third, cache));
    EXPECT_EQ(third.pixels, expected.pixels);
}

TEST_F(SurfaceStageCache, TextureChangeOrNewSizeRebuilds)
{
    DataChannel cache, otherCache;
    Rgba picture = graded(40, 30);
    ASSERT_TRUE(run(picture, cache));
    // Size and cache are unchanged here, so the flag alone must force the second build.
    ASSERT_TRUE(run(picture, cache, kSurfaceTextureChanged));
    EXPECT_EQ(builds, 2);

    // This run uses the other cache but the same generation, so it overwrites the remembered size
    // while the first cache keeps its 40 x 30 map.
    Rgba small = graded(20, 10);
    ASSERT_TRUE(run(small, otherCache));
    EXPECT_EQ(builds, 3);
    // The remembered size is now 20 x 10: the first cache, though of the
    // right size, is rebuilt.
    ASSERT_TRUE(run(picture, cache));
    EXPECT_EQ(builds, 4);
}

TEST_F(SurfaceStageCache, CancelledFirstBuildIsNotTakenForAStoredMap)
{
    DataChannel cache;
    Rgba cancelled = graded(40, 30);
    const std::vector<unsigned char> untouched = cancelled.pixels;
    cancelNextBuild = true;
    EXPECT_FALSE(run(cancelled, cache));
    // The stage works in place, so a cancelled run must stop before it writes any pixel.
    EXPECT_EQ(cancelled.pixels, untouched);

    // Without the reset the rerun would be refused as cancelled before it reached the builder.
    progress.reset();
    Rgba rerun = graded(40, 30);
    ASSERT_TRUE(run(rerun, cache));
    EXPECT_EQ(builds, 2) << "the identical rerun must build the map it never stored";

    std::vector<float> stored(40 * 30), expected(40 * 30);
    // Reads the map back from the cache to show that the rerun stored the complete map, not just
    // that it made a picture.
    ChannelToBuf<float>(&cache, cache.rect(), stored.data(), cache.size());
    ASSERT_TRUE(buildHeightMap(options, 40, 30, expected.data(), nullptr));
    EXPECT_EQ(stored, expected);
}

TEST_F(SurfaceStageCache, DisabledOrCancelledStageLeavesThePictureAlone)
{
    DataChannel cache;
    Rgba picture = graded(8, 8);
    const std::vector<unsigned char> before = picture.pixels;
    options.apply = false;
    EXPECT_FALSE(run(picture, cache));
    options.apply = true;
    // The stage is enabled again by now, so the second refusal comes from the cancel alone. In
    // both runs the builder is never reached, hence the count of 0.
    progress.cancel();
    EXPECT_FALSE(run(picture, cache));
    EXPECT_EQ(picture.pixels, before);
    EXPECT_EQ(builds, 0);
}

TEST(LumbraFilterSurface, WorksAtTheSourceRectangleSize)
{
    QImage texture = codedTexture(16, 12);
    const SurfaceOption options = surfaceWith(&texture, 0);
    LumbraFilter filter;
    // The scale of 0.5 must not reach the surface stage: cache and picture are expected at the
    // full 30 x 20, not at 15 x 10.
    filter.recalcSize(0.5f, Tavil::Detail::RectT<int>(0, 0, 30, 20));
    DataChannel cache;
    Rgba picture = graded(30, 20);
    ASSERT_TRUE(filter.FilterSurface(options, picture.pixels.data(), picture.pixels.data(), cache, nullptr,
                                     kSurfaceTextureChanged));
    EXPECT_EQ(cache.size(), (Tavil::Detail::SizeT<int>(30, 20)));

    Rgba reference = graded(30, 20);
    DataChannel referenceCache;
    SurfaceGeneration generation;
    ASSERT_TRUE(runSurfaceStage(options, reference.pixels.data(), reference.pixels.data(), 30, 20, referenceCache,
                                nullptr, 0, generation, buildHeightMap));
    EXPECT_EQ(picture.pixels, reference.pixels);
}

TEST(LumbraFilterSurface, EachFilterRemembersOnlyItsOwnHeightMapBuilds)
{
    // Two workers, each with its own filter and cache. B's first build
    // fails (the texture scales to nothing) after B's cache took the
    // drawing's size; A then completes a build of the same size. B's next
    // call, without the texture flag, must build its own map rather than
    // take A's build for one stored in B's empty cache.
    QImage texture = codedTexture(16, 12);
    SurfaceOption good = surfaceWith(&texture, 0);
    good.light = QPointF(0.3, -0.2);
    SurfaceOption vanishing = good;
    // 16 * 0.01 + 0.5 and 12 * 0.01 + 0.5 both truncate to 0, so no texture pixels remain and the
    // build fails.
    vanishing.textureScale = 0.01f;
    const Tavil::Detail::RectT<int> rect(0, 0, 30, 20);
    LumbraFilter a, b;
    a.recalcSize(1.0f, rect);
    b.recalcSize(1.0f, rect);
    DataChannel cacheA, cacheB;

    Rgba pictureB = graded(30, 20);
    EXPECT_FALSE(b.FilterSurface(vanishing, pictureB.pixels.data(), pictureB.pixels.data(), cacheB, nullptr, 0));
    Rgba pictureA = graded(30, 20);
    ASSERT_TRUE(a.FilterSurface(good, pictureA.pixels.data(), pictureA.pixels.data(), cacheA, nullptr, 0));
    // Uses the picture of the failed call again, so the comparison below also relies on that call
    // having left it untouched.
    ASSERT_TRUE(b.FilterSurface(good, pictureB.pixels.data(), pictureB.pixels.data(), cacheB, nullptr, 0));
    EXPECT_EQ(pictureB.pixels, pictureA.pixels);
}

TEST(SurfaceInputCache, KeptPicturesAreKnownByNumbersNeverReused)
{
    SurfaceInputCache a, b;
    // Zero means that no kept picture starts at this address; real numbers are never zero.
    EXPECT_EQ(SurfaceInputCache::keptNumber(nullptr), 0u);
    const std::vector<unsigned char>& first = a.store(SurfaceInputKey(), std::vector<unsigned char>(64, 1), 0);
    // The number is copied out at once, because the next store in the same cache replaces the
    // picture that the reference names.
    const std::uint64_t firstNumber = SurfaceInputCache::keptNumber(first.data());
    EXPECT_NE(firstNumber, 0u);
    const std::vector<unsigned char>& other = b.store(SurfaceInputKey(), std::vector<unsigned char>(64, 1), 0);
    const std::uint64_t otherNumber = SurfaceInputCache::keptNumber(other.data());
    EXPECT_NE(otherNumber, 0u);
    EXPECT_NE(otherNumber, firstNumber) << "equal bytes in another cache are another picture";

    // A new picture in the same cache, even at the same address, is a new one.
    const std::vector<unsigned char>& second = a.store(SurfaceInputKey(), std::vector<unsigned char>(64, 2), 0);
    const std::uint64_t secondNumber = SurfaceInputCache::keptNumber(second.data());
    EXPECT_NE(secondNumber, 0u);
    EXPECT_NE(secondNumber, firstNumber);
    EXPECT_NE(secondNumber, otherNumber);

    // From here on the pointer serves only as a lookup key. The bytes behind it are gone after
    // clear() and must not be read.
    const unsigned char* released = second.data();
    a.clear();
    EXPECT_EQ(SurfaceInputCache::keptNumber(released), 0u);
    {
        SurfaceInputCache gone;
        const unsigned char* kept = gone.store(SurfaceInputKey(), std::vector<unsigned char>(8, 3), 0).data();
        released = kept;
        EXPECT_NE(SurfaceInputCache::keptNumber(kept), 0u);
    }
    EXPECT_EQ(SurfaceInputCache::keptNumber(released), 0u) << "a destroyed cache keeps nothing";
    // Clearing one cache and destroying another must not disturb the entry of a third that is
    // still alive.
    EXPECT_EQ(SurfaceInputCache::keptNumber(other.data()), otherNumber);
}
