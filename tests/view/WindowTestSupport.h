/*
 * Gives viewport tests a ready window and ways to drive it. The image is built once per test suite
 * and shared, while the window is new for each test. A test installs the recording tool itself,
 * feeds input through the helpers, which deliver a toolkit event to the viewport before they
 * return, and then compares what the tool noted. TearDown detaches tool, filter and image before
 * it destroys the window, because tool and image live longer.
 */
#pragma once
// A shown image window over a generated 2000 x 1500 image, the view clock
// under the test's hand, input sent the way the toolkit delivers it, and a
// tool that records what it is told.

#include "TestImages.h"
#include "ViewTestSupport.h"

#include "view/AbstractTool.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/ViewClock.h"

#include <QCursor>
#include <QKeyEvent>
#include <QTest>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

namespace ViewTest {

using namespace Tavil;

struct Call {
    std::string what;
    IPoint pos;
    int buttons = 0;
    int modifiers = 0;
    int button = 0;
    bool tablet = false;
    float pressure = 0;
};

class RecordingTool : public DataView::AbstractTool {
public:
    void UpdateCursor(DataView::eCursorUpdateMode mode) override { cursorModes.push_back(mode); }
    void OnMousePress(const IPoint& p, DataView::MouseButtons b, DataView::KeyModifiers m, Qt::MouseButton button,
                      bool& handled, unsigned long, const TabletInfo* t) override
    {
        record("press", p, b, m, button, t);
        handled = consume;
    }
    void OnMouseRelease(const IPoint& p, DataView::MouseButtons b, DataView::KeyModifiers m, Qt::MouseButton button,
                        bool& handled, unsigned long, const TabletInfo* t) override
    {
        record("release", p, b, m, button, t);
        handled = consume;
    }
    void OnMouseDblClick(const IPoint& p, DataView::MouseButtons b, DataView::KeyModifiers m, Qt::MouseButton button,
                         bool& handled, unsigned long, const TabletInfo* t) override
    {
        record("double", p, b, m, button, t);
        handled = consume;
    }
    void OnMouseMove(const IPoint& p, DataView::MouseButtons b, DataView::KeyModifiers m, bool& handled,
                     unsigned long, const TabletInfo* t) override
    {
        record("move", p, b, m, Qt::NoButton, t);
        handled = consume;
    }
    std::vector<Call> of(const std::string& what) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
    std::vector<int> cursorModes;
    // Answer given for press, release, double click and move. It is read after recording, so a
    // refused event is still in calls.
    bool consume = true;

private:
    void record(const char* what, const IPoint& p, DataView::MouseButtons b, DataView::KeyModifiers m,
                Qt::MouseButton button, const TabletInfo* t)
    {
        calls.push_back({what, p, int(b.toInt()), int(m.toInt()), int(button), t != nullptr, t ? t->pressure : 0.0f});
    }
};

/// The view clock in the test's hand, restored afterwards.
class FakeClock {
public:
    FakeClock()
    {
        // The lambda captures this and reads m_ms at call time, so later changes show at once. The
        // object must stay at its address until the destructor replaces the source.
        GPU::setViewClock([this] { return m_ms; });
    }
    ~FakeClock() { GPU::setViewClock(GPU::ClockSource()); }
    // A tick is 10 ms: setTicks(12345) puts the clock at 123450 ms whatever it showed before,
    // whereas advanceMs counts on from the current time.
    void setTicks(qint64 ticks) { m_ms = ticks * 10; }
    void advanceMs(qint64 ms) { m_ms += ms; }

private:
    qint64 m_ms = 100000;
};

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        app();
        // release() ends the smart pointer's ownership, so TearDownTestSuite has to delete the
        // pyramid. The null set there lets a further suite on this fixture start afresh.
        s_image = makePyramid(2000, 1500, gradient).release();
    }
    static void TearDownTestSuite()
    {
        delete s_image;
        s_image = nullptr;
    }
    void SetUp() override
    {
        window = std::make_unique<DataView::ImageWindow>();
        window->resize(420, 320);
        view()->Connect(s_image, DataView::DrawEffect_MainPlane, 1.0f);
        // A failed assertion leaves SetUp here and skips the test body, but TearDown still runs.
        // It can, as the window already exists.
        ASSERT_TRUE(showAndWait(*window));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window->SetTool(nullptr);
        window->SetFilter(nullptr);
        view()->DisconnectAll();
        window.reset();
    }

    GPU::FastViewport* view() const { return window->MasterViewport(); }
    QPoint global(const IPoint& p) const { return view()->mapToGlobal(QPoint(p.x, p.y)); }

    // The X server moves the pointer asynchronously: on a busy machine one
    // round of events is not enough before the window asks where it is.
    void movePointerTo(const IPoint& p)
    {
        const QPoint target = global(p);
        QCursor::setPos(target);
        // The result is not checked: a pointer that never arrives costs two seconds and the test
        // goes on.
        static_cast<void>(QTest::qWaitFor([&] { return QCursor::pos() == target; }, 2000));
        QCoreApplication::processEvents();
    }

    void send(QEvent& event) { QApplication::sendEvent(view(), &event); }
    // button is the one that changed and buttons the state after the change: a left press passes
    // LeftButton for both, its release LeftButton and NoButton.
    void mouse(QEvent::Type type, const IPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(p.x, p.y), QPointF(global(p)), button, buttons, modifiers);
        send(e);
    }
    void key(QEvent::Type type, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent e(type, k, modifiers, QString(), repeat);
        send(e);
    }
    // delta is a vertical angle in eighths of a degree, so 120 is one notch of a common mouse
    // wheel. The pixel delta stays null.
    void wheel(const IPoint& p, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent e(QPointF(p.x, p.y), QPointF(global(p)), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        send(e);
    }
    void tablet(QEvent::Type type, const IPoint& p, double pressure)
    {
        // Static, as the event keeps only a pointer to its device; successive events also come
        // from one and the same pen.
        static const QPointingDevice stylus(QStringLiteral("test stylus"), 77, QInputDevice::DeviceType::Stylus,
                                            QPointingDevice::PointerType::Pen,
                                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
                                            1, 3);
        // A move changes no button but still reports the left one as held, so it acts as a drag
        // with the pen down. A release reports none held.
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent e(type, &stylus, QPointF(p.x, p.y), QPointF(global(p)), pressure, 10, -5, 0, 30, 0,
                       Qt::NoModifier, button, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        send(e);
    }
    /// Zoom and centre (image pixels).
    void setView(double zoom, DPoint centre) { view()->SetImagePivotZoom(centre, zoom, true); }

    /// Frozen unless a test moves it: texture uploads then never run out of
    /// their budget, so every frame is complete however slow the build.
    FakeClock clock;
    /// Outlives TearDown, which takes it out of the window.
    RecordingTool tool;
    std::unique_ptr<DataView::ImageWindow> window;
    inline static DataStorage::DataPyramid* s_image = nullptr;
};

} // namespace ViewTest
