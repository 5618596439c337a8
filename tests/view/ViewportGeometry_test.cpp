/*
 * Checks the arithmetic between image and viewport: zoom steps and slider positions, the limits of
 * pivot and zoom, and the conversion of points and sizes. It also covers the rules for connecting
 * sources and the timing of deferred repaints. Most cases connect images to a FastViewport, set
 * pivot or zoom and read the resulting transform; a window is shown only where signals or frames
 * matter. An image is disconnected before it is destroyed, except where that misuse is itself the
 * test.
 */
#include "tests/support/CriticalLog.h"
#include "ViewTestSupport.h"

#include "core/DataPyramid.h"
#include "view/FastViewport.h"
#include "view/ImageScale.h"
#include "view/ViewClock.h"
#include "view/VirtualImage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Tavil;
using namespace Tavil::GPU;
using namespace Tavil::DataStorage;
using Tavil::Detail::SizeT;

namespace {

// The samples are never filled in, since the callers look at sizes and positions and not at
// colours.
std::unique_ptr<DataPyramid> rgbImage(int width, int height)
{
    return std::make_unique<DataPyramid>(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit,
                                         SizeT<int>(width, height), DataPyramid::ProfilePtr());
}

} // namespace

TEST(ImageScale, ZoomStepsHonourTheTolerance)
{
    struct Case {
        double from;
        double in, out;
    } cases[] = {{1.0, 1.25, 0.66}, {0.998, 1.0, 0.66}, {0.999, 1.25, 0.66}, {16.0, 16.0, 12.0},
                 {1.002, 1.25, 1.0}, {1.0009, 1.25, 0.66}, {0.05, 0.1, 0.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(ImageScale(c.from).ZoomIn(), c.in);
        EXPECT_EQ(ImageScale(c.from).ZoomOut(), c.out);
    }
}

// The middle of the slider is zoom 1, and above it a quarter of the way multiplies by 4: 0.75 is 4
// and 1.0 is 16. In the lowest quarter 0.1 gives 0.05 + 0.4 * 0.2 = 0.13. Values outside the range
// are clamped in both directions, so zoom 20 is position 1 and position -1 is zoom 0.05.
TEST(ImageScale, SliderPositionsMapBothWays)
{
    struct Case {
        double zoom, pos;
    } cases[] = {{0.05, 0.0}, {0.01, 0.0}, {0.25, 0.25}, {1.0, 0.5}, {4.0, 0.75}, {16.0, 1.0}, {20.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_NEAR(ImageScale(c.zoom).AsPos(), c.pos, 1e-12);
    }
    struct Back {
        double pos, zoom;
    } back[] = {{0.75, 4.0}, {0.1, 0.13}, {0.5, 1.0}, {-1, 0.05}, {2, 16.0}, {0.25, 0.25}};
    for (const Back& b : back) {
        SCOPED_TRACE(b.pos);
        ImageScale scale;
        scale.SetByPos(b.pos);
        EXPECT_NEAR(scale.zoom(), b.zoom, 1e-9);
    }
    // Empty rectangles have no ratio to take, and the answer is then 1.
    EXPECT_EQ(ImageScale::Fit(Detail::RectT<int>(), Detail::RectT<int>()), 1.0);
    // The ratios are 400 / 200 = 2 and 300 / 50 = 6; the smaller wins, so that the whole rectangle
    // fits.
    EXPECT_EQ(ImageScale::Fit(Detail::RectT<int>(0, 0, 400, 300), Detail::RectT<int>(0, 0, 200, 50)), 2.0);
}

class ViewportGeometryTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ViewTest::app(); }
};

// Each axis is settled by itself at zoom 1. An image smaller than the view is centred whatever the
// pivot, (100 - 300) / 2 = -100. A larger one starts at the pivot less half the view, kept between
// 0 and image less view: pivot 500 gives 500 - 200 = 300, and 900 gives 700, cut to 600. The last
// row mixes both.
TEST_F(ViewportGeometryTest, PivotRangesCentreSmallImagesAndClampLargeOnes)
{
    struct Case {
        int imageW, imageH, viewW, viewH;
        DPoint pivot;
        double dx, dy;
    } cases[] = {
        {100, 100, 300, 200, {0, 0}, -100, -50},     {100, 100, 300, 200, {77, 3}, -100, -50},
        {1000, 800, 400, 300, {0, 0}, 0, 0},         {1000, 800, 400, 300, {1000, 800}, 600, 500},
        {1000, 800, 400, 300, {500, 400}, 300, 250}, {1000, 100, 400, 300, {900, 50}, 600, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.imageW << "x" << c.imageH << " pivot " << c.pivot.x << "," << c.pivot.y);
        FastViewport view;
        view.resize(c.viewW, c.viewH);
        auto image = rgbImage(c.imageW, c.imageH);
        view.Connect(image.get(), DataView::DrawEffect_MainPlane, 1.0f);
        view.SetImagePivot(c.pivot);
        EXPECT_DOUBLE_EQ(view.ViewTransform().dx, c.dx);
        EXPECT_DOUBLE_EQ(view.ViewTransform().dy, c.dy);
        // The image is destroyed before the view at the end of the round, so it has to be
        // disconnected first; a source that dies while connected is reported as an error.
        view.Disconnect(image.get());
    }
}

TEST_F(ViewportGeometryTest, ZoomLimitsEpsilonAndExactOne)
{
    FastViewport view;
    view.resize(400, 400);
    auto image = rgbImage(200, 100);
    view.Connect(image.get(), DataView::DrawEffect_MainPlane, 1.0f);
    ASSERT_TRUE(ViewTest::showAndWait(view));
    ASSERT_EQ(view.BaseImageState(), 1);
    // The spy is attached after the window is up, so it counts only the zooms asked for below.
    QSignalSpy zoomed(&view, &FastViewport::ImageZoomed);

    // A zoom below kEpsilon is raised to it, so the zoom never reaches zero.
    view.SetImageZoom(0.0000005, false);
    EXPECT_EQ(view.Zoom(), FastViewport::kEpsilon);
    view.SetImageZoom(0.9999995);
    EXPECT_EQ(view.Zoom(), 1.0);
    ASSERT_EQ(zoomed.count(), 2);
    // The signal carries the zoom as requested, although the view has already snapped it to
    // exactly 1.
    EXPECT_EQ(zoomed.at(1).at(0).toDouble(), 0.9999995);
    view.SetImageZoom(100);
    EXPECT_EQ(view.Zoom(), 16.0);

    // The view allows 400 / 200 = 2 across and 400 / 100 = 4 down; the smaller is taken and the
    // pivot moves to the middle of the rectangle.
    view.FitRect2Viewport(IRect(0, 0, 200, 100));
    EXPECT_EQ(view.Zoom(), 2.0);
    EXPECT_DOUBLE_EQ(view.ImagePivot().x, 100.0);
    EXPECT_DOUBLE_EQ(view.ImagePivot().y, 50.0);
    view.Reset();
    EXPECT_EQ(view.Zoom(), 1.0);
    view.Disconnect(image.get());
}

TEST_F(ViewportGeometryTest, CoordinatesFollowTheTransformAndTheSourceOffset)
{
    FastViewport view;
    view.resize(400, 300);
    auto base = rgbImage(1000, 800);
    auto overlay = rgbImage(50, 50);
    view.Connect(base.get(), DataView::DrawEffect_MainPlane, 1.0f);
    view.Connect(overlay.get(), IPoint(10, 20), DataView::DrawEffect_Overlay, 1.0f);
    view.SetImagePivotZoom(DPoint(500, 400), 2.0, true);
    // At zoom 2 the 400x300 view spans 200x150 image pixels around the pivot, so its corner is at
    // (500 - 100, 400 - 75). The overlay's own coordinates are less by its offset of (10, 20).
    const DPoint corner = view.Viewport2Image(DPoint(0, 0));
    EXPECT_DOUBLE_EQ(corner.x, 400.0);
    EXPECT_DOUBLE_EQ(corner.y, 325.0);
    const DPoint inOverlay = view.Viewport2Image(DPoint(0, 0), overlay.get());
    EXPECT_DOUBLE_EQ(inOverlay.x, 390.0);
    EXPECT_DOUBLE_EQ(inOverlay.y, 305.0);
    const DPoint back = view.Image2Viewport(inOverlay, overlay.get());
    EXPECT_DOUBLE_EQ(back.x, 0.0);
    EXPECT_DOUBLE_EQ(back.y, 0.0);
    // The virtual size is that of the base image times the zoom; the overlay adds nothing to it.
    EXPECT_EQ(view.VirtImageSize(), (Detail::SizeT<double>(2000, 1600)));
    view.DisconnectAll();
    EXPECT_FALSE(view.BaseImageExist());
}

// Lengths scale by the zoom only (no offset); a whole viewport pixel goes
// to the image as its double point, through the source's offset too.
TEST_F(ViewportGeometryTest, SizesAndWholePixelsConvertBothWays)
{
    FastViewport view;
    view.resize(400, 300);
    auto base = rgbImage(1000, 800);
    auto overlay = rgbImage(50, 50);
    view.Connect(base.get(), DataView::DrawEffect_MainPlane, 1.0f);
    view.Connect(overlay.get(), IPoint(10, 20), DataView::DrawEffect_Overlay, 1.0f);
    // Zoom 3 gives quotients that are not exact in binary, so the way back is tested with rounding
    // as well.
    for (const double zoom : {0.5, 2.0, 3.0}) {
        SCOPED_TRACE(zoom);
        view.SetImagePivotZoom(DPoint(501, 399), zoom, true);
        const Detail::SizeT<double> image = view.Viewport2Image(Detail::SizeT<double>(30, 12));
        EXPECT_DOUBLE_EQ(image.width, 30 / zoom);
        EXPECT_DOUBLE_EQ(image.height, 12 / zoom);
        const Detail::SizeT<double> back = view.Image2Viewport(image);
        EXPECT_DOUBLE_EQ(back.width, 30.0);
        EXPECT_DOUBLE_EQ(back.height, 12.0);
        // A null source asks for the coordinates of the base image. The casts give both list
        // elements the same type.
        for (const DataStorage::DataPyramid* source : {static_cast<const DataStorage::DataPyramid*>(nullptr),
                                                        static_cast<const DataStorage::DataPyramid*>(overlay.get())}) {
            // The point lies above the viewport, since points outside it must convert like the
            // others.
            const DPoint fromWhole = view.Viewport2Image(IPoint(7, -3), source);
            const DPoint fromDouble = view.Viewport2Image(DPoint(7, -3), source);
            EXPECT_DOUBLE_EQ(fromWhole.x, fromDouble.x);
            EXPECT_DOUBLE_EQ(fromWhole.y, fromDouble.y);
        }
    }
    view.DisconnectAll();
}

// A later request may only shorten the wait: 40 replaces 250, but 300 leaves 40 in place. No
// events run in between, so the timer cannot fire during the test.
TEST_F(ViewportGeometryTest, DeferredRepaintsKeepTheShortestInterval)
{
    FastViewport view;
    view.Repaint(250);
    EXPECT_TRUE(view.AnimationTimerRunning());
    EXPECT_EQ(view.AnimationInterval(), 250);
    view.Repaint(40);
    EXPECT_EQ(view.AnimationInterval(), 40);
    view.Repaint(300);
    EXPECT_EQ(view.AnimationInterval(), 40);
}

TEST_F(ViewportGeometryTest, ConnectionRulesAndMisuse)
{
    FastViewport view;
    view.resize(300, 200);
    auto first = rgbImage(100, 100);
    auto second = rgbImage(120, 80);
    auto mask = std::make_unique<DataPyramid>(Type_8bit, SizeT<int>(30, 30));
    // The log is set up before the first Connect, which is expected to write to it.
    TestSupport::CriticalLog log;
    view.Connect(first.get(), IPoint(10, 0), DataView::DrawEffect_MainPlane, 1.0f);
    EXPECT_TRUE(log.contains("At base image, offset not allowed\n"));
    view.Connect(mask.get(), IPoint(5, 5), DataView::DrawEffect_Ants, 1.0f);
    view.Connect(second.get(), DataView::DrawEffect_MainPlane, 1.0f);
    // Connecting a source a second time adds no entry and leaves its effect as it was, so four
    // calls give three sources.
    view.Connect(second.get(), DataView::DrawEffect_Overlay, 1.0f);
    ASSERT_EQ(view.Sources().size(), 3u);
    EXPECT_EQ(view.Sources()[2]->source, mask.get()) << "kept in order of draw effect";
    // The offset refused for the base image is dropped, yet the image itself is connected.
    EXPECT_EQ(view.Sources()[0]->offset, IPoint(0, 0));
    EXPECT_EQ(view.Sources()[2]->offset, IPoint(5, 5));
    EXPECT_TRUE(view.IsVisible(first.get()));
    EXPECT_FALSE(view.IsVisible(second.get())) << "one base image at a time";
    EXPECT_EQ(view.Opacity(first.get()), 1.0f);

    ASSERT_TRUE(ViewTest::showAndWait(view));
    QSignalSpy based(&view, &FastViewport::SetBaseImage);
    // Showing one base image hides the other. The new one is 120 wide, so dx becomes (120 - 300) /
    // 2 = -90 instead of the -100 of the first.
    view.SetVisible(second.get(), true, true);
    EXPECT_FALSE(view.IsVisible(first.get()));
    EXPECT_EQ(view.VisibleBaseImage(), second.get());
    EXPECT_EQ(based.count(), 1);
    EXPECT_DOUBLE_EQ(view.ViewTransform().dx, -90.0) << "recentred on the new base image";

    // Destroying a connected source is logged, and the view drops its entry by itself, so the
    // frame grabbed next no longer touches it.
    first.reset();
    EXPECT_TRUE(log.contains("Data source destroyed before disconnect from viewport\n"));
    EXPECT_EQ(view.Sources().size(), 2u);
    view.GrabFrameGPU();
    view.Disconnect(mask.get());
    // Disconnecting a source that is no longer connected changes nothing.
    view.Disconnect(mask.get());
    EXPECT_EQ(view.Sources().size(), 1u);
}
