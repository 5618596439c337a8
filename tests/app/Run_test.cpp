// The drawing run: a completed run and its caption, cancelled and failed
// runs (an earlier drawing comes back), the worker's options after a
// cancel, the coloration and grey reruns, and what the window holds off
// while it polls the worker.

#include "DrawingWindowTest.h"

#include "appframework/ModalDialogRunner.h"
#include "tests/support/CriticalLog.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using AppTest::DrawingWindowTest;

// Runs the drawing worker through the window and compares pixels, flags and captions with what a
// finished, cancelled or failed run should leave. A stage observer, called as the worker enters
// and leaves its stages, is the lever: it cancels, throws, counts or waits at a chosen stage. The
// window's run() returns when the run is over, so the checks can follow it directly. The buffers
// tell the outcome: a finished drawing is equal in result and workPlane, and an interrupted rerun
// leaves the earlier result. Observers refer to variables of the test, so they are removed before
// the window goes.
class Run : public DrawingWindowTest
{
protected:
    void TearDown() override
    {
        // Some tests set an observer and leave it in place. It refers to variables of the finished
        // test body, so it goes before the base class takes the window down; a test may also have
        // no window left.
        if (window)
            PluginUIProbe::worker(*window).setStageObserver({});
        DrawingWindowTest::TearDown();
    }

    /// Runs with `observer` watching the worker's stages.
    void runWatched(PluginUI& w, LumbraFilterThread::StageObserver observer)
    {
        // Set before the run so that its first stage is seen too, and removed after it so that a
        // later run in the same test is not cancelled again.
        PluginUIProbe::worker(w).setStageObserver(std::move(observer));
        w.run();
        PluginUIProbe::worker(w).setStageObserver({});
    }

    /// Every colour sample 255 and alpha that of the photo.
    bool isWhiteWithPhotoAlpha(const std::vector<unsigned char>& rgba) const
    {
        // Four bytes make a pixel, with alpha last. Alpha is compared with the same byte of the
        // photo, so both must have the same size and layout.
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] != 255 || rgba[i + 1] != 255 || rgba[i + 2] != 255 || rgba[i + 3] != photo.pixels[i + 3])
                return false;
        // An empty buffer has no wrong pixel, but must not pass for a white picture.
        return !rgba.empty();
    }

    // QProgressBar marks the reset state by a value one below its minimum, which differs from a
    // run standing at its start.
    static bool progressReset(const PluginUI& w) { return w.progressBar->value() == w.progressBar->minimum() - 1; }
};

// The caption is put together from the run's options: blur item 0 adds nothing, 1 adds Photo, 2
// adds Blur, and an applied surface adds its page's title after a plus sign. Item 1 with the
// surface gives Lumbra & Photo + Canvas.
struct CaptionCase
{
    int kindItem;
    bool surface;
    const char* caption;
};

TEST_F(Run, CompletedRunShowsTheDrawingWithItsCaption)
{
    // The English catalogue titles the surface page "Canvas".
    const CaptionCase cases[] = {
        {1, true, "After ( Lumbra & Photo + Canvas )"},
        {1, false, "After ( Lumbra & Photo )"},
        {0, false, "After ( Lumbra )"},
        {2, true, "After ( Lumbra & Blur + Canvas )"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.caption);
        PluginUI& w = makeWithPhoto();
        w.comboBlurKind->setCurrentIndex(c.kindItem);
        w.faceIsApply->setChecked(c.surface);
        w.run();
        // The flag is static, shared by all windows, so it tells about the latest run and not
        // about this window.
        EXPECT_FALSE(PluginUI::runWasCancelled);
        EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
        EXPECT_FALSE(PluginUIProbe::drawingSaved(w));
        EXPECT_TRUE(PluginUIProbe::previewSuppressed(w));
        EXPECT_EQ(w.btnAfter->text().toStdString(), c.caption);
        EXPECT_TRUE(w.btnAfter->isChecked()) << "the after view shows the drawing";

        DataUtils& data = PluginUIProbe::data(w);
        const std::vector<unsigned char> result = pixels(data.result);
        // The finished work plane has been copied into the shown result. The two checks after it
        // rule out that both are merely blank, or still the photo.
        EXPECT_EQ(result, pixels(data.workPlane));
        EXPECT_FALSE(isWhiteWithPhotoAlpha(result));
        EXPECT_NE(result, photo.pixels);

        // From here on the window must be back at rest: bar reset, controls on, Run button up,
        // normal cursor and the worker no longer polled.
        EXPECT_TRUE(progressReset(w));
        EXPECT_EQ(w.progressBar->maximum(), 10000);
        EXPECT_TRUE(w.mainWindowFrame->isEnabled());
        EXPECT_TRUE(w.ToolFrameWithoutCancel->isEnabled());
        EXPECT_FALSE(w.btnRun->isChecked());
        EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
        EXPECT_FALSE(PluginUIProbe::workerBusy(w));
    }
}

TEST_F(Run, CaptionFollowsTheLanguageWhileAResultIsShown)
{
    PluginUI& w = makeWithPhoto();
    w.comboBlurKind->setCurrentIndex(1);
    w.run();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
    // Setting the language writes the button texts anew. The caption must be rebuilt with the
    // run's options and not fall back to the plain After.
    w.setLang(QStringLiteral("en"));
    EXPECT_EQ(w.btnAfter->text(), QStringLiteral("After ( Lumbra & Photo )"));
}

TEST_F(Run, CancelRightAfterTheStartLeavesWhiteWithTheAlphaKept)
{
    PluginUI& w = makeWithPhoto();
    LumbraFilterThread& thread = PluginUIProbe::worker(w);
    // Whichever stage starts first sets the flag, so the run ends before anything is drawn and the
    // result stays the white it was prepared with.
    runWatched(w, [&](FilterStage, bool starting) {
        if (starting)
            thread.setCancel();
    });
    EXPECT_TRUE(PluginUI::runWasCancelled);
    EXPECT_FALSE(PluginUIProbe::hasDrawing(w));
    EXPECT_TRUE(isWhiteWithPhotoAlpha(pixels(PluginUIProbe::data(w).result)));
    EXPECT_TRUE(w.btnAfter->isChecked());
    EXPECT_EQ(w.btnAfter->text(), QStringLiteral("After"));
    EXPECT_TRUE(progressReset(w));
    EXPECT_TRUE(w.mainWindowFrame->isEnabled());

    // A worker that never ran gets a scale of 1.0 back, not 0.0.
    PreFilterOption pre;
    FilterOption filt;
    BluringOption blur;
    SurfaceOption surface;
    // Starting from -1 shows that the call below really writes the scale, as neither 0.0 nor 1.0
    // could then be left over.
    float coloration = -1.0f, scale = -1.0f;
    thread.getFilterParam(pre, filt, blur, surface, coloration, scale);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(filt.angle, 0) << "the options before the cancelled run";

    // The next run draws in full.
    w.run();
    // The cancel belongs to the one run: a flag left set in the worker would stop this one as
    // well.
    EXPECT_FALSE(PluginUI::runWasCancelled);
    EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
}

TEST_F(Run, FirstRunCutWhileStrokesArePlacedIsNoFinishedDrawing)
{
    // The worker finishes a cut stroke placement as a partial drawing with
    // the cancel flag consumed; the window still counts the run interrupted.
    PluginUI& w = makeWithPhoto();
    LumbraFilterThread& thread = PluginUIProbe::worker(w);
    // Unlike a cancel at the first stage, this one comes when part of the drawing can already
    // exist. The stage's start is chosen because the observer is also called when a stage ends.
    runWatched(w, [&](FilterStage stage, bool starting) {
        if (starting && stage == FilterStage::Strokes)
            thread.setCancel();
    });
    EXPECT_TRUE(PluginUI::runWasCancelled);
    EXPECT_FALSE(PluginUIProbe::hasDrawing(w));
    EXPECT_EQ(w.btnAfter->text(), QStringLiteral("After"));

    w.run();
    EXPECT_FALSE(PluginUI::runWasCancelled);
    EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
}

// One way to break off a second run: the stage, how it is broken, and the number of critical log
// lines expected. A cancel is the user's wish and logs nothing; a failure logs one line.
struct Interruption
{
    const char* what;
    FilterStage at;
    bool raise;           // the stage throws instead of being cancelled
    int criticalLines;
};

TEST_F(Run, InterruptedRunAfterACompletedOneBringsTheEarlierDrawingBack)
{
    // A failure counts as a cancel; a cut stroke placement, which the
    // worker finishes as a partial drawing, must not replace a finished one.
    const Interruption cases[] = {
        {"cancel at the pre-stage", FilterStage::PreFilter, false, 0},
        {"failure while placing strokes", FilterStage::Strokes, true, 1},
        {"cancel while placing strokes", FilterStage::Strokes, false, 0},
    };
    for (const Interruption& c : cases) {
        SCOPED_TRACE(c.what);
        PluginUI& w = makeWithPhoto();
        w.run();
        ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
        DataUtils& data = PluginUIProbe::data(w);
        const std::vector<unsigned char> earlier = pixels(data.result);
        // The drawing is marked saved so that the check below can show that the flag, too,
        // survives the interrupted run.
        PluginUIProbe::standInDrawing(w, true); // and saved

        // Other options than those of the finished run, so the worker has something to do and the
        // return to the earlier options can be seen.
        w.WatercolorBox->setIntValue(10);
        LumbraFilterThread& thread = PluginUIProbe::worker(w);
        // Created after the completed run, so its lines come from the interrupted one.
        TestSupport::CriticalLog log;
        runWatched(w, [&](FilterStage stage, bool starting) {
            if (!starting || stage != c.at)
                return;
            // Thrown inside the worker's stage. The worker has to catch it, as an exception
            // leaving a thread would end the program.
            if (c.raise)
                throw std::runtime_error("disk gone");
            thread.setCancel();
        });
        EXPECT_TRUE(PluginUI::runWasCancelled);
        EXPECT_EQ(log.lines().size(), c.criticalLines) << log.joined().toStdString();
        EXPECT_EQ(pixels(data.result), earlier);
        EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
        EXPECT_TRUE(PluginUIProbe::drawingSaved(w));
        EXPECT_EQ(w.btnAfter->text(), QStringLiteral("After ( Lumbra )"));

        // The worker holds the options of the completed run again.
        FilterOption filt;
        PreFilterOption restored;
        BluringOption blur;
        SurfaceOption surface;
        float coloration = 0.0f, scale = 0.0f;
        thread.getFilterParam(restored, filt, blur, surface, coloration, scale);
        // The interrupted run had Watercolor at 10. The worker must give back the value for
        // position 0, or the next run would compare its options with those of a drawing that is
        // not shown.
        EXPECT_EQ(restored.spatialFalloff, 0.12f) << "Watercolor's first position";
    }
}

TEST_F(Run, RunAfterACutStrokePlacementDrawsInFull)
{
    PluginUI& w = makeWithPhoto();
    w.run();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
    DataUtils& data = PluginUIProbe::data(w);
    const std::vector<unsigned char> full = pixels(data.result);
    LumbraFilterThread& thread = PluginUIProbe::worker(w);
    // Builds an observer for one stage. The stage is copied into it because the parameter is gone
    // by the time the observer is called, while the worker outlives both runs.
    auto cancelAt = [&](FilterStage at) {
        return [&thread, at](FilterStage stage, bool starting) {
            if (starting && stage == at)
                thread.setCancel();
        };
    };

    // Other options cancelled at the pre-stage leave the strokes pending;
    // the same options again are cut while their strokes are placed.
    w.WatercolorBox->setIntValue(20);
    // The sequence is Watercolor 0 finished, 20 cancelled early, then 0 cut at the strokes. After
    // that the options equal those of the finished drawing, yet the strokes in the worker are
    // incomplete.
    runWatched(w, cancelAt(FilterStage::PreFilter));
    ASSERT_TRUE(PluginUI::runWasCancelled);
    w.WatercolorBox->setIntValue(0);
    runWatched(w, cancelAt(FilterStage::Strokes));
    ASSERT_TRUE(PluginUI::runWasCancelled);
    // Both interruptions have left the first drawing on show, so a difference after the next run
    // can come from that run alone.
    ASSERT_EQ(pixels(data.result), full);

    // If the worker took the cut strokes for finished because the options are unchanged, this run
    // would show the partial drawing.
    w.run();
    EXPECT_FALSE(PluginUI::runWasCancelled);
    EXPECT_EQ(pixels(data.result), full) << "not the partial drawing of the cut run";
}

TEST_F(Run, FailedFirstRunLeavesNoResult)
{
    PluginUI& w = makeWithPhoto();
    TestSupport::CriticalLog log;
    runWatched(w, [](FilterStage stage, bool starting) {
        if (starting && stage == FilterStage::Strokes)
            throw std::bad_alloc();
    });
    EXPECT_TRUE(PluginUI::runWasCancelled);
    EXPECT_FALSE(PluginUIProbe::hasDrawing(w));
    // Memory failure is reported in fixed words, whereas a runtime_error is logged with its own
    // text, as in the coloration test below.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Drawing run failed: out of memory")});
    EXPECT_TRUE(isWhiteWithPhotoAlpha(pixels(PluginUIProbe::data(w).result)));
}

TEST_F(Run, ColorationRerunsOnlyAfterACompletedRun)
{
    PluginUI& w = makeWithPhoto();
    DataUtils& data = PluginUIProbe::data(w);
    const std::vector<unsigned char> before = pixels(data.result);
    w.Colorize->setIntValue(90);
    // The slot is called directly before a first run. It must refuse, since there are no strokes
    // to colour yet.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "interpolate"));
    EXPECT_EQ(pixels(data.result), before) << "nothing to recolour yet";
    EXPECT_FALSE(PluginUIProbe::hasDrawing(w));

    w.Colorize->setIntValue(0);
    w.run();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
    const std::vector<unsigned char> grey = pixels(data.result);

    bool strokesPlaced = false;
    // Watches for the stroke stage: a rerun for coloration should reuse the strokes already
    // placed, which the unchanged false below shows.
    PluginUIProbe::worker(w).setStageObserver(
        [&](FilterStage stage, bool) { strokesPlaced |= stage == FilterStage::Strokes; });
    w.Colorize->setIntValue(90);
    // Sends the control's signal instead of calling the slot, so the connection between them is
    // tested as well. The rerun is over when this line returns, and the pixels can be compared at
    // once.
    emit w.Colorize->valueChanged(w.Colorize->doubleValue());
    EXPECT_FALSE(strokesPlaced);
    EXPECT_NE(pixels(data.result), grey);
    EXPECT_EQ(pixels(data.result), pixels(data.workPlane));
    EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
    EXPECT_TRUE(progressReset(w));
    EXPECT_FALSE(PluginUIProbe::workerBusy(w));
}

TEST_F(Run, ColorationRerunSwitchesToTheDrawingUnlessTheDrawingPagePreviews)
{
    PluginUI& w = makeWithPhoto();
    w.run();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
    struct ViewCase
    {
        const char* what;
        int tab;
        int coloration;
        // The after view is expected to be on after the rerun. Tab 0 previews in the before view
        // and keeps it; from tab 3 the window switches to the drawing.
        bool afterView;
    } const cases[] = {
        {"drawing page, before view", 0, 50, false},
        {"surface page, before view", 3, 70, true},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        w.tabWidget->setCurrentIndex(c.tab);
        w.setBefore(true);
        // The two cases use different values, 50 and 70, so each of them asks for a real change of
        // colour.
        w.Colorize->setIntValue(c.coloration);
        ASSERT_TRUE(QMetaObject::invokeMethod(&w, "interpolate"));
        EXPECT_EQ(w.btnAfter->isChecked(), c.afterView);
        // The result is renewed in both cases; the tab decides just which view is shown.
        EXPECT_EQ(pixels(PluginUIProbe::data(w).result), pixels(PluginUIProbe::data(w).workPlane));
    }
}

TEST_F(Run, FailedColorationRerunKeepsTheDrawing)
{
    PluginUI& w = makeWithPhoto();
    w.run();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
    DataUtils& data = PluginUIProbe::data(w);
    const std::vector<unsigned char> drawing = pixels(data.result);
    // Fails the one stage this rerun needs. Nothing of the half-done work may reach the result,
    // and the earlier drawing still counts as finished.
    PluginUIProbe::worker(w).setStageObserver([](FilterStage stage, bool starting) {
        if (starting && stage == FilterStage::Coloration)
            throw std::runtime_error("disk gone");
    });
    TestSupport::CriticalLog log;
    w.Colorize->setIntValue(80);
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "interpolate"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Drawing run failed: disk gone")});
    EXPECT_EQ(pixels(data.result), drawing);
    EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
    EXPECT_TRUE(progressReset(w));
}

TEST_F(Run, GreySwitchRedrawsTheMixedBackground)
{
    PluginUI& w = makeWithPhoto();
    DataUtils& data = PluginUIProbe::data(w);
    w.blurGrayLumbra->setChecked(true);
    // Without a finished run there is no background to redraw, so the result must stay the photo
    // it was filled with.
    w.setBlurGrayed();
    EXPECT_EQ(pixels(data.result), photo.pixels) << "refused before the first run";

    // Photo mixed in where the blue pencil marked.
    w.blurGrayLumbra->setChecked(false);
    w.comboBlurKind->setCurrentIndex(1);
    data.pushState(Change_Strokes);
    // The mark value applies to the marks made after it, so it is set before each shape: 2 for the
    // line from (50, 45) to (90, 45), 1 for the circle.
    data.markValue = 2;
    data.MarkStroke(Tavil::Detail::PointT<float>(50, 45), Tavil::Detail::PointT<float>(90, 45), 3.0f);
    data.markValue = 1;
    data.MarkCircle(Tavil::Detail::PointT<float>(10, 10), 4);
    w.run();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
    // The marks and options stay the same from here on, so the grey switch alone accounts for a
    // difference between the two pictures.
    const std::vector<unsigned char> coloured = pixels(data.result);

    w.blurGrayLumbra->setChecked(true);
    w.setBlurGrayed();
    const std::vector<unsigned char> grey = pixels(data.result);
    EXPECT_NE(grey, coloured);
    EXPECT_EQ(grey, pixels(data.workPlane));
    EXPECT_TRUE(w.btnAfter->isChecked());
    EXPECT_TRUE(progressReset(w));
}

// Lets a stage of the worker wait until the GUI side has looked around.
class Gate
{
public:
    // Gives up after 20 seconds, so a test whose GUI side never opens the gate ends with failed
    // checks rather than hanging. Opening before the wait counts too, because the flag is looked
    // at first.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; });
    }
    void open()
    {
        {
            // The flag changes under the mutex, so a waiter cannot test it and fall asleep between
            // the change and the notification.
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // There is no way to close the gate again, so each run that has to be held needs a gate of its
    // own.
    bool m_open = false;
};

TEST_F(Run, WhilePollingTheControlsAreOffAndNothingTouchesTheWorker)
{
    PluginUI& w = makeWithPhoto();
    int dialogs = 0;
    // Counts a dialog instead of showing it. A real one would block the test in its own event
    // loop.
    const Tavil::GUI::ModalDialogRunner previous = Tavil::GUI::setModalDialogRunner([&](QDialog&) {
        ++dialogs;
        return 0;
    });

    Gate gate;
    // Raised on the worker's thread and read on this one, hence atomic; looked and dialogs stay on
    // the GUI side.
    std::atomic<int> writes{0};
    bool looked = false;
    QTimer watch;
    // An interval of zero fires on each turn of the event loop, which the window keeps turning
    // while it polls the worker.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (looked || !PluginUIProbe::worker(w).isRunning())
            return;
        // Set before anything else happens, so that a nested event loop in one of the calls below
        // cannot start a second round.
        looked = true;
        EXPECT_TRUE(PluginUIProbe::workerBusy(w));
        EXPECT_FALSE(w.mainWindowFrame->isEnabled());
        EXPECT_FALSE(w.ToolFrameWithoutCancel->isEnabled());
        EXPECT_TRUE(w.btnCancel->isEnabled());
        EXPECT_TRUE(w.btnRun->isChecked());
        EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
        // The checks above needed a worker that surely was not finished. It may go on now: run()
        // is still further up the call stack, so the window stays busy during the triggers below.
        gate.open();
        // The menu and the shortcuts stay live while the worker runs.
        int menus = 0;
        for (QAction* bar : w.windowMenuBar()->actions()) {
            QMenu* menu = bar->menu();
            if (!menu || (bar->text() != QLatin1String("&File") && bar->text() != QLatin1String("&Run")))
                continue;
            ++menus;
            // Quit is left out because it would end the window in the middle of the run. Among the
            // others are the items that open, save, print and run.
            for (QAction* action : menu->actions())
                if (!action->text().contains(QLatin1String("Quit")))
                    action->trigger();
        }
        EXPECT_EQ(menus, 2) << "the File and Run menus";
        w.setBlurGrayed();
        ASSERT_TRUE(QMetaObject::invokeMethod(&w, "interpolate"));
    });
    watch.start();
    runWatched(w, [&](FilterStage stage, bool starting) {
        if (starting && stage == FilterStage::Resample)
            gate.wait();
        if (starting && stage == FilterStage::Write)
            ++writes;
    });
    Tavil::GUI::setModalDialogRunner(previous);

    // Guards the checks around it: had the timer never found the worker running, no action would
    // have been tried and the counts would prove nothing.
    EXPECT_TRUE(looked);
    // The write stage starts once per run, so a second run started from the menu or by the slots
    // would show as 2.
    EXPECT_EQ(writes.load(), 1) << "one run only";
    EXPECT_EQ(dialogs, 0) << "no open, save or print dialog";
    EXPECT_FALSE(PluginUI::runWasCancelled);
    EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
}

TEST_F(Run, CancelButtonInterruptsTheRunAndKeepsTheWindow)
{
    PluginUI& w = makeWithPhoto();
    w.run();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(w));
    DataUtils& data = PluginUIProbe::data(w);
    const std::vector<unsigned char> earlier = pixels(data.result);
    w.WatercolorBox->setIntValue(20);

    QStringList questions;
    const Tavil::GUI::ModalDialogRunner previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
        questions.append(dialog.windowTitle());
        // Answers the question about cancelling with Yes, so the click below goes through to the
        // worker.
        return int(QMessageBox::Yes);
    });
    Gate gate;
    bool clicked = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (clicked || !PluginUIProbe::worker(w).isRunning())
            return;
        clicked = true;
        // The click, with its question and answer, is over before the gate opens. The worker
        // therefore finds the cancel flag set when it goes on from the resampling stage, and
        // cannot finish first.
        w.btnCancel->click();
        gate.open();
    });
    watch.start();
    runWatched(w, [&](FilterStage stage, bool starting) {
        if (starting && stage == FilterStage::Resample)
            gate.wait();
    });
    Tavil::GUI::setModalDialogRunner(previous);

    // One question and no more, so the cancel did not go on to ask about closing the window or
    // losing the drawing.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Warning")});
    EXPECT_TRUE(PluginUI::runWasCancelled);
    EXPECT_EQ(pixels(data.result), earlier);
    EXPECT_TRUE(PluginUIProbe::hasDrawing(w));
    EXPECT_EQ(w.result(), 0) << "the window was not closed";
}

TEST_F(Run, WithoutAnImageNothingRuns)
{
    PluginUI& w = make();
    bool started = false;
    // A run that is refused must not reach the worker at all, so even the start of a first stage
    // would be an error.
    PluginUIProbe::worker(w).setStageObserver([&](FilterStage, bool) { started = true; });
    w.run();
    EXPECT_FALSE(started);
    // A run that could not start counts as cancelled, so a caller looking at the flag does not
    // expect a drawing.
    EXPECT_TRUE(PluginUI::runWasCancelled);
    EXPECT_FALSE(PluginUIProbe::hasDrawing(w));
}

} // namespace
