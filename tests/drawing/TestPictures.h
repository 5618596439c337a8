/*
 * Builds packed RGBA pictures in memory, so that the tests need no image files. The generator
 * fills a picture through the pixel accessor with integer arithmetic, so a given size gives the
 * same bytes on each run; the hash condenses a range of bytes into one number that can be
 * compared.
 */
#pragma once
// Small generated pictures shared by the drawing tests.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testpictures {

/// A packed RGBA8 picture.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    Rgba(int w, int h, unsigned char r = 0, unsigned char g = 0, unsigned char b = 0, unsigned char a = 255)
        : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4)
    {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = a;
        }
    }
    // Rows have no padding: in a picture 20 pixels wide, (3, 2) starts at byte (2 * 20 + 3) * 4 =
    // 172. The position is not checked.
    unsigned char* at(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * 4; }
    const unsigned char* at(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * 4; }
};

/// A photo-like test picture: a sky gradient, a dark disc, a striped wall
/// and a coloured square, with alpha varying by column.
inline Rgba syntheticPhoto(int w, int h)
{
    Rgba p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = p.at(x, y);
            int r = 150 + 100 * y / h, g = 170 + 80 * y / h, b = 230;
            const int dx = x - w / 3, dy = y - h / 2;
            if (dx * dx + dy * dy < (h / 4) * (h / 4)) {
                r = 40;
                g = 30;
                b = 25;
            } else if (x > 2 * w / 3) {
                // The bands are four columns wide and move left by one column every three rows.
                const int stripe = ((x + y / 3) / 4) % 2 ? 200 : 90;
                r = g = b = stripe;
            } else if (x > w / 2 && y > h / 2) {
                r = 200;
                g = 60;
                b = 40;
            }
            px[0] = static_cast<unsigned char>(r);
            px[1] = static_cast<unsigned char>(g);
            px[2] = static_cast<unsigned char>(b);
            // Alpha falls from 255 to 249 and starts again every seven columns.
            px[3] = static_cast<unsigned char>(255 - x % 7);
        }
    return p;
}

/// FNV-1a over bytes.
inline std::uint64_t fnv1a(const unsigned char* data, std::size_t n)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace testpictures
