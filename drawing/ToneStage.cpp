#include "drawing/ToneStage.h"

#include "core/ProgressData.h"
#include "drawing/HugePages.h"
#include "drawing/Parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

using Tavil::DataStorage::ProgressDataExt;

namespace {

constexpr int bilateralReach = 6;  // taps -6..6
constexpr int gaussReach = 5;      // taps -5..5
constexpr int activityReach = 2;   // a 5 x 5 window
constexpr float sqrtTwoPi = 2.5066283f;

// Step counts per row of each pass; they add up to the stage's 26 per row.
constexpr int luminanceSteps = 1, bilateralSteps = 6, gaussSteps = 5, thresholdSteps = 1, activitySteps = 2;
constexpr int stepsPerRow = luminanceSteps + 2 * bilateralSteps + 2 * gaussSteps + thresholdSteps + activitySteps;

// Counts the rows of the stage into an optional progress record, from the
// blocks of rows of a parallel pass.
class RowCounter {
public:
    RowCounter(ProgressDataExt* progress, int rows) : m_progress(progress), m_steps(progress)
    {
        if (m_progress) {
            m_progress->total = stepsPerRow * rows;
            m_progress->current = 0;
        }
    }
    /// Counts `rows` finished rows of a pass of `steps` steps per row.
    void rows(int rows, int steps) { m_steps.add(rows * steps); }
    /// Counts rows of a pass that computes nothing.
    void empty(int rows)
    {
        if (m_progress)
            m_progress->addStep(rows * stepsPerRow);
    }
    ProgressDataExt* progress() const { return m_progress; }

private:
    ProgressDataExt* m_progress;
    parallel::StepCounter m_steps;
};

// Runs one pass: rowBlock(y0, y1) over blocks of rows, at least `grain`
// rows each, counting `steps` per finished row; false once cancelled.
template <class RowBlock>
bool pass(RowCounter& counter, int height, int width, int grain, int steps, RowBlock&& rowBlock)
{
    const int rows = std::max(grain, 16384 / std::max(width, 1));
    return parallel::forBlocks(0, height, rows, counter.progress(), [&](int y0, int y1) {
        rowBlock(y0, y1);
        counter.rows(y1 - y0, steps);
    });
}

struct Plane {
    float* data;
    int width, height;
    float* row(int y) const { return data + std::ptrdiff_t(y) * width; }
};

// A row with `reach` copies of its end values on either side, so that
// clamped taps read it without tests.
class PaddedRow {
public:
    PaddedRow(int width, int reach) : m_reach(reach), m_values(std::size_t(width) + 2 * std::size_t(reach)) {}
    const float* fill(const float* row, int width)
    {
        std::fill_n(m_values.begin(), m_reach, row[0]);
        std::copy(row, row + width, m_values.begin() + m_reach);
        std::fill_n(m_values.begin() + m_reach + width, m_reach, row[width - 1]);
        return m_values.data() + m_reach;
    }

private:
    int m_reach;
    std::vector<float> m_values;
};

struct Kernels {
    std::array<float, 2 * bilateralReach + 1> spatial;
    std::array<float, 2 * gaussReach + 1> narrow, wide;
    float neutral;
};

Kernels makeKernels(const PreFilterOption& o)
{
    Kernels k{};
    for (int i = -bilateralReach; i <= bilateralReach; ++i)
        k.spatial[i + bilateralReach] = std::exp(-static_cast<float>(i * i) * o.spatialFalloff);
    auto gauss = [](float sigma, int i) {
        return std::exp(-static_cast<float>(i * i) / (2.0f * (sigma * sigma))) / (sigma * sqrtTwoPi);
    };
    float s1 = 0.0f, s2 = 0.0f;
    for (int i = -gaussReach; i <= gaussReach; ++i) {
        k.narrow[i + gaussReach] = gauss(o.sigmaNarrow, i);
        k.wide[i + gaussReach] = gauss(o.sigmaWide, i);
        s1 += k.narrow[i + gaussReach];
        s2 += k.wide[i + gaussReach];
    }
    k.neutral = (s1 * s1 - s2 * s2) / (s1 * s1 + 1.0f / o.toneRange);
    return k;
}

void luminance(const ToneMaps& m, const Plane& out, int y)
{
    const unsigned char* p = m.input + std::ptrdiff_t(y) * m.width * 4;
    float* l = out.row(y);
    for (int x = 0; x < m.width; ++x, p += 4)
        l[x] = 0.299f * static_cast<float>(p[0]) + 0.587f * static_cast<float>(p[1])
            + 0.114f * static_cast<float>(p[2]);
}

// The bilateral range weight of a pair depends only on the squared
// difference, which is the same seen from either pixel; each pair's
// exponential is therefore computed once and used by both pixels.
class Bilateral {
public:
    Bilateral(int width, const Kernels& k, float rangeFalloff)
        : m_width(width), m_spatial(k.spatial), m_rangeFalloff(rangeFalloff),
          m_centreRange(std::exp(-(0.0f * 0.0f) * rangeFalloff)), m_pairs(bilateralReach * std::size_t(width)),
          m_ring((bilateralReach + 1) * bilateralReach * std::size_t(width)), m_num(width), m_den(width)
    {
    }

    /// One row of the horizontal pass: taps outside the row are skipped.
    void horizontal(const float* lum, float* out)
    {
        for (int i = 1; i <= bilateralReach; ++i) {
            float* e = pair(m_pairs.data(), i);
            for (int x = 0; x + i < m_width; ++x)
                e[x] = rangeWeight(lum[x + i] - lum[x]);
        }
        for (int x = 0; x < m_width; ++x) {
            const float c = lum[x];
            float num = 0.0f, den = 0.0f;
            for (int i = -bilateralReach; i <= bilateralReach; ++i) {
                const int xi = x + i;
                if (xi < 0 || xi >= m_width)
                    continue;
                const float range = i == 0 ? m_centreRange : pair(m_pairs.data(), std::abs(i))[i < 0 ? xi : x];
                const float weight = range * m_spatial[i + bilateralReach];
                num += weight * lum[xi];
                den += weight;
            }
            out[x] = den == 0.0f ? c : num / den;
        }
    }

    /// Computes the range weights that rows above y0 would have left for
    /// the vertical pass, so that a block of rows can start at y0.
    void startVerticalAt(const Plane& lum, int y0)
    {
        for (int r = std::max(0, y0 - bilateralReach); r < y0; ++r) {
            const float* centre = lum.row(r);
            for (int j = 1; j <= bilateralReach && r + j < lum.height; ++j) {
                float* e = ringRow(r, j);
                const float* other = lum.row(r + j);
                for (int x = 0; x < m_width; ++x)
                    e[x] = rangeWeight(other[x] - centre[x]);
            }
        }
    }

    /// One row of the vertical pass over the horizontally smoothed plane;
    /// the range weights compare the unsmoothed luminance. Rows must come
    /// in increasing order, each after all rows above it (or after
    /// startVerticalAt for the first).
    void vertical(const Plane& lum, const Plane& smoothed, int y, float* out)
    {
        const int height = lum.height;
        const float* centre = lum.row(y);
        for (int j = 1; j <= bilateralReach && y + j < height; ++j) {
            float* e = ringRow(y, j);
            const float* other = lum.row(y + j);
            for (int x = 0; x < m_width; ++x)
                e[x] = rangeWeight(other[x] - centre[x]);
        }
        std::fill(m_num.begin(), m_num.end(), 0.0f);
        std::fill(m_den.begin(), m_den.end(), 0.0f);
        for (int j = -bilateralReach; j <= bilateralReach; ++j) {
            if (y + j < 0 || y + j >= height)
                continue;
            const float spatial = m_spatial[j + bilateralReach];
            const float* e = j < 0 ? ringRow(y + j, -j) : j > 0 ? ringRow(y, j) : nullptr;
            const float* v = smoothed.row(y + j);
            for (int x = 0; x < m_width; ++x) {
                const float weight = (e ? e[x] : m_centreRange) * spatial;
                m_num[x] += weight * v[x];
                m_den[x] += weight;
            }
        }
        const float* own = smoothed.row(y);
        for (int x = 0; x < m_width; ++x)
            out[x] = m_den[x] == 0.0f ? own[x] : m_num[x] / m_den[x];
    }

private:
    float rangeWeight(float d) const { return std::exp(-(d * d) * m_rangeFalloff); }
    float* pair(float* base, int offset) const { return base + std::size_t(offset - 1) * m_width; }
    // Range weights between row r and row r + j, kept while rows r..r+6 are in use.
    float* ringRow(int r, int j)
    {
        const std::size_t slot = static_cast<std::size_t>(r % (bilateralReach + 1));
        return m_ring.data() + (slot * bilateralReach + std::size_t(j - 1)) * m_width;
    }

    int m_width;
    std::array<float, 2 * bilateralReach + 1> m_spatial;
    float m_rangeFalloff;
    float m_centreRange;
    std::vector<float> m_pairs;
    std::vector<float> m_ring;
    std::vector<float> m_num, m_den;
};

// out = sum over taps of kernel(i) * row(clamped x + i). Taps of weight 0
// are skipped: with finite non-negative tones they add exactly nothing.
void horizontalGauss(const float* padded, const std::array<float, 2 * gaussReach + 1>& kernel, float* out,
                     int width)
{
    std::fill_n(out, width, 0.0f);
    for (int i = -gaussReach; i <= gaussReach; ++i) {
        const float k = kernel[i + gaussReach];
        if (k == 0.0f)
            continue;
        const float* src = padded + i;
        for (int x = 0; x < width; ++x)
            out[x] += k * src[x];
    }
}

void verticalGauss(const Plane& in, int y, const std::array<float, 2 * gaussReach + 1>& kernel, float* out)
{
    std::fill_n(out, in.width, 0.0f);
    for (int j = -gaussReach; j <= gaussReach; ++j) {
        const float k = kernel[j + gaussReach];
        if (k == 0.0f)
            continue;
        const float* src = in.row(std::clamp(y + j, 0, in.height - 1));
        for (int x = 0; x < in.width; ++x)
            out[x] += k * src[x];
    }
}

void softThreshold(const float* ratio, float* edges, int width, float neutral, const PreFilterOption& o)
{
    const float e = o.edgeWidth;
    const float l = o.edgeWidth * o.edgeLowFactor;
    const float span = (e + l) * (e + l);
    for (int x = 0; x < width; ++x) {
        const float r = ratio[x];
        if (r <= neutral - l) {
            edges[x] = 0.0f;
        } else if (r >= neutral + e) {
            edges[x] = 255.0f;
        } else {
            const float t = r - neutral + l;
            edges[x] = 255.0f * (t * t) / span;
        }
    }
}

// Weighted sum of |E - m| over the 5 x 5 window, m being the centre's local
// mean; each term is added in double to the float total. The mean and the
// differences are formed in double too, where they are exact: a flat
// neighbourhood has no activity at all.
class Activity {
public:
    Activity(int width) : m_width(width), m_rows(2 * activityReach + 1, PaddedRow(width, activityReach)),
                          m_mean(width) {}

    void row(const Plane& edges, int y, float* out)
    {
        const int h = edges.height;
        const float* rows[2 * activityReach + 1];
        for (int dy = -activityReach; dy <= activityReach; ++dy)
            rows[dy + activityReach] =
                m_rows[dy + activityReach].fill(edges.row(std::clamp(y + dy, 0, h - 1)), m_width);
        const float* up = rows[activityReach - 1];
        const float* mid = rows[activityReach];
        const float* down = rows[activityReach + 1];
        for (int x = 0; x < m_width; ++x)
            m_mean[x] = (4.0 * mid[x] + mid[x + 1] + down[x] + mid[x - 1] + up[x]) / 8.0;
        std::fill_n(out, m_width, 0.0f);
        for (int dy = -activityReach; dy <= activityReach; ++dy) {
            const float* r = rows[dy + activityReach];
            for (int dx = -activityReach; dx <= activityReach; ++dx) {
                const double weight = 3 - std::max(std::abs(dx), std::abs(dy));
                for (int x = 0; x < m_width; ++x) {
                    const double diff = r[x + dx] - m_mean[x];
                    out[x] = static_cast<float>(static_cast<double>(out[x]) + weight * std::fabs(diff));
                }
            }
        }
    }

private:
    int m_width;
    std::vector<PaddedRow> m_rows;
    std::vector<double> m_mean;
};

} // namespace

void computeToneMaps(const ToneMaps& m, const PreFilterOption& o, ProgressDataExt* progress)
{
    const int w = m.width, h = m.height;
    RowCounter counter(progress, std::max(h, 0));
    if (w <= 0 || h <= 0) {
        counter.empty(std::max(h, 0));
        return;
    }
    const std::size_t n = std::size_t(w) * std::size_t(h);
    // Every pass writes all of its plane before any pass reads it: the
    // planes start undefined, so that no thread clears them alone first.
    const HugePageArray<float> t1(n), t2(n), t3(n);
    const Plane T1{t1.get(), w, h}, T2{t2.get(), w, h}, T3{t3.get(), w, h};
    const Plane tone{m.tone, w, h}, edges{m.edges, w, h}, activity{m.activity, w, h};
    const Kernels k = makeKernels(o);

    // Every pass reads only planes that earlier passes finished: its rows
    // are independent, each block with its own scratch rows.
    const bool complete =
        pass(counter, h, w, 1, luminanceSteps,
             [&](int y0, int y1) {
                 for (int y = y0; y < y1; ++y)
                     luminance(m, T3, y);
             })
        && pass(counter, h, w, 1, bilateralSteps,
                [&](int y0, int y1) {
                    Bilateral bilateral(w, k, o.rangeFalloff);
                    for (int y = y0; y < y1; ++y)
                        bilateral.horizontal(T3.row(y), T2.row(y));
                })
        && pass(counter, h, w, 4 * bilateralReach, bilateralSteps,
                [&](int y0, int y1) {
                    Bilateral bilateral(w, k, o.rangeFalloff);
                    bilateral.startVerticalAt(T3, y0);
                    for (int y = y0; y < y1; ++y)
                        bilateral.vertical(T3, T2, y, tone.row(y));
                })
        && pass(counter, h, w, 1, gaussSteps,
                [&](int y0, int y1) {
                    PaddedRow padded(w, gaussReach);
                    for (int y = y0; y < y1; ++y) {
                        const float* row = padded.fill(tone.row(y), w);
                        horizontalGauss(row, k.narrow, T2.row(y), w);
                        horizontalGauss(row, k.wide, T3.row(y), w);
                    }
                })
        && pass(counter, h, w, 1, gaussSteps,
                [&](int y0, int y1) {
                    std::vector<float> a(w), b(w);
                    for (int y = y0; y < y1; ++y) {
                        verticalGauss(T2, y, k.narrow, a.data());
                        verticalGauss(T3, y, k.wide, b.data());
                        float* ratio = T1.row(y);
                        for (int x = 0; x < w; ++x)
                            ratio[x] = (a[x] - b[x]) / (a[x] + 0.25f);
                    }
                })
        && pass(counter, h, w, 1, thresholdSteps,
                [&](int y0, int y1) {
                    for (int y = y0; y < y1; ++y)
                        softThreshold(T1.row(y), edges.row(y), w, k.neutral, o);
                })
        && pass(counter, h, w, 1, activitySteps, [&](int y0, int y1) {
               Activity act(w);
               for (int y = y0; y < y1; ++y)
                   act.row(edges, y, activity.row(y));
           });
    (void)complete;
}
