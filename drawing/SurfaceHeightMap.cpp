/*
 * Turns a texture picture into a field of luminance values of the drawing's size. buildHeightMap
 * unpacks the picture to RGB bytes, rescales them if asked, and then lays them out by repeating,
 * by mirroring or through generate, which crops a large texture and grows a small one. Luminance
 * is taken last, at the final size, so scaling and growing work on colours. The layout steps
 * divide by the texture's size and rely on buildHeightMap having rejected empty pictures.
 */
#include "drawing/SurfaceHeightMap.h"

#include "drawing/Parallel.h"
#include "drawing/TextureGrowing.h"
#include "drawing/ZeroedArray.h"
#include "resample/InterleavedRescale.h"

#include <QImage>

#include <cstddef>
#include <new>
#include <vector>

namespace {

// The texture as packed RGB bytes.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    const unsigned char* at(int x, int y) const
    {
        // The index is computed in std::size_t, as width * height * 3 can exceed an int. Callers
        // keep x and y inside the picture.
        return bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    }
};

// Red, green and blue of each pixel's 32-bit colour value, as QImage::pixel
// reports it (unpremultiplied, palettes expanded).
RgbPicture readPicture(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    RgbPicture rgb;
    rgb.width = argb.width();
    rgb.height = argb.height();
    rgb.bytes.resize(std::size_t(rgb.width) * std::size_t(rgb.height) * 3);
    unsigned char* out = rgb.bytes.data();
    for (int y = 0; y < rgb.height; ++y) {
        // constScanLine reads without detaching, which could otherwise copy the whole image.
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < rgb.width; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(qRed(row[x]));
            out[1] = static_cast<unsigned char>(qGreen(row[x]));
            out[2] = static_cast<unsigned char>(qBlue(row[x]));
        }
    }
    return rgb;
}

// int(length * scale + 0.5) in single precision; 0 for anything that leaves
// no pixel or does not fit.
int scaledLength(int length, float scale)
{
    // A length of 101 at scale 0.5 gives 51.0 and so 51; a length of 1 at scale 0.4 gives 0.9 and
    // so no pixel.
    const float v = static_cast<float>(length) * scale + 0.5f;
    // The negated test also catches a NaN. The upper bound is the largest float below 2^31, so the
    // conversion to int stays defined.
    if (!(v >= 1.0f) || v >= 2147483520.0f)
        return 0;
    return static_cast<int>(v);
}

bool rescalePicture(RgbPicture& rgb, float scale)
{
    const int w = scaledLength(rgb.width, scale), h = scaledLength(rgb.height, scale);
    // The shift binds tighter than the comparison: the limit is 2^31 pixels, tested before the
    // buffer is allocated.
    if (w < 1 || h < 1 || std::size_t(w) * std::size_t(h) > std::size_t(1) << 31)
        return false;
    std::vector<unsigned char> scaled(std::size_t(w) * std::size_t(h) * 3);
    // The rescale still needs the old bytes and size, so rgb is changed only afterwards; if the
    // allocation throws, it is left as it was.
    Tavil::rescaleBytes2(scaled.data(), w, h, 3, rgb.bytes.data(), rgb.width, rgb.height, 3);
    rgb.bytes.swap(scaled);
    rgb.width = w;
    rgb.height = h;
    return true;
}

void lumaOf(const unsigned char* rgb, float* heights, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, rgb += 3)
        heights[i] = surfaceLuma(rgb[0], rgb[1], rgb[2]);
}

void tilePlain(const RgbPicture& tex, int width, int height, float* heights)
{
    (void)parallel::forRows(height, width, nullptr, [&](int y) {
        // With a texture 100 pixels high, row 250 of the drawing reads texture row 50.
        const int ty = y % tex.height;
        float* row = heights + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = tex.at(x % tex.width, ty);
            row[x] = surfaceLuma(p[0], p[1], p[2]);
        }
    });
}

// Every odd repetition runs backwards, so neighbouring tiles meet at equal
// pixels and no seam shows.
int mirrored(int v, int size)
{
    // For size 4 the positions 0 to 8 give 0, 1, 2, 3, 3, 2, 1, 0, 0: the edge pixel appears twice
    // at each turn.
    const int t = v % size;
    return (v / size) % 2 ? size - 1 - t : t;
}

void tileMirrored(const RgbPicture& tex, int width, int height, float* heights)
{
    (void)parallel::forRows(height, width, nullptr, [&](int y) {
        const int ty = mirrored(y, tex.height);
        float* row = heights + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = tex.at(mirrored(x, tex.width), ty);
            row[x] = surfaceLuma(p[0], p[1], p[2]);
        }
    });
}

bool generate(const RgbPicture& tex, int width, int height, float* heights,
              const Tavil::DataStorage::BaseProgressData* progress)
{
    // Both sides must cover the drawing; a texture that is wider but too low is grown. A 1000 x
    // 800 texture for a 600 x 400 drawing is read from (200, 200), and an odd excess rounds down.
    if (tex.width >= width && tex.height >= height) {
        // A texture that covers the drawing needs no growing: its centre is used.
        const int x0 = (tex.width - width) / 2, y0 = (tex.height - height) / 2;
        return parallel::forRows(height, width, nullptr, [&](int y) {
            // One call reads a whole row, which works because the x0 + width pixels needed lie
            // within the texture row.
            lumaOf(tex.at(x0, y0 + y), heights + std::size_t(y) * std::size_t(width), std::size_t(width));
        });
    }
    // Its pages are first touched by the growing, on all cores.
    const ZeroedArray<unsigned char> grown(std::size_t(width) * std::size_t(height) * 3);
    // heights is still untouched if growing fails; stopping during the row loop below can leave it
    // partly written.
    if (!growTexture(tex.bytes.data(), tex.width, tex.height, grown.data(), width, height, progress))
        return false;
    const std::size_t rowBytes = std::size_t(width) * 3;
    return parallel::forRows(height, width, progress, [&](int y) {
        lumaOf(grown.data() + std::size_t(y) * rowBytes, heights + std::size_t(y) * std::size_t(width),
               std::size_t(width));
    });
}

} // namespace

bool buildHeightMap(const SurfaceOption& options, int width, int height, float* heights,
                    const Tavil::DataStorage::BaseProgressData* progress)
{
    if (!options.texture || options.texture->isNull() || width < 1 || height < 1)
        return false;
    try {
        RgbPicture tex = readPicture(*options.texture);
        // A failed conversion yields a null image of size 0 x 0, and the tiling would then take a
        // remainder by zero.
        if (tex.width < 1 || tex.height < 1)
            return false;
        // A scale of exactly 1 skips the resampling and keeps the texture's bytes. A NaN differs
        // from 1, so it goes on to scaledLength and is refused there.
        if (options.textureScale != 1.0f && !rescalePicture(tex, options.textureScale))
            return false;
        switch (options.tiling) {
        case 0:
            tilePlain(tex, width, height, heights);
            return true;
        case 2:
            return generate(tex, width, height, heights, progress);
        default:
            tileMirrored(tex, width, height, heights);
            return true;
        }
    } catch (const std::bad_alloc&) {
        // The RGB copy and the rescaled buffer are vectors that throw when memory runs out; the
        // caller gets the same false as for an unusable picture.
        return false;
    }
}
