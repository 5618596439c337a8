// Placement at the first start, the stored geometry, the application-wide
// event filter, and closing: the question before work is lost, on every road
// out of the window.

#include "AppTestSupport.h"
#include "DrawingWindowTest.h"
#include "PluginUIProbe.h"

#include "appframework/ModalDialogRunner.h"
#include "core/Point.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

namespace {

using AppTest::WindowTest;

// Builds real PluginUI windows through the fixtures, acts on them with Qt events and clicks, and
// checks where they stand, which events get through and whether they close. The placement
// arithmetic is checked alone first, and the window tests then compare against that same function.
// Filter tests put counting widgets into the window and take an unchanged count as proof that an
// event was swallowed. Dialogs are answered by a swapped-in runner, which must be put back before
// the locals it captures go out of scope. Tests that need a second window call destroy() before
// the next make().
struct Placement
{
    QSize window;
    QRect available;
    QPoint topLeft;
};

TEST(WindowPlacement, CentresAndMovesNegativeEdgesToZero)
{
    // Half the spare room goes to either side, counted from the corner of the available area:
    // (1600 - 700) / 2 = 450 and (1200 - 736) / 2 = 232; in the second row 100 + 300 / 2 = 250 and
    // 50 + 64 / 2 = 82. A window 2000 wide would start at (1600 - 2000) / 2 = -200, which becomes
    // 0.
    const Placement cases[] = {
        {{700, 736}, {0, 0, 1600, 1200}, {450, 232}},
        {{700, 736}, {100, 50, 1000, 800}, {250, 82}},
        {{2000, 736}, {0, 0, 1600, 1200}, {0, 232}},   // too wide: left edge at 0
        {{700, 1500}, {0, 0, 1600, 1200}, {450, 0}},   // too tall: top edge at 0
        {{3000, 3000}, {0, 0, 1600, 1200}, {0, 0}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.window.width());
        EXPECT_EQ(PluginUI::centredTopLeft(c.window, c.available), c.topLeft);
    }
}

class WindowLife : public WindowTest {};

TEST_F(WindowLife, FirstStartCentresOnTheScreen)
{
    PluginUI& w = make();
    const QRect available = w.screen()->availableGeometry();
    // The arithmetic is covered above; this shows that the window uses it, with the size of its
    // frame and not just of its contents.
    EXPECT_EQ(w.frameGeometry().topLeft(), PluginUI::centredTopLeft(w.frameGeometry().size(), available));
}

TEST_F(WindowLife, GeometryRoundTripsThroughTheSettings)
{
    make();
    window->show();
    // The window has to be on screen before it is moved, or the platform's own first placement
    // could still override the new geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->setGeometry(120, 90, 900, 760);
    QCoreApplication::processEvents();
    // Read back instead of reusing the numbers above, so a platform that adjusts the request does
    // not fail the comparison.
    const QRect placed = window->geometry();
    destroy();
    // The key is looked for after destroy(), so the geometry must have been written by the time
    // the window is gone.
    ASSERT_TRUE(settings().contains(QStringLiteral("geometry")));

    make();
    EXPECT_EQ(window->geometry(), placed);
}

TEST_F(WindowLife, GarbledGeometryKeepsTheCentredPlace)
{
    // The length 12 covers the four escaped bytes and the eight of " garbage", without the
    // terminating zero. The window must reject the value and keep its default size and centred
    // place.
    settings().setValue(QStringLiteral("geometry"), QByteArray("\x01\xd9\xd0\xcb garbage", 12));
    PluginUI& w = make();
    EXPECT_EQ(w.size(), QSize(700, 736));
    EXPECT_EQ(w.frameGeometry().topLeft(),
              PluginUI::centredTopLeft(w.frameGeometry().size(), w.screen()->availableGeometry()));
}

// What the filter does with a key sent to a widget inside or outside the view.
struct KeyCase
{
    const char* what;
    // Chooses the receiver: a child of mainView when true, a child of frameRight otherwise.
    bool intoView;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    // True when the receiver must not see the event, so that its count stays as it was.
    bool consumed;
    bool toggles; // the before/after view changes
};

// Counts the key events that get past the application's event filters, which run before the
// receiver's event(). Counting in event() and not in keyPressEvent() matters for Tab, which
// QWidget::event() may use up for moving the focus.
class KeyProbe : public QWidget
{
public:
    using QWidget::QWidget;
    int keys = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            ++keys;
        return QWidget::event(e);
    }
};

TEST_F(WindowLife, EventFilterConsumesShortcutsOnly)
{
    const auto press = QEvent::KeyPress;
    const auto release = QEvent::KeyRelease;
    // The passing rows guard the edges of the rules: a held Tab would flip the view over and over
    // if auto-repeat counted, a release would undo the press, and an extra modifier makes a
    // different shortcut.
    const KeyCase cases[] = {
        {"Tab in the view toggles", true, press, Qt::Key_Tab, Qt::NoModifier, false, true, true},
        {"Tab outside the view passes", false, press, Qt::Key_Tab, Qt::NoModifier, false, false, false},
        {"Tab release passes", true, release, Qt::Key_Tab, Qt::NoModifier, false, false, false},
        {"auto-repeated Tab passes", true, press, Qt::Key_Tab, Qt::NoModifier, true, false, false},
        {"Shift+Tab passes", true, press, Qt::Key_Tab, Qt::ShiftModifier, false, false, false},
        {"Alt+Z passes", false, press, Qt::Key_Z, Qt::AltModifier, false, false, false},
        {"Ctrl+Shift+Z passes", false, press, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false, false, false},
        {"Ctrl+Z anywhere", false, press, Qt::Key_Z, Qt::ControlModifier, false, true, false},
        {"Ctrl+Y anywhere", false, press, Qt::Key_Y, Qt::ControlModifier, false, true, false},
        {"Ctrl+= anywhere", false, press, Qt::Key_Equal, Qt::ControlModifier, false, true, false},
        {"Ctrl+- anywhere", false, press, Qt::Key_Minus, Qt::ControlModifier, false, true, false},
        {"Ctrl+A passes", false, press, Qt::Key_A, Qt::ControlModifier, false, false, false},
        {"+ in the view", true, press, Qt::Key_Plus, Qt::NoModifier, false, true, false},
        {"_ in the view", true, press, Qt::Key_Underscore, Qt::NoModifier, false, true, false},
        {"+ outside the view passes", false, press, Qt::Key_Plus, Qt::NoModifier, false, false, false},
        {"A in the view passes", true, press, Qt::Key_A, Qt::NoModifier, false, false, false},
    };
    PluginUI& w = make();
    // Both probes belong to their parent widgets, so nothing here deletes them.
    auto* inside = new KeyProbe(w.mainView);
    auto* outside = new KeyProbe(w.frameRight);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeyProbe* target = c.intoView ? inside : outside;
        const int before = target->keys;
        // Read anew for each row, because a toggle stays in force for the rows after it; the test
        // looks for a change, not for a fixed state.
        const bool wasBefore = w.btnBefore->isChecked();
        // The event carries no text, so "+" and "_" have to be recognised by their key codes.
        QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.autoRepeat);
        // Delivered at once and through the application's filters, whether or not the target is
        // visible or has the focus.
        QApplication::sendEvent(target, &event);
        EXPECT_EQ(target->keys == before, c.consumed);
        EXPECT_EQ(w.btnBefore->isChecked() != wasBefore, c.toggles);
        EXPECT_EQ(w.btnAfter->isChecked(), !w.btnBefore->isChecked());
    }
}

// The mouse counterpart of KeyProbe: presses, releases and double clicks that reach the widget are
// counted alike, moves are not.
class MouseProbe : public QWidget
{
public:
    using QWidget::QWidget;
    int clicks = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            e->type() == QEvent::MouseButtonDblClick)
            ++clicks;
        return QWidget::event(e);
    }
};

TEST_F(WindowLife, ClicksIntoTheEmptyViewPassExceptTheDoubleClick)
{
    // The double click's open dialog is cancelled.
    int dialogs = 0;
    // Stands in for running the dialog. The rejection is both set on the dialog and returned, so a
    // caller that reads either one sees a cancel.
    auto previous = Tavil::GUI::setModalDialogRunner([&dialogs](QDialog& dialog) {
        ++dialogs;
        dialog.reject();
        return int(QDialog::Rejected);
    });
    PluginUI& w = make();
    auto* inside = new MouseProbe(w.mainView);
    auto* outside = new MouseProbe(w.frameRight);
    // Declared after the probes because the rows hold pointers to them.
    struct MouseCase
    {
        MouseProbe* target;
        QEvent::Type type;
        bool consumed;
    };
    const MouseCase cases[] = {
        {inside, QEvent::MouseButtonDblClick, true}, // opens the file dialog
        {inside, QEvent::MouseButtonPress, false},   // no image: nothing to toggle
        {inside, QEvent::MouseButtonRelease, false},
        {outside, QEvent::MouseButtonDblClick, false},
        {outside, QEvent::MouseButtonPress, false},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        const int before = c.target->clicks;
        const bool wasBefore = w.btnBefore->isChecked();
        QMouseEvent event(c.type, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.target, &event);
        EXPECT_EQ(c.target->clicks == before, c.consumed);
        EXPECT_EQ(w.btnBefore->isChecked(), wasBefore);
    }
    // Exactly one dialog: the double click into the view opens it, and the same double click
    // outside does not.
    EXPECT_EQ(dialogs, 1);
    // The runner refers to the local counter, so it must not outlive this test.
    Tavil::GUI::setModalDialogRunner(previous);
}

TEST_F(WindowLife, WithoutAnImageClosingAsksNothing)
{
    int dialogs = 0;
    auto previous = Tavil::GUI::setModalDialogRunner([&dialogs](QDialog&) {
        ++dialogs;
        return 0;
    });
    // The unary plus turns both lambdas into plain function pointers, giving the list a single
    // element type to loop over.
    for (auto close : {+[](PluginUI& w) { return w.close(); }, +[](PluginUI& w) {
             w.btnCancel->click();
             // click() returns nothing, so the hidden window serves as the answer that close()
             // gives directly.
             return w.isHidden();
         }}) {
        PluginUI& w = make();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Asked directly first and then once more through closing; neither may run a dialog when
        // there is nothing to lose.
        EXPECT_TRUE(w.closeQuest());
        EXPECT_TRUE(close(w));
        EXPECT_TRUE(w.isHidden());
        destroy();
    }
    Tavil::GUI::setModalDialogRunner(std::move(previous));
    EXPECT_EQ(dialogs, 0);
}

// What the user has when leaving, and what the close question answers.
struct CloseCase
{
    const char* what;
    bool photo;         // an image is loaded
    bool marks;         // pencil marks painted
    bool undoMarks;     // ... and undone again
    bool result;        // a completed run
    bool saved;         // that result saved
    bool marksAfterSave; // marks painted after the save
    // A QMessageBox button value, which the runner returns as the outcome of the dialog.
    int answer;         // of the question, when asked
    bool asked;
    bool closes;
};

// Every road out of the window: Escape in an option field, the window's
// close button, the Cancel button of the tool bar and the quit item.
enum class Road { Escape, CloseButton, CancelButton, QuitItem };

class CloseQuestion : public AppTest::DrawingWindowTest
{
protected:
    // Paints straight into the window's data, without mouse events. The state is pushed before the
    // circle is drawn, so that undo() can return to the picture without it.
    static void paintMarks(PluginUI& w)
    {
        DataUtils& data = PluginUIProbe::data(w);
        data.pushState(Change_Strokes);
        data.MarkCircle(Tavil::Detail::PointT<float>(30.0f, 30.0f), 6.0f);
    }

    // Finds the item by its menu role, which does not depend on its text. It looks in the first
    // menu of the bar and gives null when no item there has the role.
    static QAction* quitItem(PluginUI& w)
    {
        for (QAction* action : w.windowMenuBar()->actions().first()->menu()->actions())
            if (action->menuRole() == QAction::QuitRole)
                return action;
        return nullptr;
    }

    // Returns void because ASSERT_NE needs that. A failed assertion ends this helper but not its
    // caller, which goes on to its own expectations.
    static void leave(PluginUI& w, Road road)
    {
        switch (road) {
        case Road::Escape: {
            // A field of the drawing page once a photo is there, else the window.
            QWidget* field = w.MinLenOfStroke->isEnabled() ? static_cast<QWidget*>(w.MinLenOfStroke)
                                                           : static_cast<QWidget*>(&w);
            field->setFocus();
            // The key is sent to the field, so the window closes only if an Escape given to one of
            // its fields takes effect there.
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        }
        case Road::CloseButton:
            w.close();
            break;
        case Road::CancelButton:
            QTest::mouseClick(w.btnCancel, Qt::LeftButton);
            break;
        case Road::QuitItem:
            ASSERT_NE(quitItem(w), nullptr);
            quitItem(w)->trigger();
            break;
        }
    }
};

TEST_F(CloseQuestion, AskedWheneverWorkWouldBeLost)
{
    const int cancel = QMessageBox::Cancel;
    const int discard = QMessageBox::Discard;
    // Rows that expect no question still answer Cancel: an unexpected question would then keep the
    // window open and fail the row twice. Nine rows on four roads make 36 windows.
    const CloseCase cases[] = {
        {"nothing loaded", false, false, false, false, false, false, cancel, false, true},
        {"a photo only", true, false, false, false, false, false, cancel, false, true},
        {"marks painted, Cancel", true, true, false, false, false, false, cancel, true, false},
        {"marks painted, Don't save", true, true, false, false, false, false, discard, true, true},
        {"marks painted and undone", true, true, true, false, false, false, cancel, false, true},
        {"result not saved, Cancel", true, false, false, true, false, false, cancel, true, false},
        {"result not saved, Don't save", true, false, false, true, false, false, discard, true, true},
        {"result saved", true, false, false, true, true, false, cancel, false, true},
        {"marks painted after the save", true, false, false, true, true, true, cancel, true, false},
    };
    for (Road road : {Road::Escape, Road::CloseButton, Road::CancelButton, Road::QuitItem}) {
        for (const CloseCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", road " << int(road));
            QStringList questions;
            auto previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
                QString shown;
                // A message box spreads its texts over several labels, so they are joined before
                // the wording is checked.
                for (QLabel* label : dialog.findChildren<QLabel*>())
                    shown += label->text();
                questions.append(shown);
                return c.answer;
            });
            PluginUI& w = c.photo ? makeWithPhoto() : make();
            if (c.marks)
                paintMarks(w);
            if (c.undoMarks)
                w.undo();
            if (c.result)
                PluginUIProbe::standInDrawing(w, c.saved);
            // Comes after the result and its save; marks painted earlier would test a different
            // state.
            if (c.marksAfterSave)
                paintMarks(w);
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

            leave(w, road);
            // The exact count also catches a road that asks twice, for instance once at the button
            // and again in the close event.
            EXPECT_EQ(questions.size(), c.asked ? 1 : 0);
            // The expectation above does not stop the test, so an empty list must be kept away
            // from first().
            if (c.asked && !questions.isEmpty()) {
                EXPECT_TRUE(questions.first().contains(QStringLiteral("save the changes"))) << qPrintable(questions.first());
            }
            EXPECT_EQ(w.isHidden(), c.closes);
            // Put back inside the loop, since the runner refers to this round's questions and row.
            Tavil::GUI::setModalDialogRunner(std::move(previous));
            // After Cancel the window is still open, so it has to be removed here before the next
            // round makes another.
            destroy();
        }
    }
}

} // namespace
