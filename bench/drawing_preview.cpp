// The live preview: the drawing of a 400 x 300 rectangle of a photo, as
// dragging the preview rectangle recomputes it.
//
//   bench_drawing_preview PHOTO
//
// Loads PHOTO into a pyramid and runs LumbraFilter::FilterLumbra over a
// 400 x 300 rectangle at its centre with flags 3 (tone pre-stage and strokes
// rerun), at scale 1, on one core and on all. Prints the best of several
// runs in milliseconds and as a ratio to one memcpy of the rectangle's RGBA8
// bytes (same run). Dragging feels live at about 30 ms.

#include "bench/BenchPhoto.h"
#include "bench/BenchTiming.h"
#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"
#include "drawing/LumbraFilter.h"
#include "drawing/Rgba8.h"

#include <QImage>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PHOTO\n", argv[0]);
        return 2;
    }
    const QImage photo = Bench::loadRgba8Photo(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull())
        return 1;
    const Tavil::Detail::SizeT<int> size(photo.width(), photo.height());
    Tavil::DataStorage::DataPyramid source(rgba8Format(), size, nullptr);
    for (int y = 0; y < size.height; ++y)
        Tavil::DataStorage::setData(source, Tavil::Detail::RectT<int>(0, y, size.width, y + 1), photo.constScanLine(y),
                                    unsigned(size.width * 4), rgba8Format());

    const int w = std::min(400, size.width), h = std::min(300, size.height);
    const int x0 = (size.width - w) / 2, y0 = (size.height - h) / 2;
    const Tavil::Detail::RectT<int> rect(x0, y0, x0 + w, y0 + h);

    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    std::vector<unsigned char> a(bytes, 1), b(bytes);
    const double copy = Bench::bestMilliseconds(50, [&] {
        std::memcpy(b.data(), a.data(), bytes);
        Bench::keep(b.data());
    });

    auto preview = [&] {
        LumbraFilter filter;
        filter.recalcSize(1.0f, rect);
        Tavil::DataStorage::PixelPlane out;
        return Bench::bestMilliseconds(7, [&] {
            filter.FilterLumbra(PreFilterOption(), FilterOption(), 0.0f, source, out, 3);
            Bench::keep(&out);
        });
    };
    double single = 0.0;
    {
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        single = preview();
    }
    const double all = preview();
    std::printf("photo %s, preview rectangle %dx%d, %d threads\n", argv[1], w, h, tbb::info::default_concurrency());
    Bench::report("FilterLumbra, flags 3, one thread", single, "memcpy", copy);
    Bench::report("FilterLumbra, flags 3, all threads", all, "memcpy", copy);
    std::printf("preview_ms %.2f\n", all);
    return 0;
}
