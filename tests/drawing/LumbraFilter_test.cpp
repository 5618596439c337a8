/*
 * Exercises the filter without the worker thread: how it sizes its buffers, what it refuses and
 * which bytes it draws. recalcSize comes first in each test that uses the buffers, since a new
 * filter has none. The drawing test then fills input, calls PreFilter and FilterImage in that
 * order and reads output.
 */
#include "drawing/LumbraFilter.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <stdexcept>

using Tavil::Detail::RectT;

TEST(LumbraFilterTest, FreshFilterIsEmpty)
{
    LumbraFilter f;
    EXPECT_EQ(f.width(), 0);
    EXPECT_EQ(f.height(), 0);
    EXPECT_EQ(f.input(), nullptr);
    EXPECT_EQ(f.activity(), nullptr);
    EXPECT_TRUE(f.sourceRect().isEmpty());
}

TEST(LumbraFilterTest, WorkingSizeRoundsHalvesAwayFromZero)
{
    struct Case {
        float scale;
        int w, h, expectW, expectH;
    } cases[] = {
        {0.25f, 1001, 601, 250, 150},  // 250.25 and 150.25
        {0.5f, 5, 3, 3, 2},            // 2.5 and 1.5 round up
        {1.0f, 640, 480, 640, 480},
        {0.0f, 640, 480, 0, 0},
        {-1.0f, 640, 480, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " of " << c.w << "x" << c.h);
        LumbraFilter f;
        // The offset of 10 and 20 shows that the size comes from the differences of the edges: for
        // a width of 1001 the rectangle runs from 10 to 1011.
        const RectT<int> rect(10, 20, 10 + c.w, 20 + c.h);
        f.recalcSize(c.scale, rect);
        EXPECT_EQ(f.width(), c.expectW);
        EXPECT_EQ(f.height(), c.expectH);
        EXPECT_EQ(f.sourceRect(), rect);
        // The input must be null exactly when the expected width or height is 0.
        EXPECT_EQ(f.input() == nullptr, c.expectW * c.expectH == 0);
    }
}

TEST(LumbraFilterTest, SamePixelCountKeepsTheBuffers)
{
    LumbraFilter f;
    f.recalcSize(1.0f, RectT<int>(0, 0, 100, 200));
    unsigned char* input = f.input();
    float* tone = f.tone();
    // 100 x 200 and 200 x 100 are both 20000 pixels, so the buffers still fit and pointers taken
    // earlier stay valid.
    f.recalcSize(1.0f, RectT<int>(0, 0, 200, 100));
    EXPECT_EQ(f.input(), input);
    EXPECT_EQ(f.tone(), tone);
    EXPECT_EQ(f.width(), 200);
    f.recalcSize(1.0f, RectT<int>(0, 0, 201, 100));
    EXPECT_EQ(f.width(), 201);
    // Only a non-null buffer is asked for, because a new allocation may return the old address.
    EXPECT_NE(f.input(), nullptr);
}

TEST(LumbraFilterTest, WorkingSizeBeyondIntRangeIsRefusedAndChangesNothing)
{
    LumbraFilter f;
    f.recalcSize(1.0f, RectT<int>(0, 0, 8, 8));
    unsigned char* input = f.input();
    // Ten billion pixels exceed the int limit of 2147483647, though each side fits. In the next
    // call a single side is already too large.
    EXPECT_THROW(f.recalcSize(1.0f, RectT<int>(0, 0, 100000, 100000)), std::length_error);
    EXPECT_THROW(f.recalcSize(1e30f, RectT<int>(0, 0, 8, 8)), std::length_error);
    EXPECT_EQ(f.width(), 8);
    EXPECT_EQ(f.input(), input);
    EXPECT_EQ(f.sourceRect(), RectT<int>(0, 0, 8, 8));
}

TEST(LumbraFilterTest, UnknownBlurMethodLeavesDestinationUntouched)
{
    LumbraFilter f;
    f.recalcSize(1.0f, RectT<int>(0, 0, 4, 4));
    const testpictures::Rgba src(4, 4, 10, 20, 30);
    // The destination starts with its own colour, so that even one written pixel would show in the
    // comparison.
    testpictures::Rgba dst(4, 4, 1, 2, 3, 4);
    BluringOption o;
    o.method = 3;
    EXPECT_FALSE(f.FilterBluring(o, src.pixels.data(), dst.pixels.data(), nullptr));
    EXPECT_EQ(dst.pixels, testpictures::Rgba(4, 4, 1, 2, 3, 4).pixels);
}

namespace {

// The whole default drawing of a small generated photo, as output bytes.
std::vector<unsigned char> drawSynthetic(bool colorStrokes)
{
    const testpictures::Rgba photo = testpictures::syntheticPhoto(96, 64);
    LumbraFilter f;
    f.recalcSize(1.0f, RectT<int>(0, 0, photo.width, photo.height));
    // At scale 1 the working size equals the photo's, so the copy of 96 x 64 x 4 = 24576 bytes
    // fits the input.
    std::memcpy(f.input(), photo.pixels.data(), photo.pixels.size());
    f.PreFilter(PreFilterOption(), nullptr);
    FilterOption o;
    o.colorStrokes = colorStrokes;
    f.FilterImage(o, nullptr, nullptr);
    return std::vector<unsigned char>(f.output(), f.output() + photo.pixels.size());
}

} // namespace

// The drawing depends on nothing but the photo and the options; these
// hashes pin its bytes, so any change of arithmetic, scan order or tie rule
// shows here.
TEST(LumbraFilterTest, DrawingOfAGeneratedPhotoIsPinned)
{
    const std::vector<unsigned char> grey = drawSynthetic(false);
    const std::vector<unsigned char> colour = drawSynthetic(true);
    EXPECT_EQ(testpictures::fnv1a(grey.data(), grey.size()), 12150860946460394852ull);
    EXPECT_EQ(testpictures::fnv1a(colour.data(), colour.size()), 8566073840284441565ull);
    EXPECT_EQ(drawSynthetic(false), grey);
}
