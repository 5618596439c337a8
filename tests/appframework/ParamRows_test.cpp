// Commit rules of the two parameter rows: what each user action and each
// program call emits, in order.

#include "appframework/TavilParam.h"
#include "appframework/TavilParamDouble.h"
#include "appframework/TavilSlider.h"

#include "AppRun.h"
#include "MouseEvents.h"

#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Every signal of a row as one line of text, in emission order.
template <class Row>
struct RowLog
{
    explicit RowLog(Row& row)
    {
        QObject::connect(&row, &Row::sliderChanged, [this](int v) { lines << QStringLiteral("slider %1").arg(v); });
        QObject::connect(&row, qOverload<int>(&Row::valueChanged),
                         [this](int v) { lines << QStringLiteral("int %1").arg(v); });
        QObject::connect(&row, qOverload<double>(&Row::valueChanged),
                         [this](double v) { lines << QStringLiteral("double %1").arg(QString::number(v, 'g', 10)); });
        QObject::connect(&row, qOverload<const QString&>(&Row::valueChanged),
                         [this](const QString& v) { lines << QStringLiteral("text ") + v; });
        QObject::connect(&row, &Row::doCalc, [this](const QString& v) { lines << QStringLiteral("hint ") + v; });
    }
    QStringList take()
    {
        QStringList taken = lines;
        lines.clear();
        return taken;
    }
    QStringList lines;
};

template <class Box>
void type(Box* box, const QString& text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

void loseFocus(QWidget* widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

void wheel(QWidget* widget, int delta)
{
    QWheelEvent event(QPointF(5, 4), QPointF(widget->mapToGlobal(QPoint(5, 4))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

struct ParamFixture
{
    ParamFixture()
    {
        row.resize(248, 33);
        row.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&row);
        box = row.findChild<QSpinBox*>(QStringLiteral("ParamBox"));
        slider = row.findChild<TavilSlider*>(QStringLiteral("ParamSlider"));
    }
    TavilParam row;
    QSpinBox* box = nullptr;
    TavilSlider* slider = nullptr;
};

TEST(TavilParam, FormAndForwarders)
{
    AppRun run;
    ParamFixture f;
    ASSERT_TRUE(f.box && f.slider);
    EXPECT_EQ(f.row.objectName(), QStringLiteral("TavilParamClass"));
    EXPECT_EQ(f.box->size(), QSize(60, 24));
    EXPECT_EQ(f.row.height(), 33);
    EXPECT_EQ(f.row.findChild<QLabel*>()->buddy(), f.box);
    EXPECT_EQ(f.slider->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(f.slider->hasMouseTracking());
    EXPECT_EQ(f.row.font().pixelSize(), 11);
    QFont big;
    big.setPixelSize(30);
    f.row.setFont(big);
    EXPECT_EQ(f.row.font().pixelSize(), 11);
    f.row.setText(QStringLiteral("Width"));
    EXPECT_EQ(f.row.getText(), QStringLiteral("Width"));
    f.row.setStatusTip(QStringLiteral("tip"));
    for (QWidget* w : {static_cast<QWidget*>(f.row.findChild<QLabel*>()), static_cast<QWidget*>(f.box),
                       static_cast<QWidget*>(f.slider), static_cast<QWidget*>(&f.row)})
        EXPECT_EQ(w->statusTip(), QStringLiteral("tip"));

    // Pointer entering: doCalc with the hint, nothing else.
    RowLog log(f.row);
    f.row.setTextHint(QStringLiteral("Line width"));
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(&f.row, &enter);
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("hint Line width")});
}

// Destroying a shown row whose spin box has the focus moves the focus away
// while the row is half destroyed; no commit may run then.
TEST(ParamRows, DestroyedWhileTheSpinBoxHasFocus)
{
    AppRun run;
    int commits = 0;
    {
        auto row = std::make_unique<TavilParam>();
        QObject::connect(row.get(), qOverload<int>(&TavilParam::valueChanged), [&] { ++commits; });
        row->show();
        QApplication::setActiveWindow(row.get());
        auto* box = row->findChild<QSpinBox*>();
        box->setFocus();
        type(box, QStringLiteral("7"));
    }
    {
        auto row = std::make_unique<TavilParamDouble>();
        QObject::connect(row.get(), qOverload<int>(&TavilParamDouble::valueChanged), [&] { ++commits; });
        row->setDoubleRange(0, 1, 2);
        row->show();
        QApplication::setActiveWindow(row.get());
        auto* box = row->findChild<QDoubleSpinBox*>();
        box->setFocus();
        type(box, QStringLiteral("0.5"));
    }
    EXPECT_EQ(commits, 0);
}

TEST(TavilParam, RangesAndProgramSettersNeverCommit)
{
    AppRun run;
    ParamFixture f;
    RowLog log(f.row);
    f.row.setRange(1, 100, 1.3, 1.0);
    f.row.setIntValue(100);
    EXPECT_DOUBLE_EQ(f.row.doubleValue(), 1.0);
    f.row.setIntValue(1);
    EXPECT_DOUBLE_EQ(f.row.doubleValue(), 1.3);
    f.row.setDoubleValue(1.15);
    EXPECT_EQ(f.row.intValue(), 51);
    EXPECT_EQ(f.box->value(), 51);
    // Both bounds 0: the double range stays.
    f.row.setRange(0, 10, 0, 0);
    EXPECT_EQ(f.row.intValue(), 10); // 51 clamped
    EXPECT_DOUBLE_EQ(f.row.doubleValue(), 1.0);
    // Only sliderChanged, never a commit.
    for (const QString& line : log.take())
        EXPECT_TRUE(line.startsWith(QStringLiteral("slider"))) << qPrintable(line);

    // NaN and infinities move the slider to a bound, no further.
    f.row.setRange(0, 10, 0, 1);
    for (const auto& [x, expected] : {std::pair{std::nan(""), 0}, std::pair{HUGE_VAL, 10}, std::pair{-HUGE_VAL, 0}}) {
        f.row.setDoubleValue(x);
        EXPECT_EQ(f.row.intValue(), expected);
    }
    // Inverted and empty integer ranges are the widgets' to settle.
    f.row.setIntRange(5, 5);
    EXPECT_EQ(f.row.intValue(), 5);
    f.row.setIntRange(9, 3);
    EXPECT_EQ(f.row.intValue(), f.box->value());
}

TEST(TavilParam, UserActionsCommitInOrder)
{
    AppRun run;
    ParamFixture f;
    f.row.setRange(0, 100, 0, 1);
    f.row.setIntValue(20);
    RowLog log(f.row);
    const QStringList commit42{QStringLiteral("double 0.42"), QStringLiteral("int 42"), QStringLiteral("text 42")};

    // Typing moves the slider per change; Enter commits once.
    type(f.box, QStringLiteral("42"));
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("slider 4"), QStringLiteral("slider 42")}));
    QTest::keyClick(f.box, Qt::Key_Return);
    EXPECT_EQ(log.take(), commit42);
    // Enter again without a change: nothing.
    QTest::keyClick(f.box, Qt::Key_Return);
    loseFocus(f.box);
    EXPECT_TRUE(log.take().isEmpty());

    // Arrows: one change each, the commit on focus loss.
    QTest::keyClick(f.box, Qt::Key_Up);
    QTest::keyClick(f.box, Qt::Key_Down);
    QTest::keyClick(f.box, Qt::Key_Down);
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("slider 43"), QStringLiteral("slider 42"),
                                       QStringLiteral("slider 41")}));
    loseFocus(f.box);
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("double 0.41"), QStringLiteral("int 41"),
                                       QStringLiteral("text 41")}));

    // The wheel over the slider: no commit until the next release.
    wheel(f.slider, 120);
    QStringList lines = log.take();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("slider")));

    // A track press jumps, a drag steps, the release commits once.
    const int w = f.slider->width();
    MouseEvents::press(*f.slider, QPoint(w - 2, 4));
    EXPECT_EQ(f.row.intValue(), 100);
    MouseEvents::move(*f.slider, QPoint(w / 2, 4));
    const int dragged = f.row.intValue();
    MouseEvents::release(*f.slider, QPoint(w / 2, 4));
    lines = log.take();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{QStringLiteral("slider 100"), QStringLiteral("slider %1").arg(dragged)}));
    EXPECT_EQ(lines.at(3), QStringLiteral("int %1").arg(dragged));
    EXPECT_EQ(f.box->value(), dragged);
    // A click that ends where the last commit was: nothing.
    const int handleX = QStyle::sliderPositionFromValue(0, 100, dragged, w - 3) + 1;
    MouseEvents::press(*f.slider, QPoint(handleX, 4));
    MouseEvents::release(*f.slider, QPoint(handleX, 4));
    EXPECT_TRUE(log.take().isEmpty());

    // A program setter to the committed value lets the same value commit again.
    f.row.setIntValue(dragged);
    QTest::keyClick(f.box, Qt::Key_Return);
    lines = log.take();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(2), QStringLiteral("text %1").arg(dragged));
}

TEST(TavilParam, SnappingToSteps)
{
    AppRun run;
    ParamFixture f;
    f.row.setIntRange(0, 180);
    f.row.setSteps(5);
    EXPECT_EQ(f.box->singleStep(), 5);
    RowLog log(f.row);
    const struct
    {
        const char* typed;
        int shown;   // after Enter
        bool commits;
    } cases[] = {{"12", 10, true}, {"", 10, false}, {"13", 15, true}, {"17", 15, true}, {"178", 180, true},
                 {"2", 0, true}, {"3", 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (*c.typed)
            type(f.box, QString::fromLatin1(c.typed));
        log.take();
        QTest::keyClick(f.box, Qt::Key_Return);
        EXPECT_EQ(f.box->value(), c.shown);
        EXPECT_EQ(f.row.intValue(), c.shown);
        const QStringList lines = log.take();
        EXPECT_EQ(lines.contains(QStringLiteral("int %1").arg(c.shown)), c.commits);
    }
    // A negative step leaves the spin box's step alone.
    f.row.setSteps(-2);
    EXPECT_EQ(f.box->singleStep(), 5);
}

TEST(TavilParam, DisabledRowNeitherFollowsNorCommits)
{
    AppRun run;
    ParamFixture f;
    f.row.setIntRange(0, 100);
    f.row.setEnabled(false);
    RowLog log(f.row);
    f.row.setIntValue(30);
    f.row.ParamBoxEndEditing();
    f.row.calculateNowSignal();
    emit f.box->editingFinished();
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_EQ(f.row.intValue(), 30);
}

TEST(TavilParam, RepeatTimerCommitsAfterAPause)
{
    AppRun run;
    ParamFixture f;
    f.row.setIntRange(0, 100);
    QSignalSpy commits(&f.row, qOverload<int>(&TavilParam::valueChanged));

    // Interval 1: every slider change commits at once.
    f.row.setRepeatTime(1);
    f.row.setIntValue(10);
    ASSERT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.takeFirst().at(0).toInt(), 10);

    // Longer: one commit once the slider stands still.
    f.row.setRepeatTime(20);
    wheel(f.slider, 120);
    wheel(f.slider, 120);
    EXPECT_EQ(commits.count(), 0);
    ASSERT_TRUE(commits.wait(5000));
    EXPECT_EQ(commits.takeFirst().at(0).toInt(), f.row.intValue());
    EXPECT_FALSE(commits.wait(100));

    // Negative: nothing more.
    f.row.setRepeatTime(-1);
    wheel(f.slider, 120);
    EXPECT_FALSE(commits.wait(100));
}

struct DoubleFixture
{
    DoubleFixture()
    {
        row.resize(248, 33);
        row.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&row);
        box = row.findChild<QDoubleSpinBox*>(QStringLiteral("ParamBox"));
        slider = row.findChild<TavilSlider*>(QStringLiteral("ParamSlider"));
    }
    TavilParamDouble row;
    QDoubleSpinBox* box = nullptr;
    TavilSlider* slider = nullptr;
};

TEST(TavilParamDouble, StepsFollowTheSliderResolution)
{
    AppRun run;
    DoubleFixture f;
    ASSERT_TRUE(f.box && f.slider);
    EXPECT_EQ(f.row.objectName(), QStringLiteral("TavilParamDoubleClass"));
    EXPECT_EQ(f.slider->maximum(), 10000);
    EXPECT_EQ(f.row.height(), 33);
    f.row.setIntRange(0, 100);
    f.row.setDoubleRange(0, 1, 2);
    EXPECT_DOUBLE_EQ(f.box->singleStep(), 0.01);
    f.row.setSteps(5);
    EXPECT_DOUBLE_EQ(f.box->singleStep(), 0.05);
    // Decimals 0 or −1 keep the spin box's.
    f.row.setDoubleRange(0, 1, 0);
    f.row.setDoubleRange(0, 1, -1);
    EXPECT_EQ(f.box->decimals(), 2);
    // A slider without positions leaves the step as it was.
    f.row.setIntRange(7, 7);
    EXPECT_DOUBLE_EQ(f.box->singleStep(), 0.05);

    // The caption takes 1.4 times the point size and the weight.
    QFont given;
    given.setPointSize(10);
    given.setWeight(QFont::DemiBold);
    f.row.setFont(given);
    EXPECT_EQ(f.row.font().pointSize(), 14);
    EXPECT_EQ(f.row.font().weight(), QFont::DemiBold);
}

TEST(TavilParamDouble, CommitsComparePositionsIntFirst)
{
    AppRun run;
    DoubleFixture f;
    f.row.setIntRange(0, 100);
    f.row.setDoubleRange(0, 1, 2);
    RowLog log(f.row);

    // Typing is not rewritten under the user's fingers.
    type(f.box, QStringLiteral("0.35"));
    EXPECT_EQ(f.box->text(), QStringLiteral("0.35"));
    EXPECT_EQ(f.row.intValue(), 35);
    log.take();

    // 0.337 (three decimals) shows as 0.34 and commits position 34, int first.
    f.row.setDoubleRange(0, 1, 3);
    type(f.box, QStringLiteral("0.337"));
    QTest::keyClick(f.box, Qt::Key_Return);
    QStringList lines = log.take();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("int 34"), QStringLiteral("double 0.34"), QStringLiteral("text 0.34")}));
    EXPECT_DOUBLE_EQ(f.box->value(), 0.34);

    // 0.341 maps to the committed position: nothing.
    log.take();
    type(f.box, QStringLiteral("0.341"));
    QTest::keyClick(f.box, Qt::Key_Return);
    for (const QString& line : log.take())
        EXPECT_TRUE(line.startsWith(QStringLiteral("slider"))) << qPrintable(line);

    // Moving the double range under the slider shows its new value, no commit.
    f.row.setDoubleRange(0, 2, -1);
    EXPECT_DOUBLE_EQ(f.box->value(), 0.68);
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(TavilParamDouble, TextOfTheDoubleAndSnapping)
{
    AppRun run;
    DoubleFixture f;
    f.row.setIntRange(0, 100000);
    f.row.setDoubleRange(0, 1, 5);
    RowLog log(f.row);
    const struct
    {
        const char* typed;
        const char* text;
    } cases[] = {{"0.25", "0.25"}, {"0.00001", "1e-05"}, {"0.12345", "0.12345"}};
    for (const auto& c : cases) {
        type(f.box, QString::fromLatin1(c.typed));
        QTest::keyClick(f.box, Qt::Key_Return);
        EXPECT_EQ(log.take().last().toStdString(), std::string("text ") + c.text);
    }

    // Six significant digits: a third is cut short.
    f.row.setIntRange(0, 3);
    type(f.box, QStringLiteral("0.3"));
    QTest::keyClick(f.box, Qt::Key_Return);
    EXPECT_EQ(log.take().last().toStdString(), "text 0.333333");

    // Steps snap the slider position; the spin box shows its double.
    f.row.setIntRange(0, 100);
    f.row.setDoubleRange(0, 1, 2);
    f.row.setSteps(5);
    type(f.box, QStringLiteral("0.12"));
    QTest::keyClick(f.box, Qt::Key_Return);
    EXPECT_EQ(f.row.intValue(), 10);
    EXPECT_DOUBLE_EQ(f.box->value(), 0.1);
    EXPECT_TRUE(log.take().contains(QStringLiteral("int 10")));

    // Program setters, NaN included, never commit.
    for (double x : {0.5, std::nan(""), HUGE_VAL, -HUGE_VAL})
        f.row.setDoubleValue(x);
    f.row.setIntValue(70);
    for (const QString& line : log.take())
        EXPECT_TRUE(line.startsWith(QStringLiteral("slider"))) << qPrintable(line);
    EXPECT_DOUBLE_EQ(f.box->value(), 0.7);

    // Disabled: no commit, no sliderChanged.
    f.row.setEnabled(false);
    f.row.setIntValue(20);
    emit f.box->editingFinished();
    EXPECT_TRUE(log.take().isEmpty());
}

} // namespace
