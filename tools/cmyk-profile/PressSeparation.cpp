#include "PressSeparation.h"

#include <algorithm>
#include <cmath>

namespace PressProfile {

namespace {

constexpr int MaxSteps = 200;
/// Lightness errors weigh this much more than hue errors when a colour is
/// out of gamut, so clipping keeps lightness order.
constexpr double LightnessWeight = 4.0;
/// Radial (chroma) weight of saturated out-of-gamut colours: chroma is what
/// clipping gives up.
constexpr double ChromaWeight = 0.02;
/// Colours printed farther from their aim than this (CIE76) are out of gamut.
constexpr double OutOfGamut = 0.01;
/// A probe far outside any press gamut, for the boundary along a hue.
constexpr double ProbeChroma = 200.0;

using Vec4 = std::array<double, 4>;

double smoothstep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

/// Solves the n x n system a x = b (row-major, n <= 5) by Gaussian
/// elimination with partial pivoting; false when singular.
bool solveLinear(int n, double a[5][6], double* x)
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        if (!(std::fabs(a[pivot][col]) > 1e-300))
            return false;
        if (pivot != col)
            for (int j = 0; j <= n; ++j)
                std::swap(a[col][j], a[pivot][j]);
        for (int row = col + 1; row < n; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int j = col; j <= n; ++j)
                a[row][j] -= f * a[col][j];
        }
    }
    for (int row = n - 1; row >= 0; --row) {
        double s = a[row][n];
        for (int j = row + 1; j < n; ++j)
            s -= a[row][j] * x[j];
        x[row] = s / a[row][row];
    }
    return true;
}

/// The nearest point with tones in 0..1 and a sum within the ink limit.
Cmyk project(Cmyk x, double totalInk)
{
    for (double& t : x)
        t = std::clamp(t, 0.0, 1.0);
    if (x[0] + x[1] + x[2] + x[3] <= totalInk)
        return x;
    // Lower all tones by one amount (clipped at 0) until the sum fits.
    double low = 0.0, high = 1.0;
    const auto sum = [&](double tau) {
        double s = 0.0;
        for (double t : x)
            s += std::max(0.0, t - tau);
        return s;
    };
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2.0;
        (sum(mid) > totalInk ? low : high) = mid;
    }
    for (double& t : x)
        t = std::max(0.0, t - high);
    return x;
}

} // namespace

PressSeparation::PressSeparation(const PressTable& table, SeparationRules rules) : m_table(table), m_rules(rules)
{
    // The darkest neutral: lightness pulled to 0 while a* and b* hold at 0.
    Aim aim;
    aim.colour = {0.0, 0.0, 0.0};
    aim.radialWeight = 1.0;
    aim.hueWeight = 40.0;
    aim.black = 1.0;
    aim.blackWeight = 1e-3;
    m_black = solve(aim, project({0.8, 0.7, 0.7, 1.0}, m_rules.totalInk));
    m_blackLab = m_table.Eval(m_black);
}

double PressSeparation::BlackAim(double lightness) const
{
    const double span = m_rules.blackStart - m_blackLab.L;
    const double x = std::clamp((m_rules.blackStart - lightness) / span, 0.0, 1.0);
    return m_black[3] * std::pow(x, m_rules.blackShape);
}

Cmyk PressSeparation::startFor(const Lab& colour, double black) const
{
    const double gray = std::clamp((100.0 - colour.L) / 100.0, 0.0, 1.0);
    return project({gray, gray * 0.85, gray * 0.85, black}, m_rules.totalInk);
}

// Gauss-Newton with Levenberg damping on the residuals
//   (lightness, hue direction, chroma direction, black - black aim),
// bounded by 0..1 per tone and by the ink limit (an active-set method):
// tones at a bound whose gradient points outward stay there, at the ink
// limit a step keeps the sum, and a step that would cross a bound stops on
// it, so the next step knows one more active bound.
Cmyk PressSeparation::solve(const Aim& aim, Cmyk x) const
{
    const double chroma = Chroma(aim.colour);
    const double hueCos = chroma > 0.0 ? aim.colour.a / chroma : 1.0;
    const double hueSin = chroma > 0.0 ? aim.colour.b / chroma : 0.0;
    const double weight[3] = {LightnessWeight, aim.hueWeight, aim.radialWeight * aim.hueWeight};

    const auto residual = [&](const Cmyk& tones, double r[4], double j[4][4]) {
        std::array<Lab, 4> d;
        const Lab lab = m_table.Eval(tones, j ? &d : nullptr);
        const double da = lab.a - aim.colour.a, db = lab.b - aim.colour.b;
        r[0] = weight[0] * (lab.L - aim.colour.L);
        r[1] = weight[1] * (-da * hueSin + db * hueCos);
        r[2] = weight[2] * (da * hueCos + db * hueSin);
        r[3] = aim.blackWeight * (tones[3] - aim.black);
        if (j) {
            for (int i = 0; i < 4; ++i) {
                j[0][i] = weight[0] * d[size_t(i)].L;
                j[1][i] = weight[1] * (-d[size_t(i)].a * hueSin + d[size_t(i)].b * hueCos);
                j[2][i] = weight[2] * (d[size_t(i)].a * hueCos + d[size_t(i)].b * hueSin);
                j[3][i] = i == 3 ? aim.blackWeight : 0.0;
            }
        }
        return r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3];
    };

    double r[4], j[4][4];
    double cost = residual(x, r, j);
    double damping = 1e-9;
    for (int step = 0; step < MaxSteps && cost > 1e-20; ++step) {
        Vec4 gradient{};
        double h[4][4] = {};
        for (int a = 0; a < 4; ++a)
            for (int row = 0; row < 4; ++row) {
                gradient[size_t(a)] += j[row][a] * r[row];
                for (int b = 0; b < 4; ++b)
                    h[a][b] += j[row][a] * j[row][b];
            }
        bool isFree[4];
        for (int i = 0; i < 4; ++i)
            isFree[i] = !((x[size_t(i)] <= 0.0 && gradient[size_t(i)] > 0.0)
                || (x[size_t(i)] >= 1.0 && gradient[size_t(i)] < 0.0));
        const double sum = x[0] + x[1] + x[2] + x[3];
        const bool atLimit = sum >= m_rules.totalInk - 1e-12;

        bool improved = false;
        while (!improved && damping < 1e10) {
            bool stepFree[4] = {isFree[0], isFree[1], isFree[2], isFree[3]};
            double delta[4] = {};
            double length = 1.0;
            // A tone at a bound that the step would push outward joins the
            // active set and the step is solved again.
            for (int attempt = 0; attempt < 5; ++attempt) {
                int freeVars[4], count = 0;
                for (int i = 0; i < 4; ++i)
                    if (stepFree[i])
                        freeVars[count++] = i;
                std::fill(delta, delta + 4, 0.0);
                if (count == 0)
                    break;
                for (int pass = 0; pass < 2; ++pass) {
                    const bool holdSum = pass == 1;
                    const int n = count + (holdSum ? 1 : 0);
                    double system[5][6] = {};
                    for (int a = 0; a < count; ++a) {
                        for (int b = 0; b < count; ++b)
                            system[a][b] = h[freeVars[a]][freeVars[b]];
                        system[a][a] += damping * (h[freeVars[a]][freeVars[a]] + 1e-9);
                        system[a][n] = -gradient[size_t(freeVars[a])];
                        if (holdSum)
                            system[a][count] = system[count][a] = 1.0;
                    }
                    double solution[5] = {};
                    if (!solveLinear(n, system, solution))
                        break;
                    double rise = 0.0;
                    std::fill(delta, delta + 4, 0.0);
                    for (int a = 0; a < count; ++a) {
                        delta[freeVars[a]] = solution[a];
                        rise += solution[a];
                    }
                    // Pass 1 holds the ink sum when the free step would
                    // raise it at the limit.
                    if (!atLimit || rise <= 1e-15 || holdSum)
                        break;
                }
                length = 1.0;
                int blocking = -1;
                double rise = 0.0;
                for (int i = 0; i < 4; ++i) {
                    rise += delta[i];
                    const double room = delta[i] < 0.0 ? -x[size_t(i)] / delta[i]
                        : delta[i] > 0.0               ? (1.0 - x[size_t(i)]) / delta[i]
                                                       : 1.0;
                    if (room < length) {
                        length = room;
                        blocking = i;
                    }
                }
                if (rise > 1e-15 && !atLimit)
                    length = std::min(length, (m_rules.totalInk - sum) / rise);
                if (length > 1e-12 || blocking < 0)
                    break;
                stepFree[blocking] = false;
            }
            Cmyk candidate;
            for (int i = 0; i < 4; ++i)
                candidate[size_t(i)] = std::clamp(x[size_t(i)] + length * delta[i], 0.0, 1.0);
            if (length * (std::fabs(delta[0]) + std::fabs(delta[1]) + std::fabs(delta[2]) + std::fabs(delta[3]))
                < 1e-13)
                return x;
            double cr[4];
            const double candidateCost = residual(candidate, cr, nullptr);
            if (candidateCost < cost) {
                x = candidate;
                cost = residual(x, r, j);
                damping = std::max(damping * 0.1, 1e-12);
                improved = true;
            } else {
                damping = std::max(damping, 1e-6) * 10.0;
            }
        }
        if (!improved)
            break;
    }
    return x;
}

Cmyk PressSeparation::Separate(const Lab& relative) const
{
    if (relative.L >= 100.0)
        return Cmyk{};
    const double chroma = Chroma(relative);
    Aim aim;
    // Nothing prints darker than the press black: a few dark colours could,
    // but a ramp into black would then turn lighter at its end.
    aim.colour = {std::max(relative.L, m_blackLab.L), relative.a, relative.b};
    aim.black = BlackAim(aim.colour.L);
    Cmyk tones = solve(aim, startFor(aim.colour, aim.black));
    if (DeltaE(m_table.Eval(tones), aim.colour) <= OutOfGamut)
        return tones;
    // Out of gamut: give up chroma before lightness and hue. The hue
    // direction means nothing for grays: weigh all directions alike there.
    aim.radialWeight = 1.0 - (1.0 - ChromaWeight) * smoothstep(chroma / 4.0);
    return solve(aim, tones);
}

double PressSeparation::BoundaryChroma(double lightness, double hue) const
{
    Aim aim;
    aim.colour = {std::clamp(lightness, m_blackLab.L, 100.0), ProbeChroma * std::cos(hue), ProbeChroma * std::sin(hue)};
    aim.radialWeight = ChromaWeight;
    aim.black = BlackAim(aim.colour.L);
    const Lab reached = m_table.Eval(solve(aim, startFor(aim.colour, aim.black)));
    return std::max(0.0, reached.a * std::cos(hue) + reached.b * std::sin(hue));
}

Lab PressSeparation::RelativeFromPerceptual(const Lab& perceptual) const
{
    const Xyz black = XyzFromLab(m_blackLab), p = XyzFromLab(perceptual);
    return LabFromXyz({p.X * (D50.X - black.X) / D50.X + black.X, p.Y * (D50.Y - black.Y) / D50.Y + black.Y,
        p.Z * (D50.Z - black.Z) / D50.Z + black.Z});
}

Lab PressSeparation::PerceptualFromRelative(const Lab& relative) const
{
    const Xyz black = XyzFromLab(m_blackLab), r = XyzFromLab(relative);
    return LabFromXyz({(r.X - black.X) * D50.X / (D50.X - black.X), (r.Y - black.Y) * D50.Y / (D50.Y - black.Y),
        (r.Z - black.Z) * D50.Z / (D50.Z - black.Z)});
}

} // namespace PressProfile
