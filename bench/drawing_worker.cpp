// A full run of the drawing worker on a photo, stage by stage.
//
//   bench_drawing_worker PHOTO
//
// Loads PHOTO, draws a ring of blur marks and a dot of photo marks, and runs
// LumbraFilterThread with the background blurred behind the drawing, the
// coloration on and a paper surface grown from a crop of the photo. Prints
// the seconds of each stage of the first run (everything computed) and of a
// second run that only changes the light (the caches reused), each as a
// ratio to copying the photo's RGBA8 bytes once (memcpy, same run).

#include "core/InterleavedAccess.h"
#include "drawing/DataUtils.h"
#include "drawing/LumbraFilterThread.h"
#include "drawing/Rgba8.h"

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double memcpySeconds(std::size_t bytes)
{
    std::vector<unsigned char> a(bytes, 1), b(bytes);
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        best = std::min(best, secondsSince(start));
        a[i % bytes] = b[(i * 7) % bytes];
    }
    return best;
}

const char* stageName(FilterStage stage)
{
    static const char* names[] = {"masks", "blur", "resample", "prefilter", "strokes",
                                  "background", "coloration", "surface", "write"};
    return names[static_cast<int>(stage)];
}

void timedRun(const char* title, LumbraFilterThread& thread, double baseline)
{
    std::map<FilterStage, Clock::time_point> started;
    std::map<FilterStage, double> seconds;
    thread.setStageObserver([&](FilterStage stage, bool starting) {
        if (starting)
            started[stage] = Clock::now();
        else
            seconds[stage] += secondsSince(started[stage]);
    });
    thread.progressData().reset();
    thread.progressData().from = 0.0f;
    thread.progressData().to = 1.0f;
    const auto start = Clock::now();
    thread.start();
    thread.wait();
    const double total = secondsSince(start);
    std::printf("%s\n", title);
    for (const auto& [stage, s] : seconds)
        std::printf("  %-11s %8.4f s  %10.0fx memcpy\n", stageName(stage), s, s / baseline);
    std::printf("  %-11s %8.4f s  %10.0fx memcpy%s\n", "total", total, total / baseline,
                thread.failed() ? "  (failed)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PHOTO\n", argv[0]);
        return 2;
    }
    QImage photo(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    photo = photo.convertToFormat(QImage::Format_RGBA8888);
    const Tavil::Detail::SizeT<int> size(photo.width(), photo.height());
    QImage texture = photo.copy(0, 0, std::min(160, size.width), std::min(160, size.height));

    DataUtils data;
    data.source = Tavil::DataStorage::DataPyramid(rgba8Format(), size, nullptr);
    for (int y = 0; y < size.height; ++y)
        Tavil::DataStorage::setData(data.source, Tavil::Detail::RectT<int>(0, y, size.width, y + 1),
                                    photo.constScanLine(y), unsigned(size.width * 4), rgba8Format());
    data.initStroke(false);
    data.pushState(Change_Strokes);
    const float cx = size.width * 0.5f, cy = size.height * 0.5f, r = std::min(size.width, size.height) * 0.25f;
    data.markValue = 2;
    for (int i = 0; i < 48; ++i) {
        const double a0 = 2 * M_PI * i / 48, a1 = 2 * M_PI * (i + 1) / 48;
        data.MarkStroke({cx + r * float(std::cos(a0)), cy + r * float(std::sin(a0))},
                        {cx + r * float(std::cos(a1)), cy + r * float(std::sin(a1))}, 6.0f);
    }
    data.markValue = 1;
    data.MarkCircle({size.width * 0.1f, size.height * 0.1f}, 10.0f);

    PreFilterOption pre;
    FilterOption strokes;
    BluringOption blur;
    blur.kind = 2;
    blur.order = 1;
    SurfaceOption surface;
    surface.apply = true;
    surface.texture = &texture;
    surface.tiling = 2;
    const double pixels = double(size.width) * size.height;
    const float scale = pixels > 1.5e6 ? static_cast<float>(std::sqrt(1.5e6 / pixels)) : 1.0f;

    const double baseline = memcpySeconds(std::size_t(pixels) * 4);
    std::printf("photo %dx%d, working scale %.3f, memcpy of RGBA8 %.6f s\n", size.width, size.height, scale,
                baseline);
    LumbraFilterThread thread(&data);
    thread.setFilterParam(pre, strokes, blur, surface, 0.4f, scale, nullptr);
    timedRun("first run", thread, baseline);
    surface.light = QPointF(0.3, 0.3);
    thread.setFilterParam(pre, strokes, blur, surface, 0.4f, scale, nullptr);
    timedRun("light changed", thread, baseline);
    return 0;
}
