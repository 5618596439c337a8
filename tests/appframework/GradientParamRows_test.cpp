// The gradient slider and the parameter rows built on it: shape, the value
// under the mouse, and when the rows report.

#include "appframework/GeneralSlider.h"
#include "appframework/Param.h"

#include "AppRun.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tavil::GUI::GeneralSlider;
using Tavil::GUI::Param;
using Tavil::GUI::ParamDbl;

// Builds the event by hand and delivers it synchronously, so its effects can be checked as soon as
// this returns. A release reports no button as held, because buttons() describes the state after
// the event.
void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Delivers the queued relays.
void drain()
{
    // Queued signal connections arrive as posted events, so without this a queued report never
    // reaches the spy within a test.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The longer side decides the orientation, and a square counts as horizontal. A click maps its
// position along that side to the range: 150 of 200 pixels is 75, 50 of 200 is 25, 10 of 20 is 50.
TEST(GeneralSlider, OrientationFollowsTheShape)
{
    AppRun run;
    const struct
    {
        QSize size;
        Qt::Orientation orientation;
        QPoint click;
        int value;
    } cases[] = {
        {{200, 20}, Qt::Horizontal, {150, 5}, 75},
        {{20, 200}, Qt::Vertical, {5, 50}, 25}, // grows downward
        {{20, 20}, Qt::Horizontal, {10, 5}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        GeneralSlider slider;
        slider.setRange(0, 100);
        slider.resize(c.size);
        // A hidden widget gets its resize event only when it is shown, so show() must come before
        // anything that depends on the size.
        slider.show();
        EXPECT_EQ(slider.orientation(), c.orientation);
        send(slider, QEvent::MouseButtonPress, c.click);
        send(slider, QEvent::MouseButtonRelease, c.click);
        EXPECT_EQ(slider.value(), c.value);
    }
}

// The divisor is the full width: 100 * 100 / 201 is 49.75, cut to 49. Rounding, or dividing by
// 200, would give 50. Positions off either end stop at the range limits.
TEST(GeneralSlider, ClickValueIsTruncatedAndClamped)
{
    AppRun run;
    const struct
    {
        int x;
        int value;
    } cases[] = {{100, 49}, {250, 100}, {-30, 0}, {0, 0}, {201, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        GeneralSlider slider;
        slider.setRange(0, 100);
        slider.resize(201, 20);
        slider.show();
        send(slider, QEvent::MouseButtonPress, {c.x, 5});
        EXPECT_EQ(slider.value(), c.value);
    }
}

TEST(GeneralSlider, DragReportsOnceAtTheRelease)
{
    // A drag stays silent until the button goes up, and the one report carries the value at the
    // release point: 150 * 100 / 201 is 74.6, cut to 74.
    AppRun run;
    GeneralSlider slider;
    slider.setRange(0, 100);
    slider.resize(201, 20);
    slider.show();
    QSignalSpy reports(&slider, &GeneralSlider::ValueChanged);
    send(slider, QEvent::MouseButtonPress, {20, 5});
    EXPECT_TRUE(slider.isPressed());
    send(slider, QEvent::MouseMove, {60, 5});
    send(slider, QEvent::MouseMove, {120, 5});
    EXPECT_EQ(reports.count(), 0);
    send(slider, QEvent::MouseButtonRelease, {150, 5});
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).toInt(), 74);
    slider.setValue(10); // the program's change reports at once
    EXPECT_EQ(reports.count(), 2);
}

TEST(GeneralSlider, ColoursTakeEffectAtTheNextResize)
{
    AppRun run;
    GeneralSlider slider;
    slider.setRange(0, 100);
    slider.setValue(100); // thumb out of the way at the right edge
    slider.resize(200, 20);
    slider.show();
    const QPoint inside(50, 10);
    const QColor before = slider.grab().toImage().pixelColor(inside);
    // SetColor() alone leaves the picture as it was; one more pixel of width is enough to have it
    // redrawn in the new colour.
    slider.SetColor(Qt::red);
    EXPECT_EQ(slider.grab().toImage().pixelColor(inside), before);
    slider.resize(201, 20);
    EXPECT_EQ(slider.grab().toImage().pixelColor(inside), QColor(Qt::red));
    // Outline colour at the top edge.
    EXPECT_EQ(slider.grab().toImage().pixelColor(20, 0), QColor(0x7F, 0x9D, 0xB9));
}

TEST(GeneralSlider, EmptyRangeAndZeroLengthStayDefined)
{
    // With a length of 0 the click has no pixels to divide by, and with the range 5..5 the value
    // can only be 5. The grab at the end checks nothing but that painting an empty range gets
    // through.
    AppRun run;
    GeneralSlider slider;
    slider.setRange(5, 5);
    slider.resize(0, 0);
    slider.show();
    send(slider, QEvent::MouseButtonPress, {3, 3});
    send(slider, QEvent::MouseButtonRelease, {3, 3});
    EXPECT_EQ(slider.value(), 5);
    slider.resize(30, 10);
    (void)slider.grab();
}

TEST(Param, DragReportsOnceAfterTheEventWasHandled)
{
    AppRun run;
    Param row;
    row.setRange(0, 100);
    row.resize(258, 36);
    row.show();
    // The children are looked up by type and object name, so renaming them in the row breaks these
    // tests.
    auto* slider = row.findChild<GeneralSlider*>("slider");
    auto* spin = row.findChild<QSpinBox*>("spinBox");
    ASSERT_TRUE(slider && spin);
    QSignalSpy reports(&row, &Param::ValueChanged);
    const int w = slider->width();
    send(*slider, QEvent::MouseButtonPress, {w / 4, 3});
    send(*slider, QEvent::MouseMove, {w / 2, 3});
    EXPECT_EQ(spin->value(), slider->value()); // the spin box follows silently
    // Draining here shows that the moves did not even queue a report.
    drain();
    EXPECT_EQ(reports.count(), 0);
    // The release queues the report, so a listener runs after the slider has finished with its
    // mouse event.
    send(*slider, QEvent::MouseButtonRelease, {w / 2, 3});
    EXPECT_EQ(reports.count(), 0); // queued
    drain();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).toInt(), slider->value());

    reports.clear();
    // A change by the program updates the spin box at once, but its report is queued like the
    // others.
    row.setValue(30);
    EXPECT_EQ(spin->value(), 30);
    EXPECT_EQ(reports.count(), 0);
    drain();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).toInt(), 30);
}

TEST(Param, TypingReportsOnceWhenEditingEnds)
{
    AppRun run;
    Param row;
    row.setRange(0, 100);
    row.show();
    auto* slider = row.findChild<GeneralSlider*>("slider");
    auto* spin = row.findChild<QSpinBox*>("spinBox");
    QSignalSpy reports(&row, &Param::ValueChanged);
    spin->setFocus();
    // Selecting the old text makes the typed digits replace it instead of being inserted into it.
    spin->selectAll();
    QTest::keyClicks(spin, "42");
    EXPECT_EQ(reports.count(), 0);
    QTest::keyClick(spin, Qt::Key_Return);
    drain();
    // A count of one after the drain also shows that the keystrokes 4 and 42 had queued nothing of
    // their own.
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).toInt(), 42);
    EXPECT_EQ(slider->value(), 42);
    // Typed beyond the limit: the spin box holds the maximum.
    spin->selectAll();
    QTest::keyClicks(spin, "100"); // typed at the limit
    QTest::keyClick(spin, Qt::Key_Return);
    drain();
    EXPECT_EQ(slider->value(), 100);
    // The count runs on from above: one report for 42, one for 100.
    EXPECT_EQ(reports.count(), 2);
}

TEST(ParamDbl, StepIsOneSliderUnitPerPixel)
{
    AppRun run;
    ParamDbl row;
    row.resize(200, 34);
    row.setRange(0, 1);
    row.show();
    auto* slider = row.findChild<GeneralSlider*>("slider");
    auto* spin = row.findChild<QDoubleSpinBox*>("spinBox");
    // The range is divided by the row's width: 1 / 200 = 0.005. The slider itself counts whole
    // steps, hence its maximum of 200.
    EXPECT_DOUBLE_EQ(row.step(), 0.005);
    EXPECT_EQ(slider->maximum(), 200);
    QSignalSpy reports(&row, &ParamDbl::ValueChanged);
    slider->setValue(101);
    EXPECT_EQ(spin->text(), QStringLiteral("0.51")); // 0.505 with two decimals
    EXPECT_DOUBLE_EQ(spin->value(), 0.51);
    drain();
    ASSERT_EQ(reports.count(), 1);
    // The report carries 0.505 as computed from the slider, not the 0.51 the spin box rounded it
    // to.
    EXPECT_DOUBLE_EQ(reports.at(0).at(0).toDouble(), 101 * 0.005);

    reports.clear();
    row.setRange(0, 10); // a step of 0.05, more than the spin box's 0.01
    EXPECT_DOUBLE_EQ(row.step(), 0.05);
    row.setValue(3.0);
    EXPECT_EQ(slider->value(), 60);
    // 3.01 / 0.05 is 60.2, which is still slider position 60, yet the exact value is reported. No
    // drain() is needed before the count: this setValue() reports directly, unlike the one in
    // Param.
    row.setValue(3.01); // less than a step: reported, slider stays
    EXPECT_EQ(slider->value(), 60);
    ASSERT_EQ(reports.count(), 2);
    EXPECT_DOUBLE_EQ(reports.at(1).at(0).toDouble(), 3.01);
}

TEST(ParamDbl, ZeroWidthHasNoStep)
{
    AppRun run;
    QWidget parent; // a child is not held at its layout's minimum size
    ParamDbl row(&parent);
    row.resize(0, 0);
    row.setRange(0, 1);
    parent.show();
    // A step of 0 stands for no step at all, and setValue() must not divide by it. The slider then
    // stays at 0 while the spin box still takes the value.
    EXPECT_EQ(row.step(), 0.0);
    row.setValue(0.7);
    drain();
    EXPECT_EQ(row.findChild<GeneralSlider*>("slider")->value(), 0);
    EXPECT_DOUBLE_EQ(row.findChild<QDoubleSpinBox*>("spinBox")->value(), 0.7);
}

TEST(GradientParamRows, LabelsSurviveALanguageSwitch)
{
    AppRun run;
    Param row;
    ParamDbl dbl;
    Param untitled;
    row.setText("Exposure");
    dbl.setText("Contrast");
    run.app().switchLanguage("de");
    EXPECT_EQ(row.findChild<QLabel*>("label")->text(), "Exposure");
    EXPECT_EQ(dbl.findChild<QLabel*>("label")->text(), "Contrast");
    // The untouched row shows that the switch took effect: its default caption is now German,
    // while captions set by the program are kept.
    EXPECT_EQ(untitled.findChild<QLabel*>("label")->text(), "Beschriftung");
}

} // namespace
