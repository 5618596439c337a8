// Run clicked while an image opens: the click comes from the X server, as a
// user's does, and waits in the toolkit's queue until the load is done and
// whatever the load left pending (the rebuilt menu bar, the fit to the
// view, the first preview) is under way. It lands where the user saw the
// button, and must start the run.

#include "FileWindowTest.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

namespace {

using AppTest::FileWindowTest;

class RunAfterLoad : public FileWindowTest
{
protected:
    /// A left click at `at` (window coordinates) sent through the X server
    /// to the window, from a connection of its own.
    static void sendClick(QWidget& window, const QPoint& at)
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
        const xcb_window_t target = xcb_window_t(window.winId());
        const QPoint global = window.mapToGlobal(at);
        static xcb_timestamp_t time = 1000;
        for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
            xcb_button_press_event_t event{};
            event.response_type = type;
            event.detail = 1; // the left button
            event.time = time += 1000;
            event.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            event.event = target;
            event.root_x = int16_t(global.x());
            event.root_y = int16_t(global.y());
            event.event_x = int16_t(at.x());
            event.event_y = int16_t(at.y());
            event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
            event.same_screen = 1;
            // No event mask: the event goes to the client that made the window.
            xcb_send_event(c, 0, target, 0, reinterpret_cast<const char*>(&event));
        }
        // A round trip: the server has sent both on when it answers.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }

    void dropFile(const QString& file)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
    }

    QAction* fileMenuOpen()
    {
        for (QAction* action : window->windowMenuBar()->actions().first()->menu()->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Open))
                return action;
        return nullptr;
    }
};

struct OpenRoad
{
    const char* what;
    std::function<void(const QString&)> open;
};

TEST_F(RunAfterLoad, RunClickedAtOnceStartsTheRun)
{
    const OpenRoad roads[] = {
        {"the open button's dialog",
         [this](const QString& file) {
             fileSteps.push_back({file});
             QTest::mouseClick(window->btnFileLoad, Qt::LeftButton);
         }},
        {"the File menu's dialog",
         [this](const QString& file) {
             fileSteps.push_back({file});
             fileMenuOpen()->trigger();
         }},
        {"a drop", [this](const QString& file) { dropFile(file); }},
    };
    for (const OpenRoad& road : roads) {
        SCOPED_TRACE(road.what);
        PluginUI& w = make();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const QPoint runAt = w.btnRun->mapTo(&w, w.btnRun->rect().center());
        const QString file = write(quarters(1600, 1200), "photo.png");

        sendClick(w, runAt);
        road.open(file);
        ASSERT_EQ(PluginUIProbe::currentName(w), "photo.png");

        EXPECT_TRUE(QTest::qWaitFor([&] { return PluginUIProbe::hasDrawing(w); }, 20000))
            << "the click went to " << qPrintable(w.childAt(runAt) ? w.childAt(runAt)->objectName() : "nothing");
        EXPECT_FALSE(PluginUI::runWasCancelled);
        EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
        destroy();
    }
}

// A load rebuilds the menu bar; the tool bar below it must not move meanwhile,
// not even for the moment before the toolkit's next event round.
TEST_F(RunAfterLoad, TheRunButtonStaysWhereItIsShownThroughALoad)
{
    PluginUI& w = make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint shownAt = w.btnRun->mapTo(&w, QPoint(0, 0));

    dropFile(write(quarters(400, 300), "photo.png"));
    ASSERT_EQ(PluginUIProbe::currentName(w), "photo.png");
    // What the next input event would find: the layout settled, no event
    // round run since the load.
    w.layout()->activate();
    EXPECT_TRUE(w.windowMenuBar()->isVisible());
    EXPECT_EQ(w.btnRun->mapTo(&w, QPoint(0, 0)), shownAt);
    destroy();
}

} // namespace
