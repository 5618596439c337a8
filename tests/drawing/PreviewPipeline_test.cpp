/*
 * Drives the preview filter and the display updater on small synthetic pictures and compares the
 * resulting RGBA bytes. In the filter tests a rectangle is set with recalcSize before each first
 * run, a run with last argument 3 computes the drawing, and later runs with 0 may take it from the
 * filter's cache. Photo blending comes after that cached drawing, so its strength can change
 * without a new computation. The updater test instead binds a pyramid and a tone buffer, marks a
 * pixel and checks which cell gets written.
 */
#include "drawing/LumbraFilter.h"

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "drawing/AlgorithmUpdater.h"
#include "drawing/ImageBlend.h"
#include "drawing/Rgba8.h"
#include "tests/drawing/TestPictures.h"

#include <gtest/gtest.h>

#include <vector>

using Tavil::DataStorage::DataPyramid;
using Tavil::DataStorage::PixelPlane;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using testpictures::Rgba;

namespace {

DataPyramid photoPyramid(int w, int h)
{
    const Rgba photo = testpictures::syntheticPhoto(w, h);
    DataPyramid pyramid(rgba8Format(), SizeT<int>(w, h), nullptr);
    Tavil::DataStorage::setData(pyramid, pyramid.rect(), photo.pixels.data(), unsigned(w * 4), rgba8Format());
    return pyramid;
}

std::vector<unsigned char> pixelsOf(const PixelPlane& plane)
{
    // Widening the first factor makes the whole product std::size_t instead of int.
    std::vector<unsigned char> pixels(std::size_t(plane.size().width) * plane.size().height * 4);
    // The stride is exactly four bytes per pixel, so there is no row padding and whole vectors can
    // be compared.
    Tavil::DataStorage::getData(plane, plane.rect(), pixels.data(), unsigned(plane.size().width * 4), rgba8Format());
    return pixels;
}

} // namespace

TEST(PreviewPipeline, CachedDrawingGivesTheSamePreviewAsARecomputedOne)
{
    DataPyramid source = photoPyramid(96, 80);
    LumbraFilter filter;
    filter.recalcSize(0.5f, RectT<int>(10, 8, 74, 56));
    PixelPlane computed, cached;
    ASSERT_TRUE(filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.0f, source, computed, 3));
    // The cache takes the rectangle's own size, 74 - 10 = 64 by 56 - 8 = 48; the scale of 0.5 does
    // not shrink it.
    EXPECT_EQ(filter.cache().size(), (SizeT<int>(64, 48)));
    ASSERT_TRUE(filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.0f, source, cached, 0));
    EXPECT_EQ(computed.size(), (SizeT<int>(64, 48)));
    EXPECT_EQ(pixelsOf(computed), pixelsOf(cached));
    EXPECT_EQ(pixelsOf(computed), pixelsOf(filter.cache()));

    // The photo itself is no drawing: the stages did run.
    std::vector<unsigned char> photo(64 * 48 * 4);
    Tavil::DataStorage::getData(source, filter.sourceRect(), photo.data(), 64 * 4, rgba8Format());
    EXPECT_NE(pixelsOf(computed), photo);
}

TEST(PreviewPipeline, ColorationAboveThresholdBlendsThePhotoIn)
{
    DataPyramid source = photoPyramid(64, 64);
    LumbraFilter filter;
    filter.recalcSize(1.0f, RectT<int>(0, 0, 64, 64));
    PixelPlane plain, atThreshold, coloured;
    ASSERT_TRUE(filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.0f, source, plain, 3));
    // A coloration of 0.201 must still give the plain drawing byte for byte, while 0.6 below has
    // to blend.
    ASSERT_TRUE(filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.201f, source, atThreshold, 0));
    ASSERT_TRUE(filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.6f, source, coloured, 0));
    EXPECT_EQ(pixelsOf(plain), pixelsOf(atThreshold));

    std::vector<unsigned char> photo(64 * 64 * 4), expected = pixelsOf(plain);
    Tavil::DataStorage::getData(source, source.rect(), photo.data(), 64 * 4, rgba8Format());
    // The buffer holds the plain drawing going in and the blend coming out, so the expected
    // picture is built in place with the same weight as the filter run.
    interpolateImage(photo.data(), expected.data(), expected.data(), 64, 64, 0.6f);
    EXPECT_EQ(pixelsOf(coloured), expected);
}

TEST(PreviewPipeline, StaleCacheOfAnotherRectangleIsRecomputed)
{
    DataPyramid source = photoPyramid(80, 80);
    LumbraFilter filter, reference;
    filter.recalcSize(1.0f, RectT<int>(0, 0, 40, 40));
    PixelPlane first, moved, expected;
    ASSERT_TRUE(filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.0f, source, first, 3));
    // The new rectangle is 50 by 40 and starts elsewhere, so the 40 by 40 drawing cached above
    // cannot serve it even though the next run passes 0.
    filter.recalcSize(1.0f, RectT<int>(20, 20, 70, 60));
    ASSERT_TRUE(filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.0f, source, moved, 0));
    // A second filter has never seen the first rectangle, so its result cannot contain anything
    // left over from it.
    reference.recalcSize(1.0f, RectT<int>(20, 20, 70, 60));
    ASSERT_TRUE(reference.FilterLumbra(PreFilterOption(), FilterOption(), 0.0f, source, expected, 3));
    EXPECT_EQ(pixelsOf(moved), pixelsOf(expected));
}

TEST(AlgorithmUpdaterPyramid, DataUpdateWritesMarkedCellsIntoTheResult)
{
    const int w = 100, h = 70;
    DataPyramid result(rgba8Format(), SizeT<int>(w, h), nullptr);
    std::vector<float> tone(std::size_t(w * h), 200.0f);
    AlgorithmUpdater display;
    EXPECT_FALSE(display.dataUpdate()) << "nothing bound";
    display.InitGUI(&result);
    display.InitLumbra(SizeT<int>(w, h), tone.data(), nullptr);
    display.markPixel(80, 10); // cell (1, 0): columns 64..99, rows 0..63
    ASSERT_TRUE(display.dataUpdate());
    EXPECT_FALSE(display.dataUpdate()) << "the mark was cleared";

    std::vector<unsigned char> pixels(std::size_t(w * h) * 4);
    Tavil::DataStorage::getData(result, result.rect(), pixels.data(), unsigned(w * 4), rgba8Format());
    // The samples sit on both sides of the cell's edges: (64, 63) lies inside and must read 200,
    // while (63, 63) and (64, 64) lie just outside and must keep the initial 0.
    for (int y : {0, 63, 64})
        for (int x : {63, 64, 99}) {
            const bool inCell = x >= 64 && y < 64;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(pixels[std::size_t((y * w + x) * 4)], inCell ? 200 : 0);
        }

    display.Down();
    // The tone is bound again but InitGUI is not called, so the failure below comes from the
    // missing pyramid and not from a missing tone buffer.
    display.InitLumbra(SizeT<int>(w, h), tone.data(), nullptr);
    display.markPixel(0, 0);
    EXPECT_FALSE(display.dataUpdate()) << "Down unbinds the pyramid";
    display.Down();
}
