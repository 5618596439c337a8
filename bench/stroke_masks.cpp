// The blend mask from pencil marks on a real photo, step by step:
// luminance, fill of the enclosed regions, stroke map, and the anisotropic
// multigrid solve (pyramid and weights, value restriction, smoothing with
// expansion), then the whole calcStrokes. Each step on one thread (the
// process's processor time) and on all (the clock), against memcpy of the
// solver's float values (one pass over w × h floats) measured in the same
// run; and hashes of the solved values and the mask from both, so that two
// builds can be seen to give the same bytes. The smoothing also against its
// own arithmetic on plain arrays: 13 Gauss–Seidel passes of an 8-neighbour
// weighted sum over every element of a flat w × h float image.
//
//   bench_stroke_masks [PHOTO [THREADS]]

#include "BenchTiming.h"

#include "core/Channel.h"
#include "core/ChannelSet.h"
#include "core/InterleavedAccess.h"
#include "drawing/AnisotropicSolver.h"
#include "drawing/DataUtils.h"
#include "drawing/FillEncircled.h"
#include "drawing/ParallelTiles.h"
#include "drawing/StrokeMaskKernels.h"
#include "drawing/StrokeMaskMap.h"

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using namespace Tavil::DataStorage;
using Tavil::Detail::PointT;
using Tavil::Detail::SizeT;

namespace {

constexpr const char* kPhoto = "../shared/photos/wisteria.jpg";

/// The photo as the source pyramid; a generated picture when it cannot be
/// read (the figures then say so).
bool loadPhoto(DataUtils& data, const char* path)
{
    QImage image(path);
    const bool real = !image.isNull();
    if (!real)
        image = QImage(3264, 2448, QImage::Format_RGB888);
    image = image.convertToFormat(QImage::Format_RGB888);
    const SizeT<int> size(image.width(), image.height());
    data.source = DataPyramid(ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue), Type_8bit, size,
                              DataPyramid::ProfilePtr());
    const Channel ids[3] = {Channel_Red, Channel_Green, Channel_Blue};
    for (int c = 0; c < 3; ++c) {
        DataChannel& channel = data.source.channelWriteOnly(ids[c]);
        std::vector<unsigned char> plane(static_cast<std::size_t>(size.width) * size.height);
        for (int y = 0; y < size.height; ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < size.width; ++x)
                plane[static_cast<std::size_t>(y) * size.width + x] =
                    real ? row[3 * x + c] : static_cast<unsigned char>((x * (c + 1) + y) & 0xFF);
        }
        setData(channel, channel.rect(), plane.data(), static_cast<unsigned>(size.width));
    }
    data.initStroke(false);
    return real;
}

/// A ring of 2 around the middle and strokes of 1 near the corners, as a
/// user keeps the subject sharp and blurs the rest.
void markSubject(DataUtils& data)
{
    const SizeT<int> size = data.source.size();
    data.pushState(Change_Strokes);
    const PointT<float> centre(size.width * 0.5f, size.height * 0.5f);
    const float radius = std::min(size.width, size.height) * 0.3f;
    data.markValue = 2;
    constexpr int kSegments = 64;
    for (int i = 0; i < kSegments; ++i) {
        const double a0 = 2.0 * M_PI * i / kSegments;
        const double a1 = 2.0 * M_PI * (i + 1) / kSegments;
        data.MarkStroke(PointT<float>(centre.x + radius * static_cast<float>(std::cos(a0)),
                                      centre.y + radius * static_cast<float>(std::sin(a0))),
                        PointT<float>(centre.x + radius * static_cast<float>(std::cos(a1)),
                                      centre.y + radius * static_cast<float>(std::sin(a1))),
                        8.0f);
    }
    data.markValue = 1;
    data.MarkStroke(PointT<float>(50.0f, 50.0f), PointT<float>(size.width * 0.3f, 80.0f), 20.0f);
    data.MarkStroke(PointT<float>(size.width - 60.0f, size.height - 60.0f),
                    PointT<float>(size.width * 0.7f, size.height - 90.0f), 20.0f);
}

/// 13 in-place passes of the weighted 8-neighbour sum over the interior of
/// a flat image, weights stored per element as the solver stores them.
double flatSmoothing(const SizeT<int>& size, int runs)
{
    const std::size_t w = static_cast<std::size_t>(size.width);
    const std::size_t n = w * static_cast<std::size_t>(size.height);
    std::vector<float> values(n, 0.0f);
    std::vector<AnisotropicWeights> weights(n, AnisotropicWeights{{0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f,
                                                                   0.125f, 0.125f}});
    for (std::size_t x = 0; x < w; ++x)
        values[x] = 1.0f;
    return Bench::bestMilliseconds(runs, [&] {
        for (int pass = 0; pass < kAnisotropicSmoothingPasses; ++pass)
            for (std::size_t y = 1; y + 1 < static_cast<std::size_t>(size.height); ++y)
                for (std::size_t x = 1; x + 1 < w; ++x) {
                    const std::size_t o = y * w + x;
                    const float* k = weights[o].w;
                    float* v = values.data();
                    v[o] = k[0] * v[o - w - 1] + k[1] * v[o - w] + k[2] * v[o - w + 1] + k[3] * v[o - 1]
                        + k[4] * v[o + 1] + k[5] * v[o + w - 1] + k[6] * v[o + w] + k[7] * v[o + w + 1];
                }
        Bench::keep(values.data());
    });
}

/// Milliseconds of each sub-step of the mask, best of `runs`, with the
/// threads the caller's global_control allows.
struct Steps {
    double luminance, fill, map, weights, restriction, smoothing, whole;
    std::uint64_t solvedHash, maskHash;
};

/// FNV-1a of a channel's elements: equal figures from two builds show the
/// results identical.
std::uint64_t channelHash(const DataChannel& channel)
{
    const SizeT<int> size = channel.size();
    const unsigned stride = static_cast<unsigned>(size.width * channel.elementSize());
    std::vector<unsigned char> bytes(std::size_t(stride) * std::size_t(size.height));
    getData(channel, channel.rect(), bytes.data(), stride);
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

/// Best of `runs` runs of `body` in milliseconds: of the process's
/// processor time when `cpu` (one thread: what other programs on the
/// machine change least), else of the clock.
template <class Body>
double best(bool cpu, int runs, Body body)
{
    if (!cpu)
        return Bench::bestMilliseconds(runs, body);
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    double fastest = 1e300;
    for (int run = 0; run < runs; ++run) {
        const double start = now();
        body();
        fastest = std::min(fastest, now() - start);
    }
    return fastest;
}

Steps measureSteps(DataUtils& data, int runs, bool cpu)
{
    const SizeT<int> size = data.source.size();
    Steps t{};
    const DataChannel& red = data.source.channelReadOnly(Channel_Red);
    const DataChannel& green = data.source.channelReadOnly(Channel_Green);
    const DataChannel& blue = data.source.channelReadOnly(Channel_Blue);
    DataChannel luminance(size, Type_8bit);
    const std::vector<const DataChannel*> rgb{&red, &green, &blue};
    t.luminance = best(cpu, runs, [&] {
        parallelTileWalk<CalcLuminanceArray<unsigned char>>(TileOrder::Independent, luminance.rect(), nullptr, rgb,
                                                            &luminance);
    });

    const DataChannel& strokes = data.strokes.channelReadOnly(Channel_Indexed);
    DataChannel marks;
    t.fill = best(cpu, runs, [&] {
        marks = strokes;
        bool empty = false;
        FillEncircled<unsigned char>(&marks).Do(empty);
    });

    DataChannel values;
    const DataChannel filled(marks);
    t.map = best(cpu, runs, [&] {
        DataChannel known(filled);
        values = DataChannel(size, Type_float);
        strokeAndMixmap(&known, &values, nullptr);
        marks = known;
    });

    AnisotropicPyramid pyramid;
    t.weights = best(cpu, runs, [&] {
        pyramid = buildAnisotropicPyramidMarksAndWeights<unsigned char>(&luminance, &marks, values.type(), nullptr);
    });
    t.restriction = best(cpu, runs, [&] {
        pyramid[0].values = values;
        fillAnisotropicPyramidValues<float>(pyramid, nullptr);
    });
    const AnisotropicPyramid restricted = pyramid;
    t.smoothing = best(cpu, runs, [&] {
        pyramid = restricted;
        anisotropicSolvePyramid<float>(pyramid, nullptr);
        Bench::keep(&pyramid);
    });
    t.solvedHash = channelHash(pyramid[0].values);
    t.whole = best(cpu, runs, [&] {
        data.luminance = DataChannel();
        data.calcStrokes(nullptr);
    });
    t.maskHash = channelHash(data.mask);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    DataUtils data;
    const char* photo = argc > 1 ? argv[1] : kPhoto;
    const bool real = loadPhoto(data, photo);
    markSubject(data);
    const SizeT<int> size = data.source.size();
    std::printf("%s, %d x %d\n", real ? photo : "generated picture (photo not readable)", size.width, size.height);
    constexpr int kRuns = 3;

    const std::size_t bytes = static_cast<std::size_t>(size.width) * size.height * sizeof(float);
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    const double copy = Bench::bestMilliseconds(kRuns, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        Bench::keep(to.data());
    });

    Steps one{};
    {
        const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = measureSteps(data, kRuns, true);
    }
    // A thread count may be given after the photo, to see how a step scales.
    const int cores = argc > 2 ? std::max(1, std::atoi(argv[2])) : tbb::info::default_concurrency();
    Steps all{};
    {
        const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(cores));
        all = measureSteps(data, kRuns, false);
    }

    std::printf("memcpy of the float values %.2f ms\n", copy);
    std::printf("%-34s %10s %10s %9s %14s\n", "", "1 thread", "all", "speed-up", "x memcpy (all)");
    std::printf("%-34s %10s %10s\n", "", "(cpu)", "(clock)");
    const auto row = [&](const char* what, double a, double b) {
        std::printf("%-34s %7.2f ms %7.2f ms %8.2fx %14.2f\n", what, a, b, a / b, b / copy);
    };
    row("luminance", one.luminance, all.luminance);
    row("fill of enclosed regions", one.fill, all.fill);
    row("stroke map", one.map, all.map);
    row("solve: pyramid and weights", one.weights, all.weights);
    row("solve: value restriction", one.restriction, all.restriction);
    row("solve: smoothing and expansion", one.smoothing, all.smoothing);
    row("calcStrokes, luminance included", one.whole, all.whole);
    std::printf("(%d threads) solved values %016llx %016llx, mask %016llx %016llx (1 thread, all)\n", cores,
                static_cast<unsigned long long>(one.solvedHash), static_cast<unsigned long long>(all.solvedHash),
                static_cast<unsigned long long>(one.maskHash), static_cast<unsigned long long>(all.maskHash));

    const double flat = flatSmoothing(size, kRuns);
    Bench::report("smoothing, 1 thread", one.smoothing, "13 passes on flat arrays", flat);
    return 0;
}
