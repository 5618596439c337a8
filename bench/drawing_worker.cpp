// A full run of the drawing worker on a photo, stage by stage, on one core
// and on all of them.
//
//   bench_drawing_worker PHOTO
//
// Loads PHOTO, draws a ring of blur marks and a dot of photo marks, and runs
// LumbraFilterThread with the background blurred behind the drawing, the
// coloration on and a paper surface grown from a crop of the photo. Prints
// the seconds of each stage of the first run (everything computed) with one
// thread and with all, their ratio, and each as a multiple of copying the
// photo's RGBA8 bytes once (memcpy, same run); then a second run that only
// changes the light (the caches reused). Last, both runs as ratios to the
// default drawing of the same photo (pre-stage and strokes at 1.5 MP, all
// cores), measured in the same run.
#include "bench/BenchPhoto.h"
#include "bench/BenchTiming.h"
#include "core/InterleavedAccess.h"
#include "drawing/DataUtils.h"
#include "drawing/LumbraFilter.h"
#include "drawing/LumbraFilterThread.h"
#include "drawing/Rgba8.h"
#include "resample/InterleavedRescale.h"

#include <QImage>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* stageName(FilterStage stage)
{
    static const char* names[] = {"masks", "blur", "resample", "prefilter", "strokes",
                                  "background", "coloration", "surface", "write"};
    return names[static_cast<int>(stage)];
}

struct Timing {
    std::map<FilterStage, double> stages;
    double total = 0.0;
    bool failed = false;
};

Timing timedRun(LumbraFilterThread& thread)
{
    std::map<FilterStage, Clock::time_point> started;
    Timing timing;
    thread.setStageObserver([&](FilterStage stage, bool starting) {
        if (starting)
            started[stage] = Clock::now();
        else
            timing.stages[stage] += secondsSince(started[stage]);
    });
    thread.progressData().reset();
    thread.progressData().from = 0.0f;
    thread.progressData().to = 1.0f;
    const auto start = Clock::now();
    thread.start();
    thread.wait();
    timing.total = secondsSince(start);
    timing.failed = thread.failed();
    thread.setStageObserver({});
    return timing;
}

/// The photo with its marks, as the main window hands it to the worker.
std::unique_ptr<DataUtils> markedPhoto(const QImage& photo)
{
    const Tavil::Detail::SizeT<int> size(photo.width(), photo.height());
    auto data = std::make_unique<DataUtils>();
    data->source = Tavil::DataStorage::DataPyramid(rgba8Format(), size, nullptr);
    for (int y = 0; y < size.height; ++y)
        Tavil::DataStorage::setData(data->source, Tavil::Detail::RectT<int>(0, y, size.width, y + 1),
                                    photo.constScanLine(y), unsigned(size.width * 4), rgba8Format());
    data->initStroke(false);
    data->pushState(Change_Strokes);
    const float cx = size.width * 0.5f, cy = size.height * 0.5f, r = std::min(size.width, size.height) * 0.25f;
    data->markValue = 2;
    for (int i = 0; i < 48; ++i) {
        const double a0 = 2 * M_PI * i / 48, a1 = 2 * M_PI * (i + 1) / 48;
        data->MarkStroke({cx + r * float(std::cos(a0)), cy + r * float(std::sin(a0))},
                         {cx + r * float(std::cos(a1)), cy + r * float(std::sin(a1))}, 6.0f);
    }
    data->markValue = 1;
    data->MarkCircle({size.width * 0.1f, size.height * 0.1f}, 10.0f);
    return data;
}

/// Seconds of the default drawing (pre-stage and strokes) at 1.5 MP.
double defaultDrawingSeconds(const QImage& photo, float scale)
{
    LumbraFilter filter;
    filter.recalcSize(scale, Tavil::Detail::RectT<int>(0, 0, photo.width(), photo.height()));
    Tavil::rescaleBytes2(filter.input(), filter.width(), filter.height(), 4, photo.constBits(), photo.width(),
                         photo.height(), 4);
    const auto start = Clock::now();
    filter.PreFilter(PreFilterOption(), nullptr);
    filter.FilterImage(FilterOption(), nullptr, nullptr);
    return secondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PHOTO\n", argv[0]);
        return 2;
    }
    const QImage photo = Bench::loadRgba8Photo(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull())
        return 1;
    QImage texture = Bench::textureCrop(photo);

    PreFilterOption pre;
    FilterOption strokes;
    BluringOption blur;
    blur.kind = 2;
    blur.order = 1;
    SurfaceOption surface;
    surface.apply = true;
    surface.texture = &texture;
    surface.tiling = 2;
    const double pixels = double(photo.width()) * photo.height();
    const float scale = pixels > 1.5e6 ? static_cast<float>(std::sqrt(1.5e6 / pixels)) : 1.0f;
    const double baseline = Bench::memcpySeconds(std::size_t(pixels) * 4, 10);
    const int cores = tbb::info::default_concurrency();
    std::printf("photo %dx%d, working scale %.3f, memcpy of RGBA8 %.6f s, %d threads\n", photo.width(),
                photo.height(), scale, baseline, cores);

    // The first run on one core, then on all (each on a fresh photo and
    // worker, so that nothing is cached); the light change on all cores.
    Timing single, all, light;
    {
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        auto data = markedPhoto(photo);
        LumbraFilterThread thread(data.get());
        thread.setFilterParam(pre, strokes, blur, surface, 0.4f, scale, nullptr);
        single = timedRun(thread);
    }
    double drawing = 0.0;
    {
        auto data = markedPhoto(photo);
        LumbraFilterThread thread(data.get());
        thread.setFilterParam(pre, strokes, blur, surface, 0.4f, scale, nullptr);
        all = timedRun(thread);
        surface.light = QPointF(0.3, 0.3);
        thread.setFilterParam(pre, strokes, blur, surface, 0.4f, scale, nullptr);
        light = timedRun(thread);
        drawing = defaultDrawingSeconds(photo, scale);
    }

    std::printf("first run     1 thread   %2d threads  speed-up   x memcpy (all)\n", cores);
    for (const auto& [stage, s] : all.stages) {
        const double one = single.stages[stage];
        std::printf("  %-11s %8.4f s  %8.4f s  %6.2fx  %10.0fx\n", stageName(stage), one, s, one / s, s / baseline);
    }
    std::printf("  %-11s %8.4f s  %8.4f s  %6.2fx  %10.0fx%s\n", "total", single.total, all.total,
                single.total / all.total, all.total / baseline, all.failed || single.failed ? "  (failed)" : "");
    std::printf("light changed (all threads)\n");
    for (const auto& [stage, s] : light.stages)
        std::printf("  %-11s %8.4f s  %10.0fx memcpy\n", stageName(stage), s, s / baseline);
    std::printf("  %-11s %8.4f s  %10.0fx memcpy%s\n", "total", light.total, light.total / baseline,
                light.failed ? "  (failed)" : "");
    std::printf("default drawing %.4f s\n", drawing);
    std::printf("first_run_vs_drawing %.2f\n", all.total / drawing);
    std::printf("rerun_vs_drawing %.2f\n", light.total / drawing);
    return 0;
}
