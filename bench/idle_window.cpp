// What the main window costs while nothing happens: a photo loaded, the
// window filling a 1920 x 1200 screen, no input.
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench_idle_window [PHOTO] [SECONDS]
//
// Loads PHOTO (default ../shared/photos/windmills.jpg, from the project
// root) at the working size of 1.5 megapixels, as an image load does, with
// the centred preview rectangle and its preview, and fits it into the view.
// Then, for a few seconds each, it measures the processor time of the whole
// process (the GUI thread and the GL driver's threads) with the preview
// rectangle's moving outline shown (Before), with no outline (After), and
// with the signature shown over the result (After), whose outline is hidden.
// Prints each as a ratio to one core, with the frames the image view drew
// per second.

#include "bench/BenchPhoto.h"
#include "tests/app/PluginUIProbe.h"

#include "appframework/TavilApplication.h"
#include "view/FastViewport.h"
#include "view/GLSurface.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Runs the event loop for `ms` milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds, at most `ms` milliseconds.
template <class Done>
bool runUntil(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        runFor(20);
    }
    return true;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Counts the frames the GL surface of the image view draws: one per update
// request.
class FrameCounter : public QObject {
public:
    int frames = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++frames;
        return QObject::eventFilter(watched, event);
    }
};

struct Idle {
    double cores;
    double framesPerSecond;
};

Idle measureIdle(FrameCounter& counter, double seconds)
{
    // Let whatever the last change started settle first.
    runFor(1000);
    counter.frames = 0;
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    runFor(int(seconds * 1000));
    const double elapsed = double(wall.nsecsElapsed()) * 1e-9;
    return {(processCpuSeconds() - cpu0) / elapsed, counter.frames / elapsed};
}

} // namespace

int main(int argc, char** argv)
{
    TavilApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("../shared/photos/windmills.jpg");
    const double seconds = argc > 2 ? std::atof(argv[2]) : 4.0;
    const QImage photo = Bench::loadWorkingPhoto(path);
    if (photo.isNull())
        return 1;

    PluginUI window;
    // No window manager under Xvfb: maximizing is taking the whole screen.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    if (!runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    PluginUIProbe::loadPicture(window, photo.constBits(), photo.width(), photo.height());
    QMetaObject::invokeMethod(&window, "zoomFitToView");
    QMetaObject::invokeMethod(&window, "recalcPreview");
    runUntil([&] { return !PluginUIProbe::workerBusy(window); }, 30000);

    auto* view = window.findChild<Tavil::GPU::FastViewport*>(QStringLiteral("ImageWindowMasterViewport"));
    QWindow* surface = view && view->context() ? view->context()->surface() : nullptr;
    if (!surface) {
        std::fprintf(stderr, "the image view has no GL surface\n");
        return 1;
    }
    FrameCounter counter;
    surface->installEventFilter(&counter);

    std::printf("photo %s at %dx%d, window %dx%d, view %dx%d\n", qPrintable(path), photo.width(), photo.height(),
                window.width(), window.height(), view->width(), view->height());
    const Idle outline = measureIdle(counter, seconds);
    std::printf("%-44s %6.3f cores  %6.1f frames/s\n", "idle, preview outline shown (Before)", outline.cores,
                outline.framesPerSecond);
    window.btnAfter->click();
    const Idle none = measureIdle(counter, seconds);
    std::printf("%-44s %6.3f cores  %6.1f frames/s\n", "idle, no outline (After)", none.cores, none.framesPerSecond);
    // The signature's overlay carries an outline of its own, hidden.
    window.signIsApply->click();
    const Idle signature = measureIdle(counter, seconds);
    std::printf("%-44s %6.3f cores  %6.1f frames/s\n", "idle, signature shown (After)", signature.cores,
                signature.framesPerSecond);
    std::printf("idle_outline_cores %.3f\nidle_none_cores %.3f\nidle_signature_cores %.3f\n", outline.cores,
                none.cores, signature.cores);
    return 0;
}
