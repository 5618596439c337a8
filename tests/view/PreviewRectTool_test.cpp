/*
 * Drives a preview rectangle tool with mouse events sent to a window, and checks the rectangle,
 * its change signal, the preview image and the outline in a navigator. The fixture gives each test
 * a new tool and a spy on effectRectChanged. A test first sets the view, then usually calls start
 * to attach, place and enable the tool, and turns image points into mouse positions with at. The
 * last tests link navigators to the same window, which adds an order of disconnection to keep.
 */
#include "tests/support/CriticalLog.h"
#include "WindowTestSupport.h"

#include "core/PixelPlane.h"
#include "core/RoundCast.h"
#include "view/Navigator.h"
#include "view/PreviewRectTool.h"

#include <QDir>
#include <QPainter>
#include <QSignalSpy>

using namespace Tavil;
using namespace ViewTest;
using DataView::PreviewRectTool;

namespace {

// A plane of one colour, with alpha. The pyramid it is made from is a temporary that is gone when
// the return statement ends.
DataStorage::PixelPlane plane(int width, int height, const QColor& colour)
{
    return DataStorage::PixelPlane(*makePyramid(width, height, [&](int, int) { return colour; }, true));
}

} // namespace

class PreviewRectToolTest : public WindowTest {
protected:
    static void SetUpTestSuite()
    {
        WindowTest::SetUpTestSuite();
        // The suite owns this image through a raw pointer from here until TearDownTestSuite
        // deletes it, so tests only borrow it.
        s_small = makePyramid(1000, 800, gradient).release();
    }
    static void TearDownTestSuite()
    {
        delete s_small;
        s_small = nullptr;
        WindowTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        preview = std::make_unique<PreviewRectTool>();
        spy = std::make_unique<QSignalSpy>(preview.get(), &PreviewRectTool::effectRectChanged);
    }
    void TearDown() override
    {
        // The window was handed a raw pointer to the tool, so it must let go of it before the tool
        // is destroyed.
        window->SetTool(nullptr);
        window->SetNavigator(nullptr);
        preview.reset();
        WindowTest::TearDown();
    }
    // Swaps whatever the view shows for the 1000 x 800 image. Call it before setView and start,
    // since positions depend on the image shown.
    void useSmallImage()
    {
        view()->DisconnectAll();
        view()->Connect(s_small, DataView::DrawEffect_MainPlane, 1.0f);
    }
    // The rectangle is set before the tool is enabled, so the tool starts with a valid one.
    void start(const IRect& rect)
    {
        window->SetTool(preview.get());
        preview->setEffectRect(rect);
        preview->setEnabled(true);
    }
    // Uses the view as it is at the moment of the call: a point taken before setView or a scroll
    // no longer names the same image pixel afterwards.
    IPoint at(const DPoint& imagePoint) const { return round_cast(view()->Image2Viewport(imagePoint)); }

    std::unique_ptr<PreviewRectTool> preview;
    std::unique_ptr<QSignalSpy> spy;
    inline static DataStorage::DataPyramid* s_small = nullptr;
};

TEST_F(PreviewRectToolTest, DraggedPastTheRightEdgeItStopsThere)
{
    useSmallImage();
    setView(0.25, DPoint(500, 400));
    start(IRect(100, 100, 350, 350));
    const IPoint grab = at(DPoint(200, 200));
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(preview->isDragging());
    // At scale 0.25 these 300 view pixels are 1200 image pixels. The left edge would go from 100
    // to 1300, but a rectangle 250 wide in an image 1000 wide can start at 750 at most.
    const IPoint far(grab.x + 300, grab.y);
    mouse(QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(preview->effectRect(), IRect(750, 100, 1000, 350));
    mouse(QEvent::MouseButtonRelease, far, Qt::LeftButton, Qt::NoButton);
    // The whole gesture of press, move and release gives one signal. QRect takes a position and a
    // size where IRect takes edges, so 750 to 1000 is written as 750 with width 250.
    ASSERT_EQ(spy->count(), 1);
    EXPECT_EQ(spy->takeFirst().at(0).toRect(), QRect(750, 100, 250, 250));
    EXPECT_EQ(preview->storedRect(), IRect(750, 100, 1000, 350));
}

TEST_F(PreviewRectToolTest, NearTheVisibleEdgeTheViewScrollsAtMostSixPixelsPerStep)
{
    setView(1.0, DPoint(1000, 750));
    start(IRect(950, 700, 1050, 800));
    const IPoint grab = at(DPoint(1000, 750));
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // Five pixels past the right edge of the view, on the row of the press, so only the horizontal
    // step can differ from 0.
    const IPoint beyond(view()->width() + 5, grab.y);
    mouse(QEvent::MouseMove, beyond, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(preview->scrollStep(), IPoint(6, 0));
    EXPECT_TRUE(preview->scrollTimer().isActive());
    EXPECT_EQ(preview->scrollTimer().interval(), PreviewRectTool::kScrollIntervalMs);
    const double x0 = view()->ImageViewRect(nullptr, true).x0;
    const IRect before = preview->effectRect();
    // Called directly instead of waiting for the timer, so that exactly this call's step is
    // compared with the state saved above.
    preview->checkBorder();
    EXPECT_NEAR(view()->ImageViewRect(nullptr, true).x0, x0 + 6, 1.0);
    EXPECT_EQ(preview->effectRect().x0, before.x0 + 6) << "the rectangle moves with the view";

    // Three pixels from the image's edge the step shrinks to what is left.
    const double width = view()->ImageViewRect(nullptr, true).width();
    // Puts the right edge of the visible area at 1997 in an image 2000 wide. With a visible width
    // of 400, for example, the centre is 1797 and the edge 1797 + 200.
    setView(1.0, DPoint(2000 - 3 - width / 2, 750));
    mouse(QEvent::MouseMove, beyond, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(preview->scrollStep(), IPoint(2, 0));
    // Back inside: the scrolling stops.
    mouse(QEvent::MouseMove, IPoint(view()->width() / 2, grab.y), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(preview->scrollStep(), IPoint(0, 0));
    EXPECT_FALSE(preview->scrollTimer().isActive());
    mouse(QEvent::MouseButtonRelease, IPoint(view()->width() / 2, grab.y), Qt::LeftButton, Qt::NoButton);
}

TEST_F(PreviewRectToolTest, ClickWithoutMoveEmitsNothingAndKeepsThePreview)
{
    setView(1.0, DPoint(1000, 750));
    start(IRect(900, 700, 1150, 950));
    // The plane is as large as the rectangle, 1150 - 900 by 950 - 700, because a plane of another
    // size would not be shown.
    preview->setEffectImage(plane(250, 250, QColor(255, 0, 0)));
    ASSERT_TRUE(preview->isPreviewVisible());
    const IPoint inside = at(DPoint(1000, 750));
    mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(preview->isPreviewVisible());
}

TEST_F(PreviewRectToolTest, DoubleClickOutsideRecentresOnceInsideNothing)
{
    setView(1.0, DPoint(1000, 750));
    start(IRect(900, 700, 1000, 800));
    mouse(QEvent::MouseButtonDblClick, at(DPoint(950, 750)), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(spy->count(), 0);
    // The rectangle keeps its size of 100 x 100 and is centred on the click: 1100 - 50 = 1050 and
    // 820 - 50 = 770.
    mouse(QEvent::MouseButtonDblClick, at(DPoint(1100, 820)), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(spy->count(), 1);
    EXPECT_EQ(spy->takeFirst().at(0).toRect(), QRect(1050, 770, 100, 100));
    // Near the corner it is clamped into the image.
    setView(1.0, DPoint(200, 150));
    // Centred on (10, 10) the rectangle would start at (-40, -40), so both edges are moved to 0.
    // The earlier signal was taken out of the spy, so a count of 1 means one new signal.
    mouse(QEvent::MouseButtonDblClick, at(DPoint(10, 10)), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(spy->count(), 1);
    EXPECT_EQ(spy->takeFirst().at(0).toRect(), QRect(0, 0, 100, 100));
}

TEST_F(PreviewRectToolTest, PreviewPlaneMustMatchTheRectangle)
{
    setView(1.0, DPoint(1000, 750));
    start(IRect(900, 700, 1150, 950));
    // One column too few, one row too many, and a size of 0 that std::max below turns into a plane
    // of 1 x 1.
    for (auto [w, h] : {std::pair{249, 250}, {250, 251}, {0, 0}}) {
        preview->setEffectImage(plane(std::max(w, 1), std::max(h, 1), QColor(255, 0, 0)));
        EXPECT_FALSE(preview->isPreviewVisible()) << w << "x" << h;
    }
    preview->setEffectImage(plane(250, 250, QColor(255, 0, 0)));
    EXPECT_TRUE(preview->isPreviewVisible());
    preview->setEffectRect(IRect(5, 5, 5, 9)); // empty: ignored
    EXPECT_EQ(preview->storedRect(), IRect(900, 700, 1150, 950));
}

TEST_F(PreviewRectToolTest, PreviewShowsInsideAndHidesWhilePressingOutside)
{
    setView(1.0, DPoint(1000, 750));
    start(IRect(900, 700, 1150, 950));
    preview->setEffectImage(plane(250, 250, QColor(255, 0, 0)));
    const IPoint inside = at(DPoint(1000, 800));
    const IPoint outside = at(DPoint(850, 650));
    QImage shot = view()->GrabFrameGPU();
    EXPECT_EQ(shot.pixelColor(inside.x, inside.y), QColor(255, 0, 0));
    // At scale 1 the view shows the image's own pixels: (850, 650) gives 850 / 8 = 106, 650 / 6 =
    // 108 and 1500 / 16 = 93.
    EXPECT_EQ(shot.pixelColor(outside.x, outside.y), gradient(850, 650));
    mouse(QEvent::MouseButtonPress, outside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(preview->isPreviewVisible());
    shot = view()->GrabFrameGPU();
    // The point inside the rectangle shows the image again while the button is held, so the
    // preview is really gone from the frame and not just reported as hidden.
    EXPECT_EQ(shot.pixelColor(inside.x, inside.y), gradient(1000, 800));
    mouse(QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(preview->isPreviewVisible());
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(PreviewRectToolTest, DisabledItHandlesNothing)
{
    setView(1.0, DPoint(1000, 750));
    // The steps of start are written out here because start would also enable the tool.
    window->SetTool(preview.get());
    preview->setEffectRect(IRect(900, 700, 1000, 800));
    mouse(QEvent::MouseButtonPress, at(DPoint(950, 750)), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(preview->isDragging());
    mouse(QEvent::MouseButtonRelease, at(DPoint(950, 750)), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(preview->windowDecoration().IsVisible());
}

// Each connection to a navigator halves its ants down to 0; the thumbnail
// must still paint then.
TEST_F(PreviewRectToolTest, NavigatorAntsHalveToZeroAndStillPaint)
{
    DataView::Navigator navigator;
    navigator.resize(200, 220);
    navigator.OwnViewport()->Connect(s_image, DataView::DrawEffect_MainPlane, 1.0f);
    ASSERT_TRUE(showAndWait(navigator));
    window->SetNavigator(&navigator);
    setView(1.0, DPoint(1000, 750));
    start(IRect(900, 700, 1150, 950));
    DataView::SpecialScheme ants;
    std::vector<int> sizes;
    // The size is read before each hide and show, so the first value is that of the first link.
    // The next ones are 2 / 2 = 1, 1 / 2 = 0, and then 0 again.
    for (int i = 0; i < 4; ++i) {
        navigator.OwnViewport()->GetSchemeAnts(ants);
        sizes.push_back(ants.size);
        navigator.hide();
        navigator.show();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sizes, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_TRUE(preview->navigatorDecoration().IsShown());
    const QImage thumb = navigator.OwnViewport()->GrabFrameGPU();
    ASSERT_FALSE(thumb.isNull());
    // The dashed white outline lies over the thumbnail.
    const IPoint corner = round_cast(navigator.OwnViewport()->Image2Viewport(DPoint(900, 700)));
    bool white = false;
    // The outline is dashed and a gap may fall on the corner, so one white pixel among the first
    // eight of the top edge is enough.
    for (int dx = 0; dx < 8 && !white; ++dx)
        white = thumb.pixelColor(corner.x + dx, corner.y) == QColor(255, 255, 255);
    EXPECT_TRUE(white);

    // Screenshot of the window with its navigator and the preview rectangle.
    preview->setEffectImage(plane(250, 250, QColor(230, 120, 40)));
    const QImage main = view()->GrabFrameGPU();
    const QImage side = navigator.OwnViewport()->GrabFrameGPU();
    QImage sheet(main.width() + side.width() + 8, std::max(main.height(), side.height()), QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, main);
    painter.drawImage(main.width() + 8, 0, side);
    // Painting must be finished before the image is saved.
    painter.end();
    // QImage::save does not create missing directories.
    QDir().mkpath(QStringLiteral(LUMBRA_TEST_ARTEFACTS));
    EXPECT_TRUE(sheet.save(QStringLiteral(LUMBRA_TEST_ARTEFACTS "/window-navigator-preview.png")));
    // The navigator is a local and dies before TearDown runs, so it is unlinked from the window
    // and its viewport emptied while it is still alive.
    window->SetNavigator(nullptr);
    navigator.OwnViewport()->DisconnectAll();
}

// A navigator destroyed while linked frees the tool's outline for the next.
TEST_F(PreviewRectToolTest, NavigatorDestroyedWhileLinkedLeavesTheOutlineFreeForTheNext)
{
    TestSupport::CriticalLog log;
    setView(1.0, DPoint(1000, 750));
    start(IRect(900, 700, 1150, 950));
    auto first = std::make_unique<DataView::Navigator>();
    ASSERT_TRUE(showAndWait(*first));
    window->SetNavigator(first.get());
    EXPECT_TRUE(first->OwnViewport()->IsConnected(&preview->navigatorDecoration()));
    // Destroyed on purpose without SetNavigator(nullptr): the link has to be dropped by the
    // destruction itself, which the next line checks.
    first.reset();
    EXPECT_EQ(preview->ConnectedNavigator(), nullptr);
    DataView::Navigator second;
    second.OwnViewport()->Connect(s_image, DataView::DrawEffect_MainPlane, 1.0f);
    ASSERT_TRUE(showAndWait(second));
    window->SetNavigator(&second);
    EXPECT_TRUE(second.OwnViewport()->IsConnected(&preview->navigatorDecoration()));
    EXPECT_TRUE(preview->navigatorDecoration().IsShown());
    // An outline still held by the first navigator would show up here as a second connection of
    // the same decoration.
    EXPECT_FALSE(log.contains("Attempt connect decoration twice\n")) << qPrintable(log.joined());
    window->SetNavigator(nullptr);
    second.OwnViewport()->DisconnectAll();
}
