// The whole default drawing of a photo, stage by stage.
//
//   bench_drawing_bench PHOTO OUT.png [--color]
//
// Loads PHOTO, shrinks it to the default working size of 1.5 megapixels,
// runs the tone pre-stage and the stroke placement with the default options
// (with colour strokes when --color is given) and writes the drawing to
// OUT.png. Prints the seconds of each stage, per megapixel and as a ratio
// to copying the working picture once (memcpy, measured in the same run).
// The last line is "total_seconds <s>": pre-stage plus strokes, without
// loading and shrinking.

#include "drawing/FilterOptions.h"
#include "drawing/LumbraFilter.h"
#include "resample/InterleavedRescale.h"

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds of one memcpy of `bytes`, the best of several runs.
double memcpySeconds(std::size_t bytes)
{
    std::vector<unsigned char> a(bytes, 1), b(bytes);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        best = std::min(best, secondsSince(start));
        a[i % bytes] = b[(i * 7) % bytes];
    }
    return best;
}

void report(const char* stage, double seconds, double megapixels, double baseline)
{
    std::printf("%-14s %8.4f s  %8.4f s/MP  %10.0fx memcpy\n", stage, seconds, seconds / megapixels,
                seconds / baseline);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--color")) {
        std::fprintf(stderr, "usage: %s PHOTO OUT.png [--color]\n", argv[0]);
        return 2;
    }
    const bool color = argc == 4;
    QImage photo(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    photo = photo.convertToFormat(QImage::Format_RGBA8888);

    // The default working size: 1.5 megapixels, never enlarged.
    const double pixels = double(photo.width()) * photo.height();
    const float scale = pixels > 1.5e6 ? static_cast<float>(std::sqrt(1.5e6 / pixels)) : 1.0f;
    LumbraFilter filter;
    filter.recalcSize(scale, Tavil::Detail::RectT<int>(0, 0, photo.width(), photo.height()));
    const int w = filter.width(), h = filter.height();

    // Shrunk as the worker does it, with the filter's interleaved resampler
    // (RGBA8888 rows are packed: 4 bytes per pixel, no padding).
    Tavil::rescaleBytes2(filter.input(), w, h, 4, photo.constBits(), photo.width(), photo.height(), 4);

    const double megapixels = double(w) * h / 1e6;
    const double baseline = memcpySeconds(std::size_t(w) * h * 4);
    std::printf("photo %s  %dx%d -> working %dx%d (%.2f MP)%s\n", argv[1], photo.width(), photo.height(), w, h,
                megapixels, color ? "  colour strokes" : "");
    std::printf("%-14s %8.6f s\n", "memcpy", baseline);

    PreFilterOption pre;
    FilterOption strokes;
    strokes.colorStrokes = color;

    auto start = Clock::now();
    filter.PreFilter(pre, nullptr);
    const double preSeconds = secondsSince(start);
    report("pre-stage", preSeconds, megapixels, baseline);

    start = Clock::now();
    filter.FilterImage(strokes, nullptr, nullptr);
    const double strokeSeconds = secondsSince(start);
    report("strokes", strokeSeconds, megapixels, baseline);
    report("total", preSeconds + strokeSeconds, megapixels, baseline);

    QImage drawing(filter.output(), w, h, w * 4, QImage::Format_RGBA8888);
    if (!drawing.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("total_seconds %.4f\n", preSeconds + strokeSeconds);
    return 0;
}
