// The whole default drawing of photos, stage by stage.
//
//   bench_drawing_bench [--size MP] [--threads N] [--out DIR] PHOTO...
//
// Loads each PHOTO, resizes it to the working size (default: 1.5
// megapixels, never enlarged; --size MP sets it, enlarging too), runs the
// tone pre-stage and the stroke placement with the default options, grey
// and with colour strokes, and, with --out, writes both drawings there as
// PNG. Prints the seconds of each stage, per megapixel and as a ratio to
// copying the working picture once (memcpy, measured in the same run), and
// the processor seconds of the pre-stage and the strokes (all threads
// together: with --threads 1 the work without the waits for a core).
// When built with OpenCV it also times cv::pencilSketch with its default
// arguments on the same working picture and prints our times as ratios to
// it, with their geometric mean over the photos. --threads N limits the
// threads (default: all cores). The peak memory of the process is printed
// last but one; the last line is "total_seconds <s>": the grey drawings
// (pre-stage plus strokes) of all photos, without loading and resizing.

#include "bench/BenchPhoto.h"
#include "bench/BenchTiming.h"
#include "drawing/FilterOptions.h"
#include "drawing/LumbraFilter.h"
#include "resample/InterleavedRescale.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <tbb/global_control.h>
#include <tbb/info.h>

#ifdef LUMBRA_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#endif

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor seconds of the whole process: on a shared machine the time on
// the clock of a one-thread run also counts the waits for a core.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void report(const char* stage, double seconds, double megapixels, double baseline, double cpu = -1.0)
{
    std::printf("  %-16s %8.4f s  %8.4f s/MP  %10.0fx memcpy", stage, seconds, seconds / megapixels,
                seconds / baseline);
    if (cpu >= 0.0)
        std::printf("  %8.4f s processor", cpu);
    std::printf("\n");
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Drawing {
    double preSeconds = 0.0;
    double strokeSeconds = 0.0;
    double preProcessor = 0.0;
    double strokeProcessor = 0.0;
    double total() const { return preSeconds + strokeSeconds; }
};

Drawing draw(LumbraFilter& filter, bool colour)
{
    Drawing d;
    auto start = Clock::now();
    double cpu = processorSeconds();
    filter.PreFilter(PreFilterOption(), nullptr);
    d.preSeconds = secondsSince(start);
    d.preProcessor = processorSeconds() - cpu;
    FilterOption strokes;
    strokes.colorStrokes = colour;
    start = Clock::now();
    cpu = processorSeconds();
    filter.FilterImage(strokes, nullptr, nullptr);
    d.strokeSeconds = secondsSince(start);
    d.strokeProcessor = processorSeconds() - cpu;
    return d;
}

bool save(LumbraFilter& filter, const std::string& dir, const QString& name)
{
    QImage drawing(filter.output(), filter.width(), filter.height(), filter.width() * 4, QImage::Format_RGBA8888);
    const QString path = QDir(QString::fromStdString(dir)).filePath(name);
    if (drawing.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

#ifdef LUMBRA_HAVE_OPENCV
// cv::pencilSketch with its default arguments on the working picture, the
// best of two runs.
double openCvSeconds(const unsigned char* rgba, int width, int height)
{
    const cv::Mat in(height, width, CV_8UC4, const_cast<unsigned char*>(rgba));
    cv::Mat bgr;
    cv::cvtColor(in, bgr, cv::COLOR_RGBA2BGR);
    double best = 1e9;
    for (int run = 0; run < 2; ++run) {
        cv::Mat grey, colour;
        const auto start = Clock::now();
        cv::pencilSketch(bgr, grey, colour);
        best = std::min(best, secondsSince(start));
    }
    return best;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    double workingMegapixels = 0.0;  // 0: the default, 1.5 MP never enlarged
    int threads = 0;
    std::string outDir;
    std::vector<std::string> photos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc)
            workingMegapixels = std::atof(argv[++i]);
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            photos.push_back(arg);
        else
            photos.clear(), i = argc;
    }
    if (photos.empty() || workingMegapixels < 0.0 || threads < 0) {
        std::fprintf(stderr, "usage: %s [--size MP] [--threads N] [--out DIR] PHOTO...\n", argv[0]);
        return 2;
    }
    std::unique_ptr<tbb::global_control> limit;
    if (threads > 0)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, threads);
    std::printf("threads %d\n", threads > 0 ? threads : tbb::info::default_concurrency());

    double totalSeconds = 0.0;
    double logGreyRatio = 0.0, logColourRatio = 0.0;
    int compared = 0;
    for (const std::string& path : photos) {
        const QImage photo = Bench::loadRgba8Photo(QString::fromStdString(path));
        if (photo.isNull())
            return 1;

        const double pixels = double(photo.width()) * photo.height();
        const double wanted = workingMegapixels > 0.0 ? workingMegapixels * 1e6 : 1.5e6;
        const float scale = workingMegapixels > 0.0 || pixels > wanted ? static_cast<float>(std::sqrt(wanted / pixels))
                                                                        : 1.0f;
        LumbraFilter filter;
        filter.recalcSize(scale, Tavil::Detail::RectT<int>(0, 0, photo.width(), photo.height()));
        const int w = filter.width(), h = filter.height();
        // Resized as the worker does it (RGBA8888 rows are packed).
        Tavil::rescaleBytes2(filter.input(), w, h, 4, photo.constBits(), photo.width(), photo.height(), 4);

        const double megapixels = double(w) * h / 1e6;
        const double baseline = Bench::memcpySeconds(std::size_t(w) * h * 4);
        std::printf("photo %s  %dx%d -> working %dx%d (%.2f MP), memcpy %.6f s\n", path.c_str(), photo.width(),
                    photo.height(), w, h, megapixels, baseline);

        const QString name = QFileInfo(QString::fromStdString(path)).completeBaseName();
        const Drawing grey = draw(filter, false);
        if (!outDir.empty() && !save(filter, outDir, name + ".png"))
            return 1;
        const Drawing colour = draw(filter, true);
        if (!outDir.empty() && !save(filter, outDir, name + "-colour.png"))
            return 1;
        report("pre-stage", grey.preSeconds, megapixels, baseline, grey.preProcessor);
        report("strokes", grey.strokeSeconds, megapixels, baseline, grey.strokeProcessor);
        report("grey", grey.total(), megapixels, baseline);
        report("colour strokes", colour.strokeSeconds, megapixels, baseline, colour.strokeProcessor);
        report("colour", colour.total(), megapixels, baseline);
        totalSeconds += grey.total();
#ifdef LUMBRA_HAVE_OPENCV
        const double opencv = openCvSeconds(filter.input(), w, h);
        report("opencv sketch", opencv, megapixels, baseline);
        std::printf("  grey / opencv %.2f   colour / opencv %.2f\n", grey.total() / opencv, colour.total() / opencv);
        logGreyRatio += std::log(grey.total() / opencv);
        logColourRatio += std::log(colour.total() / opencv);
        ++compared;
#endif
    }
    if (compared > 0)
        std::printf("geometric mean over %d photos: grey / opencv %.2f   colour / opencv %.2f\n", compared,
                    std::exp(logGreyRatio / compared), std::exp(logColourRatio / compared));
    else
        std::printf("opencv: not built in (install libopencv-dev and reconfigure to compare)\n");
    std::printf("peak_memory_mb %.1f\n", peakMegabytes());
    std::printf("total_seconds %.4f\n", totalSeconds);
    return 0;
}
