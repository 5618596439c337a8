#include "drawing/StrokeStage.h"

#include "core/Matrix.h"
#include "core/ProgressData.h"
#include "drawing/AlgorithmUpdater.h"
#include "drawing/BlockGrid.h"
#include "drawing/LabColor.h"
#include "drawing/Rounding.h"
#include "drawing/StrokeDirections.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using Tavil::DataStorage::ProgressDataExt;

namespace {

constexpr float paperWhite = 255.0f;
// Targets at or above this stay paper: never an origin, never traced through.
constexpr float paperTarget = 252.0f;
constexpr float notCandidate = -std::numeric_limits<float>::infinity();
constexpr int profileEntries = 1024;
constexpr int stampReach = 2;  // a 5 x 5 stamp

struct PointF {
    float x, y;
};

// The progressive display reads D and the colours while they are written:
// stores are atomic (relaxed) so that those reads are no data race.
void storeShared(float& target, float value)
{
    std::atomic_ref<float>(target).store(value, std::memory_order_relaxed);
}

// Nearest int, saturated far outside any picture so that no conversion overflows.
int pixelCoordinate(float v)
{
    constexpr float far = 1 << 28;
    return Int(v > -far ? (v < far ? v : far) : -far);
}

class StrokePlacer {
public:
    StrokePlacer(const StrokeMaps& maps, const FilterOption& options, ProgressDataExt* progress,
                 AlgorithmUpdater* updater);
    void run();

private:
    float colourfulness(std::size_t p) const;
    void placeAt(std::int64_t origin);
    PointF trace(int sx, int sy, float stepX, float stepY) const;
    void stamp(PointF from, PointF to, float dx, float dy, std::int64_t origin);
    template <bool clamped>
    void stampAt(int cx, int cy, PointF from, float dx, float dy, const AB* colour);
    void reportProgress(float value) const;
    void writeOutput();

    const StrokeMaps& m_maps;
    const FilterOption& m_options;
    ProgressDataExt* m_progress;
    AlgorithmUpdater* m_updater;
    const int m_w, m_h;
    const bool m_colour;
    const bool m_drawable;
    const float m_halfLength;

    std::vector<float> m_drawn;       // D: drawn tone, starts as paper, only decreases
    std::vector<float> m_value;       // candidate value per pixel, notCandidate for none
    std::vector<std::int8_t> m_directionCache;
    Tavil::MatrixDynamic<AB> m_colors;
    std::array<float, profileEntries> m_profile;
    StrokeDirections m_directions;
    BlockGrid* m_blocks = nullptr;  // the grid of the running placement
};

StrokePlacer::StrokePlacer(const StrokeMaps& maps, const FilterOption& o, ProgressDataExt* progress,
                           AlgorithmUpdater* updater)
    : m_maps(maps), m_options(o), m_progress(progress), m_updater(updater), m_w(maps.width), m_h(maps.height),
      m_colour(o.colorStrokes),
      m_drawable(o.traceStep > 0.0f && std::isfinite(o.traceStep) && o.stampStep > 0.0f && std::isfinite(o.stampStep)),
      m_halfLength(o.maxLength / 2.0f), m_directions(o, maps.tone, maps.width, maps.height)
{
    const std::size_t n = std::size_t(m_w) * std::size_t(m_h);
    m_drawn.assign(n, paperWhite);
    m_value.resize(n);
    m_directionCache.assign(n, -1);
    if (m_colour)
        m_colors.Resize(Tavil::Detail::SizeT<int>(m_w, m_h));
    // T[k] = -strokeIntensity * exp(-strokeFalloff * k / 256), stepped in the exponent.
    float u = std::log(o.strokeIntensity);
    for (float& t : m_profile) {
        t = -std::exp(u);
        u = u - o.strokeFalloff * (1.0f / 256.0f);
    }
    for (std::size_t p = 0; p < n; ++p) {
        const float target = m_maps.edges[p];
        if (!(target < paperTarget))
            m_value[p] = notCandidate;
        else
            m_value[p] = m_colour ? colourfulness(p) : m_drawn[p] - target;
    }
}

// How colourful the photo is at p: chroma plus a little luminance, 0..~255.
float StrokePlacer::colourfulness(std::size_t p) const
{
    const unsigned char* px = m_maps.input + 4 * p;
    const float R = px[0], G = px[1], B = px[2];
    const float Y = 0.299f * R + 0.587f * G + 0.114f * B;
    const float Cb = -0.16874f * R - 0.33126f * G + 0.5f * B;
    const float Cr = 0.5f * R - 0.41869f * G - 0.08131f * B;
    const float sum = std::fabs(Cb) + std::fabs(Cr) + 0.05f * Y;
    return static_cast<float>(255.0 * static_cast<double>(sum) / 269.0);
}

void StrokePlacer::run()
{
    if (m_updater)
        m_updater->InitLumbra(Tavil::Detail::SizeT<int>(m_w, m_h), m_drawn.empty() ? nullptr : m_drawn.data(),
                              m_colour ? &m_colors : nullptr);
    if (m_drawable && m_w > 0 && m_h > 0) {
        BlockGrid blocks(m_w, m_h, m_value.data());
        m_blocks = &blocks;
        for (;;) {
            const int block = blocks.strongestBlock();
            const float value = blocks.bestValue(block);
            if (value < 0.0f)
                break;
            reportProgress(value);
            if (m_progress && m_progress->isCanceled())
                break;
            placeAt(blocks.bestPixel(block));
            blocks.rescan(block);
        }
        m_blocks = nullptr;
    }
    if (m_updater)
        m_updater->Down();
    writeOutput();
}

void StrokePlacer::reportProgress(float value) const
{
    if (!m_progress)
        return;
    float f = 1.0f - value / 255.0f;
    f = f * f;
    if (m_colour)
        f = f * f;
    m_progress->fraction.store(m_progress->from + f * (m_progress->to - m_progress->from), std::memory_order_relaxed);
}

void StrokePlacer::placeAt(std::int64_t origin)
{
    const int sx = static_cast<int>(origin % m_w), sy = static_cast<int>(origin / m_w);
    float dx = m_directions.cosine(0), dy = m_directions.sine(0);
    PointF forward{static_cast<float>(sx), static_cast<float>(sy)};
    PointF backward = forward;
    if (m_maps.edges[origin] < paperTarget) {
        if (m_maps.activity[origin] >= m_options.sharpenThreshold) {
            int k = m_directionCache[origin];
            if (k < 0) {
                k = m_directions.probe(sx, sy);
                m_directionCache[origin] = static_cast<std::int8_t>(k);
            }
            if (k >= 0) {
                dx = m_directions.cosine(k);
                dy = m_directions.sine(k);
            }
        }
        const float stepX = dx * m_options.traceStep, stepY = dy * m_options.traceStep;
        forward = trace(sx, sy, stepX, stepY);
        backward = trace(sx, sy, -stepX, -stepY);
    }
    const float ex = forward.x - backward.x, ey = forward.y - backward.y;
    if (std::sqrt(ex * ex + ey * ey) > m_options.minLength) {
        stamp(forward, backward, dx, dy, origin);
    } else {
        // Too short to draw: never an origin again.
        m_value[origin] = notCandidate;
        m_blocks->touch(sx, sx, sy);
    }
}

// Walks from the origin while the pixel under the position is inside, the
// stroke not too long, the target not paper and the drawing still at least
// as light as the target asks; returns the first position that failed.
PointF StrokePlacer::trace(int sx, int sy, float stepX, float stepY) const
{
    const float mf = m_options.midtonesFactor, mo = m_options.midtonesOffset;
    const float w = static_cast<float>(m_w), h = static_cast<float>(m_h);
    float fx = static_cast<float>(sx), fy = static_cast<float>(sy), t = 0.0f;
    int ix = sx, iy = sy;
    for (;;) {
        const std::size_t p = std::size_t(iy) * std::size_t(m_w) + std::size_t(ix);
        const float target = m_maps.edges[p];
        if (!(t <= m_halfLength) || !(target < paperTarget) || !(m_drawn[p] >= target * mf + mo))
            break;
        t += m_options.traceStep;
        fx += stepX;
        fy += stepY;
        // Positions this far out round to no pixel of the picture.
        if (!(fx > -1.0f && fx < w && fy > -1.0f && fy < h))
            break;
        ix = Int(fx);
        iy = Int(fy);
        if (ix < 0 || ix >= m_w || iy < 0 || iy >= m_h)
            break;
    }
    return PointF{fx, fy};
}

void StrokePlacer::stamp(PointF from, PointF to, float dx, float dy, std::int64_t origin)
{
    AB colour;
    if (m_colour) {
        const unsigned char* px = m_maps.input + 4 * origin;
        float L;
        RGBtoLAB(px[0], px[1], px[2], L, colour.a, colour.b);
    }
    const AB* carried = m_colour ? &colour : nullptr;
    for (float t = 0.0f; t <= 1.0f; t += m_options.stampStep) {
        const int cx = pixelCoordinate(from.x + (to.x - from.x) * t);
        const int cy = pixelCoordinate(from.y + (to.y - from.y) * t);
        // A stamp whose 5 x 5 pixels all lie inside needs no clamping; the
        // others clamp every coordinate to the picture.
        if (cx >= stampReach && cx + stampReach < m_w && cy >= stampReach && cy + stampReach < m_h)
            stampAt<false>(cx, cy, from, dx, dy, carried);
        else
            stampAt<true>(cx, cy, from, dx, dy, carried);
        if (m_updater && cx >= 0 && cx < m_w && cy >= 0 && cy < m_h)
            m_updater->markPixel(cx, cy);
    }
}

template <bool clamped>
void StrokePlacer::stampAt(int cx, int cy, PointF from, float dx, float dy, const AB* colour)
{
    for (int ey = -stampReach; ey <= stampReach; ++ey) {
        int qy = cy + ey;
        if constexpr (clamped)
            qy = std::clamp(qy, 0, m_h - 1);
        const std::size_t row = std::size_t(qy) * std::size_t(m_w);
        const float ry = from.y - static_cast<float>(qy);
        for (int ex = -stampReach; ex <= stampReach; ++ex) {
            int qx = cx + ex;
            if constexpr (clamped)
                qx = std::clamp(qx, 0, m_w - 1);
            const float d = std::fabs((from.x - static_cast<float>(qx)) * dy - dx * ry);
            const float scaled = d * 256.0f + 0.5f;
            const int k = scaled < float(profileEntries - 1) ? static_cast<int>(scaled) : profileEntries - 1;
            const std::size_t p = row + std::size_t(qx);
            const float drawn = m_drawn[p] + m_profile[k];
            storeShared(m_drawn[p], drawn);
            if (colour) {
                AB& target = m_colors.data()[p];
                storeShared(target.a, colour->a);
                storeShared(target.b, colour->b);
            } else if (m_value[p] != notCandidate) {
                m_value[p] = drawn - m_maps.edges[p];
            }
        }
    }
    if (!colour) {
        const int x0 = std::clamp(cx - stampReach, 0, m_w - 1), x1 = std::clamp(cx + stampReach, 0, m_w - 1);
        const int y0 = std::clamp(cy - stampReach, 0, m_h - 1), y1 = std::clamp(cy + stampReach, 0, m_h - 1);
        for (int y = y0; y <= y1; ++y)
            m_blocks->touch(x0, x1, y);
    }
}

void StrokePlacer::writeOutput()
{
    const std::size_t n = std::size_t(m_w) * std::size_t(m_h);
    // Neighbouring pixels often share tone and colour; the last conversion is reused.
    float lastL = -1.0f, lastA = 0.0f, lastB = 0.0f;
    int r = 0, g = 0, b = 0;
    for (std::size_t p = 0; p < n; ++p) {
        unsigned char* out = m_maps.output + 4 * p;
        out[3] = m_maps.input[4 * p + 3];
        if (!m_colour) {
            out[0] = out[1] = out[2] = toByte(m_drawn[p]);
            continue;
        }
        float L = m_drawn[p] / 2.55f;
        if (!(L > 0.0f))
            L = 0.0f;
        const AB& ab = m_colors.data()[p];
        if (L != lastL || ab.a != lastA || ab.b != lastB) {
            LABtoRGB(L, ab.a, ab.b, r, g, b);
            lastL = L;
            lastA = ab.a;
            lastB = ab.b;
        }
        out[0] = static_cast<unsigned char>(r);
        out[1] = static_cast<unsigned char>(g);
        out[2] = static_cast<unsigned char>(b);
    }
}

} // namespace

void placeStrokes(const StrokeMaps& maps, const FilterOption& options, ProgressDataExt* progress,
                  AlgorithmUpdater* updater)
{
    StrokePlacer placer(maps, options, progress, updater);
    placer.run();
}
