// The relief passes of the paper surface (distortion and lighting) over a
// whole photo, as a rerun after a change of the light computes them.
//
//   bench_surface_relief [PHOTO]   (default ../shared/photos/windmills.jpg)
//
// The height map comes from a 160-pixel crop of the photo, mirrored (the
// default tiling) and grown from patches. Prints the best of several runs
// on one thread (processor time) and on all (clock time), in milliseconds and as a ratio to one memcpy of
// the photo's RGBA8 bytes measured in the same run.

#include "bench/BenchPhoto.h"
#include "bench/BenchTiming.h"
#include "drawing/SurfaceHeightMap.h"
#include "drawing/SurfaceRelief.h"

#include <QImage>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    Bench::SurfacePhoto input;
    if (!input.load(argc, argv))
        return 1;
    QImage& texture = input.texture;    const int w = input.width, h = input.height;
    const std::size_t bytes = input.rgba.size();
    std::vector<unsigned char>& src = input.rgba;
    std::vector<unsigned char> dst(bytes);

    const double copy = Bench::bestMilliseconds(10, [&] { std::memcpy(dst.data(), src.data(), bytes); });
    std::printf("photo %dx%d (%.1f MP), memcpy of RGBA8 %.3f ms, %d threads\n", w, h, double(w) * h / 1e6, copy,
                tbb::info::default_concurrency());
    for (int tiling : {1, 2}) {
        SurfaceOption options;
        options.apply = true;
        options.texture = &texture;
        options.tiling = tiling;
        options.light = QPointF(0.3, 0.3);
        std::vector<float> heights(std::size_t(w) * std::size_t(h));
        if (!buildHeightMap(options, w, h, heights.data(), nullptr)) {
            std::fprintf(stderr, "no height map\n");
            return 1;
        }
        auto relief = [&] {
            if (!applyRelief(options, src.data(), dst.data(), w, h, heights.data(), nullptr))
                std::fprintf(stderr, "relief refused\n");
        };
        double one = 0.0;
        {
            const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
            one = Bench::bestCpuMilliseconds(3, relief);
        }
        const double all = Bench::bestMilliseconds(5, relief);
        std::printf("relief, %s texture: 1 thread %8.1f ms (%5.0fx memcpy)  all %8.1f ms (%5.0fx memcpy)  %.2fx\n",
                    tiling == 1 ? "mirrored" : "grown   ", one, one / copy, all, all / copy, one / all);
    }
    return 0;
}
