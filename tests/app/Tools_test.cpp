// The window's tools: pens and their sizes, the marks display, undo and redo
// of the marks, zoom and fitting, and the background page's controls.

#include "AppTestSupport.h"
#include "PluginUIProbe.h"

#include "core/Channel.h"
#include "core/InterleavedAccess.h"
#include "core/RoundCast.h"
#include "tests/view/TestImages.h"
#include "view/FastViewport.h"
#include "view/ImageScale.h"
#include "view/ImageWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <vector>

// Readable failures of text comparisons.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// The function has to stand in the namespace of QString, because GoogleTest finds PrintTo()
// through the namespace of its argument. The macros follow a Qt that was built with a namespace of
// its own.
QT_END_NAMESPACE

namespace {

using namespace Tavil;
using Probe = PluginUIProbe;

// Pen sizes are static members and outlive each window, so the fixture sets them back before and
// after each test. Otherwise the result would depend on which test ran earlier. The helpers reach
// the window's data through the probe.
class Tools : public AppTest::WindowTest
{
protected:
    void SetUp() override
    {
        AppTest::WindowTest::SetUp();
        resetPenSizes();
    }
    void TearDown() override
    {
        AppTest::WindowTest::TearDown();
        // Done last, so the sizes are right for the next test whatever the closing of the window
        // did to them.
        resetPenSizes();
    }
    static void resetPenSizes()
    {
        // The eraser starts with 80, the two marking pens with 20 each.
        PluginUI::penSizes[0] = 20;
        PluginUI::penSizes[1] = 20;
        PluginUI::penSizes[2] = 80;
    }

    static void loadPhoto(PluginUI& w, int width, int height)
    {
        Probe::usePhoto(w, *ViewTest::makePyramid(width, height, ViewTest::gradient, true));
        // Work that was queued while the photo was taken over is finished here, before the test
        // looks at the window.
        QCoreApplication::processEvents();
    }
    static void chooseBlurKind(PluginUI& w, int kind)
    {
        // The entry is found by the kind stored with it, not by its place in the list. The slot is
        // then called directly, since a change made by code does not emit the signals of a user's
        // choice.
        w.comboBlurKind->setCurrentIndex(w.comboBlurKind->findData(kind));
        w.setBlurKind();
    }
    static GPU::FastViewport* view(PluginUI& w) { return w.mainView->MasterViewport(); }
    /// The brush when the view holds it (a pen is chosen), else null.
    static const BrushTool* heldBrush(PluginUI& w) { return dynamic_cast<const BrushTool*>(w.mainView->Tool()); }
    /// The held brush's size; -1 without one.
    static int brushSize(PluginUI& w) { return heldBrush(w) ? heldBrush(w)->brushSize() : -1; }
    /// Ctrl with `key`, which zooms wherever the focus is.
    static void zoomKey(PluginUI& w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(&w, &press);
    }
    /// In the view and in the navigator alike.
    static bool marksShown(PluginUI& w)
    {
        // The address of the marks identifies their layer in a viewport, so view and navigator can
        // be asked about the same object.
        const DataStorage::DataPyramid* strokes = &Probe::data(w).strokes;
        const bool inView = view(w)->IsVisible(strokes);
        const GPU::FastViewport* navigator = w.mainNavigator->OwnViewport();
        // A navigator without a viewport of its own passes. Where there is one, it must agree with
        // the view.
        EXPECT_TRUE(!navigator || navigator->IsVisible(strokes) == inView);
        return inView;
    }

    static std::vector<unsigned char> marks(PluginUI& w)
    {
        const DataStorage::DataPyramid& strokes = Probe::data(w).strokes;
        const Detail::SizeT<int> size = strokes.size();
        // The buffer starts with 0xEE, which is no mark value. A pixel that getData() failed to
        // write would therefore not pass for an unmarked one.
        std::vector<unsigned char> buffer(std::size_t(size.width) * size.height, 0xEE);
        getData(strokes.channelReadOnly(DataStorage::Channel_Indexed), strokes.rect(), buffer.data(),
                unsigned(size.width));
        return buffer;
    }
    // Counts the pixels that hold exactly `value`, over the whole area of the marks.
    static int marked(PluginUI& w, int value)
    {
        int n = 0;
        for (unsigned char v : marks(w))
            n += v == value;
        return n;
    }
    /// A disc of marks with one undo state before it, as a brush click leaves.
    static void paintDisc(PluginUI& w, float x, float y)
    {
        DataUtils& data = Probe::data(w);
        // The state is pushed before the marks change, so that undo finds the picture without the
        // disc. The disc is drawn with the current `markValue`, which the caller sets beforehand.
        data.pushState(Change_Strokes);
        data.MarkCircle(Detail::PointT<float>(x, y), 6.0f);
    }
};

TEST_F(Tools, BlurKindZeroTakesTheHandHidesTheMarksAndLocksThePens)
{
    PluginUI& w = make();
    loadPhoto(w, 200, 150);
    // The test begins with a kind that allows marks, a pen in hand and the marks shown, so that
    // each of these has something to lose when kind 0 is chosen.
    chooseBlurKind(w, 2);
    w.btnBluePen->click();
    ASSERT_NE(heldBrush(w), nullptr);
    ASSERT_TRUE(marksShown(w));

    chooseBlurKind(w, 0);
    EXPECT_TRUE(w.btnMoveTool->isChecked());
    for (QToolButton* pen : {w.btnBluePen, w.btnRedPen, w.btnErasePen})
        EXPECT_FALSE(pen->isChecked()) << qPrintable(pen->objectName());
    // The hand is the absence of a tool: the view then holds a null pointer.
    EXPECT_EQ(w.mainView->Tool(), nullptr);
    // isHidden() is asked and not isVisible(), because the window itself is never shown here and
    // nothing in it would count as visible.
    EXPECT_TRUE(w.grpToolOptions->isHidden());
    EXPECT_FALSE(w.btnShowStroke->isChecked());
    EXPECT_FALSE(marksShown(w));
    EXPECT_FALSE(w.maskTools->isEnabled());
    EXPECT_FALSE(w.maskButtons->isEnabled());
    EXPECT_TRUE(w.blurGrayLumbra->isHidden());
    EXPECT_TRUE(w.blurOptionFrame->isHidden());
    // A locked pen cannot be taken.
    w.btnRedPen->click();
    EXPECT_EQ(w.mainView->Tool(), nullptr);
}

TEST_F(Tools, BlurKindsDressTheMiddlePenAndItsMarkColour)
{
    struct Case
    {
        int kind;
        std::uint32_t middleColour;
        const char* toolTip;
        const char* statusTip;
        bool blurPage;
    };
    // Kind 1 comes twice, so the change is checked in both directions and leftovers of the green
    // pen would be noticed.
    const Case cases[] = {
        {1, 0xFFFF0000u, "Excluded Stroke", "BTN_MASK_REDPEN_HINT", false},
        {2, 0xFF00FF00u, "Green Pencil", "BTN_MASK_GREENPEN_HINT", true},
        {1, 0xFFFF0000u, "Excluded Stroke", "BTN_MASK_REDPEN_HINT", false}, // and back from green
    };
    PluginUI& w = make();
    loadPhoto(w, 64, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        chooseBlurKind(w, c.kind);
        const auto& palette = Probe::data(w).strokes.palette();
        ASSERT_TRUE(palette);
        // The palette is indexed by mark value: 0 is unmarked and fully transparent, 1 is the
        // middle pen and 2 the blue one. Only entry 1 depends on the blur kind.
        ASSERT_EQ(palette->rgbCount(), 3u);
        EXPECT_EQ(palette->rgb(0), 0x00000000u);
        EXPECT_EQ(palette->rgb(1), c.middleColour);
        EXPECT_EQ(palette->rgb(2), 0xFF0000FFu);
        // The expected text goes through the same translation context as the window, so the test
        // holds in whatever language is active.
        EXPECT_EQ(w.btnRedPen->toolTip(), QCoreApplication::translate("PluginUIClass", c.toolTip));
        // The status tips are keys whose readable text is in every catalogue.
        EXPECT_EQ(w.btnRedPen->statusTip(), QCoreApplication::translate("PluginUIClass", c.statusTip));
        EXPECT_EQ(!w.blurOptionFrame->isHidden(), c.blurPage);
        EXPECT_EQ(!w.blurOrderFrame->isHidden(), c.blurPage);
        EXPECT_FALSE(w.blurGrayLumbra->isHidden());
        EXPECT_TRUE(w.btnShowStroke->isChecked());
        EXPECT_TRUE(marksShown(w));
        EXPECT_TRUE(w.maskTools->isEnabled());
    }
}

TEST_F(Tools, GreyRerunOnlyWhereTheDrawingBlendsWithThePhoto)
{
    struct Case
    {
        int kind, order;
        bool colourStrokes, enabled;
    };
    // The box is enabled for kind 1, and for kind 2 only with order 1. Colour strokes switch it
    // off in both, and kind 0 always does. The last row proves that order 1 alone is not enough.
    const Case cases[] = {
        {1, 0, false, true},  {1, 0, true, false}, {2, 0, false, false}, {2, 1, false, true},
        {2, 2, false, false}, {2, 1, true, false}, {0, 1, false, false},
    };
    PluginUI& w = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " order " << c.order << " colour "
                                          << c.colourStrokes);
        // Colour strokes and order are set before the kind, so the first check sees the rule as
        // setBlurKind() applies it.
        w.checkColorStrokes->setChecked(c.colourStrokes);
        w.comboBlurOrder->setCurrentIndex(w.comboBlurOrder->findData(c.order));
        chooseBlurKind(w, c.kind);
        // Asked relative to the tab widget, so a lock on the tab widget or on something around it
        // does not hide the box's own state.
        EXPECT_EQ(w.blurGrayLumbra->isEnabledTo(w.tabWidget), c.enabled);
        // The order box and the colour-strokes box apply the same rule.
        w.comboBlurOrder->setCurrentIndex(w.comboBlurOrder->findData(0));
        // The order goes to 0 and back, so setBlurOrder() has to work the state out again and
        // cannot just leave what setBlurKind() had set.
        w.setBlurOrder();
        w.comboBlurOrder->setCurrentIndex(w.comboBlurOrder->findData(c.order));
        w.setBlurOrder();
        EXPECT_EQ(w.blurGrayLumbra->isEnabledTo(w.tabWidget), c.enabled);
    }
}

TEST_F(Tools, BlurMethodShowsItsPropertyPage)
{
    PluginUI& w = make();
    // setChecked() emits toggled only when the state changes. Gauss comes last, when another
    // button is surely checked, so each step is a real change.
    const std::pair<QRadioButton*, int> cases[] = {
        {w.blurMethodMotion, 2}, {w.blurMethodRadial, 3}, {w.blurMethodGauss, 1}};
    for (const auto& [radio, page] : cases) {
        SCOPED_TRACE(page);
        radio->setChecked(true); // toggled reaches the slot
        EXPECT_EQ(w.blurProperty->currentIndex(), page);
    }
    for (QRadioButton* radio : {w.blurMethodGauss, w.blurMethodMotion, w.blurMethodRadial}) {
        // An exclusive group does not let its checked button be unchecked. Without this the state
        // with no method chosen could not be reached.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
    }
    w.setBlurMethod();
    // Page 0 is the fallback when none of the three methods is checked.
    EXPECT_EQ(w.blurProperty->currentIndex(), 0);
}

TEST_F(Tools, EachPenKeepsItsOwnSizeForTheWholeProcess)
{
    struct Step
    {
        // A pointer to the member, so the table can be written before the window exists and is
        // resolved with `w.*s.pen`.
        QToolButton* PluginUI::*pen;
        int newSize; // typed into the size control after taking the pen; 0: none
        // The size found on taking the pen, before `newSize` is applied.
        int expectedSize;
        int markValue;
        const char* caption;
    };
    // The eraser is given 50 in the third step, and red still has 20 in the fourth although blue
    // and red begin with the same size. Blue is then set to 33, the eraser comes back with 50 and
    // blue with 33.
    const Step steps[] = {
        {&PluginUI::btnBluePen, 0, 20, 2, "Included Stroke"},
        {&PluginUI::btnErasePen, 0, 80, 0, "Stroke Eraser"},
        {&PluginUI::btnErasePen, 50, 80, 0, "Stroke Eraser"},
        {&PluginUI::btnRedPen, 0, 20, 1, "Excluded Stroke"},
        {&PluginUI::btnBluePen, 33, 20, 2, "Included Stroke"},
        {&PluginUI::btnErasePen, 0, 50, 0, "Stroke Eraser"},
        {&PluginUI::btnBluePen, 0, 33, 2, "Included Stroke"},
    };
    PluginUI& w = make();
    // Pens are locked for blur kind 0, so another kind has to be chosen before any pen can be
    // clicked.
    chooseBlurKind(w, 1);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        QToolButton* pen = w.*s.pen;
        // Two steps in a row use the eraser. Without this extra click the second one would put the
        // pen down instead of taking it.
        if (pen->isChecked())
            pen->click(); // a second click puts the pen down
        pen->click();
        ASSERT_TRUE(pen->isChecked());
        EXPECT_FALSE(w.btnMoveTool->isChecked());
        EXPECT_EQ(brushSize(w), s.expectedSize);
        EXPECT_EQ(w.maskingPenSize->intValue(), s.expectedSize);
        EXPECT_EQ(w.maskingPenSize->getText(), QCoreApplication::translate("PluginUIClass", s.caption));
        EXPECT_EQ(Probe::data(w).markValue, s.markValue);
        EXPECT_NE(heldBrush(w), nullptr);
        EXPECT_FALSE(w.grpToolOptions->isHidden());
        if (s.newSize) {
            w.maskingPenSize->setIntValue(s.newSize);
            // The signal is emitted by hand to stand for the user's input, so the new size reaches
            // the brush whether or not setIntValue() announces it.
            emit w.maskingPenSize->valueChanged(s.newSize);
            EXPECT_EQ(brushSize(w), s.newSize);
        }
    }
    // Another window of the same process finds the sizes as they were left.
    destroy();
    PluginUI& again = make();
    chooseBlurKind(again, 1);
    again.btnErasePen->click();
    // 50 was typed in the third step. It has survived the window because the sizes belong to the
    // class.
    EXPECT_EQ(brushSize(again), 50);
}

TEST_F(Tools, PuttingThePenDownLeavesNoToolAndMinusOneKeepsTheCheckedOne)
{
    PluginUI& w = make();
    loadPhoto(w, 200, 150); // the preview is hidden only over an image
    chooseBlurKind(w, 1);
    w.btnBluePen->click();
    w.btnBluePen->click();
    // Not even the hand is checked now, so this state differs from having chosen the hand,
    // although the view holds no tool in both.
    for (QToolButton* button : {w.btnMoveTool, w.btnBluePen, w.btnRedPen, w.btnErasePen})
        EXPECT_FALSE(button->isChecked()) << qPrintable(button->objectName());
    EXPECT_EQ(w.mainView->Tool(), nullptr);
    EXPECT_TRUE(w.grpToolOptions->isHidden());

    // Hiding the preview takes the checked tool again.
    w.setShowPreview(false);
    EXPECT_EQ(w.mainView->Tool(), nullptr) << "nothing checked, nothing taken";
    // Checking the button by code does not count as a click. The pen is taken when
    // setShowPreview() looks for the checked button.
    w.btnRedPen->setChecked(true);
    w.setShowPreview(false);
    EXPECT_TRUE(w.btnRedPen->isChecked());
    EXPECT_EQ(Probe::data(w).markValue, 1);
    EXPECT_NE(heldBrush(w), nullptr);
}

TEST_F(Tools, PaintingInTheViewShowsTheMarksAndCanBeUndone)
{
    PluginUI& w = make();
    w.show();
    // The view needs its final size on screen, because the mouse positions below are worked out
    // from it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    loadPhoto(w, 200, 150);
    chooseBlurKind(w, 2);
    // At zoom 1 the brush covers as many image pixels as its size says, which the count below
    // relies on.
    view(w)->SetImageZoom(1.0, true);
    w.btnShowStroke->click(); // the marks hidden by the user
    ASSERT_FALSE(marksShown(w));
    w.btnBluePen->click();

    GPU::FastViewport* v = view(w);
    const IPoint a = round_cast(v->Image2Viewport(DPoint(50, 50)));
    const IPoint b = round_cast(v->Image2Viewport(DPoint(150, 100)));
    // Events go straight to the viewport in its own coordinates, and each one is handled before
    // the next is sent.
    const auto send = [v](QEvent::Type type, const IPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(p.x, p.y), QPointF(v->mapToGlobal(QPoint(p.x, p.y))), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(v, &event);
    };
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    // A move has no button that caused it. Only the held left button tells the view that the
    // stroke goes on.
    send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);

    const int painted = marked(w, 2);
    // From (50, 50) to (150, 100) is a distance of about 112. With a width of 20 that makes some
    // 2240 pixels, well above the limit of 2000.
    EXPECT_GT(painted, 100 * 20) << "a stroke 20 wide and over 100 long";
    EXPECT_EQ(marked(w, 1), 0);
    // The user had hidden the marks, but painting switches the display on again.
    EXPECT_TRUE(w.btnShowStroke->isChecked());
    EXPECT_TRUE(marksShown(w));
    EXPECT_TRUE(w.btnUndo->isEnabled());
    EXPECT_FALSE(w.btnRedo->isEnabled());
    EXPECT_FALSE(w.btnBefore->isChecked() && w.btnAfter->isChecked());

    // The whole stroke from press to release is one step, so a single undo removes it and leaves
    // nothing more to undo.
    w.btnUndo->click();
    EXPECT_EQ(marked(w, 2), 0);
    EXPECT_FALSE(w.btnUndo->isEnabled());
    EXPECT_TRUE(w.btnRedo->isEnabled());
    w.btnRedo->click();
    EXPECT_EQ(marked(w, 2), painted);
}

TEST_F(Tools, UndoAndRedoDoNothingAtTheEndsNorWhileTheWorkerRuns)
{
    PluginUI& w = make();
    loadPhoto(w, 100, 80);
    chooseBlurKind(w, 1);
    DataUtils& data = Probe::data(w);
    // The discs take this value, and the counts below look for it.
    data.markValue = 2;

    w.undo(); // nothing stored yet
    w.redo();
    // Calling undo and redo with nothing stored must not create a state either.
    EXPECT_EQ(data.undoRedo->size(), 0);

    paintDisc(w, 30, 30);
    paintDisc(w, 70, 50);
    const std::vector<unsigned char> both = marks(w);
    // With the marks hidden, a refused undo can be told from one that ran, since a step that is
    // carried out shows them.
    w.btnShowStroke->click();
    ASSERT_FALSE(marksShown(w));

    // While the worker is held, neither the direct call nor the key may touch the marks.
    Probe::holdWorker(w, true);
    w.undo();
    QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(w.mainView, &ctrlZ);
    EXPECT_EQ(marks(w), both) << "the worker owns the marks meanwhile";
    EXPECT_FALSE(marksShown(w));
    Probe::holdWorker(w, false);

    QApplication::sendEvent(w.mainView, &ctrlZ);
    // The discs have a radius of 6 and their centres are about 45 apart, so they do not overlap.
    // Taking one back must lower the count.
    EXPECT_LT(marked(w, 2), int(std::count(both.begin(), both.end(), 2)));
    EXPECT_TRUE(marksShown(w)) << "stepping through the marks shows them";
    w.undo();
    EXPECT_EQ(marked(w, 2), 0);
    w.undo(); // at the bottom
    EXPECT_EQ(marked(w, 2), 0);

    Probe::holdWorker(w, true);
    w.redo();
    EXPECT_EQ(marked(w, 2), 0);
    Probe::holdWorker(w, false);
    QKeyEvent ctrlY(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier);
    QApplication::sendEvent(w.mainView, &ctrlY);
    // The key has redone the first disc and this call the second, so both ways step through the
    // same history.
    w.redo();
    EXPECT_EQ(marks(w), both);
    w.redo(); // at the top
    EXPECT_EQ(marks(w), both);
    EXPECT_FALSE(w.btnRedo->isEnabled());
}

TEST_F(Tools, FittingShrinksLargeImagesAndNeverEnlargesSmallOnes)
{
    struct Case
    {
        int width, height;
        double zoom;
    };
    // The expected zoom is the smallest of 1, 800 / width and 600 / height. 1000 x 480 gives 0.8,
    // and 400 x 900 gives 600 / 900. 801 x 600 is one pixel too wide and must already shrink.
    const Case cases[] = {
        {640, 480, 1.0}, {800, 600, 1.0}, {1000, 480, 0.8}, {400, 900, 600.0 / 900.0}, {801, 600, 800.0 / 801.0}};
    PluginUI& w = make();
    view(w)->setFixedSize(800, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    // The expected values are worked out for exactly this size, so the test stops if the layout
    // did not grant it.
    ASSERT_EQ(view(w)->size(), QSize(800, 600));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        loadPhoto(w, c.width, c.height);
        // An enlarged start makes sure that the fit has to change the zoom, also for images whose
        // result is 1.
        view(w)->SetImageZoom(2.0, true);
        // Called by name through the meta-object, which returns false if there is no such slot.
        // The ASSERT then reports it.
        ASSERT_TRUE(QMetaObject::invokeMethod(&w, "zoomFitToView")); // as after a load
        EXPECT_NEAR(view(w)->Zoom(), c.zoom, 1e-9);
    }
}

TEST_F(Tools, ZoomStepsThroughTheScaleTable)
{
    PluginUI& w = make();
    loadPhoto(w, 200, 150);
    view(w)->SetImageZoom(1.0, true);
    EXPECT_DOUBLE_EQ(view(w)->Zoom(), 1.0);
    zoomKey(w, Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(view(w)->Zoom(), ImageScale(1.0).ZoomIn());
    zoomKey(w, Qt::Key_Minus);
    zoomKey(w, Qt::Key_Minus);
    // The first of the two steps returns to 1.0 and the second goes one entry below it.
    EXPECT_DOUBLE_EQ(view(w)->Zoom(), ImageScale(1.0).ZoomOut());
    for (int i = 0; i < 40; ++i)
        zoomKey(w, Qt::Key_Minus);
    // Forty steps go past the end of the table. The zoom has to stop at the smallest scale and
    // stay there.
    EXPECT_DOUBLE_EQ(view(w)->Zoom(), ImageScale::MaxZoomOut());
}

} // namespace
