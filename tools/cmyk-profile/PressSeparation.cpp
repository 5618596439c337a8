#include "PressSeparation.h"

#include <algorithm>
#include <cmath>

namespace PressProfile {

namespace {

constexpr int MaxSteps = 60;
constexpr double Step = 1e-5;
/// A black that costs more accuracy than this (CIE76) is reduced.
constexpr double BlackTolerance = 0.5;

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

/// Solves m x = b by Cramer's rule; false when m is singular.
bool solve3(const Mat3& m, const Vec3& b, Vec3& x)
{
    const auto det = [](const Mat3& a) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
            + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (!(std::fabs(d) > 1e-300))
        return false;
    for (int c = 0; c < 3; ++c) {
        Mat3 replaced = m;
        for (int r = 0; r < 3; ++r)
            replaced[size_t(r)][size_t(c)] = b[size_t(r)];
        x[size_t(c)] = det(replaced) / d;
    }
    return true;
}

Vec3 difference(const Lab& a, const Lab& b)
{
    return {a.L - b.L, a.a - b.a, a.b - b.b};
}

double squared(const Vec3& v)
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

} // namespace

PressSeparation::PressSeparation(const PressModel& model, SeparationRules rules) : m_model(model), m_rules(rules)
{
    const double colourInk = std::max(0.0, (m_rules.totalInk - 1.0) / 3.0);
    m_darkest = m_model.RelativeLab({colourInk, colourInk, colourInk, 1.0}).L;
}

double PressSeparation::blackFor(double lightness, double neutrality) const
{
    const double darkness = std::clamp((100.0 - lightness) / (100.0 - m_darkest), 0.0, 1.0);
    if (darkness <= m_rules.blackStart)
        return 0.0;
    const double t = (darkness - m_rules.blackStart) / (1.0 - m_rules.blackStart);
    return std::pow(t, m_rules.blackExponent) * std::clamp(neutrality, 0.0, 1.0);
}

Separation PressSeparation::solveColour(const Lab& target, double black) const
{
    const double colourInk = std::max(0.0, m_rules.totalInk - black);
    // Tones inside 0..1 whose sum stays within the ink left beside black.
    const auto project = [colourInk](Vec3 v) {
        for (double& t : v)
            t = std::clamp(t, 0.0, 1.0);
        const double sum = v[0] + v[1] + v[2];
        if (sum > colourInk)
            for (double& t : v)
                t *= colourInk / sum;
        return v;
    };
    const auto print = [&](const Vec3& v) { return m_model.RelativeLab({v[0], v[1], v[2], black}); };

    // A neutral start from the target's lightness: the same for every
    // caller, so a colour separates the same way wherever it is asked for.
    const double start = std::clamp(1.0 - target.L / 100.0, 0.0, 1.0);
    Vec3 x = project({start, start, start});
    Vec3 r = difference(print(x), target);
    double cost = squared(r);
    double damping = 1e-3;

    bool moving = true;
    for (int step = 0; step < MaxSteps && moving && cost > 1e-10; ++step) {
        Mat3 jacobian{};
        for (int c = 0; c < 3; ++c) {
            Vec3 moved = x;
            const double h = x[size_t(c)] + Step <= 1.0 ? Step : -Step;
            moved[size_t(c)] += h;
            const Vec3 d = difference(print(moved), print(x));
            for (int row = 0; row < 3; ++row)
                jacobian[size_t(row)][size_t(c)] = d[size_t(row)] / h;
        }
        Mat3 normal{};
        Vec3 gradient{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                for (int row = 0; row < 3; ++row)
                    normal[size_t(i)][size_t(j)] += jacobian[size_t(row)][size_t(i)] * jacobian[size_t(row)][size_t(j)];
            for (int row = 0; row < 3; ++row)
                gradient[size_t(i)] -= jacobian[size_t(row)][size_t(i)] * r[size_t(row)];
        }

        bool improved = false;
        while (!improved && damping < 1e12) {
            Mat3 damped = normal;
            for (int i = 0; i < 3; ++i)
                damped[size_t(i)][size_t(i)] += damping * (normal[size_t(i)][size_t(i)] + 1e-9);
            Vec3 delta;
            if (!solve3(damped, gradient, delta)) {
                damping *= 10.0;
                continue;
            }
            const Vec3 candidate = project({x[0] + delta[0], x[1] + delta[1], x[2] + delta[2]});
            const Vec3 candidateR = difference(print(candidate), target);
            const double candidateCost = squared(candidateR);
            if (candidateCost < cost) {
                const double moved = std::fabs(candidate[0] - x[0]) + std::fabs(candidate[1] - x[1])
                    + std::fabs(candidate[2] - x[2]);
                x = candidate;
                r = candidateR;
                cost = candidateCost;
                damping = std::max(damping * 0.3, 1e-9);
                improved = true;
                moving = moved > 1e-12;
            } else {
                damping *= 4.0;
            }
        }
        moving = moving && improved;
    }
    return {{x[0], x[1], x[2], black}, std::sqrt(cost)};
}

Separation PressSeparation::Separate(const Lab& target) const
{
    // Black replaces the gray part of a colour: all of it in neutrals,
    // less the more the mix without black leans to one or two inks.
    const Separation withoutBlack = solveColour(target, 0.0);
    const Cmyk& mix = withoutBlack.tones;
    const double most = std::max({mix[0], mix[1], mix[2]});
    const double neutrality = most > 0.0 ? std::min({mix[0], mix[1], mix[2]}) / most : 1.0;
    double black = blackFor(target.L, neutrality);
    if (black <= 0.0)
        return withoutBlack;

    // Dark saturated colours lose chroma under too much black: halve it
    // until the match is nearly as good as without (or better).
    Separation best = solveColour(target, black);
    while (best.error > withoutBlack.error + BlackTolerance && black > 0.01) {
        black *= 0.5;
        best = solveColour(target, black);
    }
    return best.error > withoutBlack.error + BlackTolerance ? withoutBlack : best;
}

} // namespace PressProfile
