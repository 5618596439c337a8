#include "drawing/RadialBlur.h"

#include "drawing/Parallel.h"
#include "drawing/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <numbers>
#include <vector>

namespace {

constexpr int bytesPerPixel = 4;
constexpr double twoPi = 2.0 * std::numbers::pi;

// Two taps of a linear interpolation on `count` samples: the position is
// clamped to the samples and the pair never runs past the last one, so the
// weights always add up to 1.
struct Taps {
    int i0, i1;
    float w0, w1;

    Taps(float pos, int count)
    {
        const float top = static_cast<float>(count - 1);
        pos = pos > 0.0f ? (pos < top ? pos : top) : 0.0f;
        i0 = std::min(static_cast<int>(pos), std::max(count - 2, 0));
        i1 = std::min(i0 + 1, count - 1);
        w0 = static_cast<float>(i0 + 1) - pos;
        w1 = pos - static_cast<float>(i0);
    }
};

struct PolarGrid {
    int width, height;
    int cx, cy;
    int Rm;           // largest radius
    int nR, nA;       // radii 0..Rm, angle indices 0..nA-1
    float delta;      // angular step
    double spinScale; // spin cells per cell of the natural grid
    std::vector<float> cosA, sinA;
    std::vector<float> Pg;

    // Zoom walks along rays, spin along circles: each keeps its walk in
    // consecutive memory.
    bool rayMajor = false;

    float& pg(int r, int a)
    {
        return Pg[rayMajor ? std::size_t(a) * nR + r : std::size_t(r) * nA + a];
    }
    // The blurred grid Q overwrites Pg: each row (spin) or ray (zoom) is
    // first summed into a prefix row, and Q is computed from the sums alone.
    float& q(int r, int a) { return pg(r, a); }
};

void sizeGrid(PolarGrid& g, int width, int height)
{
    const RadialGridShape shape = radialGridShape(width, height);
    g.width = width;
    g.height = height;
    g.cx = width / 2;
    g.cy = height / 2;
    g.Rm = shape.radii - 1;
    g.nR = shape.radii;
    g.nA = shape.angles;
    g.delta = shape.angularStep;
    g.spinScale = shape.spinScale;
}

void allocate(PolarGrid& g)
{
    const std::size_t cells = std::size_t(g.nR) * std::size_t(g.nA);
    g.Pg.resize(cells);
    g.cosA.resize(g.nA);
    g.sinA.resize(g.nA);
    for (int a = 0; a < g.nA; ++a) {
        const float angle = static_cast<float>(a) * g.delta;
        g.cosA[a] = std::cos(angle);
        g.sinA[a] = std::sin(angle);
    }
}

void samplePolar(PolarGrid& g, const unsigned char* channel)
{
    auto p = [&](int x, int y) {
        return static_cast<float>(channel[(std::ptrdiff_t(y) * g.width + x) * bytesPerPixel]);
    };
    auto sample = [&](int r, int a) {
        const Taps tx(static_cast<float>(g.cx) + g.cosA[a] * static_cast<float>(r), g.width);
        const Taps ty(static_cast<float>(g.cy) + g.sinA[a] * static_cast<float>(r), g.height);
        g.pg(r, a) = tx.w0 * ty.w0 * p(tx.i0, ty.i0) + tx.w1 * ty.w0 * p(tx.i1, ty.i0)
            + tx.w0 * ty.w1 * p(tx.i0, ty.i1) + tx.w1 * ty.w1 * p(tx.i1, ty.i1);
    };
    // Every cell on its own; rays or circles go to different threads.
    if (g.rayMajor) {
        parallel::forRows(g.nA, g.nR, nullptr, [&](int a) {
            for (int r = 0; r < g.nR; ++r)
                sample(r, a);
        });
    } else {
        parallel::forRows(g.nR, g.nA, nullptr, [&](int r) {
            for (int a = 0; a < g.nA; ++a)
                sample(r, a);
        });
    }
}

// An end of the spin window, at angle index k = turns * nA + rest; the
// samples before it are `turns` whole circles and the first `rest` ones.
struct WindowEnd {
    std::int64_t turns, rest;
    WindowEnd(std::int64_t k, std::int64_t n) : turns(k / n), rest(k % n)
    {
        if (rest < 0) {
            rest += n;
            --turns;
        }
    }
    void step(std::int64_t n)
    {
        if (++rest == n) {
            rest = 0;
            ++turns;
        }
    }
};

// Mean of 2A + 1 samples around each circle, angle indices taken modulo nA.
void spin(PolarGrid& g, std::int64_t A)
{
    const std::int64_t n = g.nA;
    const float norm = static_cast<float>(2 * A + 1);
    // Circles are independent; each block of them sums into its own prefix.
    parallel::forBlocks(0, g.nR, std::max(1, 16384 / std::max(g.nA, 1)), nullptr, [&](int r0, int r1) {
        std::vector<float> prefix(std::size_t(g.nA));
        for (int r = r0; r < r1; ++r) {
            float sum = 0.0f;
            for (int a = 0; a < g.nA; ++a) {
                sum += g.pg(r, a);
                prefix[a] = sum;
            }
            const float full = prefix[g.nA - 1];
            auto before = [&](const WindowEnd& e) {
                return static_cast<float>(e.turns) * full + (e.rest > 0 ? prefix[e.rest - 1] : 0.0f);
            };
            WindowEnd hi(A + 1, n), lo(-A, n);
            for (int a = 0; a < g.nA; ++a, hi.step(n), lo.step(n))
                g.q(r, a) = (before(hi) - before(lo)) / norm;
        }
    });
}

// Mean along each ray over a window that widens with the distance from the centre.
void zoom(PolarGrid& g, std::int64_t A)
{
    // The window's half-width depends on the radius only.
    std::vector<std::int64_t> halfWidth(std::size_t(g.nR));
    for (int r = 1; r < g.nR; ++r)
        halfWidth[std::size_t(r)] = (2 * A * r) / g.nR;
    // Rays are independent; each block of them sums into its own prefix.
    parallel::forBlocks(0, g.nA, std::max(1, 16384 / std::max(g.nR, 1)), nullptr, [&](int a0, int a1) {
        std::vector<float> prefix(std::size_t(g.nR));
        for (int a = a0; a < a1; ++a) {
            float sum = 0.0f;
            for (int r = 0; r < g.nR; ++r) {
                sum += g.pg(r, a);
                prefix[r] = sum;
            }
            g.q(0, a) = g.pg(0, a);
            for (int r = 1; r < g.nR; ++r) {
                const std::int64_t k = halfWidth[std::size_t(r)];
                const std::int64_t lo = r - k - 1;
                const std::int64_t hi = std::min<std::int64_t>(r + k, g.Rm);
                g.q(r, a) = lo <= 0 ? prefix[hi] / static_cast<float>(hi + 1)
                                    : (prefix[hi] - prefix[lo]) / static_cast<float>(hi - lo);
            }
        }
    });
}

void sampleBack(PolarGrid& g, unsigned char* channel)
{
    const float turn = static_cast<float>(twoPi / static_cast<double>(g.delta));
    parallel::forRows(g.height, g.width, nullptr, [&](int y) {
        for (int x = 0; x < g.width; ++x) {
            const int dx = x - g.cx, dy = y - g.cy;
            const float rho = std::sqrt(static_cast<float>(std::int64_t(dx) * dx + std::int64_t(dy) * dy));
            float alpha = 0.0f;
            if (rho != 0.0f) {
                const float cosine = std::clamp(static_cast<float>(dx) / rho, -1.0f, 1.0f);
                alpha = std::acos(cosine) / g.delta;
                if (y < g.cy)
                    alpha = turn - alpha;
            }
            const Taps tr(rho, g.nR);
            const Taps ta(alpha, g.nA);
            const float value = ta.w0 * tr.w0 * g.q(tr.i0, ta.i0) + ta.w1 * tr.w0 * g.q(tr.i0, ta.i1)
                + ta.w0 * tr.w1 * g.q(tr.i1, ta.i0) + ta.w1 * tr.w1 * g.q(tr.i1, ta.i1);
            channel[(std::ptrdiff_t(y) * g.width + x) * bytesPerPixel] = toByte(value);
        }
    });
}

} // namespace

long long radialGridCellLimit(int width, int height)
{
    const long long pixels = static_cast<long long>(std::max(width, 0)) * std::max(height, 0);
    return std::max(4 * pixels, 1LL << 16);
}

RadialGridShape radialGridShape(int width, int height)
{
    RadialGridShape shape;
    const std::int64_t cx = width / 2, cy = height / 2;
    const int Rm = Int(std::sqrt(static_cast<float>(cx * cx + cy * cy)));
    shape.radii = Rm + 1;
    const float delta = static_cast<float>(std::min(width, height))
                        / static_cast<float>(std::int64_t(shape.radii) * shape.radii);
    const double wanted = twoPi / static_cast<double>(delta);
    // Cells finer than a pixel on the outermost circle add nothing, and the
    // cell budget keeps long thin pictures (whose circles mostly fall outside
    // them) in memory proportional to their pixels.
    const double usable = std::ceil(twoPi * shape.radii);
    const double budget = std::max(1.0, std::floor(static_cast<double>(radialGridCellLimit(width, height))
                                                   / static_cast<double>(shape.radii)));
    const double cap = std::min(usable, budget);
    if (wanted < cap) {
        shape.angles = Tavil::round_cast(wanted);
        shape.angularStep = delta;
    } else {
        shape.angles = static_cast<int>(cap);
        shape.angularStep = static_cast<float>(twoPi / shape.angles);
        shape.spinScale = static_cast<double>(delta) / static_cast<double>(shape.angularStep);
    }
    return shape;
}

bool radialBlur(const unsigned char* src, unsigned char* dst, int width, int height, int amount, int mode)
{
    if (width <= 0 || height <= 0)
        return true;
    PolarGrid grid;
    sizeGrid(grid, width, height);
    const bool zoomMode = mode == 1;
    grid.rayMajor = zoomMode;
    try {
        allocate(grid);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::int64_t A = std::max(amount, 0);
    // A coarser grid than the natural one spans the same arc with fewer cells.
    const std::int64_t spinCells = Tavil::round_cast(static_cast<double>(A) * grid.spinScale);
    try {
        for (int c = 0; c < 3; ++c) {
            samplePolar(grid, src + c);
            if (zoomMode)
                zoom(grid, A);
            else
                spin(grid, spinCells);
            sampleBack(grid, dst + c);
        }
    } catch (const std::bad_alloc&) {
        return false;  // a block's prefix row
    }
    return true;
}
