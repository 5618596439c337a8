// oneTBB before Qt: Qt's "emit" keyword would break a oneTBB header.
#include <tbb/parallel_for.h>

#include "PerceptualMapping.h"

#include <algorithm>
#include <cmath>

namespace PressProfile {

namespace {

constexpr double Pi = 3.14159265358979323846;
/// Hues and lightnesses of the boundary table.
constexpr int Hues = 120;
constexpr int Lightnesses = 61;
/// How far the gray a light colour moves toward lies toward the cusp's.
constexpr double CuspPull = 0.3;
/// Colours within this share of the way to the press boundary stay.
constexpr double Knee = 0.6;

/// ln(1 + b t) / ln(1 + b): 0 at 0, 1 at 1, slope `slope` at 0 (b solves
/// b / ln(1 + b) = slope); a straight line when no compression is needed.
double compressed(double t, double slope)
{
    if (slope <= 1.0 + 1e-9)
        return t;
    double low = 1e-9, high = 1e9;
    for (int i = 0; i < 100; ++i) {
        const double mid = std::sqrt(low * high);
        (mid / std::log1p(mid) < slope ? low : high) = mid;
    }
    const double b = std::sqrt(low * high);
    return std::log1p(b * t) / std::log1p(b);
}

double hueOf(int index)
{
    return 2.0 * Pi * index / Hues;
}

} // namespace

PerceptualMapping::PerceptualMapping(const PressSeparation& separation)
    : m_separation(separation), m_boundary(size_t(Hues) * Lightnesses), m_cusp(Hues)
{
    const double black = separation.BlackLab().L;
    // Each hue on its own: the order of work does not change the table.
    tbb::parallel_for(0, Hues, [&](int h) {
        int best = 0;
        for (int l = 0; l < Lightnesses; ++l) {
            const double L = black + (100.0 - black) * l / (Lightnesses - 1);
            // The ends are the press black and the paper, without chroma.
            const double c = l == 0 || l == Lightnesses - 1 ? 0.0 : separation.BoundaryChroma(L, hueOf(h));
            m_boundary[size_t(h) * Lightnesses + size_t(l)] = c;
            if (c > m_boundary[size_t(h) * Lightnesses + size_t(best)])
                best = l;
        }
        m_cusp[size_t(h)] = black + (100.0 - black) * best / (Lightnesses - 1);
    });
}

double PerceptualMapping::BoundaryChroma(double lightness, double hue) const
{
    const double black = m_separation.BlackLab().L;
    const double x = std::clamp((lightness - black) / (100.0 - black), 0.0, 1.0) * (Lightnesses - 1);
    double y = hue / (2.0 * Pi) * Hues;
    y -= std::floor(y / Hues) * Hues;
    const int l0 = std::min(int(x), Lightnesses - 2), h0 = std::min(int(y), Hues - 1), h1 = (h0 + 1) % Hues;
    const double fl = x - l0, fh = y - h0;
    const auto at = [&](int h, int l) { return m_boundary[size_t(h) * Lightnesses + size_t(l)]; };
    const double low = at(h0, l0) + (at(h1, l0) - at(h0, l0)) * fh;
    const double high = at(h0, l0 + 1) + (at(h1, l0 + 1) - at(h0, l0 + 1)) * fh;
    return low + (high - low) * fl;
}

double PerceptualMapping::CuspLightness(double hue) const
{
    double y = hue / (2.0 * Pi) * Hues;
    y -= std::floor(y / Hues) * Hues;
    const int h0 = std::min(int(y), Hues - 1), h1 = (h0 + 1) % Hues;
    return m_cusp[size_t(h0)] + (m_cusp[size_t(h1)] - m_cusp[size_t(h0)]) * (y - h0);
}

template <class Inside>
double PerceptualMapping::crossing(double anchor, double dL, double dC, double far, Inside&& inside) const
{
    double low = 0.0, high = far;
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2.0;
        (inside(anchor + mid * dL, mid * dC) ? low : high) = mid;
    }
    return low;
}

Lab PerceptualMapping::Map(const Lab& perceptual) const
{
    const Lab relative = m_separation.RelativeFromPerceptual(perceptual);
    const double chroma = Chroma(relative);
    if (chroma <= 1e-9 || relative.L >= 100.0)
        return relative;
    const double hue = std::atan2(relative.b, relative.a);
    const double ca = relative.a / chroma, sb = relative.b / chroma;
    const double black = m_separation.BlackLab().L;
    // Colours lighter than the cusp move toward its gray, darker ones keep
    // their lightness: lifting dark colours would lighten ramps into black.
    const double anchor = relative.L - CuspPull * std::max(0.0, relative.L - CuspLightness(hue));
    const double distance = std::hypot(relative.L - anchor, chroma);
    const double dL = (relative.L - anchor) / distance, dC = chroma / distance;
    // Far enough to leave both gamuts, short of lightness beyond 0..100.
    const double far = dL > 0.0 ? std::min(400.0, (100.0 - anchor) / dL)
        : dL < 0.0              ? std::min(400.0, -anchor / dL)
                                : 400.0;
    const double press = crossing(anchor, dL, dC, far,
        [&](double L, double C) { return L >= black && L <= 100.0 && C <= BoundaryChroma(L, hue); });
    const double knee = Knee * press;
    double mapped = distance;
    if (distance > knee) {
        const double source = crossing(anchor, dL, dC, far, [&](double L, double C) {
            return m_source.Inside(m_separation.PerceptualFromRelative({L, C * ca, C * sb}));
        });
        const double reach = std::max(source, distance) - knee;
        const double room = press - knee;
        // Where the press has no room at all (its black and white) the
        // colour goes to the gray.
        mapped = room <= 1e-9 ? press : knee + room * compressed((distance - knee) / reach, reach / room);
    }
    const double L = anchor + mapped * dL, C = mapped * dC;
    return {L, C * ca, C * sb};
}

Cmyk PerceptualMapping::Separate(const Lab& perceptual) const
{
    return m_separation.Separate(Map(perceptual));
}

} // namespace PressProfile
