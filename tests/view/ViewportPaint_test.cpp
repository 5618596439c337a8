/*
 * Paints small made-up images in a shown viewport and checks single pixels of the grabbed frames.
 * A case connects its sources, the base image first and then an overlay or mask, and calls frame()
 * to get the picture. Changes to opacity, clock or samples are made between frames, so that two
 * frames can be compared. The expected positions rest on a viewport of 200x150 pixels.
 */
#include "tests/support/CriticalLog.h"
#include "ShownViewport.h"
#include "TestImages.h"

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "view/FastViewport.h"
#include "view/ViewClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Tavil;
using namespace Tavil::GPU;
using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using ViewTest::makePyramid;

namespace {

// Builds a source that has only an alpha channel, one byte per pixel. The callback gives the alpha
// for each position and has to stay within 0 to 255, as the value is cut to a byte.
std::unique_ptr<DataPyramid> mask(int width, int height, const std::function<int(int, int)>& alpha)
{
    auto pyramid = std::make_unique<DataPyramid>(Type_8bit, SizeT<int>(width, height));
    std::vector<unsigned char> values(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[static_cast<std::size_t>(y) * width + x] = static_cast<unsigned char>(alpha(x, y));
    PixelFormat format;
    format.addChannel(Channel_Alpha, Type_8bit);
    setData(*pyramid, pyramid->rect(), values.data(), static_cast<unsigned>(width), format);
    // The change is announced once all samples are in place.
    pyramid->NotifyChanges();
    return pyramid;
}

QColor at(const QImage& frame, int x, int y)
{
    return frame.pixelColor(x, y);
}

} // namespace

class ViewportPaintTest : public ViewTest::ShownViewportTest {
protected:
    void TearDown() override
    {
        ShownViewportTest::TearDown();
        setViewClock(ClockSource());
    }
};

TEST_F(ViewportPaintTest, CheckerboardShowsUnderTransparency)
{
    auto clear = makePyramid(256, 256, [](int, int) { return QColor(0, 0, 0, 0); }, true);
    m_view->Connect(clear.get(), DataView::DrawEffect_MainPlane, 1.0f);
    const QImage shot = frame();
    ASSERT_FALSE(shot.isNull());
    // 8-pixel squares anchored at the image's corner, white there.
    EXPECT_EQ(at(shot, 0, 0), QColor(255, 255, 255));
    // The colour follows the parity of x / 8 + y / 8: (8, 0) gives 1 and is grey, (9, 9) gives 1 +
    // 1 = 2 and is white again.
    EXPECT_EQ(at(shot, 8, 0), QColor(214, 214, 214));
    EXPECT_EQ(at(shot, 0, 8), QColor(214, 214, 214));
    EXPECT_EQ(at(shot, 9, 9), QColor(255, 255, 255));
}

TEST_F(ViewportPaintTest, SmallImageGetsAOnePixelFrame)
{
    auto red = makePyramid(20, 10, [](int, int) { return QColor(255, 0, 0); });
    m_view->Connect(red.get(), DataView::DrawEffect_MainPlane, 1.0f);
    const QImage shot = frame();
    // Centred: the image covers (90, 70) to (110, 80).
    EXPECT_EQ(at(shot, 100, 75), QColor(255, 0, 0));
    EXPECT_EQ(at(shot, 90, 70), QColor(255, 0, 0));
    // The right and bottom edges are exclusive, so this is the last pixel of the image.
    EXPECT_EQ(at(shot, 109, 79), QColor(255, 0, 0));
    // One point just outside each side: left, top, right and bottom, all in the black frame.
    for (auto [x, y] : {std::pair{89, 75}, {100, 69}, {110, 75}, {100, 80}})
        EXPECT_EQ(at(shot, x, y), QColor(0, 0, 0)) << x << "," << y;
    // Three pixels left of the image is already background, so the frame has not grown wider.
    EXPECT_EQ(at(shot, 87, 75), QColor(136, 136, 136));
    EXPECT_EQ(at(shot, 5, 5), QColor(136, 136, 136));
}

TEST_F(ViewportPaintTest, OverlayOpacityLimits)
{
    auto white = makePyramid(200, 150, [](int, int) { return QColor(255, 255, 255); });
    auto blue = makePyramid(200, 150, [](int, int) { return QColor(0, 0, 255); });
    m_view->Connect(white.get(), DataView::DrawEffect_MainPlane, 1.0f);
    m_view->Connect(blue.get(), DataView::DrawEffect_Overlay, 0.000005f);
    EXPECT_EQ(at(frame(), 50, 50), QColor(255, 255, 255)) << "below 1e-5 nothing is drawn";
    m_view->SetOpacity(blue.get(), 1.5f, true);
    EXPECT_EQ(at(frame(), 50, 50), QColor(0, 0, 255)) << "above 1 counts as opaque";
    m_view->SetOpacity(blue.get(), 0.5f, true);
    const QColor half = at(frame(), 50, 50);
    // Half of white's 255 is 127.5, so either rounding passes. Blue is 255 in both images and does
    // not change.
    EXPECT_NEAR(half.red(), 128, 1);
    EXPECT_EQ(half.blue(), 255);
}

TEST_F(ViewportPaintTest, ContrastInvertsWhatLiesBeneathByAlpha)
{
    // Four bands of 50 pixels, light, dark, light and dark. The mask covers the first two, so each
    // grey is seen with and without it.
    auto grey = makePyramid(200, 150, [](int x, int) { return x < 50 || (x >= 100 && x < 150) ? QColor(200, 200, 200) : QColor(50, 50, 50); });
    auto shape = mask(200, 150, [](int x, int) { return x < 100 ? 255 : 0; });
    m_view->Connect(grey.get(), DataView::DrawEffect_MainPlane, 1.0f);
    m_view->Connect(shape.get(), DataView::DrawEffect_Contrast, 1.0f);
    const QImage shot = frame();
    // The result is pure black or white by the lightness beneath and not the complement, which for
    // 200 would be 55.
    EXPECT_EQ(at(shot, 20, 20), QColor(0, 0, 0)) << "light beneath becomes black";
    EXPECT_EQ(at(shot, 70, 20), QColor(255, 255, 255)) << "dark beneath becomes white";
    EXPECT_EQ(at(shot, 120, 20), QColor(200, 200, 200)) << "alpha 0 leaves it alone";
    EXPECT_EQ(at(shot, 170, 20), QColor(50, 50, 50));
}

TEST_F(ViewportPaintTest, AntsRepeatTheirPhaseAfter125Ticks)
{
    qint64 now = 100000;
    // The clock reads the local variable, so time stands still between frames and moves only where
    // the test adds to it.
    setViewClock([&now] { return now; });
    auto base = makePyramid(200, 150, [](int, int) { return QColor(0, 128, 0); });
    auto shape = mask(200, 150, [](int x, int) { return x < 100 ? 255 : 0; });
    m_view->Connect(base.get(), DataView::DrawEffect_MainPlane, 1.0f);
    m_view->Connect(shape.get(), DataView::DrawEffect_Ants, 1.0f);
    const QImage start = frame();
    EXPECT_TRUE(m_view->AnimationTimerRunning()) << "an ants source keeps the animation going";
    int black = 0, white = 0;
    // The scan crosses the masked half of one row. It counts the two stripe colours, which the
    // green base cannot supply.
    for (int x = 0; x < 100; ++x) {
        black += at(start, x, 40) == QColor(0, 0, 0);
        white += at(start, x, 40) == QColor(255, 255, 255);
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 20);
    EXPECT_EQ(at(start, 150, 40), QColor(0, 128, 0));

    // A tick is 32 milliseconds, so this is ten of them. The tick count follows when the animation
    // clock is advanced.
    now += 10 * 32;
    m_view->AdvanceAnimationClock();
    EXPECT_EQ(m_view->AnimationTicks(), 10);
    EXPECT_NE(frame(), start) << "the stripes moved";
    // Together with the first ten this makes 125 ticks, or 4000 milliseconds, after which the
    // picture must be the same to the pixel.
    now += 115 * 32;
    m_view->AdvanceAnimationClock();
    EXPECT_EQ(m_view->AnimationTicks(), 125);
    EXPECT_EQ(frame(), start) << "same phase after 4 seconds";
}

TEST_F(ViewportPaintTest, AntsOfSizeZeroStillDrawStripes)
{
    auto base = makePyramid(200, 150, [](int, int) { return QColor(0, 128, 0); });
    auto shape = mask(200, 150, [](int, int) { return 255; });
    // The last value is the stripe size. Zero must neither stop the drawing nor leave a single
    // colour, so both have to turn up within 64 pixels.
    m_view->SetSchemeAnts({QColor(255, 255, 255), QColor(0, 0, 0), 0});
    m_view->Connect(base.get(), DataView::DrawEffect_MainPlane, 1.0f);
    m_view->Connect(shape.get(), DataView::DrawEffect_Ants, 1.0f);
    const QImage shot = frame();
    int black = 0, white = 0;
    for (int x = 0; x < 64; ++x) {
        black += at(shot, x, 10) == QColor(0, 0, 0);
        white += at(shot, x, 10) == QColor(255, 255, 255);
    }
    EXPECT_GT(black, 10);
    EXPECT_GT(white, 10);
}

TEST_F(ViewportPaintTest, PartialFrameAfterASmallChangeEqualsAFreshFrame)
{
    auto photo = makePyramid(500, 400, [](int x, int y) { return QColor(x % 256, y % 256, (x * y) % 256); });
    m_view->Connect(photo.get(), DataView::DrawEffect_MainPlane, 1.0f);
    // The image is larger than the view, so this pivot puts image point (150 - 100, 120 - 75) =
    // (50, 45) at the frame's corner. The patch at (100, 100) then lies in sight at (50, 55).
    m_view->SetImagePivot(DPoint(150, 120));
    const QImage before = frame();
    ASSERT_FALSE(m_view->FullRepaintPending());

    std::vector<unsigned char> patch(10 * 10 * 3, 255);
    // Ten pixels of three bytes make a row of 30.
    setData(*photo, RectT<int>(100, 100, 110, 110), patch.data(), 30,
            photo->pixelFormat(Filter_Color | Filter_Extra));
    photo->NotifyChanges();
    EXPECT_FALSE(m_view->FullRepaintPending()) << "a small change is a partial frame";
    const QImage partial = frame();
    EXPECT_NE(partial, before);

    // A second view that has never drawn the old samples gives the reference for the partial
    // frame.
    FastViewport fresh;
    fresh.resize(200, 150);
    fresh.Connect(photo.get(), DataView::DrawEffect_MainPlane, 1.0f);
    fresh.SetImagePivot(DPoint(150, 120));
    ASSERT_TRUE(ViewTest::showAndWait(fresh));
    // The pivot is set again once the window is up, so the comparison does not depend on what
    // showing it did to the position.
    fresh.SetImagePivot(DPoint(150, 120));
    const QImage full = fresh.GrabFrameGPU();
    // The sizes have to agree before the loop reads both images at the same coordinates.
    ASSERT_EQ(full.size(), partial.size());
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            ASSERT_EQ(partial.pixel(x, y), full.pixel(x, y)) << x << "," << y;
    fresh.DisconnectAll();
}

TEST_F(ViewportPaintTest, OddShapesAndPalettesDrawCleanly)
{
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"1x1", 1, 1}, {"1xN", 1, 100}, {"129x129", 129, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto odd = makePyramid(c.width, c.height, [](int, int) { return QColor(10, 200, 30); });
        m_view->Connect(odd.get(), DataView::DrawEffect_MainPlane, 1.0f);
        // The 1x100 image fits at zoom 1.5 and becomes a strip 1.5 pixels wide, from 99.25 to
        // 100.75. The centre of column 99 falls inside it, which is why that column is read below.
        m_view->Fit2Viewport();
        const QImage shot = frame();
        EXPECT_EQ(at(shot, 99, 75), QColor(10, 200, 30));
        // The image dies at the end of the round, so the view has to release it first.
        m_view->Disconnect(odd.get());
    }
    DataPalettePtr palette(new DataPalette);
    palette.rw()->setRgbCount(2);
    palette.rw()->setRgb(0, 0xFF000000u);
    // Palette colours are written alpha first, so this entry is opaque (255, 128, 0), the colour
    // expected in the frame.
    palette.rw()->setRgb(1, 0xFFFF8000u);
    DataPyramid indexed(palette, SizeT<int>(200, 150), DataPyramid::ProfilePtr());
    std::vector<unsigned char> ones(200 * 150, 1);
    // The samples are palette indices and go straight into the index channel, one byte per pixel;
    // all are 1, so entry 0 must not show.
    setData(indexed.channelWriteOnly(Channel_Indexed), indexed.rect(), ones.data(), 200);
    indexed.NotifyChanges();
    m_view->Connect(&indexed, DataView::DrawEffect_MainPlane, 1.0f);
    EXPECT_EQ(at(frame(), 60, 60), QColor(255, 128, 0));
    m_view->Disconnect(&indexed);
}
