// The thumbnail size header: range, value and step rules, the buttons and
// keys, and the one-turn-late change signal.

#include "FileFormatTestSupport.h"

#include "fileformat/HeaderWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

struct Header : ::testing::Test {
    // Members are built in declaration order, so the application exists before the header, which
    // Qt requires of every widget.
    QApplication* application = app();
    HeaderWidget header;
};

TEST_F(Header, FormStartsAtZeroWithTheSliderAtItsFormRange)
{
    EXPECT_EQ(header.objectName(), QStringLiteral("HeaderWidgetClass"));
    // The value starts at 0 although the slider's range begins at 96, so a new header's value lies
    // outside its own slider range until a range or value is set.
    EXPECT_EQ(header.Value(), 0);
    EXPECT_EQ(header.label->text(), QStringLiteral("0"));
    EXPECT_EQ(header.slider->minimum(), 96);
    EXPECT_EQ(header.slider->maximum(), 288);
    EXPECT_EQ(header.slider->singleStep(), 32);
    EXPECT_EQ(header.slider->pageStep(), 32);
    EXPECT_TRUE(header.label->font().bold());
    EXPECT_EQ(header.label->font().pointSize(), 8);
    EXPECT_EQ(header.buttonPlus->minimumSize(), QSize(16, 16));
    EXPECT_EQ(header.buttonPlus->maximumSize(), QSize(16, 16));
}

// Each row runs range, value, interval in that order, because the later calls are limited by what
// the earlier ones left behind. In the row with step 500, the range 96..256 is 160 wide, so the
// step becomes 160. In the empty range 120..120, the value 5 is raised to 120 and the step 10
// shrinks to the width, 0.
TEST_F(Header, RangeValueAndStepFollowTheirLimits)
{
    struct Case {
        const char* name;
        int lo, hi;   // SetRange
        int value;    // SetValue after it
        int interval; // SetInterval after that
        int wantMin, wantMax, wantValue, wantStep;
    };
    const Case cases[] = {
        {"the thumbnail view's setting", 96, 256, 96, 1, 96, 256, 96, 1},
        {"a value below the range is raised", 96, 256, 20, 1, 96, 256, 96, 1},
        {"a value above the range is lowered", 96, 256, 900, 1, 96, 256, 256, 1},
        {"a range beyond the limits is held to 0..1000", -5, 5000, 500, 8, 0, 1000, 500, 8},
        {"a reversed range changes nothing", 300, 200, 150, 1, 96, 288, 150, 1},
        {"a step wider than the range is the range's width", 96, 256, 96, 500, 96, 256, 96, 160},
        {"an empty range", 120, 120, 5, 10, 120, 120, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new widget for every row keeps limits from leaking between them; the reversed range
        // 300..200 is ignored, and its row expects the form's own 96..288 to be still in place.
        HeaderWidget fresh;
        fresh.SetRange(c.lo, c.hi);
        fresh.SetValue(c.value);
        fresh.SetInterval(c.interval);
        EXPECT_EQ(fresh.slider->minimum(), c.wantMin);
        EXPECT_EQ(fresh.slider->maximum(), c.wantMax);
        EXPECT_EQ(fresh.Value(), c.wantValue);
        // Value, slider position and label text must agree after clamping, so each is compared on
        // its own.
        EXPECT_EQ(fresh.slider->value(), c.wantValue);
        EXPECT_EQ(fresh.label->text(), QString::number(c.wantValue));
        EXPECT_EQ(fresh.Interval(), c.wantStep);
    }
}

TEST_F(Header, NarrowingTheRangeBringsTheValueIn)
{
    header.SetRange(0, 1000);
    header.SetValue(700);
    // No SetValue follows, so SetRange itself has to pull 700 down to 256 and refresh the label.
    header.SetRange(96, 256);
    EXPECT_EQ(header.Value(), 256);
    EXPECT_EQ(header.label->text(), QStringLiteral("256"));
}

TEST_F(Header, ButtonsStepByTheIntervalAndStopAtTheEnds)
{
    struct Case {
        const char* name;
        int start;
        bool plus;
        int want;
        bool emitted;
    };
    const Case cases[] = {
        {"+ from the minimum", 96, true, 97, true},
        {"+ at the maximum", 256, true, 256, false},
        {"- at the minimum", 96, false, 96, false},
        {"- from the maximum", 256, false, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderWidget fresh;
        fresh.SetRange(96, 256);
        fresh.SetInterval(1);
        fresh.SetValue(c.start);
        QCoreApplication::processEvents(); // the queued report of SetValue
        // The spy is attached after the queue is drained, so it counts only what the click causes.
        QSignalSpy changes(&fresh, &HeaderWidget::valueChanged);
        QTest::mouseClick(c.plus ? fresh.buttonPlus : fresh.buttonMinus, Qt::LeftButton);
        EXPECT_EQ(fresh.Value(), c.want);
        EXPECT_EQ(fresh.label->text(), QString::number(c.want));
        EXPECT_TRUE(changes.isEmpty()) << "reported in the same turn";
        QCoreApplication::processEvents();
        // A click at an end of the range changes nothing and must report nothing. The assertion
        // stops the test before front() would read an empty list.
        ASSERT_EQ(changes.size(), c.emitted ? 1 : 0);
        if (c.emitted) {
            EXPECT_EQ(changes.front().front().toInt(), c.want);
        }
    }
}

TEST_F(Header, SliderKeysMoveByTheFormSteps)
{
    struct Case {
        Qt::Key key;
        int want;
    };
    const Case cases[] = {{Qt::Key_Right, 160}, {Qt::Key_Left, 96}, {Qt::Key_PageUp, 160}, {Qt::Key_PageDown, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        HeaderWidget fresh;
        fresh.SetRange(96, 256);
        // The interval of 1 must not reach the slider's keys: from 128 they still move by the
        // form's 32, to 160 or 96, where the interval would give 129 or 127.
        fresh.SetInterval(1);
        fresh.SetValue(128);
        QTest::keyClick(fresh.slider, c.key);
        EXPECT_EQ(fresh.Value(), c.want);
        EXPECT_EQ(fresh.label->text(), QString::number(c.want));
    }
}

TEST_F(Header, ListenersHearEverySliderPositionOneTurnLate)
{
    header.SetRange(96, 256);
    header.SetValue(96);
    QCoreApplication::processEvents();
    QSignalSpy changes(&header, &HeaderWidget::valueChanged);
    // Four changes within one turn must not be merged into one report. Value() already reads 100
    // while nothing has been delivered, and each queued signal then carries the value of its own
    // change, 97 to 100 in order.
    for (int v = 97; v <= 100; ++v)
        header.slider->setValue(v);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(header.Value(), 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(changes.at(i).front().toInt(), 97 + i);
}

} // namespace
