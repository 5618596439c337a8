// Start-up of the program: from launching build/app/lumbra to its first
// painted window on the X display, as a ratio to launching a bare toolkit
// window (this program started with --bare-window) in the same run.
// A second baseline, a bare window with one OpenGL child, shows what the
// graphics driver's start alone costs.
// Run under Xvfb: xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_startup

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The same executable is both the measurer and two of the programs measured: main looks at the
// first argument and either shows a baseline window or times the launches. For each launch a child
// process is started, then launch polls XDisplay::find for a viewable window with the expected
// title and process id, and painted checks its pixels on the screen. The xcb connection is
// separate from the toolkit's own, opened once in main and shared by the launches. QApplication
// has to exist before painted is called, since the grab goes through its primary screen.
struct XDisplay
{
    // xcb_connect never returns null; a failed connection is an object in an error state, which
    // main tests before the first request and which still has to be disconnected.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~XDisplay() { xcb_disconnect(c); }

    xcb_atom_t atom(const char* name)
    {
        // The 0 lets the server create an atom that does not exist yet. Replies are allocated with
        // malloc, hence std::free, which also accepts the null of a failed request.
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    QString title(xcb_window_t w)
    {
        // The length counts 32-bit units, so 256 reads at most 1024 bytes of title. A property
        // that is absent or of another type has no value bytes and gives an empty string.
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256), nullptr);
        QString text;
        if (r)
            text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        return text;
    }

    qint64 pid(xcb_window_t w)
    {
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
        // One CARDINAL is exactly 4 bytes; a missing property has length 0 and yields -1, which no
        // process id equals.
        const qint64 value = r && xcb_get_property_value_length(r) == 4 ? *static_cast<const uint32_t*>(xcb_get_property_value(r)) : -1;
        std::free(r);
        return value;
    }

    /// The mapped top-level window of `owner` titled `wanted`, with its geometry.
    bool find(const QString& wanted, qint64 owner, QRect& where)
    {
        // Looks only at direct children of the first screen's root, where top-level windows sit as
        // long as no window manager reparents them into frames.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        bool found = false;
        for (int i = 0; tree && !found && i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t w = xcb_query_tree_children(tree)[i];
            auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            // The cheap mapped test comes first, as title and pid each cost further round trips to
            // the server. The process id keeps out a window of the same title from another
            // process.
            if (!mapped || title(w) != wanted || pid(w) != owner)
                continue;
            // The position is relative to the parent, here the root, so it serves directly as
            // screen coordinates for the grab.
            auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            if (g)
                where = QRect(g->x, g->y, g->width, g->height);
            std::free(g);
            found = true;
        }
        std::free(tree);
        return found;
    }
};

// Painted: the window's area on the screen shows more than its background.
bool painted(const QRect& where)
{
    // Window 0 means the whole screen, so this sees what is displayed there. A failed grab gives
    // an empty image, no colours, and so "not painted".
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, where.x(), where.y(), where.width(), where.height()).toImage();
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough: a 700 × 736 window gives 234 × 246 = 57564
    // samples.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    return colours.size() > 2;
}

// Milliseconds from the start of `program` to its first painted window; -1 on failure.
double launch(XDisplay& display, const QString& program, const QStringList& arguments, const QString& title)
{
    // Each launch gets an empty home, so settings saved there by one run cannot change the next.
    // Declared before the process, the folder is removed only after the process object is gone.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    // Started before the process, so creating it counts as start-up time.
    clock.start();
    process.start(program, arguments);
    double result = -1;
    QRect where;
    while (clock.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        if (display.find(title, process.processId(), where) && painted(where)) {
            // Read after the grab, so the figure includes the last check and up to one polling
            // pause; 250000000 ns becomes 250.0 ms.
            result = double(clock.nsecsElapsed()) * 1e-6;
            break;
        }
        QThread::msleep(2);
    }
    // Asks the child to quit and waits up to 10 seconds before killing it, so that it does not
    // compete with the next launch.
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    return result;
}

// Sorts its own copy, leaving the caller's order alone. Needs at least one value; of 7 it takes
// index 3, the fourth smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("A bare toolkit window with a line of text."));
    // The title must equal the one main passes to launch, or the window is never found.
    label.setWindowTitle(QStringLiteral("bare window"));
    label.resize(700, 736);
    label.show();
    return QApplication::exec();
}

class ClearingGLWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
protected:
    // Qt calls this with the context current before the first paintGL; the gl calls there need the
    // functions resolved here.
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

int bareGLWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare GL window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A bare toolkit window with an OpenGL child.")));
    layout->addWidget(new ClearingGLWidget);
    window.resize(700, 736);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Tested before the measurer's QApplication is made, because each mode creates its own and a
    // process may have only one.
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare-gl-window") == 0)
        return bareGLWindow(argc, argv);
    QApplication app(argc, argv);
    XDisplay display;
    if (xcb_connection_has_error(display.c)) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    const QString program = QStringLiteral(LUMBRA_PROGRAM);
    const int runs = 7;
    std::vector<double> lumbra, bare, bareGL;
    for (int run = 0; run < runs; ++run) {
        // The three programs take turns within a run, so a slow change in machine load touches all
        // three series alike.
        bare.push_back(launch(display, QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")},
                              QStringLiteral("bare window")));
        bareGL.push_back(launch(display, QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-gl-window")},
                                QStringLiteral("bare GL window")));
        lumbra.push_back(launch(display, program, {}, QStringLiteral("TAVIL Lumbra v.8.6")));
        // A single failure ends the benchmark; a -1 left in a series would become its minimum.
        if (bare.back() < 0 || bareGL.back() < 0 || lumbra.back() < 0) {
            std::fprintf(stderr, "a window did not appear\n");
            return 1;
        }
    }
    const double bareBest = *std::min_element(bare.begin(), bare.end());
    const double bareGLBest = *std::min_element(bareGL.begin(), bareGL.end());
    const double lumbraBest = *std::min_element(lumbra.begin(), lumbra.end());
    std::printf("start-up to the first painted window, %d runs each\n", runs);
    std::printf("  bare toolkit window   best %7.1f ms  median %7.1f ms\n", bareBest, median(bare));
    std::printf("  bare OpenGL window    best %7.1f ms  median %7.1f ms\n", bareGLBest, median(bareGL));
    std::printf("  lumbra main window    best %7.1f ms  median %7.1f ms\n", lumbraBest, median(lumbra));
    // The second figure is the ratio of the two medians, not the median of per-run ratios: medians
    // of 300 ms and 100 ms print 3.00.
    std::printf("  ratio lumbra / bare   best %7.2f     median %7.2f\n", lumbraBest / bareBest, median(lumbra) / median(bare));
    std::printf("  ratio lumbra / bare OpenGL window   best %7.2f     median %7.2f\n", lumbraBest / bareGLBest,
                median(lumbra) / median(bareGL));
    return 0;
}
