/*
 * Fits the colour table of a press to measured patches in two stages. First a curve per ink
 * spreads tone values over the grid by the colour distance measured along that ink's ramp. Then
 * the curves place the patches in the grid, and least squares finds the node colours, with
 * penalties on bending and twist that also settle nodes without patches nearby. L, a and b are
 * solved in turn with the same equations and different right-hand sides. The curves must come
 * first, because the patch weights depend on them.
 */
#include "PressFit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace PressProfile {

namespace {

constexpr int N = PressTable::GridPoints;
constexpr int Nodes = PressTable::Nodes;
// Reaching this limit is not reported: solve then leaves its latest approximation in x.
constexpr int MaxIterations = 4000;
/// Paper is the PCS white exactly: its node is held by a heavy weight.
constexpr double PaperWeight = 1e6;

/// Colour distance travelled along the ramp of one ink alone, as a function
/// of its tone value: monotone cubic through the measured steps.
class RampDistance {
public:
    // Uses the patches in which the other three inks are exactly 0, so bare paper counts for every
    // ink. Patches of equal tone are averaged. False unless the steps run from exactly 0 to
    // exactly 1. Call once per object, as the steps are appended.
    bool Build(const std::vector<Patch>& patches, int ink)
    {
        std::map<double, std::pair<Lab, int>> steps; // tone -> (sum, count)
        for (const Patch& p : patches) {
            bool alone = true;
            for (int other = 0; other < 4; ++other)
                alone = alone && (other == ink || p.tones[size_t(other)] == 0.0);
            if (!alone)
                continue;
            auto& [sum, count] = steps[p.tones[size_t(ink)]];
            sum = {sum.L + p.relative.L, sum.a + p.relative.a, sum.b + p.relative.b};
            ++count;
        }
        if (steps.size() < 2 || steps.begin()->first != 0.0 || steps.rbegin()->first != 1.0)
            return false;
        Lab previous;
        for (const auto& [tone, entry] : steps) {
            const Lab mean{entry.first.L / entry.second, entry.first.a / entry.second, entry.first.b / entry.second};
            const double travelled = m_x.empty() ? 0.0 : m_y.back() + DeltaE(previous, mean);
            m_x.push_back(tone);
            m_y.push_back(travelled);
            previous = mean;
        }
        slopes();
        return true;
    }

    double operator()(double t) const
    {
        // Leaving the last step out of the search puts t = 1 into the last section, with s = 1. t
        // must not be below 0, where the index would wrap.
        const size_t i = size_t(std::upper_bound(m_x.begin(), m_x.end() - 1, t) - m_x.begin()) - 1;
        const size_t j = std::min(i, m_x.size() - 2);
        const double h = m_x[j + 1] - m_x[j], s = (t - m_x[j]) / h;
        const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
        const double h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
        return h00 * m_y[j] + h10 * h * m_m[j] + h01 * m_y[j + 1] + h11 * h * m_m[j + 1];
    }

private:
    // Fritsch-Carlson: secant means, limited so that the cubic never turns back.
    void slopes()
    {
        const size_t n = m_x.size();
        std::vector<double> secant(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            secant[i] = (m_y[i + 1] - m_y[i]) / (m_x[i + 1] - m_x[i]);
        m_m.assign(n, 0.0);
        m_m[0] = secant[0];
        m_m[n - 1] = secant[n - 2];
        for (size_t i = 1; i + 1 < n; ++i)
            m_m[i] = secant[i - 1] * secant[i] <= 0.0 ? 0.0 : (secant[i - 1] + secant[i]) / 2.0;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (secant[i] == 0.0) {
                m_m[i] = m_m[i + 1] = 0.0;
                continue;
            }
            // Slopes in units of the secant must stay within a circle of radius 3. With secants 1
            // and 9, the first section has a = 1 and b = 5, so r = 26 and tau = 0.588, and its
            // slopes become 0.588 and 2.94.
            const double a = m_m[i] / secant[i], b = m_m[i + 1] / secant[i], r = a * a + b * b;
            if (r > 9.0) {
                const double tau = 3.0 / std::sqrt(r);
                m_m[i] = tau * a * secant[i];
                m_m[i + 1] = tau * b * secant[i];
            }
        }
    }

    std::vector<double> m_x, m_y, m_m;
};

InkCurve curveOf(const RampDistance& distance, const std::array<double, N>& levels)
{
    std::vector<uint16_t> table(InkCurve::Samples);
    for (int i = 0; i < InkCurve::Samples; ++i) {
        const double t = double(i) / (InkCurve::Samples - 1);
        // The clamp keeps t = 1 in the last cell. Levels land on their own nodes: at level 5, cell
        // is 5 and within 0, which gives 5 / (N - 1) of the range.
        const int cell
            = std::clamp(int(std::upper_bound(levels.begin(), levels.end(), t) - levels.begin()) - 1, 0, N - 2);
        const double low = distance(levels[size_t(cell)]), high = distance(levels[size_t(cell) + 1]);
        // Inside a cell the position follows colour distance: 13 between 10 and 20 gives 0.3.
        // Where the ramp shows no change the tone itself is used, which avoids dividing by 0 and
        // keeps the curve rising.
        const double within = high > low
            ? std::clamp((distance(t) - low) / (high - low), 0.0, 1.0)
            : (t - levels[size_t(cell)]) / (levels[size_t(cell) + 1] - levels[size_t(cell)]);
        table[size_t(i)] = uint16_t(std::lround((cell + within) / (N - 1) * 65535.0));
    }
    return InkCurve(std::move(table));
}

/// The normal equations of the fit, applied without forming the matrix.
class Normal {
public:
    Normal(std::vector<TableWeights> weights, std::vector<double> patchWeight, const FitOptions& options)
        : m_weights(std::move(weights)),
          m_patchWeight(std::move(patchWeight)),
          m_smooth(options.smoothness),
          m_twist(options.twist)
    {
    }

    // Computes y as the matrix times x. A patch interpolates x at its eight nodes, is scaled by
    // its weight and is added back through the same node weights; a stencil does likewise. y must
    // already have its full size and be a different vector from x, since it is cleared first.
    void Apply(const std::vector<double>& x, std::vector<double>& y) const
    {
        std::fill(y.begin(), y.end(), 0.0);
        for (size_t p = 0; p < m_weights.size(); ++p) {
            const TableWeights& w = m_weights[p];
            double v = 0.0;
            for (int i = 0; i < 8; ++i)
                v += w.weight[i] * x[size_t(w.node[i])];
            v *= m_patchWeight[p];
            for (int i = 0; i < 8; ++i)
                y[size_t(w.node[i])] += w.weight[i] * v;
        }
        forEachStencil([&](const int* node, const double* coefficient, int count, double weight) {
            double v = 0.0;
            for (int i = 0; i < count; ++i)
                v += coefficient[i] * x[size_t(node[i])];
            v *= weight;
            for (int i = 0; i < count; ++i)
                y[size_t(node[i])] += coefficient[i] * v;
        });
    }

    // Must cover the same terms as Apply. solve divides by these values, so nodes without patches
    // rely on the stencils, and thus on a positive smoothness or twist, for a non-zero entry.
    std::vector<double> Diagonal() const
    {
        std::vector<double> d(Nodes, 0.0);
        for (size_t p = 0; p < m_weights.size(); ++p)
            for (int i = 0; i < 8; ++i)
                d[size_t(m_weights[p].node[i])] += m_patchWeight[p] * m_weights[p].weight[i] * m_weights[p].weight[i];
        forEachStencil([&](const int* node, const double* coefficient, int count, double weight) {
            for (int i = 0; i < count; ++i)
                d[size_t(node[i])] += weight * coefficient[i] * coefficient[i];
        });
        return d;
    }

private:
    template <class F> void forEachStencil(F&& f) const
    {
        // Steps to the next node along C, M, Y and K; they have to match the order of
        // PressTable::NodeIndex, with K running fastest.
        static constexpr int stride[4] = {N * N * N, N * N, N, 1};
        // Zero for an even run: 10, 20, 30 gives 10 - 40 + 30 = 0, so only bending is penalised.
        static constexpr double second[3] = {1.0, -2.0, 1.0};
        // Zero where two inks act additively: corners 100, 80, 70, 50 give 100 - 80 - 70 + 50 = 0.
        static constexpr double mixed[4] = {1.0, -1.0, -1.0, 1.0};
        for (int c = 0; c < N; ++c)
            for (int m = 0; m < N; ++m)
                for (int y = 0; y < N; ++y)
                    for (int k = 0; k < N; ++k) {
                        const int index[4] = {c, m, y, k};
                        const int at = PressTable::NodeIndex(c, m, y, k);
                        for (int a = 0; a < 4; ++a) {
                            if (index[a] + 2 < N) {
                                const int node[3] = {at, at + stride[a], at + 2 * stride[a]};
                                f(node, second, 3, m_smooth);
                            }
                            if (index[a] + 1 >= N)
                                continue;
                            for (int b = a + 1; b < 4; ++b) {
                                if (index[b] + 1 >= N)
                                    continue;
                                const int node[4] = {at, at + stride[a], at + stride[b], at + stride[a] + stride[b]};
                                f(node, mixed, 4, m_twist);
                            }
                        }
                    }
    }

    std::vector<TableWeights> m_weights;
    std::vector<double> m_patchWeight;
    double m_smooth, m_twist;
};

double dot(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

/// Jacobi-preconditioned conjugate gradients from x.
void solve(
    const Normal& normal, const std::vector<double>& diagonal, const std::vector<double>& rhs, std::vector<double>& x)
{
    std::vector<double> r(Nodes), z(Nodes), p(Nodes), q(Nodes);
    normal.Apply(x, q);
    for (int i = 0; i < Nodes; ++i)
        r[size_t(i)] = rhs[size_t(i)] - q[size_t(i)];
    for (int i = 0; i < Nodes; ++i)
        z[size_t(i)] = r[size_t(i)] / diagonal[size_t(i)];
    p = z;
    double rz = dot(r, z);
    // Squared lengths are compared, so 1e-22 means a residual of 1e-11 of the right-hand side. If
    // that side is all zero and x starts at 0, the loop does not run and nothing is divided by 0.
    const double goal = 1e-22 * dot(rhs, rhs);
    for (int iteration = 0; iteration < MaxIterations && dot(r, r) > goal; ++iteration) {
        normal.Apply(p, q);
        const double alpha = rz / dot(p, q);
        for (int i = 0; i < Nodes; ++i) {
            x[size_t(i)] += alpha * p[size_t(i)];
            r[size_t(i)] -= alpha * q[size_t(i)];
            z[size_t(i)] = r[size_t(i)] / diagonal[size_t(i)];
        }
        const double next = dot(r, z);
        const double beta = next / rz;
        rz = next;
        for (int i = 0; i < Nodes; ++i)
            p[size_t(i)] = z[size_t(i)] + beta * p[size_t(i)];
    }
}

} // namespace

// Levels must rise from 0 to 1, because curveOf searches them in order and divides by their gaps.
// Nodes lie closer in light tones: colour steps are 0.1 up to 0.4 and 0.15 above it.
const std::array<std::array<double, PressTable::GridPoints>, 4>& GridLevels()
{
    static constexpr std::array<double, N> colour{0.0, 0.1, 0.2, 0.3, 0.4, 0.55, 0.7, 0.85, 1.0};
    static constexpr std::array<double, N> black{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0};
    static const std::array<std::array<double, N>, 4> levels{colour, colour, colour, black};
    return levels;
}

bool FitPressTable(const std::vector<Patch>& patches, const FitOptions& options, PressTable& table)
{
    std::vector<Patch> used;
    // Patches beyond the end of leftOut count as kept, so an empty leftOut keeps the whole set.
    for (size_t i = 0; i < patches.size(); ++i)
        if (i >= options.leftOut.size() || !options.leftOut[i])
            used.push_back(patches[i]);

    std::array<InkCurve, 4> curves;
    for (int ink = 0; ink < 4; ++ink) {
        RampDistance distance;
        // An ink without a full ramp ends the fit before table is touched.
        if (!distance.Build(used, ink))
            return false;
        curves[size_t(ink)] = curveOf(distance, GridLevels()[size_t(ink)]);
    }
    const PressTable located(curves, std::vector<Lab>(Nodes));

    std::vector<TableWeights> weights;
    std::vector<double> patchWeight;
    std::vector<Lab> targets;
    for (const Patch& p : used) {
        weights.push_back(located.Weights(p.tones));
        patchWeight.push_back(1.0);
        targets.push_back(p.relative);
    }
    // Bare paper is added as one more patch. Against its weight, a paper patch measured at L = 99
    // has almost no pull: the two alone would settle at about 99.999999.
    weights.push_back(located.Weights(Cmyk{}));
    patchWeight.push_back(PaperWeight);
    targets.push_back({100.0, 0.0, 0.0});

    const Normal normal(weights, patchWeight, options);
    const std::vector<double> diagonal = normal.Diagonal();
    std::vector<Lab> grid(Nodes);
    for (int channel = 0; channel < 3; ++channel) {
        const auto component = [channel](const Lab& lab) {
            return channel == 0 ? lab.L : channel == 1 ? lab.a : lab.b;
        };
        std::vector<double> rhs(Nodes, 0.0), x(Nodes, channel == 0 ? 50.0 : 0.0);
        for (size_t p = 0; p < weights.size(); ++p)
            for (int i = 0; i < 8; ++i)
                rhs[size_t(weights[p].node[i])] += patchWeight[p] * weights[p].weight[i] * component(targets[p]);
        solve(normal, diagonal, rhs, x);
        for (int n = 0; n < Nodes; ++n)
            (channel == 0 ? grid[size_t(n)].L : channel == 1 ? grid[size_t(n)].a : grid[size_t(n)].b) = x[size_t(n)];
    }
    // The table gets the same curves the weights were computed with; other curves would place the
    // fitted colours at the wrong tones.
    table = PressTable(std::move(curves), std::move(grid));
    return true;
}

} // namespace PressProfile
