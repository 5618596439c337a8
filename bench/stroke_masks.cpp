// The blend mask from pencil marks on a real photo: luminance, fill of the
// enclosed regions, stroke map and the anisotropic multigrid solve, each
// against memcpy of the solver's float values (one pass over w × h floats)
// measured in the same run. The solver also against its own arithmetic on
// plain arrays: 13 Gauss–Seidel passes of an 8-neighbour weighted sum over
// every element of a flat w × h float image, the least its finest level
// can cost without tiles, masks or coarser levels.

#include "BenchTiming.h"

#include "core/Channel.h"
#include "core/ChannelSet.h"
#include "core/InterleavedAccess.h"
#include "drawing/AnisotropicSolver.h"
#include "drawing/DataUtils.h"
#include "drawing/FillEncircled.h"
#include "drawing/StrokeMaskKernels.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Tavil::DataStorage;
using Tavil::Detail::PointT;
using Tavil::Detail::SizeT;

namespace {

constexpr const char* kPhoto = "../shared/photos/wisteria.jpg";

/// The photo as the source pyramid; a generated picture when it cannot be
/// read (the figures then say so).
bool loadPhoto(DataUtils& data)
{
    QImage image(kPhoto);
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

} // namespace

int main()
{
    DataUtils data;
    const bool real = loadPhoto(data);
    markSubject(data);
    const SizeT<int> size = data.source.size();
    std::printf("%s, %d x %d\n", real ? kPhoto : "generated picture (photo not readable)", size.width, size.height);
    constexpr int kRuns = 3;

    const std::size_t bytes = static_cast<std::size_t>(size.width) * size.height * sizeof(float);
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    const double copy = Bench::bestMilliseconds(kRuns, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        Bench::keep(to.data());
    });

    const DataChannel& red = data.source.channelReadOnly(Channel_Red);
    const DataChannel& green = data.source.channelReadOnly(Channel_Green);
    const DataChannel& blue = data.source.channelReadOnly(Channel_Blue);
    DataChannel luminance(size, Type_8bit);
    const double lum = Bench::bestMilliseconds(kRuns, [&] {
        CalcLuminanceArray<unsigned char>({&red, &green, &blue}, &luminance).processRectImpl(luminance.rect(), nullptr);
    });
    Bench::report("luminance", lum, "memcpy of the float values", copy);

    const DataChannel& strokes = data.strokes.channelReadOnly(Channel_Indexed);
    DataChannel marks;
    const double fill = Bench::bestMilliseconds(kRuns, [&] {
        marks = strokes;
        bool empty = false;
        FillEncircled<unsigned char>(&marks).Do(empty);
    });
    Bench::report("fill of enclosed regions", fill, "memcpy of the float values", copy);

    DataChannel values;
    const double map = Bench::bestMilliseconds(kRuns, [&] {
        DataChannel known(marks);
        values = DataChannel(size, Type_float);
        CalcStrokeAndMixmap<float>(&known, &values).processRectImpl(known.rect(), nullptr);
        known.markMonotones(known.rect());
        values.markMonotones(values.rect());
        marks = known;
    });
    Bench::report("stroke map", map, "memcpy of the float values", copy);

    const double solve = Bench::bestMilliseconds(kRuns, [&] {
        DataChannel solved(values);
        anisotropicBuildPyramidAndSolve<float, unsigned char>(&solved, &luminance, &marks, nullptr);
        Bench::keep(&solved);
    });
    Bench::report("anisotropic multigrid solve", solve, "memcpy of the float values", copy);
    const double flat = flatSmoothing(size, kRuns);
    Bench::report("anisotropic multigrid solve", solve, "13 passes on flat arrays", flat);

    const double whole = Bench::bestMilliseconds(kRuns, [&] {
        data.luminance = DataChannel();
        data.calcStrokes(nullptr);
    });
    Bench::report("calcStrokes, luminance included", whole, "memcpy of the float values", copy);
    const double cached = Bench::bestMilliseconds(kRuns, [&] { data.calcStrokes(nullptr); });
    Bench::report("calcStrokes, luminance cached", cached, "memcpy of the float values", copy);
    return 0;
}
