// Starts the built program as run.sh does (the build-tree binary with its
// staged share folder) on the test's X display, waits for its window,
// keeps a screenshot, closes it as the window manager would and reads the log.

#include "AppTestSupport.h"
#include "tests/support/ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace {

struct XcbFree
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

class Display
{
public:
    Display() : c(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(c); }
    bool ok() const { return c && !xcb_connection_has_error(c); }

    xcb_atom_t atom(const char* name)
    {
        XcbReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QString title(xcb_window_t w)
    {
        XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256), nullptr));
        if (!r || xcb_get_property_value_length(r.get()) == 0)
            r.reset(xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr));
        if (!r)
            return QString();
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
    }

    bool viewable(xcb_window_t w)
    {
        XcbReply<xcb_get_window_attributes_reply_t> r(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    /// The process that made the window (other tests show windows with the same title).
    qint64 pid(xcb_window_t w)
    {
        XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!r || xcb_get_property_value_length(r.get()) != 4)
            return -1;
        return *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    }

    /// A mapped top-level window of process `owner` with this title, or none.
    xcb_window_t find(const QString& wanted, qint64 owner)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (viewable(children[i]) && title(children[i]) == wanted && pid(children[i]) == owner)
                return children[i];
        return XCB_WINDOW_NONE;
    }

    QRect geometry(xcb_window_t w)
    {
        XcbReply<xcb_get_geometry_reply_t> r(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        return r ? QRect(r->x, r->y, r->width, r->height) : QRect();
    }

    void raise(xcb_window_t w)
    {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // A round trip: the request has reached the server.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    /// What a window manager sends when the user closes the window.
    void askToClose(xcb_window_t w)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c);
    }

private:
    xcb_connection_t* c;
};

TEST(Startup, ProgramShowsItsWindowAndClosesCleanly)
{
    AppTest::app(); // the screenshot is taken through the toolkit
    Display display;
    ASSERT_TRUE(display.ok()) << "no X display";

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LUMBRA_SHARE_DIR"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    TestSupport::ChildProcess program;
    ASSERT_TRUE(program.start(QStringLiteral(LUMBRA_PROGRAM), QStringList(), environment));

    const QString title = QStringLiteral("TAVIL Lumbra v.8.6");
    xcb_window_t window = XCB_WINDOW_NONE;
    QElapsedTimer waited;
    waited.start();
    while (window == XCB_WINDOW_NONE && waited.elapsed() < 60000 && program.running()) {
        QThread::msleep(50);
        window = display.find(title, program.processId());
    }
    ASSERT_NE(window, XCB_WINDOW_NONE) << program.standardError().constData();

    // Wait for the first paint (a sanitizer build is slow) and keep what the
    // screen shows. Windows of other tests may share the display: ours is
    // raised above them before each look.
    const QRect where = display.geometry(window);
    EXPECT_GE(where.width(), 700);
    EXPECT_GE(where.height(), 700);
    QImage shot;
    int colours = 0;
    for (waited.restart(); colours <= 8 && waited.elapsed() < 60000; QThread::msleep(100)) {
        display.raise(window);
        QThread::msleep(50);
        shot = QGuiApplication::primaryScreen()->grabWindow(0, where.x(), where.y(), where.width(), where.height()).toImage();
        QSet<QRgb> seen;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                seen.insert(shot.pixel(x, y));
        colours = int(seen.size());
    }
    EXPECT_GT(colours, 8);
    EXPECT_TRUE(shot.save(AppTest::artefactsFolder() + QStringLiteral("/startup-window.png")));

    display.askToClose(window);
    ASSERT_TRUE(program.waitForExit(30000));
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0) << program.standardError().constData();

    QFile log(home.path() + QStringLiteral("/TAVIL.log"));
    const QString written = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    EXPECT_FALSE(written.contains(QStringLiteral(" C: "))) << qPrintable(written);
    EXPECT_FALSE(written.contains(QStringLiteral(" F: "))) << qPrintable(written);
    // The window stored its place at exit.
    QFile conf(home.path() + QStringLiteral("/.config/TAVIL/Lumbra.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("geometry="));
}

} // namespace
