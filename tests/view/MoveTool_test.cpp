/*
 * Checks the hand tool that an image window activates while Space is held, and the loader for its
 * cursors. Alt and Control switch the hand between panning and zooming out or in, which shows in
 * its zoom mode and in the view's cursor. Clicks, wheel turns and Escape are then sent, and the
 * view's zoom and pivot are compared with their values from before.
 */
#include "tests/support/CriticalLog.h"
#include "WindowTestSupport.h"

#include "view/ImageScale.h"
#include "view/LoadResourceCursor.h"
#include "view/MoveTool.h"

using namespace Tavil;
using namespace ViewTest;

namespace {

// Pixels are compared only for bitmap cursors, which all share one shape value; standard cursors
// are told apart by the shape alone.
bool sameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    return a.shape() != Qt::BitmapCursor || a.pixmap().toImage() == b.pixmap().toImage();
}

} // namespace

// Holds Space down for the length of each test, so the hand is the active local tool while the
// recording tool stays set behind it.
class MoveToolTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window->SetTool(&tool);
        key(QEvent::KeyPress, Qt::Key_Space);
        ASSERT_TRUE(window->IsLocalToolActive());
    }
    void TearDown() override
    {
        key(QEvent::KeyRelease, Qt::Key_Space);
        WindowTest::TearDown();
    }
    DataView::MoveTool& hand() { return *window->LocalTool(); }
    void click(const IPoint& p)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(MoveToolTest, AltClickZoomsOutAndCentresOnThePoint)
{
    setView(2.0, DPoint(1000, 750));
    EXPECT_TRUE(sameCursor(view()->cursor(), hand().HandOpen()));
    key(QEvent::KeyPress, Qt::Key_Alt);
    EXPECT_EQ(hand().ZoomMode(), -1);
    EXPECT_TRUE(sameCursor(view()->cursor(), hand().ZoomOutCursor()));
    const IPoint p(150, 100);
    // Taken before the click, because the click changes both zoom and pivot and with them this
    // mapping.
    const DPoint target = view()->Viewport2Image(DPoint(p.x, p.y));
    click(p);
    EXPECT_DOUBLE_EQ(view()->Zoom(), ImageScale(2.0).ZoomOut());
    const DPoint pivot = view()->ImagePivot();
    EXPECT_NEAR(pivot.x, target.x, 1.0);
    EXPECT_NEAR(pivot.y, target.y, 1.0);
    EXPECT_TRUE(tool.calls.empty() || tool.of("press").empty()) << "the current tool sees none of it";
}

TEST_F(MoveToolTest, AtTheOutmostZoomTheCursorSaysNoneAndAClickOnlyEndsTheGesture)
{
    setView(ImageScale::MaxZoomOut(), DPoint(1000, 750));
    key(QEvent::KeyPress, Qt::Key_Alt);
    EXPECT_TRUE(sameCursor(view()->cursor(), hand().ZoomNoneCursor()));
    const DPoint pivot = view()->ImagePivot();
    click(IPoint(10, 10));
    EXPECT_DOUBLE_EQ(view()->Zoom(), ImageScale::MaxZoomOut());
    // With no zoom step left the click must not recentre the view either, so the pivot is compared
    // exactly.
    EXPECT_EQ(view()->ImagePivot(), pivot);
    key(QEvent::KeyRelease, Qt::Key_Alt);
    EXPECT_EQ(hand().ZoomMode(), 0);
    EXPECT_TRUE(sameCursor(view()->cursor(), hand().HandOpen()));
}

TEST_F(MoveToolTest, ControlWheelZoomsInKeepingThePointUnderThePointer)
{
    setView(1.0, DPoint(1000, 750));
    key(QEvent::KeyPress, Qt::Key_Control);
    EXPECT_EQ(hand().ZoomMode(), 1);
    const IPoint p(300, 200);
    const DPoint under = view()->Viewport2Image(DPoint(p.x, p.y));
    // Without Space the same wheel turn scrolls sideways; with the hand active it zooms.
    wheel(p, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view()->Zoom(), ImageScale(1.0).ZoomIn());
    const DPoint after = view()->Viewport2Image(DPoint(p.x, p.y));
    EXPECT_NEAR(after.x, under.x, 1e-6);
    EXPECT_NEAR(after.y, under.y, 1e-6);
}

TEST_F(MoveToolTest, EscapeCancelsZoomModeAndDrag)
{
    setView(1.0, DPoint(1000, 750));
    key(QEvent::KeyPress, Qt::Key_Control);
    key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(hand().ZoomMode(), 0);
    // Escape ended the zoom mode although Control was not released, so this press starts a drag
    // and not a zoom click.
    mouse(QEvent::MouseButtonPress, IPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(hand().IsDragging());
    key(QEvent::KeyPress, Qt::Key_Alt); // ignored while dragging
    EXPECT_EQ(hand().ZoomMode(), 0);
    key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(hand().IsDragging());
    const DPoint pivot = view()->ImagePivot();
    // The left button is still reported as down, yet the cancelled drag must not resume on the
    // next move.
    mouse(QEvent::MouseMove, IPoint(90, 90), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view()->ImagePivot(), pivot);
}

TEST(LoadResourceCursor, FindsBundledCursorsAndFallsBackToTheArrow)
{
    // No fixture starts the application here, and Qt needs it before any pixmap is made.
    ViewTest::app();
    for (const char* name : {"HandOpen.png", "HandClose.png", "ZoomIn.png", "ZoomOut.png", "ZoomNone.png",
                             "move_select_16x16.png"}) {
        SCOPED_TRACE(name);
        const QCursor cursor = DataStorage::LoadResourceCursor(name, 6, 6);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), QPoint(6, 6));
    }
    // Created after the loop, so it covers only the load that is expected to fail.
    TestSupport::CriticalLog log;
    const QCursor missing = DataStorage::LoadResourceCursor("NoSuch.png", 0, 0);
    EXPECT_EQ(missing.shape(), Qt::ArrowCursor);
    EXPECT_TRUE(log.contains("Resource NoSuch.png not found (searched: :/cursors and :/cursors/Resources)\n"))
        << qPrintable(log.joined());
}
