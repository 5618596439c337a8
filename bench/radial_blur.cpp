// The radial blur (spin and zoom) of a photo-shaped picture and of a 30:1
// panorama, each as a ratio to memcpy of the picture measured in the same
// run (lower is better). The panorama's grid is bounded by the cell budget.

#include "BenchTiming.h"

#include "drawing/RadialBlur.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> picture(int width, int height)
{
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    return pixels;
}

void bench(const char* name, int width, int height, int mode)
{
    const std::vector<unsigned char> src = picture(width, height);
    std::vector<unsigned char> dst(src.size());
    const double copy = Bench::bestMilliseconds(5, [&] {
        std::memcpy(dst.data(), src.data(), src.size());
        Bench::keep(dst.data());
    });
    const double blur = Bench::bestMilliseconds(3, [&] {
        if (!radialBlur(src.data(), dst.data(), width, height, 20, mode))
            std::printf("refused\n");
        Bench::keep(dst.data());
    });
    const RadialGridShape shape = radialGridShape(width, height);
    char what[96];
    std::snprintf(what, sizeof what, "%s %dx%d (%.1f cells/px)", name, width, height,
                  double(shape.radii) * shape.angles / (double(width) * height));
    Bench::report(what, blur, "memcpy", copy);
}

} // namespace

int main()
{
    bench("spin", 2400, 1600, 0);
    bench("zoom", 2400, 1600, 1);
    bench("spin", 12000, 400, 0);
    bench("zoom", 12000, 400, 1);
    return 0;
}
