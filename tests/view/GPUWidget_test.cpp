/*
 * Checks when a GPU widget sets up and tears down its GL state and how it tracks the current
 * context. The widgets record their callbacks as strings, so a test shows one, grabs a frame and
 * reads the order of calls back. The other tests compare Qt's current context with each widget's
 * own, and call in from a second thread.
 */
#include "tests/support/CriticalLog.h"
#include "ViewTestSupport.h"

#include "view/Context.h"
#include "view/GLSurface.h"

#include <QOpenGLContext>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tavil::GPU;

// The application object is made once for the suite because Qt needs it before the first widget is
// constructed.
class GPUWidgetTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ViewTest::app(); }
};

TEST_F(GPUWidgetTest, ShowInitialisesBeforeTheFirstPaintAndHideCleansUp)
{
    ViewTest::RecordingWidget widget;
    ASSERT_TRUE(ViewTest::showAndWait(widget));
    widget.GrabFrameGPU();
    ASSERT_TRUE(widget.IsValidGPU());
    ASSERT_GE(widget.calls.size(), 3u);
    EXPECT_EQ(widget.calls[0], "init");
    EXPECT_EQ(widget.calls[1], "resize 64x48");
    EXPECT_NE(std::find(widget.calls.begin(), widget.calls.end(), "paint"), widget.calls.end());

    // Emptying the record makes the next comparison cover only what hiding adds.
    widget.calls.clear();
    widget.hide();
    EXPECT_EQ(widget.calls, std::vector<std::string>{"cleanup"});
    EXPECT_FALSE(widget.IsValidGPU());

    widget.calls.clear();
    ASSERT_TRUE(ViewTest::showAndWait(widget));
    widget.GrabFrameGPU();
    ASSERT_GE(widget.calls.size(), 2u);
    EXPECT_EQ(widget.calls[0], "init");
    EXPECT_EQ(widget.calls[1], "resize 64x48");
}

TEST_F(GPUWidgetTest, MakeCurrentNestsAndASecondWidgetDisplacesForOneLevel)
{
    ViewTest::RecordingWidget first;
    ViewTest::RecordingWidget second;
    ASSERT_TRUE(ViewTest::showAndWait(first));
    ASSERT_TRUE(ViewTest::showAndWait(second));
    first.GrabFrameGPU();
    second.GrabFrameGPU();
    ASSERT_TRUE(first.IsValidGPU() && second.IsValidGPU());
    QOpenGLContext* firstGL = first.context()->surface()->context();
    QOpenGLContext* secondGL = second.context()->surface()->context();

    // The first widget's levels run 1, 2, 1, 2. The second then displaces it at the cost of one
    // level, so one further release leaves nothing current.
    ASSERT_TRUE(first.MakeCurrentGPU());
    ASSERT_TRUE(first.MakeCurrentGPU());
    first.DoneCurrentGPU();
    EXPECT_EQ(QOpenGLContext::currentContext(), firstGL) << "one of two levels released";
    ASSERT_TRUE(first.MakeCurrentGPU());
    ASSERT_TRUE(second.MakeCurrentGPU());
    EXPECT_EQ(QOpenGLContext::currentContext(), secondGL);
    second.DoneCurrentGPU();
    EXPECT_EQ(QOpenGLContext::currentContext(), firstGL) << "returning makes the first current again";
    // The second widget took one of the first's two levels.
    first.DoneCurrentGPU();
    EXPECT_EQ(OGL::GetActiveContext(), nullptr);
    EXPECT_EQ(first.currentContext(), nullptr);
}

TEST_F(GPUWidgetTest, OtherThreadsAreRefused)
{
    ViewTest::RecordingWidget widget;
    ASSERT_TRUE(ViewTest::showAndWait(widget));
    widget.GrabFrameGPU();
    TestSupport::CriticalLog log;
    // Starts true, so only a refusal can make it false. Waiting for the thread to end keeps the
    // later read free of a race.
    bool result = true;
    QThread* thread = QThread::create([&] { result = widget.MakeCurrentGPU(); });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.contains("Attempt call GPU function from other thread\n"));
}
