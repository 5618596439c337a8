#include "drawing/StrokeStage.h"

#include "core/Matrix.h"
#include "core/ProgressData.h"
#include "drawing/AlgorithmUpdater.h"
#include "drawing/BlockGrid.h"
#include "drawing/BlockLeaders.h"
#include "drawing/HugePages.h"
#include "drawing/LabColor.h"
#include "drawing/Parallel.h"
#include "drawing/Rounding.h"
#include "drawing/StampKernel.h"
#include "drawing/StrokeDirections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

using Tavil::DataStorage::ProgressDataExt;

namespace {

constexpr float paperWhite = 255.0f;
// Targets at or above this stay paper: never an origin, never traced through.
constexpr float paperTarget = 252.0f;
constexpr float notCandidate = -std::numeric_limits<float>::infinity();
// Direction cache entries besides direction indices.
constexpr std::int8_t unprobed = -1;
constexpr std::int8_t flat = -2;

// A map of the working size on huge pages, read and written like an array.
// Its elements start undefined: the placer's constructor fills them on all
// cores, so no thread first clears megabytes alone.
template <class T>
class WorkingMap {
public:
    void allocate(std::size_t n) { m_array = HugePageArray<T>(n); }
    T* data() const { return m_array.get(); }
    bool empty() const { return m_array.size() == 0; }
    T& operator[](std::size_t i) const { return m_array.get()[i]; }

private:
    HugePageArray<T> m_array;
};

struct PointF {
    float x, y;
};

bool positiveFinite(float v)
{
    return v > 0.0f && std::isfinite(v);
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
    // What one stroke works in, kept to avoid allocating per stroke; one
    // per thread when strokes are drawn side by side.
    struct Scratch {
        std::vector<std::pair<int, int>> centres;
        std::vector<float> across, along;
    };

    void placeAll(BlockGrid& blocks);
    void placeInSequence(BlockGrid& blocks);
    void placeSideBySide(BlockGrid& blocks, int nearColumns, int nearRows);
    void drawTurns(BlockLeaders& leaders, int worker, Scratch& scratch);
    void reportFromAnyThread(float value);
    int strokeReach() const;
    float colourfulness(std::size_t p) const;
    void placeAt(int sx, int sy, Scratch& scratch);
    PointF trace(int sx, int sy, float stepX, float stepY) const;
    void stamp(PointF from, PointF to, float dx, float dy, std::size_t origin, Scratch& scratch);
    void stampClamped(int cx, int cy, const stamp::Terms& terms);
    void paint(int cx, int cy, const AB& colour);
    void paintInterior(int cx, int cy, const AB& colour);
    void reportProgress(float value) const;
    void warmUp(int block, int x, int y) const;
    void writeOutput();
    void writeOutputRows(std::size_t first, std::size_t end);

    const StrokeMaps& m_maps;
    const FilterOption& m_options;
    ProgressDataExt* m_progress;
    AlgorithmUpdater* m_updater;
    const int m_w, m_h;
    const bool m_colour;
    const bool m_drawable;
    const float m_halfLength;

    WorkingMap<float> m_drawn;  // D: drawn tone, starts as paper, only decreases
    // The target of every pixel as the hot loops want it: edges where it is
    // below paper, +infinity elsewhere (no candidate, and a trace stops
    // there). Without colour strokes a done origin gets its sign set: traces
    // read the magnitude, block scans skip it.
    WorkingMap<float> m_target;
    // With colour strokes, the value block scans read: the photo's
    // colourfulness, or -infinity for non-candidates and done origins.
    WorkingMap<float> m_colourValue;
    // Per pixel: the direction an origin there follows once probed,
    // unprobed, or flat (activity below the threshold: the hatching, never
    // probed). Placement then never reads the activity map itself.
    WorkingMap<std::int8_t> m_directionCache;
    Tavil::MatrixDynamic<AB> m_colors;
    std::array<float, stamp::profileEntries> m_profile;
    StrokeDirections m_directions;
    BlockGrid* m_blocks = nullptr;  // the grid of the running placement
    // How many rows and columns from its origin a stroke along the hatching
    // reaches: half its maximum length and the step that ends the trace,
    // along the hatching's longer axis, and a stamp; capped, as this only
    // sizes the warm-up of the cache.
    int m_warmReach;
    Scratch m_scratch;  // of the greedy sequence
    // Strokes side by side report the strongest need only as it falls.
    std::mutex m_progressMutex;
    float m_reported = std::numeric_limits<float>::infinity();
};

StrokePlacer::StrokePlacer(const StrokeMaps& maps, const FilterOption& o, ProgressDataExt* progress,
                           AlgorithmUpdater* updater)
    : m_maps(maps), m_options(o), m_progress(progress), m_updater(updater), m_w(maps.width), m_h(maps.height),
      m_colour(o.colorStrokes),
      m_drawable(positiveFinite(o.traceStep) && positiveFinite(o.stampStep) && positiveFinite(o.strokeIntensity)),
      m_halfLength(o.maxLength / 2.0f), m_directions(o, maps.tone, maps.width, maps.height)
{
    const float along = std::max(std::fabs(m_directions.cosine(0)), std::fabs(m_directions.sine(0)));
    const float reach = std::ceil((m_halfLength + o.traceStep) * along) + float(stamp::reach);
    m_warmReach = reach > 0.0f ? (reach < 16.0f ? static_cast<int>(reach) : 16) : 0;
    const std::size_t n = std::size_t(m_w) * std::size_t(m_h);
    m_drawn.allocate(n);
    m_target.allocate(n);
    m_directionCache.allocate(n);
    if (m_colour)
        m_colourValue.allocate(n);
    if (m_colour)
        m_colors.Resize(Tavil::Detail::SizeT<int>(m_w, m_h));
    // T[k] = -strokeIntensity * exp(-strokeFalloff * k / 256), stepped in the exponent.
    float u = std::log(o.strokeIntensity);
    for (float& t : m_profile) {
        t = -std::exp(u);
        u = u - o.strokeFalloff * (1.0f / 256.0f);
    }
    const std::size_t width = std::size_t(m_w);
    parallel::forRows(m_h, m_w, nullptr, [&](int y) {
        for (std::size_t p = std::size_t(y) * width; p < std::size_t(y + 1) * width; ++p) {
            m_drawn[p] = paperWhite;
            const float target = m_maps.edges[p];
            const bool candidate = target < paperTarget;
            m_target[p] = candidate ? target + 0.0f : -notCandidate;  // + 0 turns -0 into +0
            m_directionCache[p] = m_maps.activity[p] >= m_options.sharpenThreshold ? unprobed : flat;
            if (m_colour)
                m_colourValue[p] = candidate ? colourfulness(p) : notCandidate;
        }
    });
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

// Binds the progressive display to the drawn-tone map for one run and
// releases it on every way out, so that it never keeps a released map.
class DisplayBinding {
public:
    DisplayBinding(AlgorithmUpdater* updater, int w, int h, const float* drawn, const Tavil::MatrixDynamic<AB>* colors)
        : m_updater(updater)
    {
        if (m_updater)
            m_updater->InitLumbra(Tavil::Detail::SizeT<int>(w, h), drawn, colors);
    }
    ~DisplayBinding()
    {
        if (m_updater)
            m_updater->Down();
    }
    DisplayBinding(const DisplayBinding&) = delete;
    DisplayBinding& operator=(const DisplayBinding&) = delete;

private:
    AlgorithmUpdater* m_updater;
};

void StrokePlacer::run()
{
    std::optional<BlockGrid> blocks;
    if (m_drawable && m_w > 0 && m_h > 0) {
        if (m_colour)
            blocks.emplace(m_w, m_h, m_colourValue.data());
        else
            blocks.emplace(m_w, m_h, m_drawn.data(), m_target.data());
    }
    {
        const DisplayBinding display(m_updater, m_w, m_h, m_drawn.empty() ? nullptr : m_drawn.data(),
                                     m_colour ? &m_colors : nullptr);
        if (blocks)
            placeAll(*blocks);
    }
    writeOutput();
}

// Strokes whose origins lie more than twice a stroke's reach apart touch
// disjoint pixels. The drawing is the greedy sequence's either way; the
// sequence is simply faster on one core and when every block is near every
// other.
void StrokePlacer::placeAll(BlockGrid& blocks)
{
    const int reach = strokeReach();
    if (reach >= 0 && Tavil::parallelThreads() > 1) {
        // Blocks k columns apart have (k - 1) * width + 1 columns between
        // their pixels; near while that is not more than twice the reach.
        int columns = 0, rows = 0;
        while (std::int64_t(columns) * blocks.blockWidth() + 1 <= 2 * std::int64_t(reach))
            ++columns;
        while (std::int64_t(rows) * blocks.blockHeight() + 1 <= 2 * std::int64_t(reach))
            ++rows;
        if (columns < blocks.blockColumns() - 1 || rows < blocks.blockRows() - 1) {
            placeSideBySide(blocks, columns, rows);
            return;
        }
    }
    placeInSequence(blocks);
}

void StrokePlacer::placeInSequence(BlockGrid& blocks)
{
    m_blocks = &blocks;
    for (;;) {
        const int block = blocks.strongestBlock();
        const float value = blocks.bestValue(block);
        if (value < 0.0f)
            break;
        // The next origin is almost always the best of another block: its
        // neighbourhood is fetched while this stroke is drawn.
        const int next = blocks.strongestBlockExcept(block);
        if (next >= 0 && blocks.bestX(next) >= 0)
            warmUp(next, blocks.bestX(next), blocks.bestY(next));
        reportProgress(value);
        if (m_progress && m_progress->isCanceled())
            break;
        placeAt(blocks.bestX(block), blocks.bestY(block), m_scratch);
        blocks.rescan(block);
    }
    m_blocks = nullptr;
}

// Every thread takes turns at blocks that lead (see BlockLeaders); a turn
// draws from its block while the block still comes before its strongest
// neighbour, whose best stays as it is since no block near a drawing one
// draws.
void StrokePlacer::placeSideBySide(BlockGrid& blocks, int nearColumns, int nearRows)
{
    m_blocks = &blocks;
    const int workers = Tavil::parallelThreads();
    BlockLeaders leaders(blocks, nearColumns, nearRows, workers);
    parallel::PerThread<Scratch> scratch;
    Tavil::parallelBlocks(0, workers, 1, [&](int first, int end) {
        Scratch& mine = scratch.local();
        for (int worker = first; worker < end; ++worker)
            drawTurns(leaders, worker, mine);
    });
    m_blocks = nullptr;
}

void StrokePlacer::drawTurns(BlockLeaders& leaders, int worker, Scratch& scratch)
{
    BlockGrid& blocks = *m_blocks;
    leaders.join();
    try {
        for (int turns = 0;; ++turns) {
            if (parallel::canceled(m_progress)) {
                leaders.stop();
                return;
            }
            // The strongest need only now and then: it is a look at every block.
            if (m_progress && turns % 64 == 0)
                reportFromAnyThread(leaders.strongest());
            const BlockLeaders::Turn turn = leaders.take(worker);
            if (turn.block < 0)
                return;
            const int b = turn.block;
            do {
                placeAt(blocks.bestX(b), blocks.bestY(b), scratch);
                blocks.recompute(b);
            } while (blocks.bestValue(b) >= 0.0f && blocks.before(b, turn.rival) && !parallel::canceled(m_progress));
            leaders.finish(worker, b);
        }
    } catch (...) {
        // The others must not wait for this turn to end.
        leaders.stop();
        throw;
    }
}

void StrokePlacer::reportFromAnyThread(float value)
{
    const std::lock_guard lock(m_progressMutex);
    if (value < m_reported) {
        m_reported = value;
        reportProgress(value);
    }
}

// The farthest a stroke reads or writes from its origin, in rows or columns:
// the longest trace (as many steps as the trace can take, with room for the
// rounding of its sums), the rounding of stamp centres and a stamp. -1 when
// a trace could cross any picture.
int StrokePlacer::strokeReach() const
{
    const float step = m_options.traceStep;
    const double size = std::max(m_w, m_h);
    double steps = 0.0;
    // A step too small to advance the count would never end this walk.
    for (float t = 0.0f; t <= m_halfLength; t += step) {
        steps += 1.0;
        if (steps * step > size || steps > size * 64.0)
            return -1;
    }
    const double travel = steps * (double(step) + (size + steps * step) * 0x1p-22);
    return int(std::ceil(travel)) + 2 + stamp::reach;
}

// Brings what the stroke from a future origin will read into the cache
// while the current stroke is drawn; changes nothing.
void StrokePlacer::warmUp(int block, int x, int y) const
{
    const std::size_t origin = std::size_t(y) * m_w + x;
    const float sum = static_cast<float>(m_directionCache[origin])
        + m_blocks->warmUp(block, x, y, m_warmReach);
    asm volatile("" : : "x"(sum));
}

void StrokePlacer::reportProgress(float value) const
{
    if (!m_progress)
        return;
    // A block's best may be reported after it has fallen below zero (the end
    // of its strokes) from another thread: the fraction stays within its range.
    float f = std::clamp(1.0f - value / 255.0f, 0.0f, 1.0f);
    f = f * f;
    if (m_colour)
        f = f * f;
    m_progress->fraction.store(m_progress->from + f * (m_progress->to - m_progress->from), std::memory_order_relaxed);
}

void StrokePlacer::placeAt(int sx, int sy, Scratch& scratch)
{
    const std::size_t origin = std::size_t(sy) * std::size_t(m_w) + std::size_t(sx);
    float dx = m_directions.cosine(0), dy = m_directions.sine(0);
    PointF forward{static_cast<float>(sx), static_cast<float>(sy)};
    PointF backward = forward;
    if (std::fabs(m_target[origin]) < paperTarget) {
        int k = m_directionCache[origin];
        if (k != flat) {
            if (k == unprobed) {
                // A failed probe stores unprobed again: it is tried anew.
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
        stamp(forward, backward, dx, dy, origin, scratch);
    } else {
        // Too short to draw: never an origin again.
        if (m_colour)
            m_colourValue[origin] = notCandidate;
        else
            m_target[origin] = -m_target[origin];
        m_blocks->touch(sx, sx, sy, sy);
    }
}

// Walks from the origin while the pixel under the position is inside, the
// stroke not too long, the target not paper and the drawing still at least
// as light as the target asks; returns the first position that failed.
PointF StrokePlacer::trace(int sx, int sy, float stepX, float stepY) const
{
    const float mf = m_options.midtonesFactor, mo = m_options.midtonesOffset;
    // The position rounds (halves away from zero) to a pixel inside exactly
    // when -0.5 < f < size - 0.5; inside, that rounding is trunc(f + 0.5).
    const float xLimit = static_cast<float>(m_w) - 0.5f, yLimit = static_cast<float>(m_h) - 0.5f;
    float fx = static_cast<float>(sx), fy = static_cast<float>(sy), t = 0.0f;
    std::size_t p = std::size_t(sy) * std::size_t(m_w) + std::size_t(sx);
    // Nothing changes while a stroke is traced: a step that stays on the
    // pixel of the last one passes that pixel's tests again, and only the
    // length is tested (a step is less than a pixel, so most steps stay).
    const auto pixelPasses = [&](std::size_t q) {
        const float target = std::fabs(m_target[q]);
        return target < paperTarget && m_drawn[q] >= target * mf + mo;
    };
    if (!pixelPasses(p))
        return PointF{fx, fy};
    for (;;) {
        if (!(t <= m_halfLength))
            break;
        t += m_options.traceStep;
        fx += stepX;
        fy += stepY;
        if (!(fx > -0.5f && fx < xLimit && fy > -0.5f && fy < yLimit))
            break;
        const int ix = static_cast<int>(static_cast<double>(fx) + 0.5);
        const int iy = static_cast<int>(static_cast<double>(fy) + 0.5);
        const std::size_t next = std::size_t(iy) * std::size_t(m_w) + std::size_t(ix);
        if (next != p) {
            if (!pixelPasses(next))
                break;
            p = next;
        }
    }
    return PointF{fx, fy};
}

void StrokePlacer::stamp(PointF from, PointF to, float dx, float dy, std::size_t origin, Scratch& scratch)
{
    AB colour;
    if (m_colour) {
        const unsigned char* px = m_maps.input + 4 * origin;
        float L;
        RGBtoLAB(px[0], px[1], px[2], L, colour.a, colour.b);
    }
    std::vector<std::pair<int, int>>& centres = scratch.centres;
    centres.clear();
    int x0 = m_w - 1, x1 = 0, y0 = m_h - 1, y1 = 0;
    for (float t = 0.0f; t <= 1.0f; t += m_options.stampStep) {
        const int cx = pixelCoordinate(from.x + (to.x - from.x) * t);
        const int cy = pixelCoordinate(from.y + (to.y - from.y) * t);
        centres.push_back({cx, cy});
        x0 = std::min(x0, std::clamp(cx - stamp::reach, 0, m_w - 1));
        x1 = std::max(x1, std::clamp(cx + stamp::reach, 0, m_w - 1));
        y0 = std::min(y0, std::clamp(cy - stamp::reach, 0, m_h - 1));
        y1 = std::max(y1, std::clamp(cy + stamp::reach, 0, m_h - 1));
    }
    if (centres.empty())
        return;
    // Every stamped pixel lies in x0..x1 x y0..y1: the two terms of its
    // distance from the axis are computed once per stroke.
    scratch.across.resize(std::size_t(x1 - x0 + 1));
    scratch.along.resize(std::size_t(y1 - y0 + 1));
    for (int qx = x0; qx <= x1; ++qx)
        scratch.across[qx - x0] = (from.x - static_cast<float>(qx)) * dy;
    for (int qy = y0; qy <= y1; ++qy)
        scratch.along[qy - y0] = dx * (from.y - static_cast<float>(qy));
    const stamp::Terms terms{scratch.across.data() - x0, scratch.along.data() - y0};

    AlgorithmUpdater::StrokeScope display(m_updater);
    for (const auto& [cx, cy] : centres) {
        // A stamp whose 5 x 5 pixels all lie inside needs no clamping; the
        // others clamp every coordinate to the picture.
        if (cx >= stamp::reach && cx + stamp::reach < m_w && cy >= stamp::reach && cy + stamp::reach < m_h) {
            stamp::interior(m_drawn.data(), m_w, cx, cy, terms, m_profile.data());
            if (m_colour)
                paintInterior(cx, cy, colour);
        } else {
            stampClamped(cx, cy, terms);
            if (m_colour)
                paint(cx, cy, colour);
        }
        if (cx >= 0 && cx < m_w && cy >= 0 && cy < m_h)
            display.markPixel(cx, cy);
    }
    // Colour-stroke values do not depend on D: only done marks change them.
    if (!m_colour)
        m_blocks->touch(x0, x1, y0, y1);
}

void StrokePlacer::stampClamped(int cx, int cy, const stamp::Terms& terms)
{
    for (int ey = -stamp::reach; ey <= stamp::reach; ++ey) {
        const int qy = std::clamp(cy + ey, 0, m_h - 1);
        float* row = m_drawn.data() + std::size_t(qy) * std::size_t(m_w);
        for (int ex = -stamp::reach; ex <= stamp::reach; ++ex) {
            const int qx = std::clamp(cx + ex, 0, m_w - 1);
            row[qx] = row[qx] + m_profile[stamp::profileIndex(terms, qx, qy)];
        }
    }
}

void StrokePlacer::paint(int cx, int cy, const AB& colour)
{
    for (int ey = -stamp::reach; ey <= stamp::reach; ++ey) {
        const int qy = std::clamp(cy + ey, 0, m_h - 1);
        AB* row = m_colors.data() + std::size_t(qy) * std::size_t(m_w);
        for (int ex = -stamp::reach; ex <= stamp::reach; ++ex)
            row[std::clamp(cx + ex, 0, m_w - 1)] = colour;
    }
}

// paint() for a stamp whose pixels all lie inside: no clamping.
void StrokePlacer::paintInterior(int cx, int cy, const AB& colour)
{
    AB* row = m_colors.data() + std::size_t(cy - stamp::reach) * std::size_t(m_w) + (cx - stamp::reach);
    for (int ey = -stamp::reach; ey <= stamp::reach; ++ey, row += m_w)
        std::fill_n(row, 2 * stamp::reach + 1, colour);
}

void StrokePlacer::writeOutput()
{
    const std::size_t width = std::size_t(m_w);
    parallel::forBlocks(0, m_h, std::max(1, 16384 / std::max(m_w, 1)), nullptr, [&](int y0, int y1) {
        writeOutputRows(std::size_t(y0) * width, std::size_t(y1) * width);
    });
}

void StrokePlacer::writeOutputRows(std::size_t first, std::size_t end)
{
    // Neighbouring pixels often share tone and colour; the last conversion is reused.
    float lastL = -1.0f, lastA = 0.0f, lastB = 0.0f;
    int r = 0, g = 0, b = 0;
    for (std::size_t p = first; p < end; ++p) {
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
