/*
 * Drives a colour button with synthetic mouse events and checks its stored colour, its change
 * signal and its painted pixels. Each test creates an AppRun before any widget, then a
 * ButtonFixture that shows the button and records its signal. Where a dialog may open, a
 * DialogDriver from choose() has to exist before the click, since it answers the dialog and counts
 * how often one ran. Pixel checks rely on the fixture's size of 40 by 24, which puts the centre at
 * (20, 12).
 */
#include "appframework/colorButton.h"

#include "AppRun.h"
#include "DialogDriver.h"
#include "MouseEvents.h"

#include <QColorDialog>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// RGB32 pixels read back with a top byte of 0xFF, so they compare directly with qRgb() values and
// 0xFF... literals.
QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct ButtonFixture
{
    ButtonFixture()
    {
        button.resize(40, 24);
        button.show();
        // Painting and events need a window that is on screen. The result is deliberately not
        // checked, so a timeout doesn't fail the test here.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&button);
    }
    void click(Qt::MouseButton which = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint centre(20, 12);
        MouseEvents::press(button, centre, which, which, modifiers);
        MouseEvents::send(button, QEvent::MouseButtonRelease, centre, which, Qt::NoButton, modifiers);
    }
    colorButton button;
    // Declared after the button because it connects to it on construction.
    QSignalSpy changes{&button, &colorButton::valueChanged};
};

// A driver that accepts the colour dialog with `colour`, or cancels it.
DialogDriver choose(std::optional<QColor> colour)
{
    return DialogDriver([colour](QDialog& dialog) {
        // The cast to a reference throws if another kind of dialog opens, so a wrong dialog can't
        // be answered by mistake.
        auto& colours = dynamic_cast<QColorDialog&>(dialog);
        if (colour) {
            colours.setCurrentColor(*colour);
            colours.accept();
        } else {
            // A different colour is selected before the cancel, so a button that took the dialog's
            // current colour without looking at the result would be caught.
            colours.setCurrentColor(Qt::blue);
            colours.reject();
        }
    });
}

TEST(colorButton, ColourChangesAndTheirSignals)
{
    AppRun run;
    ButtonFixture f;
    EXPECT_EQ(f.button.GetButtonColor(), QColor(192, 220, 192));
    EXPECT_EQ(f.button.dialogMode(), colorButton::DialogOnClick);

    // The cases run in order on one button, and each starts from the colour the previous one left.
    // That is why the same colour with alpha 100 emits the first time and not the second.
    const struct
    {
        QColor colour;
        bool emits;
    } cases[] = {
        {QColor(192, 220, 192), false},     // the colour it has
        {QColor(192, 220, 192, 100), true}, // alpha alone differs
        {QColor(192, 220, 192, 100), false},
        {QColor::fromHsv(0, 255, 255), true},
        {QColor(255, 0, 0), false},         // the same colour, given as RGB instead of HSV
        {QColor(), false},                  // invalid: ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour.name(QColor::HexArgb).toStdString());
        f.changes.clear();
        f.button.SetButtonColor(c.colour);
        ASSERT_EQ(f.changes.count(), c.emits ? 1 : 0);
        if (c.emits) {
            // The signal carries the colour as an int, which is negative for an opaque colour. The
            // cast brings back the unsigned ARGB value.
            EXPECT_EQ(static_cast<QRgb>(f.changes.at(0).at(0).toInt()), c.colour.rgba());
        }
    }

    // setColor ignores the top byte: alpha 128 with red gives opaque red.
    f.button.SetButtonColor(Qt::green);
    f.changes.clear();
    f.button.setColor(static_cast<int>(0x80FF0000u));
    ASSERT_EQ(f.changes.count(), 1);
    EXPECT_EQ(static_cast<QRgb>(f.changes.at(0).at(0).toInt()), 0xFFFF0000u);
    EXPECT_EQ(f.button.GetButtonColor().alpha(), 255);
    EXPECT_EQ(grabbed(f.button).pixel(20, 12), 0xFFFF0000u);
}

TEST(colorButton, ClearingGestures)
{
    AppRun run;
    const struct
    {
        const char* name;
        bool allowed;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool clears;
    } cases[] = {
        {"right", true, Qt::RightButton, Qt::NoModifier, true},
        {"alt", true, Qt::LeftButton, Qt::AltModifier, true},
        {"ctrl", true, Qt::LeftButton, Qt::ControlModifier, true},
        {"plain left", true, Qt::LeftButton, Qt::NoModifier, false},
        {"right, not allowed", false, Qt::RightButton, Qt::NoModifier, false},
        {"ctrl, not allowed", false, Qt::LeftButton, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonFixture f;
        f.button.setEmptyAllowed(c.allowed);
        // Without a dialog mode, a left click shows only whether the gesture clears, and no modal
        // dialog can hold up the test.
        f.button.setDialogMode(colorButton::DialogNever);
        f.click(c.button, c.modifiers);
        ASSERT_EQ(f.changes.count(), c.clears ? 1 : 0);
        const QImage image = grabbed(f.button);
        if (c.clears) {
            // Clearing emits once with the value 0, fully transparent black, which stands for no
            // colour.
            EXPECT_EQ(f.changes.at(0).at(0).toInt(), 0);
            EXPECT_EQ(f.button.GetButtonColor().rgba(), 0u);
            // The cross-hatch: grey lines with the background between them.
            int grey = 0, other = 0;
            // Scans the middle row from 5 to 34, inside the frames at the edges. Either of two
            // greys counts as a line, and more than three pixels of each kind are needed, so
            // neither a plain fill nor a stray pixel passes.
            for (int x = 5; x < 35; ++x)
                (image.pixel(x, 12) == qRgb(160, 160, 164) || qGray(image.pixel(x, 12)) == 128 ? grey : other)++;
            EXPECT_GT(grey, 3);
            EXPECT_GT(other, 3);
        } else {
            EXPECT_EQ(image.pixel(20, 12), qRgb(192, 220, 192));
        }
    }

    // An Alt-click in click mode clears and then still opens the dialog.
    ButtonFixture f;
    f.button.setEmptyAllowed(true);
    // The dialog is cancelled so that the cleared colour remains and can be checked after it.
    DialogDriver driver = choose(std::nullopt);
    f.click(Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(driver.runs, 1);
    EXPECT_EQ(f.button.GetButtonColor().rgba(), 0u);
}

TEST(colorButton, DialogThroughTheRunner)
{
    AppRun run;
    ButtonFixture f;
    {
        DialogDriver driver = choose(QColor(10, 20, 30));
        f.click();
        EXPECT_EQ(driver.runs, 1);
        EXPECT_EQ(f.button.GetButtonColor(), QColor(10, 20, 30));
        // The spy is new with the fixture, so this one signal comes from the accepted dialog.
        ASSERT_EQ(f.changes.count(), 1);
        EXPECT_EQ(static_cast<QRgb>(f.changes.at(0).at(0).toInt()), qRgb(10, 20, 30));
    }
    {
        // Cancelled: no change, no signal.
        DialogDriver driver = choose(std::nullopt);
        f.changes.clear();
        f.button.showDialog();
        EXPECT_EQ(driver.runs, 1);
        EXPECT_EQ(f.button.GetButtonColor(), QColor(10, 20, 30));
        EXPECT_EQ(f.changes.count(), 0);
    }
    {
        // Disabled: no dialog, whatever asks for it.
        DialogDriver driver = choose(Qt::yellow);
        // The driver is ready to accept yellow, so a dialog that did open would show up in the
        // count of runs and in the signals. The right click checks that clearing does nothing here
        // either.
        f.button.setEnabled(false);
        f.button.showDialog();
        f.click();
        f.click(Qt::RightButton);
        EXPECT_EQ(driver.runs, 0);
        EXPECT_EQ(f.changes.count(), 0);
    }
}

TEST(colorButton, DoubleClickMode)
{
    AppRun run;
    const struct
    {
        colorButton::DialogMode mode;
        int clickRuns, doubleClickRuns;
    } cases[] = {{colorButton::DialogOnClick, 1, 0},
                 {colorButton::DialogOnDoubleClick, 0, 1},
                 {colorButton::DialogNever, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ButtonFixture f;
        f.button.setDialogMode(colorButton::DialogNever);
        f.button.setDialogMode(c.mode); // switching back and forth connects once
        // Setting the same mode twice must not connect twice, or one click would run two dialogs
        // and the count below would be 2.
        f.button.setDialogMode(c.mode);
        QSignalSpy doubleClicks(&f.button, &colorButton::mouseDblClickEvent);
        DialogDriver clickDriver = choose(std::nullopt);
        f.click();
        EXPECT_EQ(clickDriver.runs, c.clickRuns);
        DialogDriver doubleDriver = choose(std::nullopt);
        // The double click is sent without a press before it, so the click path stays out of this
        // count. The button's own double-click signal is expected in every mode.
        MouseEvents::send(f.button, QEvent::MouseButtonDblClick, QPoint(20, 12), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(doubleDriver.runs, c.doubleClickRuns);
        EXPECT_EQ(doubleClicks.count(), 1);
    }
}

TEST(colorButton, FramesShowStateAndSelection)
{
    AppRun run;
    ButtonFixture f;
    // Grabs the button afresh on each call, so it must be called again after every change of
    // state.
    auto frameColours = [&] {
        // Left edge, mid height: outer frame, gap, inner frame.
        const QImage image = grabbed(f.button);
        return std::vector<QRgb>{image.pixel(1, 12), image.pixel(2, 12), image.pixel(3, 12)};
    };
    std::vector<QRgb> colours = frameColours();
    EXPECT_EQ(colours[0], 0xFF000000u);
    // Red in the gap between the two black frames is what marks the selection, so an unselected
    // button must not have it there.
    EXPECT_NE(colours[1], 0xFFFF0000u);
    EXPECT_EQ(colours[2], 0xFF000000u);

    f.button.setSelected(true);
    EXPECT_TRUE(f.button.isSelected());
    colours = frameColours();
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[1], 0xFFFF0000u);
    EXPECT_EQ(colours[2], 0xFF000000u);
    // The selection mark must leave the colour in the middle as it was.
    EXPECT_EQ(grabbed(f.button).pixel(20, 12), qRgb(192, 220, 192));

    f.button.setSelected(false);
    f.button.setEnabled(false);
    colours = frameColours();
    EXPECT_EQ(colours[0], QColor(Qt::darkGray).rgb());
    EXPECT_EQ(colours[2], QColor(Qt::darkGray).rgb());
}

} // namespace
