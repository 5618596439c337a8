// What the marching ants cost while nothing else happens: frames only when
// the stripes move a pixel, each redrawing only the band along the outline,
// and no frames at all without ants on screen.

#include "TestImages.h"
#include "ViewTestSupport.h"

#include "core/PixelPlane.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/FramePresenter.h"
#include "view/GLSurface.h"
#include "view/ViewClock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Tavil;
using namespace Tavil::GPU;
using Detail::RectT;

namespace {

const auto kPriority = Decoration::ePriority(2);
constexpr int kImageShape = 2;
constexpr int kRectShape = 1;
// Where the outline lies on screen: the decoration's rectangle from
// (60, 40), 120 x 80 pixels.
const RectT<int> kOutline(60, 40, 180, 120);

// Counts update requests: on the view's GL surface each is one frame drawn;
// on a top-level window each is a composition of the whole window.
class FrameCounter : public QObject {
public:
    int frames = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        frames += event->type() == QEvent::UpdateRequest;
        return QObject::eventFilter(watched, event);
    }
};

// What the screen shows where `widget` lies.
QImage onScreen(const QWidget& widget)
{
    const QPoint corner = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether the screen shows `frame` where the top-level `widget` lies. Other
// tests' windows may be mapped over it meanwhile: it is raised before each
// look, for a while.
testing::AssertionResult screenShows(QWidget& widget, const QImage& frame)
{
    QImage shown;
    if (QTest::qWaitFor(
            [&] {
                widget.raise();
                shown = onScreen(widget);
                return shown == frame;
            },
            2000))
        return testing::AssertionSuccess();
    if (shown.size() != frame.size())
        return testing::AssertionFailure() << "the screen shows another size";
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (shown.pixel(x, y) != frame.pixel(x, y))
                return testing::AssertionFailure() << "the screen differs at " << x << "," << y << ": "
                                                   << QColor(shown.pixel(x, y)).name().toStdString() << " instead of "
                                                   << QColor(frame.pixel(x, y)).name().toStdString();
    return testing::AssertionFailure() << "the screen differs";
}

} // namespace

// A 300 x 200 view filled by a photo-like image at zoom 1, and a decoration
// built as the preview rectangle's: a picture under an ants rectangle.
class AntsIdle : public testing::Test {
protected:
    static void SetUpTestSuite() { ViewTest::app(); }
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    void start()
    {
        setViewClock([this] { return m_now; });
        m_image = ViewTest::makePyramid(600, 400, ViewTest::gradient);
        const auto picture = ViewTest::makePyramid(kOutline.width(), kOutline.height(),
                                                   [](int x, int y) { return QColor(200, (x * 3) % 256, y % 256); });
        m_picture = DataStorage::PixelPlane(*picture);
        m_decoration.BeginConstruct(DataView::DrawEffect_Overlay, 1.0f, true, kPriority);
        m_decoration.DrawImage(m_picture, m_picture.rect(), Detail::PointT<double>(0, 0), true, kImageShape);
        m_decoration.SetDrawEffect(DataView::DrawEffect_Ants);
        m_decoration.SetLineColor(QColor(255, 255, 255));
        m_decoration.DrawRect(RectT<double>(0, 0, kOutline.width(), kOutline.height()), false, true, kRectShape);
        m_decoration.EndConstruct();
        tAffineTransform<double> at;
        at.translate(kOutline.x0, kOutline.y0);
        m_decoration.SetTransform(at);

        m_view = std::make_unique<FastViewport>();
        m_view->resize(300, 200);
        m_view->Connect(m_image.get(), DataView::DrawEffect_MainPlane, 1.0f);
        m_view->Connect(&m_decoration);
        m_view->SetImagePivot(DPoint(150, 100));
        ASSERT_TRUE(ViewTest::showAndWait(*m_view));
        ASSERT_TRUE(m_view->context() && m_view->context()->surface());
        QWindow* surface = m_view->context()->surface();
        surface->installEventFilter(&m_counter);
        m_view->GrabFrameGPU();
        // The paints asked for by building it.
        for (int round = 0; round < 20 && painted(); ++round) {
        }
    }
    void stop()
    {
        m_view->DisconnectAll();
        m_view.reset();
        setViewClock(ClockSource());
    }

    /// The animation timer's step after `ms` more on the view clock.
    void advance(qint64 ms)
    {
        m_now += ms;
        m_view->AdvanceAnimationClock();
    }
    /// Delivers what is pending; true when the view painted a frame.
    bool painted()
    {
        const int before = m_counter.frames;
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        return m_counter.frames != before;
    }
    /// Waits for a frame the view was asked for.
    bool paintArrives()
    {
        const int before = m_counter.frames;
        return QTest::qWaitFor([&] { return m_counter.frames != before; }, 2000);
    }

    qint64 m_now = 100000;
    std::unique_ptr<DataStorage::DataPyramid> m_image;
    DataStorage::PixelPlane m_picture;
    Decoration m_decoration;
    std::unique_ptr<FastViewport> m_view;
    FrameCounter m_counter;
};

TEST_F(AntsIdle, AnAntsStepRedrawsOnlyTheBandAlongTheOutline)
{
    const QImage start = m_view->GrabFrameGPU();
    ASSERT_FALSE(m_view->FullRepaintPending());
    advance(2 * 32);
    ASSERT_TRUE(m_view->AntsMoved());
    const QImage stepped = m_view->GrabFrameGPU();
    EXPECT_NE(stepped, start) << "the stripes moved";

    const Detail::tRegion<int>& region = m_view->LastFrameRegion();
    ASSERT_FALSE(region.isEmpty());
    const RectT<int> around(kOutline.x0 - 3, kOutline.y0 - 3, kOutline.x1 + 3, kOutline.y1 + 3);
    const RectT<int> inside(kOutline.x0 + 3, kOutline.y0 + 3, kOutline.x1 - 3, kOutline.y1 - 3);
    for (const RectT<int>& r : region) {
        SCOPED_TRACE(testing::Message() << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1);
        EXPECT_EQ(r & around, r) << "beyond the band";
        EXPECT_TRUE((r & inside).isEmpty()) << "inside the outline";
    }

    // Nothing was left stale: a whole frame at the same step is the same.
    m_view->SetBgrColor(QColor(0, 0, 0));
    m_view->SetBgrColor(QColor(136, 136, 136));
    const QImage whole = m_view->GrabFrameGPU();
    EXPECT_EQ(m_view->LastFrameRegion().BoundsBox(), RectT<int>(0, 0, 300, 200));
    ASSERT_EQ(whole.size(), stepped.size());
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            ASSERT_EQ(stepped.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
}

TEST_F(AntsIdle, TicksThatMoveNoPixelAskForNoFrame)
{
    ASSERT_TRUE(m_view->AnimationTimerRunning());
    // The stripes move 16 pixels a second: one 32 ms tick moves them half
    // a pixel, the second a whole one.
    advance(32);
    EXPECT_EQ(m_view->AnimationTicks(), 1);
    EXPECT_FALSE(painted());
    advance(32);
    EXPECT_TRUE(paintArrives());
    EXPECT_TRUE(m_view->AnimationTimerRunning());
}

TEST_F(AntsIdle, WithoutAntsOnScreenNothingIsRepainted)
{
    struct Case {
        const char* name;
        std::function<void(Decoration&)> change;
    } cases[] = {
        {"outline hidden, picture shown", [](Decoration& d) {
             d.BeginUpdate();
             d.UpdateVisible(kRectShape, false);
             d.EndUpdate();
         }},
        {"decoration hidden", [](Decoration& d) { d.SetVisible(false); }},
        {"decoration scrolled out of view", [](Decoration& d) {
             tAffineTransform<double> away;
             away.translate(1000, 1000);
             d.SetTransform(away);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            stop();
            start();
        }
        c.change(m_decoration);
        EXPECT_TRUE(paintArrives()) << "the change itself is shown";
        EXPECT_FALSE(m_view->AnimationTimerRunning());
        for (int step = 0; step < 10; ++step) {
            advance(32);
            ASSERT_FALSE(painted()) << step;
        }
    }
}

TEST_F(AntsIdle, MinimizedWindowStopsTheAnimation)
{
    ASSERT_TRUE(m_view->AnimationTimerRunning());
    m_view->showMinimized();
    EXPECT_FALSE(m_view->AnimationTimerRunning());
    m_view->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->GrabFrameGPU();
    EXPECT_TRUE(m_view->AnimationTimerRunning()) << "the ants march again";
}

TEST_F(AntsIdle, AFrameLeavesTheTopLevelWindowAlone)
{
    FrameCounter window;
    m_view->installEventFilter(&window);
    m_view->windowHandle()->installEventFilter(&window);
    advance(2 * 32);
    ASSERT_TRUE(paintArrives());
    EXPECT_EQ(window.frames, 0) << "an ants step composed the whole window again";
    m_view->SetBgrColor(QColor(0, 0, 0));
    ASSERT_TRUE(paintArrives());
    EXPECT_EQ(window.frames, 0) << "a whole frame composed the whole window again";
}

TEST_F(AntsIdle, TheScreenShowsEveryFrameWhole)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"first frame", [] {}},
        {"ants step", [this] { advance(2 * 32); }},
        {"another ants step", [this] { advance(4 * 32); }},
        {"zoomed out, with margins", [this] { m_view->SetImageZoom(0.4); }},
        {"ants step with margins", [this] { advance(2 * 32); }},
        {"zoomed in and moved", [this] { m_view->SetImagePivotZoom(DPoint(420, 260), 1.5); }},
        {"outline hidden",
         [this] {
             m_decoration.BeginUpdate();
             m_decoration.UpdateVisible(kRectShape, false);
             m_decoration.EndUpdate();
         }},
        {"background", [this] { m_view->SetBgrColor(QColor(20, 40, 60)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_TRUE(screenShows(*m_view, m_view->GrabFrameGPU()));
    }
}

TEST_F(AntsIdle, WhereFramesAreSwappedEachIsDrawnWhole)
{
    struct Case {
        const char* name;
        bool partCopies;
        bool partialAntsFrame;
    } cases[] = {
        {"parts copied from a kept back buffer", true, true},
        {"buffers swapped", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        OGL::FramePresenter::AllowPartCopies(c.partCopies);
        start();
        OGL::FramePresenter::AllowPartCopies(true);
        EXPECT_EQ(m_view->context()->keepsLastFrame(), c.partCopies);
        advance(2 * 32);
        const QImage frame = m_view->GrabFrameGPU();
        EXPECT_EQ(m_view->LastFrameRegion().BoundsBox() != RectT<int>(0, 0, 300, 200), c.partialAntsFrame);
        EXPECT_TRUE(screenShows(*m_view, frame));
    }
}
