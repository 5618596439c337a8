/*
 * Drives an image window with synthetic mouse, tablet, wheel and key events and checks what
 * reaches the view, the current tool and the filter. The fixture supplies the window, a recording
 * tool and a clock that the tests set by hand, which makes time limits exact. Holding Space
 * switches to a local tool that pans, and the first tests check which events the current tool
 * still sees around that switch. Others cover the delayed view report, scroll bars, cursor
 * visibility, point snapping and the progress widget laid over the view.
 */
#include "WindowTestSupport.h"

#include "view/ImageScale.h"
#include "view/ViewTimer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Tavil;
using namespace ViewTest;

namespace {

// Compares each axis with a tolerance, since pivots pass through floating-point zoom arithmetic
// and need not match bit for bit.
void expectNear(const DPoint& a, const DPoint& b, double tolerance = 1e-6)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// Counts the deferred updates it is told of, so a test can compare the count before and after a
// burst.
class CountingFilter : public DataView::AbstractFilter {
public:
    void OnViewportDefferedUpdate() override { ++settled; }
    int settled = 0;
};

} // namespace

using ImageWindowTest = WindowTest;

TEST_F(ImageWindowTest, SpaceDragPansThenTheToolGetsOneMove)
{
    window->SetTool(&tool);
    setView(2.0, DPoint(1000, 750));
    const DPoint before = view()->ImagePivot();
    const IPoint start(100, 100), end(200, 100);
    movePointerTo(start);
    // From here the local tool takes the mouse: the drag must move the pivot and must not reach
    // the recording tool as a press.
    key(QEvent::KeyPress, Qt::Key_Space);
    ASSERT_TRUE(window->IsLocalToolActive());
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    // The image follows the hand: 100 screen pixels at zoom 2.
    expectNear(view()->ImagePivot(), DPoint(before.x - 50, before.y));
    movePointerTo(end);
    // Dropping the earlier calls leaves only what releasing Space produces: one move at the
    // pointer's present position, which brings the tool up to date after the drag.
    tool.calls.clear();
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(window->IsLocalToolActive());
    const auto moves = tool.of("move");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].pos, end);
    EXPECT_TRUE(tool.of("press").empty());
}

TEST_F(ImageWindowTest, ButtonsHeldAcrossSpaceAreSeenOnceEachWay)
{
    window->SetTool(&tool);
    const IPoint p(150, 120);
    movePointerTo(p);
    QWindow* handle = window->windowHandle();
    const QPoint inWindow = view()->mapTo(window.get(), QPoint(p.x, p.y));
    // These clicks go through the window's QWindow handle, so Qt itself tracks the buttons and
    // picks the receiving widget. The position must therefore be relative to the window, not to
    // the view.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
    key(QEvent::KeyPress, Qt::Key_Space);
    // This release falls while the local tool is active, so the current tool goes on treating the
    // button as down until a later release reaches it.
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
    key(QEvent::KeyRelease, Qt::Key_Space);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
    std::vector<std::string> seen;
    for (const Call& c : tool.calls)
        if (c.what != "move")
            seen.push_back(c.what);
    // The press before Space; the second press is swallowed; its release
    // ends what the tool saw go down.
    EXPECT_EQ(seen, (std::vector<std::string>{"press", "release"}));
    // Between the two, the button stays down for the tool.
    bool inside = false;
    // Walks the record in order: after a press, a move must report the left button, even though
    // the real button was up for part of that time.
    for (const Call& c : tool.calls) {
        if (c.what != "move")
            inside = c.what == "press";
        else if (inside) {
            EXPECT_EQ(c.buttons, int(Qt::LeftButton));
        }
    }
}

TEST_F(ImageWindowTest, TabletRecordsPairWithinTheirTicks)
{
    window->SetTool(&tool);
    const IPoint p(50, 60);
    struct Case {
        const char* name;
        qint64 delay;
        bool paired;
    };
    // The limit of 150 ticks is exclusive: a press at 1149 takes the pressure of the tablet record
    // made at 1000, while one at 1150 counts as plain mouse input.
    for (const Case c : {Case{"just in time", 149, true}, Case{"too late", 150, false}}) {
        SCOPED_TRACE(c.name);
        tool.calls.clear();
        clock.setTicks(1000);
        tablet(QEvent::TabletPress, p, 0.5);
        clock.setTicks(1000 + c.delay);
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        const auto presses = tool.of("press");
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].tablet, c.paired);
        if (c.paired) {
            EXPECT_FLOAT_EQ(presses[0].pressure, 0.5f);
        }
    }
    // A double click takes the paired press's record within 60 ticks.
    for (const Case c : {Case{"double in time", 59, true}, Case{"double late", 60, false}}) {
        SCOPED_TRACE(c.name);
        tool.calls.clear();
        clock.setTicks(5000);
        tablet(QEvent::TabletPress, p, 0.25);
        // The clock stands still between the tablet and mouse presses, so the delay under test is
        // the one up to the double click: 5059 still pairs, 5060 does not.
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        clock.setTicks(5000 + c.delay);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        const auto doubles = tool.of("double");
        ASSERT_EQ(doubles.size(), 1u);
        EXPECT_EQ(doubles[0].tablet, c.paired);
    }
    // Plain mouse input carries none; a tablet event with no tool is ignored.
    tool.calls.clear();
    mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    ASSERT_FALSE(tool.calls.empty());
    EXPECT_FALSE(tool.calls.back().tablet);
    window->SetTool(nullptr);
    tablet(QEvent::TabletMove, p, 1.0);
}

TEST_F(ImageWindowTest, WheelScrollsAndAltWheelZoomsAroundThePointer)
{
    setView(1.0, DPoint(1000, 750));
    const IPoint p(100, 80);
    const DPoint pivot = view()->ImagePivot();
    // At zoom 1 a notch of 120 moves the view by 20 image pixels: down for a negative delta, and
    // left for a positive one with Control.
    wheel(p, -120);
    expectNear(view()->ImagePivot(), DPoint(pivot.x, pivot.y + 20));
    wheel(p, 120, Qt::ControlModifier);
    expectNear(view()->ImagePivot(), DPoint(pivot.x - 20, pivot.y + 20));
    wheel(p, 0); // delta 0 scrolls up, never crashes
    expectNear(view()->ImagePivot(), DPoint(pivot.x - 20, pivot.y));

    // Taken before zooming, because the zoom changes the mapping. The same pointer position must
    // lead to this image point afterwards.
    const DPoint under = view()->Viewport2Image(DPoint(p.x, p.y));
    wheel(p, -120, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(view()->Zoom(), ImageScale(1.0).ZoomOut());
    expectNear(view()->Viewport2Image(DPoint(p.x, p.y)), under, 1e-6);
    // Thirty more notches are enough to reach the smallest zoom, where the value must stay.
    for (int i = 0; i < 30; ++i)
        wheel(p, -120, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(view()->Zoom(), ImageScale::MaxZoomOut());
}

TEST_F(ImageWindowTest, SettledViewIsReportedOncePerBurstAndNotForARoundTrip)
{
    // The report waits on the view clock, which the fixture holds still:
    // it comes when the test moves the clock and lets the timer look.
    auto* timer = window->findChild<GPU::ViewTimer*>(QStringLiteral("DefferedUpdateTimer"));
    ASSERT_NE(timer, nullptr);
    const auto passMs = [&](qint64 ms) {
        clock.advanceMs(ms);
        timer->check();
    };
    CountingFilter filter;
    window->SetFilter(&filter);
    setView(1.0, DPoint(1000, 750));
    // Let the report of showing and sizing the window (500 ms) pass first.
    passMs(500);
    ASSERT_FALSE(timer->isActive());
    QSignalSpy spy(window.get(), &DataView::ImageWindow::DefferedUpdate);
    // The filter may already have been told of the opening view, so the later checks count from
    // here.
    const int before = filter.settled;
    // Later steps of a burst do not postpone the report of the first.
    wheel(IPoint(100, 100), -120, Qt::AltModifier);
    // With the first zoom at 0 ms the report is due at 100 ms: 60 + 39 = 99 is too early, and one
    // more millisecond brings it. The two zooms at 60 ms do not push it to 160.
    passMs(60);
    wheel(IPoint(100, 100), -120, Qt::AltModifier);
    wheel(IPoint(100, 100), -120, Qt::AltModifier);
    passMs(39);
    EXPECT_EQ(spy.count(), 0);
    passMs(1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(filter.settled, before + 1);
    EXPECT_FALSE(timer->isActive());
    passMs(1000);
    EXPECT_EQ(spy.count(), 1);
    // In and out again: the view is where it was reported.
    wheel(IPoint(100, 100), 120, Qt::AltModifier);
    wheel(IPoint(100, 100), -120, Qt::AltModifier);
    ASSERT_TRUE(timer->isActive());
    // The timer did start, but when it runs out the view equals the last one reported, so neither
    // the signal nor the filter is called.
    passMs(100);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(filter.settled, before + 1);
    // The filter is a local of this test while the window belongs to the fixture, so it is taken
    // off before it goes out of scope.
    window->SetFilter(nullptr);
}

TEST_F(ImageWindowTest, SettingAFilterRemovesTheTool)
{
    CountingFilter filter;
    window->SetTool(&tool);
    EXPECT_EQ(tool.Window(), window.get());
    // Setting the filter must clear both ends of the tool's link, the window's pointer and the
    // tool's own, and connect the filter to the viewport.
    window->SetFilter(&filter);
    EXPECT_EQ(window->Tool(), nullptr);
    EXPECT_EQ(tool.Window(), nullptr);
    EXPECT_EQ(filter.ImageWindowViewport(), view());
    window->SetFilter(nullptr);
}

TEST_F(ImageWindowTest, ScrollBarsFollowTheView)
{
    setView(1.0, DPoint(1000, 750));
    const int w = view()->width();
    // The range is what does not fit in the view. With a view 400 wide, the maximum would be 2000
    // - 400 = 1600 and the value 1000 - 200 = 800.
    EXPECT_EQ(window->HorizontalScroll()->maximum(), 2000 - w);
    EXPECT_EQ(window->HorizontalScroll()->value(), 1000 - w / 2);
    // The other direction: moving the bar must move the view, here until its left edge lies on
    // image column 0.
    window->HorizontalScroll()->setValue(0);
    EXPECT_NEAR(view()->ImageViewRect(nullptr, true).x0, 0, 1e-9);
}

TEST_F(ImageWindowTest, UnexpectedInputIsHarmless)
{
    // No tool, no filter, no snapper: nothing reacts, nothing breaks.
    mouse(QEvent::MouseButtonPress, IPoint(10, 10), Qt::ExtraButton4, Qt::ExtraButton4);
    mouse(QEvent::MouseButtonRelease, IPoint(10, 10), Qt::ExtraButton4, Qt::NoButton);
    key(QEvent::KeyPress, Qt::Key_F13);
    key(QEvent::KeyRelease, Qt::Key_Space); // released without a press
    tablet(QEvent::TabletPress, IPoint(10, 10), 1.0);
    window->hide();
    key(QEvent::KeyPress, Qt::Key_A);
    window->SetNavigator(nullptr);
    // There is no result to compare; getting this far without a crash is the check.
    SUCCEED();
}

TEST(ImageWindowKeys, ModifierFlags)
{
    struct Case {
        int key;
        int flag;
    };
    // Caps Lock gives 0 like a letter key, as Qt has no modifier flag for it, while Num Lock maps
    // to the keypad flag.
    for (const Case c : {Case{Qt::Key_Shift, Qt::ShiftModifier}, Case{Qt::Key_Control, Qt::ControlModifier},
                         Case{Qt::Key_Meta, Qt::MetaModifier}, Case{Qt::Key_Alt, Qt::AltModifier},
                         Case{Qt::Key_NumLock, Qt::KeypadModifier}, Case{Qt::Key_CapsLock, 0}, Case{Qt::Key_A, 0}})
        EXPECT_EQ(DataView::keyToModifierFlag(c.key), c.flag) << c.key;
}

TEST_F(ImageWindowTest, ToolContractDefaults)
{
    // Not connected: no viewports, no visible cursor.
    EXPECT_EQ(tool.ImageWindowMasterViewport(), nullptr);
    EXPECT_EQ(tool.ImageWindowActiveViewport(), nullptr);
    EXPECT_EQ(tool.NavigatorViewport(), nullptr);
    EXPECT_FALSE(tool.IsToolCursorVisible());
    window->SetTool(&tool);
    EXPECT_EQ(tool.ImageWindowActiveViewport(), view());
    EXPECT_TRUE(tool.IsToolCursorVisible());
    // Enter and leave reach the cursor through the defaults.
    tool.cursorModes.clear();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(global(IPoint(5, 5))));
    send(enter);
    QEvent leave(QEvent::Leave);
    send(leave);
    EXPECT_EQ(tool.cursorModes, (std::vector<int>{DataView::CursorShow, DataView::CursorHide}));
    // Hiding the public counter hides the cursor; showing brings it back.
    tool.cursorModes.clear();
    window->SetToolCursorVisible(false, false);
    EXPECT_FALSE(tool.IsToolCursorVisible());
    window->SetToolCursorVisible(true, false);
    EXPECT_EQ(tool.cursorModes, (std::vector<int>{DataView::CursorHide, DataView::CursorShow}));
}

TEST_F(ImageWindowTest, TheSnapperMovesPointsBeforeTheToolSeesThem)
{
    struct Grid : DataView::AbstractMouseSnapper {
        // Integer division drops the last digit, so (37, 54) becomes (30, 50).
        void Snap(IPoint& p) override { p = IPoint(p.x / 10 * 10, p.y / 10 * 10); }
    } grid;
    window->SetTool(&tool);
    window->SetMouseSnapper(&grid);
    mouse(QEvent::MouseButtonPress, IPoint(37, 54), Qt::LeftButton, Qt::LeftButton);
    ASSERT_FALSE(tool.of("press").empty());
    EXPECT_EQ(tool.of("press").back().pos, IPoint(30, 50));
    mouse(QEvent::MouseButtonRelease, IPoint(37, 54), Qt::LeftButton, Qt::NoButton);
    window->SetMouseSnapper(nullptr);
}

TEST_F(ImageWindowTest, ProgressWidgetShowsOnScreenAboveTheImage)
{
    QWidget progress(window.get());
    progress.resize(50, 24);
    QPalette colours = progress.palette();
    // A plain red lets a single sampled pixel tell whether the widget is on top.
    colours.setColor(QPalette::Window, QColor(255, 0, 0));
    progress.setPalette(colours);
    window->SetProgressWidget(&progress);
    window->ShowProgressWidget();
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"shown over the view", [] {}},
        {"the view shown again beneath it (a new GL window)",
         [this] {
             view()->hide();
             view()->show();
         }},
        {"the window raised (and with it the GL window)", [this] { window->raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        view()->GrabFrameGPU();
        // What the screen shows: the image's window must not cover the widget.
        // Other tests' windows may be mapped over the window meanwhile.
        const QPoint middle = progress.mapToGlobal(QPoint(progress.width() / 2, progress.height() / 2));
        // Kept outside the lambda so that a failure can print the last colour sampled.
        QColor shown;
        // The screen may lag behind the change, so the pixel is polled for up to two seconds, with
        // the window raised before each sample.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                window->raise();
                // Window id 0 grabs the screen and not one window's own content, so anything that
                // covers the widget shows up in the sample.
                shown = QGuiApplication::primaryScreen()
                            ->grabWindow(0, middle.x(), middle.y(), 1, 1)
                            .toImage()
                            .pixelColor(0, 0);
                return shown == QColor(255, 0, 0);
            },
            2000))
            << shown.name().toStdString();
    }
    window->SetProgressWidget(nullptr);
}

TEST_F(ImageWindowTest, ProgressWidgetLiesOverTheTopOfTheViewport)
{
    QWidget progress(window.get());
    progress.resize(50, 24);
    window->SetProgressWidget(&progress);
    EXPECT_TRUE(progress.isHidden());
    window->ShowProgressWidget();
    EXPECT_TRUE(progress.isVisible());
    // The widget keeps its height of 24 and is stretched to the viewport's width. The origin is
    // mapped to the window because a child's geometry is relative to its parent.
    EXPECT_EQ(progress.geometry(), QRect(view()->mapTo(window.get(), QPoint(0, 0)), QSize(view()->width(), 24)));
    window->SetProgressWidget(nullptr);
    EXPECT_TRUE(progress.isHidden());
}
