// The live preview: retuned options, the stages each change recomputes,
// the before/after views, tab changes, the hint panel and F1.

#include "DrawingWindowTest.h"

#include "view/FastViewport.h"
#include "view/Navigator.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

using AppTest::DrawingWindowTest;
using AppTest::WindowTest;

// Checks how control values turn into the options of the drawing stages and how much of the
// preview a change recomputes. The FixOptions cases fill the options by hand and call fixOptions,
// which rewrites them in place. The Preview cases open a photo, drive the window and read the
// probe's flags: -1 before any preview, then 1 or 2 for one of two stages, 3 for both and 0 when
// the earlier results could be kept. Those flags compare with the previous preview, so the order
// of the steps within a case matters. The remaining cases cover views, tabs, hints and the help
// key.
class FixOptions : public WindowTest {};

// first and second are the spatialFalloff and rangeFalloff expected after the call, both derived
// from the single input value.
struct WatercolorCase
{
    const char* what;
    float watercolor;
    bool colorStrokes;
    float first;
    float second;
};

TEST_F(FixOptions, WatercolorKeepsItsFirstPositionAndScalesTheOthers)
{
    // With colour strokes (settings absent) the value drops by one control
    // step, 0.1176 / 50, before the rescaling.
    const WatercolorCase cases[] = {
        {"first position", 0.12f, false, 0.12f, 0.012f},
        {"second position", 0.117648f, false, 0.0117648f, 0.00117648f},
        {"last position", 0.0024f, false, 0.00024f, 0.000024f},
        {"first position, colour strokes", 0.12f, true, 0.117648f, 0.0117648f},
        {"second position, colour strokes", 0.117648f, true, 0.0115296f, 0.00115296f},
    };
    PluginUI& w = make();
    for (const WatercolorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh options for each row, because fixOptions changes them in place and a second call
        // would scale values already scaled.
        PreFilterOption pre;
        pre.spatialFalloff = c.watercolor;
        FilterOption filt;
        filt.colorStrokes = c.colorStrokes;
        // Outside the first position the value is divided by ten, and the second falloff is a
        // tenth of the first: 0.117648 gives 0.0117648 and 0.00117648. The position is judged
        // before the colour stroke step is taken off. An input of 0.12 drops to 0.117648 and is
        // not divided, although the same number given as input is.
        w.fixOptions(pre, filt);
        EXPECT_FLOAT_EQ(pre.spatialFalloff, c.first);
        EXPECT_FLOAT_EQ(pre.rangeFalloff, c.second);
        EXPECT_EQ(pre.toneRange, PreFilterOption().toneRange) << "the constants stay";
    }
}

// Pairs the values before retuning with those expected afterwards. The lengths start at 10 and 3
// in each row, so only their results are listed.
struct StrokeCase
{
    const char* what;
    float hatching;   // field 1, from the Midtones position
    float offset;     // field 2 before retuning
    bool colorStrokes;
    float hatchingAfter;
    float offsetAfter;
    float maxAfter;
    float minAfter;
};

TEST_F(FixOptions, ColourStrokesWithoutSettingsSoftenTheHatchingAndShortenTheStrokes)
{
    // Midtones positions 100, 50 and 1 give 1.0, 1.1515... and 1.3.
    const float midway = static_cast<float>(1.3 + 49 * (1.0 - 1.3) / 99);
    // Colour strokes shrink the distance to the far end of the range to 80 percent. A factor of
    // 1.0 becomes 1.3 - 0.3 * 0.8 = 1.06, an offset of 10 becomes 20 - 10 * 0.8 = 12, and values
    // already at 1.3 and 20 stay. Both lengths are multiplied by 0.7.
    const StrokeCase cases[] = {
        {"no colour strokes", 1.0f, 0.0f, false, 1.0f, 0.0f, 10.0f, 3.0f},
        {"position 100", 1.0f, 0.0f, true, static_cast<float>(1.3 - (1.3 - 1.0f) * 0.8), 4.0f, 7.0f, 2.1f},
        {"position 50", midway, 10.0f, true, static_cast<float>(1.3 - (1.3 - midway) * 0.8), 12.0f, 7.0f, 2.1f},
        {"position 1", 1.3f, 20.0f, true, 1.3f, 20.0f, 7.0f, 2.1f},
    };
    PluginUI& w = make();
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.what);
        PreFilterOption pre;
        FilterOption filt;
        filt.midtonesFactor = c.hatching;
        filt.midtonesOffset = c.offset;
        filt.maxLength = 10.0f;
        filt.minLength = 3.0f;
        filt.colorStrokes = c.colorStrokes;
        w.fixOptions(pre, filt);
        EXPECT_FLOAT_EQ(filt.midtonesFactor, c.hatchingAfter);
        EXPECT_EQ(filt.midtonesOffset, c.offsetAfter);
        EXPECT_FLOAT_EQ(filt.maxLength, c.maxAfter);
        EXPECT_FLOAT_EQ(filt.minLength, c.minAfter);
        EXPECT_EQ(filt.angle, 45) << "fields the retuning leaves alone";
    }
}

TEST_F(FixOptions, ColourStrokeSettingsReplaceTheDefaults)
{
    // The three values take the place of one control step, the factor 0.8 and the factor 0.7. They
    // are stored before the window is made.
    settings().setValue(QStringLiteral("WaterColorAdjust"), 2);
    settings().setValue(QStringLiteral("MidTonesAdjust"), 1.0);
    settings().setValue(QStringLiteral("MaxStrokesColorAdjust"), 0.5);
    PluginUI& w = make();
    PreFilterOption pre;
    FilterOption filt;
    filt.colorStrokes = true;
    filt.midtonesFactor = 1.1f;
    filt.midtonesOffset = 7.0f;
    w.fixOptions(pre, filt);
    // The default 0.12 is the first position, so it loses 2 * 0.002352 = 0.004704 and is not
    // divided by ten.
    EXPECT_FLOAT_EQ(pre.spatialFalloff, 0.12f - 0.004704f) << "two control steps";
    EXPECT_EQ(filt.midtonesFactor, 1.1f) << "an adjustment of 1 changes nothing";
    EXPECT_EQ(filt.midtonesOffset, 7.0f);
    // The lengths were left at their defaults, and both are halved by the stored factor, not the
    // maximum alone.
    EXPECT_FLOAT_EQ(filt.maxLength, 5.0f);
    EXPECT_FLOAT_EQ(filt.minLength, 1.3f);
}

class Preview : public DrawingWindowTest {};

// change runs before the preview is asked for again, and flags is what that one rerun should
// report.
struct FlagStep
{
    const char* what;
    std::function<void(PluginUI&)> change;
    int flags;
};

TEST_F(Preview, EachChangeRecomputesOnlyTheStagesItTouches)
{
    PluginUI& w = makeWithPhoto(200, 150);
    auto& tool = PluginUIProbe::previewTool(w);
    const QRect start = QRect(tool.effectRect());
    ASSERT_EQ(start, QRect(0, 0, 200, 150)) << "a small image is previewed whole";
    // Lies well inside the 200 by 150 image, so moving or shrinking it does not run into an edge.
    const QRect inner(20, 10, 100, 80);
    QRect current = inner;
    // Controls set programmatically commit nothing: each step reruns the
    // preview itself, as the window does after a change.
    const FlagStep steps[] = {
        {"first preview", [](PluginUI&) {}, 3},
        {"nothing changed", [](PluginUI&) {}, 0},
        {"rectangle moved one pixel", [&](PluginUI&) { current.translate(1, 0); }, 3},
        {"coloration only", [](PluginUI& w) { w.Colorize->setIntValue(60); }, 0},
        {"watercolor", [](PluginUI& w) { w.WatercolorBox->setIntValue(10); }, 1},
        {"stroke size", [](PluginUI& w) { w.kL->setIntValue(3); }, 2},
        {"angle", [](PluginUI& w) { w.DirXC->setIntValue(90); }, 2},
        {"colour strokes on", [](PluginUI& w) { w.checkColorStrokes->setChecked(true); }, 3},
        {"charcoal scale", [](PluginUI& w) { w.coal->setIntValue(4); }, 3},
        {"rectangle resized", [&](PluginUI&) { current.setWidth(current.width() - 1); }, 3},
    };
    // The steps build on each other. "stroke size" reports 2 because the watercolor change before
    // it has already been previewed, so reordering the rows would change the expected flags.
    for (const FlagStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(w);
        // Sending the rectangle makes the window preview again, with the options read from the
        // controls at that moment. Colour strokes report 3 because their retuning alters the
        // watercolor falloff as well as the stroke values.
        emit PluginUIProbe::previewTool(w).effectRectChanged(current);
        EXPECT_EQ(PluginUIProbe::previewFlags(w), step.flags);
    }
}

TEST_F(Preview, StoresTheRetunedOptionsOfTheLastPreview)
{
    PluginUI& w = makeWithPhoto();
    w.checkColorStrokes->setChecked(true);
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "recalcPreview"));
    // Holds the retuned value, 0.12 less one control step, not the one the control stands for. The
    // length below is likewise 10 * 0.7.
    EXPECT_FLOAT_EQ(PluginUIProbe::lastPre(w).spatialFalloff, 0.117648f);
    EXPECT_FLOAT_EQ(PluginUIProbe::lastFilter(w).maxLength, 7.0f);
    EXPECT_TRUE(PluginUIProbe::lastFilter(w).colorStrokes);
    // The stored angle is already turned round, 315 for a control at 45.
    EXPECT_EQ(PluginUIProbe::lastFilter(w).angle, 360 - 45);
    EXPECT_EQ(PluginUIProbe::lastCharcoalScale(w), 1.0f);
}

TEST_F(Preview, ShowsTheDrawingInsideTheRectangle)
{
    PluginUI& w = makeWithPhoto(200, 150);
    auto& tool = PluginUIProbe::previewTool(w);
    EXPECT_EQ(w.mainView->Tool(), &tool) << "the before view on the drawing tab previews";
    // Called by name because the preview is a slot of the window; the result is false if it cannot
    // be found.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "recalcPreview"));
    EXPECT_TRUE(tool.isPreviewVisible());
}

TEST_F(Preview, DrawingControlsRerunThePreviewAndOthersDoNot)
{
    PluginUI& w = makeWithPhoto();
    ASSERT_EQ(PluginUIProbe::previewFlags(w), -1);

    // A surface control switches the surface on without a preview.
    ASSERT_FALSE(w.faceIsApply->isChecked());
    // The signal alone is sent and the control keeps its value, since it is the reaction to a
    // commit that is tested here.
    emit w.faceBase_2->valueChanged(50);
    EXPECT_TRUE(w.faceIsApply->isChecked());
    EXPECT_EQ(PluginUIProbe::previewFlags(w), -1);

    // While options are filled programmatically nothing reacts.
    PluginUIProbe::fillingControls(w, true);
    // Switched off again under the filling flag, so the next surface signal would turn it back on
    // if the flag were ignored.
    w.faceIsApply->setChecked(false);
    emit w.WatercolorBox->valueChanged(3);
    EXPECT_EQ(PluginUIProbe::previewFlags(w), -1);
    emit w.faceDiff_2->valueChanged(3);
    EXPECT_FALSE(w.faceIsApply->isChecked());
    PluginUIProbe::fillingControls(w, false);

    emit w.WatercolorBox->valueChanged(3);
    EXPECT_EQ(PluginUIProbe::previewFlags(w), 3) << "a drawing-page control previews";
    // The size control still has its old value, so the rerun finds nothing to recompute. The
    // change from 3 to 0 shows that the preview did run again.
    emit w.kL->valueChanged(3);
    EXPECT_EQ(PluginUIProbe::previewFlags(w), 0);
}

TEST_F(Preview, WithoutAnImageNothingIsComputed)
{
    PluginUI& w = make();
    emit w.WatercolorBox->valueChanged(3);
    // Even a direct request with a rectangle must end before any stage runs, and the view has no
    // tool to show one.
    emit PluginUIProbe::previewTool(w).effectRectChanged(QRect(0, 0, 10, 10));
    EXPECT_EQ(PluginUIProbe::previewFlags(w), -1);
    EXPECT_EQ(w.mainView->Tool(), nullptr);
}

bool isBold(const QWidget* w)
{
    return w->font().weight() == QFont::Bold;
}

TEST_F(Preview, BeforeAndAfterSwapThePyramidsLabelsAndMode)
{
    PluginUI& w = makeWithPhoto();
    DataUtils& data = PluginUIProbe::data(w);
    // The main view and the navigator draw the same pyramids and have to switch together, or the
    // small picture would contradict the large one.
    Tavil::GPU::FastViewport* views[] = {w.mainView->MasterViewport(), w.mainNavigator->OwnViewport()};
    // Starting and ending with the after view covers the switch in both directions.
    for (bool before : {false, true, false}) {
        SCOPED_TRACE(before ? "before" : "after");
        w.setBefore(before);
        EXPECT_EQ(w.btnBefore->isChecked(), before);
        EXPECT_EQ(w.btnAfter->isChecked(), !before);
        EXPECT_EQ(isBold(w.btnBefore), before);
        EXPECT_EQ(isBold(w.btnAfter), !before);
        EXPECT_EQ(data.mode, before ? DataUtils::DataMode_Before : DataUtils::DataMode_After);
        for (Tavil::GPU::FastViewport* view : views) {
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->IsVisible(&data.source), before);
            EXPECT_EQ(view->IsVisible(&data.result), !before);
        }
    }
    // The loop ended in the after view, so the toggle has to lead to the before view.
    w.changeBeforeAfter();
    EXPECT_TRUE(w.btnBefore->isChecked());
}

TEST_F(Preview, TabsShowThePreviewOnTheDrawingPageOnly)
{
    PluginUI& w = makeWithPhoto();
    auto& tool = PluginUIProbe::previewTool(w);
    // Taken away by hand, so finding the tool again below proves that opening the drawing page put
    // it back.
    w.mainView->SetTool(nullptr);
    w.tabWidget->setCurrentIndex(1);
    EXPECT_FALSE(w.presetBlock->isVisibleTo(&w)) << "the background page has no presets";
    w.tabWidget->setCurrentIndex(2);
    EXPECT_TRUE(w.presetBlock->isVisibleTo(&w));
    w.tabWidget->setCurrentIndex(0);
    EXPECT_EQ(w.mainView->Tool(), &tool);
    EXPECT_FALSE(w.maskTools->isEnabled());

    // After a finished run the rectangle stays hidden until a drawing
    // option changes.
    w.run();
    ASSERT_TRUE(PluginUIProbe::previewSuppressed(w));
    // The before view on the drawing page would normally show the rectangle, so the missing tool
    // below can be put down to the finished run.
    w.setBefore(true);
    w.tabWidget->setCurrentIndex(2);
    w.tabWidget->setCurrentIndex(0);
    EXPECT_EQ(w.mainView->Tool(), nullptr);
    // A drawing option makes the finished result out of date, which lifts the suppression and
    // brings the tool back without another tab change.
    emit w.kL->valueChanged(2);
    EXPECT_FALSE(PluginUIProbe::previewSuppressed(w));
    EXPECT_EQ(w.mainView->Tool(), &tool);
}

// Only the preview rectangle's outline moves on screen while the window
// idles: wherever it is not shown, the image view's animation stops.
TEST_F(Preview, OnlyTheShownPreviewOutlineKeepsTheViewAnimating)
{
    PluginUI& w = makeWithPhoto(400, 300);
    w.resize(900, 700);
    w.show();
    // The animation depends on frames being drawn, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Tavil::GPU::FastViewport* view = w.mainView->MasterViewport();
    const struct {
        const char* name;
        bool before;
        int tab;
        bool signature;
        bool animating;
    } cases[] = {
        {"drawing page, before", true, 0, false, true},
        {"other page, before", true, 2, false, false},
        {"drawing page, after", false, 0, false, false},
        {"after with the signature, whose outline is hidden", false, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.tabWidget->setCurrentIndex(c.tab);
        w.signIsApply->setChecked(c.signature);
        // Set last, because opening a page can switch the view by itself and would undo the mode
        // the row asks for.
        w.setBefore(c.before);
        EXPECT_EQ(PluginUIProbe::signature(w).decoration.IsVisible(), c.signature);
        // Each viewport settles its animation in the frame after a change.
        view->GrabFrameGPU();
        w.mainNavigator->OwnViewport()->GrabFrameGPU();
        EXPECT_EQ(view->AnimationTimerRunning(), c.animating);
        // The navigator has no moving outline in any of these rows, so its timer must stay off
        // even while the main view animates.
        EXPECT_FALSE(w.mainNavigator->OwnViewport()->AnimationTimerRunning());
    }
}

TEST_F(Preview, StatusTipsFillTheHintPanelUnlessEmpty)
{
    PluginUI& w = make();
    QStatusTipEvent tip(QStringLiteral("<b>Angle</b> of the strokes"));
    // sendEvent returns whether the window handled the tip. The panel reads it as rich text, so
    // the tags do not appear in the plain text.
    EXPECT_TRUE(QCoreApplication::sendEvent(&w, &tip));
    EXPECT_EQ(w.PLtextInfo->toPlainText(), QStringLiteral("Angle of the strokes"));
    // The braces are needed: with parentheses the line would declare a function that returns a
    // QStatusTipEvent.
    QStatusTipEvent empty{QString()};
    EXPECT_TRUE(QCoreApplication::sendEvent(&w, &empty)) << "handled all the same";
    // An empty tip is taken in but does not clear the panel, so the last hint stays readable.
    EXPECT_EQ(w.PLtextInfo->toPlainText(), QStringLiteral("Angle of the strokes"));

    w.showHintText(QStringLiteral("some <i>hint</i>"));
    EXPECT_EQ(w.PLtextInfo->toPlainText(), QStringLiteral("some hint"));
}

// Catches requests to open a file address and counts them, so no help page opens during the test.
// The handler is found by the slot's name, which needs Q_OBJECT and the moc file included at the
// end.
class HelpCatcher : public QObject
{
    Q_OBJECT

public:
    HelpCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler must be removed before this object is gone, or the next request would go to a
    // dead receiver.
    ~HelpCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    int opened = 0;

public slots:
    void open(const QUrl&) { ++opened; }
};

// modifiers and autoRepeat go into the key event unchanged. Control does not stop the help, while
// Shift, Alt and a repeated key do.
struct KeyCase
{
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool opensHelp;
};

TEST_F(WindowTest, F1OrHelpReleasedOpensTheHelpPage)
{
    const KeyCase cases[] = {
        {"F1", Qt::Key_F1, Qt::NoModifier, false, true},
        {"Help", Qt::Key_Help, Qt::NoModifier, false, true},
        {"F1 with Control", Qt::Key_F1, Qt::ControlModifier, false, true},
        {"F1 with Shift", Qt::Key_F1, Qt::ShiftModifier, false, false},
        {"F1 with Alt", Qt::Key_F1, Qt::AltModifier, false, false},
        {"F1 repeated", Qt::Key_F1, Qt::NoModifier, true, false},
        {"F2", Qt::Key_F2, Qt::NoModifier, false, false},
    };
    PluginUI& w = make();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new catcher for each row, so the count starts at zero and the handler is registered
        // afresh.
        HelpCatcher catcher;
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString(), c.autoRepeat);
        QCoreApplication::sendEvent(&w, &release);
        EXPECT_EQ(catcher.opened, c.opensHelp ? 1 : 0);
        // A key event starts out accepted, so false means that the window passed the key on and
        // left it to others.
        EXPECT_EQ(release.isAccepted(), c.opensHelp);
    }
}

} // namespace

#include "Preview_test.moc"
