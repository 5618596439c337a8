// Painting pencil marks with the brush at size 300 on a shown image window
// over a 1536 x 1024 photo (the working size of a 1.5 MP load): mouse moves
// sent to the viewport, through the window's routing and the brush's move
// handler, against bare DataUtils::MarkStroke calls over the same image
// points. The ratio is what the tool adds; the time per move must stay well
// inside one frame (16 ms). A last line adds the view's repaint after each
// move, as the user sees it.
// Run under Xvfb: xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_brush_tool

#include "BenchTiming.h"

#include "app/BrushTool.h"
#include "core/ChannelSet.h"
#include "core/DataPyramid.h"
#include "drawing/DataUtils.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Tavil;

namespace {

constexpr int kWidth = 1536;
constexpr int kHeight = 1024;
constexpr int kBrush = 300;
constexpr int kRuns = 5;

double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// A wavy gesture in viewport pixels: steps of a few pixels, as moves come.
std::vector<IPoint> gesture(const QSize& viewport)
{
    std::vector<IPoint> points;
    const int steps = 300;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        points.emplace_back(int(40 + t * (viewport.width() - 80)),
                            int(viewport.height() / 2 + viewport.height() / 3 * std::sin(t * 6.283)));
    }
    return points;
}

void send(GPU::FastViewport* view, QEvent::Type type, const IPoint& p, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    const QPoint global = view->mapToGlobal(QPoint(p.x, p.y));
    QMouseEvent event(type, QPointF(p.x, p.y), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DataUtils data;
    data.source = DataStorage::DataPyramid(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpace_RGB, true),
                                           DataStorage::Type_8bit, {kWidth, kHeight},
                                           DataStorage::DataPyramid::ProfilePtr());
    data.initStroke(false);

    DataView::ImageWindow window;
    window.resize(1200, 900);
    GPU::FastViewport* view = window.MasterViewport();
    view->Connect(&data.source, DataView::DrawEffect_MainPlane, 1.0f);
    view->Connect(&data.strokes, DataView::DrawEffect_Overlay, 0.6f);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    QCoreApplication::processEvents();
    view->SetImagePivotZoom(DPoint(kWidth / 2.0, kHeight / 2.0), 1.0, false);

    BrushTool tool;
    tool.setData(&data);
    tool.setBrushSize(kBrush);
    window.SetTool(&tool);

    const std::vector<IPoint> path = gesture(view->size());
    std::vector<Detail::PointT<float>> imagePath;
    for (const IPoint& p : path) {
        const DPoint q = view->Viewport2Image(DPoint(p.x, p.y));
        imagePath.emplace_back(float(q.x), float(q.y));
    }
    const std::size_t moves = path.size() - 1;

    // Each run paints over what the one before erased, so every run writes
    // the same pixels. Only the moves are timed.
    auto throughTool = [&](bool repaint) {
        double best = 1e300;
        for (int run = 0; run < 2 * kRuns; ++run) {
            data.markValue = run % 2 == 0 ? 2 : 0;
            send(view, QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
            const double start = now();
            for (std::size_t i = 1; i < path.size(); ++i) {
                send(view, QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
                if (repaint)
                    QCoreApplication::processEvents();
            }
            best = std::min(best, now() - start);
            send(view, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
            data.undoRedo->clear();
            QCoreApplication::processEvents();
        }
        return best;
    };
    auto bare = [&] {
        double best = 1e300;
        const float radius = kBrush * 0.5f;
        for (int run = 0; run < 2 * kRuns; ++run) {
            data.markValue = run % 2 == 0 ? 2 : 0;
            const double start = now();
            for (std::size_t i = 1; i < imagePath.size(); ++i)
                data.MarkStroke(imagePath[i - 1], imagePath[i], radius);
            best = std::min(best, now() - start);
            QCoreApplication::processEvents();
        }
        return best;
    };

    const double bareMs = bare();
    const double toolMs = throughTool(false);
    const double paintedMs = throughTool(true);
    std::printf("%zu moves of a size-%d brush on %d x %d\n", moves, kBrush, kWidth, kHeight);
    Bench::report("brush moves through the window", toolMs, "bare MarkStroke", bareMs);
    std::printf("%-40s %9.3f ms per move (bare %.3f)\n", "per move", toolMs / moves, bareMs / moves);
    std::printf("%-40s %9.3f ms per move\n", "per move with the view's repaint", paintedMs / moves);

    window.SetTool(nullptr);
    view->DisconnectAll();
    return 0;
}
