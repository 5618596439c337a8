#include "drawing/SurfaceRelief.h"

#include "core/ProgressData.h"
#include "drawing/Parallel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct HeightMap {
    const float* values;
    int width;
    int height;

    float at(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    // Five-tap derivatives with the borders repeated.
    float slopeX(int x, int y) const { return (at(x + 2, y) - at(x - 2, y)) + 3.0f * (at(x + 1, y) - at(x - 1, y)); }
    float slopeY(int x, int y) const { return (at(x, y + 2) - at(x, y - 2)) + 3.0f * (at(x, y + 1) - at(x, y - 1)); }

    struct Slopes {
        float x, y;
    };
    // Both slopes; away from the borders no tap needs clamping.
    Slopes slopes(int x, int y) const
    {
        if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2)
            return Slopes{slopeX(x, y), slopeY(x, y)};
        const std::size_t w = std::size_t(width);
        const float* c = values + std::size_t(y) * w + std::size_t(x);
        return Slopes{(c[2] - c[-2]) + 3.0f * (c[1] - c[-1]),
                      (c[2 * w] - c[-2 * std::ptrdiff_t(w)]) + 3.0f * (c[w] - c[-std::ptrdiff_t(w)])};
    }
};

// The slopes of row y. Away from the borders four pixels at a time, with
// the operations of HeightMap::slopes in each lane.
void slopeRow(const HeightMap& map, int y, float* gxs, float* gys)
{
    int x = 0;
#if defined(__SSE2__)
    if (y >= 2 && y < map.height - 2) {
        const std::size_t w = std::size_t(map.width);
        const float* row = map.values + std::size_t(y) * w;
        const __m128 three = _mm_set1_ps(3.0f);
        for (; x < 2 && x < map.width; ++x) {
            const HeightMap::Slopes g = map.slopes(x, y);
            gxs[x] = g.x;
            gys[x] = g.y;
        }
        for (; x + 4 <= map.width - 2; x += 4) {
            const float* c = row + x;
            _mm_storeu_ps(gxs + x, _mm_add_ps(_mm_sub_ps(_mm_loadu_ps(c + 2), _mm_loadu_ps(c - 2)),
                                              _mm_mul_ps(three, _mm_sub_ps(_mm_loadu_ps(c + 1), _mm_loadu_ps(c - 1)))));
            _mm_storeu_ps(gys + x, _mm_add_ps(_mm_sub_ps(_mm_loadu_ps(c + 2 * w), _mm_loadu_ps(c - 2 * w)),
                                              _mm_mul_ps(three, _mm_sub_ps(_mm_loadu_ps(c + w), _mm_loadu_ps(c - w)))));
        }
    }
#endif
    for (; x < map.width; ++x) {
        const HeightMap::Slopes g = map.slopes(x, y);
        gxs[x] = g.x;
        gys[x] = g.y;
    }
}

// Truncation toward zero clamped to [0, last]; a NaN counts as 0. Clamping
// before the conversion keeps huge displacements defined.
int truncClamped(float v, int last)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= static_cast<float>(last))
        return last;
    return static_cast<int>(v);
}

unsigned char roundedByte(float m)
{
    if (m <= 0.0f)
        return 0;
    if (m >= 255.0f)
        return 255;
    return static_cast<unsigned char>(static_cast<int>(m + 0.5f));
}

// The source averaged along the segment (x, y) -> (u, v), the nearer
// samples weighing more.
[[maybe_unused]] void smearScalar(const unsigned char* src, int width, int height, int x, int y, int u, int v, int n,
                                  unsigned char* out)
{
    float sum[3] = {0.0f, 0.0f, 0.0f};
    float weights = 0.0f;
    const float du = static_cast<float>(u - x), dv = static_cast<float>(v - y), fn = static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        const int sx = truncClamped(static_cast<float>(x) + fi * du / fn + 0.5f, width - 1);
        const int sy = truncClamped(static_cast<float>(y) + fi * dv / fn + 0.5f, height - 1);
        const unsigned char* p = src + (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 4;
        const float w = static_cast<float>(n + 1 - i);
        for (int c = 0; c < 3; ++c)
            sum[c] += w * static_cast<float>(p[c]);
        weights += w;
    }
    for (int c = 0; c < 3; ++c)
        out[c] = roundedByte(sum[c] / weights);
}

#if defined(__SSE2__)
// The same sums with red, green, blue and the weight in the lanes of one
// register: each lane does exactly the operations of the scalar loop (the
// weight's lane adds w * 1, which is w).
void smearSse2(const unsigned char* src, int width, int height, int x, int y, int u, int v, int n, unsigned char* out)
{
    const float du = static_cast<float>(u - x), dv = static_cast<float>(v - y), fn = static_cast<float>(n);
    const __m128i zero = _mm_setzero_si128();
    const __m128 colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 weightOne = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
    __m128 sum = _mm_setzero_ps();
    for (int i = 0; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        const int sx = truncClamped(static_cast<float>(x) + fi * du / fn + 0.5f, width - 1);
        const int sy = truncClamped(static_cast<float>(y) + fi * dv / fn + 0.5f, height - 1);
        const unsigned char* p = src + (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 4;
        int bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
        const __m128 sample = _mm_or_ps(_mm_and_ps(_mm_cvtepi32_ps(wide), colourLanes), weightOne);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(static_cast<float>(n + 1 - i)), sample));
    }
    alignas(16) float sums[4];
    _mm_store_ps(sums, sum);
    for (int c = 0; c < 3; ++c)
        out[c] = roundedByte(sums[c] / sums[3]);
}
#endif

void smear(const unsigned char* src, int width, int height, int x, int y, int u, int v, int n, unsigned char* out)
{
#if defined(__SSE2__)
    smearSse2(src, width, height, x, y, u, v, n, out);
#else
    smearScalar(src, width, height, x, y, u, v, n, out);
#endif
}

// Pass 1 at one pixel.
void distortPixel(const unsigned char* src, unsigned char* dst, int width, int height, int x, int y,
                  HeightMap::Slopes g, float k)
{
    const int u = truncClamped(static_cast<float>(x) + k * g.x, width - 1);
    const int v = truncClamped(static_cast<float>(y) + k * g.y, height - 1);
    const int n = std::max(std::abs(u - x), std::abs(v - y));
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    if (n < 1)
        std::copy_n(src + at, 3, dst + at);
    else
        smear(src, width, height, x, y, u, v, n, dst + at);
}

} // namespace

bool distortAlongSlopes(const SurfaceOption& options, const unsigned char* src, unsigned char* dst, int width,
                        int height, const float* heights, const Tavil::DataStorage::BaseProgressData* progress)
{
    const HeightMap map{heights, width, height};
    const float k = options.distortion;
    struct Slopes {
        std::vector<float> x, y;
    };
    parallel::PerThread<Slopes> scratches;
    // Each row reads only src and the height map: rows are independent.
    return parallel::forRows(height, width * 8, progress, [&](int y) {
        Slopes& slopes = scratches.local();
        slopes.x.resize(std::size_t(width));
        slopes.y.resize(std::size_t(width));
        slopeRow(map, y, slopes.x.data(), slopes.y.data());
        for (int x = 0; x < width; ++x)
            distortPixel(src, dst, width, height, x, y, HeightMap::Slopes{slopes.x[x], slopes.y[x]}, k);
    });
}

// Truncated toward zero, then clamped to a byte (a NaN gives 0).
namespace {

unsigned char clampedByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<unsigned char>(static_cast<int>(v));
}

// Moves the luminance of one pixel by delta, keeping its chroma (YCbCr).
void shiftLuminance(unsigned char* p, float delta)
{
    const float r = p[0], g = p[1], b = p[2];
    const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
    const float cb = -0.16874f * r - 0.33126f * g + 0.5f * b;
    const float cr = 0.5f * r - 0.41869f * g - 0.08131f * b;
    const float y = std::clamp(luma + delta, 0.0f, 255.0f);
    p[0] = clampedByte(y + 1.402f * cr);
    p[1] = clampedByte(y - 0.34414f * cb - 0.71414f * cr);
    p[2] = clampedByte(y + 1.772f * cb);
}

} // namespace

namespace {

// What pass 2 needs of the options, computed once.
struct Light {
    float lx, ly, lz, b, c, e;

    explicit Light(const SurfaceOption& options)
        : lx(static_cast<float>(options.light.x())), ly(static_cast<float>(options.light.y())),
          // The absolute value keeps a light point outside the unit disc real.
          lz(std::sqrt(std::fabs(1.0f - lx * lx - ly * ly))), b(options.brightness), c(options.contrast),
          e(options.contrastDegree)
    {
    }

    // How much the relief at a pixel faces the light, at least 0.
    float lit(HeightMap::Slopes g, float height) const
    {
        float nx = g.x, ny = g.y, nz = 4.0f * height;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length == 0.0f) {
            nx = 0.0f;
            ny = 0.0f;
            nz = 1.0f;
        } else {
            nx /= length;
            ny /= length;
            nz /= length;
        }
        const float d = lx * nx + ly * ny + lz * nz;
        return d < 0.0f ? 0.0f : d;
    }

    // The luminance shift for a lit value d other than b.
    float shift(float d) const { return d > b ? std::pow(d - b, e) * c * 255.0f : -std::pow(b - d, e) * c * 255.0f; }
};

// The lit values of a row from its slopes and heights. Four pixels at a
// time, each lane with the operations of Light::lit in order (IEEE single
// precision, so every lane rounds as the scalar code does).
void litRow(const Light& light, const float* gxs, const float* gys, const float* heights, int width, float* lit)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128 four = _mm_set1_ps(4.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 lx = _mm_set1_ps(light.lx), ly = _mm_set1_ps(light.ly), lz = _mm_set1_ps(light.lz);
    for (; x + 4 <= width; x += 4) {
        const __m128 gx = _mm_loadu_ps(gxs + x), gy = _mm_loadu_ps(gys + x);
        const __m128 gz = _mm_mul_ps(four, _mm_loadu_ps(heights + x));
        const __m128 length =
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(gx, gx), _mm_mul_ps(gy, gy)), _mm_mul_ps(gz, gz)));
        const __m128 flat = _mm_cmpeq_ps(length, zero);
        const __m128 nx = _mm_andnot_ps(flat, _mm_div_ps(gx, length));
        const __m128 ny = _mm_andnot_ps(flat, _mm_div_ps(gy, length));
        const __m128 nz = _mm_or_ps(_mm_andnot_ps(flat, _mm_div_ps(gz, length)), _mm_and_ps(flat, one));
        const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(lx, nx), _mm_mul_ps(ly, ny)), _mm_mul_ps(lz, nz));
        // d < 0 becomes 0; a NaN stays, as in the scalar test.
        _mm_storeu_ps(lit + x, _mm_andnot_ps(_mm_cmplt_ps(d, zero), d));
    }
#endif
    for (; x < width; ++x)
        lit[x] = light.lit(HeightMap::Slopes{gxs[x], gys[x]}, heights[x]);
}

// Shifts already computed, by the bits of the lit value: the slopes of a
// texture repeat (tiled, or grown from copied patches), and with them the
// lit values, while pow is the dearest step of a pixel. A shift depends on
// the lit value alone, so a found one is the one pow would give.
class ShiftMemo {
public:
    ShiftMemo() : m_keys(size, emptyKey), m_shifts(size) {}

    float shift(const Light& light, float d)
    {
        std::uint32_t key;
        std::memcpy(&key, &d, sizeof key);
        if (key == emptyKey)
            return light.shift(d);
        const std::size_t slot = (key * 0x9E3779B1u) >> (32 - bits);
        if (m_keys[slot] != key) {
            m_keys[slot] = key;
            m_shifts[slot] = light.shift(d);
        }
        return m_shifts[slot];
    }

private:
    static constexpr int bits = 14;
    static constexpr std::size_t size = std::size_t(1) << bits;
    static constexpr std::uint32_t emptyKey = 0xffffffffu;  // a NaN: never kept, always computed
    std::vector<std::uint32_t> m_keys;
    std::vector<float> m_shifts;
};

// Pass 2 at one pixel of dst, from its own value and its lit value alone.
void lightPixel(const Light& light, ShiftMemo& memo, unsigned char* pixel, float d)
{
    if (d != light.b)
        shiftLuminance(pixel, memo.shift(light, d));
}

// Red, green and blue of `count` pixels, from pixels of `fromSize` bytes to
// pixels of `toSize`; other bytes of the target stay.
void copyRgb(const unsigned char* from, unsigned char* to, int count, int fromSize, int toSize)
{
    for (int x = 0; x < count; ++x, from += fromSize, to += toSize) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
    }
}

// What one thread of the passes keeps: pass 2's memo, and the slopes and
// lit values of a row.
struct RowScratch {
    ShiftMemo memo;
    std::vector<float> gx, gy, lit;

    void fit(int width)
    {
        gx.resize(std::size_t(width));
        gy.resize(std::size_t(width));
        lit.resize(std::size_t(width));
    }
};

// Pass 2 over row y of dst, its slopes in the scratch.
void lightRow(const Light& light, const HeightMap& map, RowScratch& scratch, unsigned char* dst, int y)
{
    const std::size_t w = std::size_t(map.width);
    litRow(light, scratch.gx.data(), scratch.gy.data(), map.values + std::size_t(y) * w, map.width,
           scratch.lit.data());
    unsigned char* row = dst + std::size_t(y) * w * 4;
    for (std::size_t x = 0; x < w; ++x)
        lightPixel(light, scratch.memo, row + x * 4, scratch.lit[x]);
}

} // namespace

bool lightRelief(const SurfaceOption& options, unsigned char* dst, int width, int height, const float* heights,
                 const Tavil::DataStorage::BaseProgressData* progress)
{
    const HeightMap map{heights, width, height};
    const Light light(options);
    parallel::PerThread<RowScratch> scratches;
    return parallel::forRows(map.height, map.width * 4, progress, [&](int y) {
        RowScratch& scratch = scratches.local();
        scratch.fit(map.width);
        slopeRow(map, y, scratch.gx.data(), scratch.gy.data());
        lightRow(light, map, scratch, dst, y);
    });
}

bool applyRelief(const SurfaceOption& options, const unsigned char* src, unsigned char* dst, int width, int height,
                 const float* heights, const Tavil::DataStorage::BaseProgressData* progress)
{
    return applyRelief(options, src, dst, width, height, heights, progress, nullptr);
}

bool applyRelief(const SurfaceOption& options, const unsigned char* src, unsigned char* dst, int width, int height,
                 const float* heights, const Tavil::DataStorage::BaseProgressData* progress,
                 unsigned char* distortedRgb)
{
    if (width < 1 || height < 1)
        return true;
    // Pass 1 reads neighbours along each segment; with one buffer it would
    // read pixels it has already moved.
    std::vector<unsigned char> copy;
    if (src == dst) {
        copy.assign(src, src + std::size_t(width) * std::size_t(height) * 4);
        src = copy.data();
    }
    // Pass 2 at a pixel reads only what pass 1 wrote there: both passes run
    // row by row, sharing the slopes, the row still in the cache for the
    // second.
    const HeightMap map{heights, width, height};
    const Light light(options);
    const float k = options.distortion;
    parallel::PerThread<RowScratch> scratches;
    return parallel::forRows(height, width * 12, progress, [&](int y) {
        RowScratch& scratch = scratches.local();
        scratch.fit(width);
        slopeRow(map, y, scratch.gx.data(), scratch.gy.data());
        for (int x = 0; x < width; ++x)
            distortPixel(src, dst, width, height, x, y, HeightMap::Slopes{scratch.gx[x], scratch.gy[x]}, k);
        if (distortedRgb)
            copyRgb(dst + std::size_t(y) * std::size_t(width) * 4, distortedRgb + std::size_t(y) * std::size_t(width) * 3,
                    width, 4, 3);
        lightRow(light, map, scratch, dst, y);
    });
}

bool lightDistorted(const SurfaceOption& options, const unsigned char* distortedRgb, unsigned char* dst, int width,
                    int height, const float* heights, const Tavil::DataStorage::BaseProgressData* progress)
{
    if (width < 1 || height < 1)
        return true;
    const HeightMap map{heights, width, height};
    const Light light(options);
    parallel::PerThread<RowScratch> scratches;
    return parallel::forRows(height, width * 4, progress, [&](int y) {
        RowScratch& scratch = scratches.local();
        scratch.fit(width);
        slopeRow(map, y, scratch.gx.data(), scratch.gy.data());
        copyRgb(distortedRgb + std::size_t(y) * std::size_t(width) * 3, dst + std::size_t(y) * std::size_t(width) * 4,
                width, 3, 4);
        lightRow(light, map, scratch, dst, y);
    });
}
