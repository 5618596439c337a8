// The paper-surface stage as the drawing worker runs it on a photo: the
// texture grown from a 160-pixel crop to the photo's full size, the height
// map, and the relief passes, step by step, on one thread (processor time)
// and on all (clock time).
//
//   bench_texture_growing [PHOTO]   (default ../shared/photos/windmills.jpg)
//
// Each figure is also given as a ratio to one memcpy of the working
// photo's RGBA8 bytes, measured in the same run.

#include "bench/BenchPhoto.h"
#include "bench/BenchTiming.h"
#include "drawing/SurfaceHeightMap.h"
#include "drawing/SurfaceRelief.h"
#include "drawing/TextureGrowing.h"

#include <QImage>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Step {
    const char* name;
    std::function<void()> body;
    int runs;
};

} // namespace

int main(int argc, char** argv)
{
    Bench::SurfacePhoto input;
    if (!input.load(argc, argv))
        return 1;
    QImage& texture = input.texture;
    // The worker lays the surface over the drawing at the photo's size.
    const int w = input.width, h = input.height;
    const std::size_t bytes = input.rgba.size();
    std::vector<unsigned char>& src = input.rgba;
    std::vector<unsigned char> dst(bytes);

    std::vector<unsigned char> rgb(std::size_t(texture.width()) * std::size_t(texture.height()) * 3);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            std::memcpy(rgb.data() + (std::size_t(y) * texture.width() + x) * 3, texture.constScanLine(y) + x * 4, 3);

    SurfaceOption options;
    options.apply = true;
    options.texture = &texture;
    options.tiling = 2;
    options.light = QPointF(0.3, 0.3);
    std::vector<float> heights(std::size_t(w) * std::size_t(h));
    std::vector<unsigned char> grown(std::size_t(w) * std::size_t(h) * 3);

    const double copy = Bench::bestMilliseconds(10, [&] { std::memcpy(dst.data(), src.data(), bytes); });
    std::printf("surface of %dx%d from a %dx%d crop, memcpy of RGBA8 %.3f ms, %d threads\n", w, h, texture.width(),
                texture.height(), copy, tbb::info::default_concurrency());

    const Step steps[] = {
        {"texture growing",
         [&] {
             if (!growTexture(rgb.data(), texture.width(), texture.height(), grown.data(), w, h, nullptr))
                 std::fprintf(stderr, "growing failed\n");
         },
         2},
        {"height map (grown)",
         [&] {
             if (!buildHeightMap(options, w, h, heights.data(), nullptr))
                 std::fprintf(stderr, "no height map\n");
         },
         2},
        {"relief (distortion and light)",
         [&] {
             if (!applyRelief(options, src.data(), dst.data(), w, h, heights.data(), nullptr))
                 std::fprintf(stderr, "relief refused\n");
         },
         10},
        {"  distortion alone",
         [&] {
             if (!distortAlongSlopes(options, src.data(), dst.data(), w, h, heights.data(), nullptr))
                 std::fprintf(stderr, "distortion refused\n");
         },
         10},
        {"  lighting alone",
         [&] {
             if (!lightRelief(options, dst.data(), w, h, heights.data(), nullptr))
                 std::fprintf(stderr, "lighting refused\n");
         },
         10},
    };
    std::printf("%-32s %12s %12s %9s %12s\n", "step", "1 thread ms", "all ms", "speed-up", "x memcpy");
    for (const Step& step : steps) {
        double one = 0.0;
        {
            const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
            one = Bench::bestCpuMilliseconds(step.runs, step.body);
        }
        const double all = Bench::bestMilliseconds(step.runs, step.body);
        std::printf("%-32s %12.2f %12.2f %8.2fx %12.1f\n", step.name, one, all, one / all, all / copy);
    }
    return 0;
}
