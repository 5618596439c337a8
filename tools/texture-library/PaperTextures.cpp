/*
 * Computes gray textures from seeded noise and periodic functions. PeriodicNoise gives one
 * wrapping lattice, Fractal sums several of them at doubling frequencies, and shaded() calls a
 * texture's formula once per pixel and rounds the result to a gray level. The texture functions
 * differ in their formulas, except that fibres() also paints strokes over its shaded base. Seeds
 * are fixed, so changing a seed or the order of random draws changes the picture.
 */
#include "PaperTextures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace PaperTextures {

namespace {

constexpr double pi = 3.14159265358979323846;

/// Value noise on a lattice of `cells`×`cells` that wraps at the picture's edge.
class PeriodicNoise
{
public:
    // cells must be at least 1, because value() takes remainders by it. This sets a lower limit on
    // the size passed to the textures that divide it, such as 16 where size / 16 is used.
    PeriodicNoise(int cells, uint32_t seed) : m_cells(cells), m_values(size_t(cells) * cells)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (double& v : m_values)
            v = unit(random);
    }
    /// u, v in [0, 1): position across the picture.
    double at(double u, double v) const
    {
        // The integer part selects the lattice cell and the fraction the place inside it; the four
        // corner values are then blended along x and afterwards along y.
        const double x = u * m_cells, y = v * m_cells;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        const double a = value(x0, y0), b = value(x0 + 1, y0);
        const double c = value(x0, y0 + 1), d = value(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }

private:
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells meet
    // without a crease.
    static double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
    double value(int x, int y) const
    {
        // The second remainder handles negatives: with 8 cells, -1 becomes 7. The corner after the
        // last one, 8, becomes 0, which joins the right edge to the left.
        x = ((x % m_cells) + m_cells) % m_cells;
        y = ((y % m_cells) + m_cells) % m_cells;
        return m_values[size_t(y) * m_cells + x];
    }
    int m_cells;
    std::vector<double> m_values;
};

/// Sum of octaves from `firstCells` lattice cells upwards, in about [-1, 1].
class Fractal
{
public:
    Fractal(int firstCells, int octaves, double persistence, uint32_t seed)
    {
        double amplitude = 1.0, total = 0.0;
        for (int o = 0; o < octaves; ++o) {
            // Doubling keeps the cell count whole, so every octave still wraps at the edge; the
            // seed offset gives each octave its own lattice.
            m_octaves.emplace_back(firstCells << o, seed + 7919u * uint32_t(o));
            m_amplitudes.push_back(amplitude);
            total += amplitude;
            amplitude *= persistence;
        }
        // Scaling the weights to a sum of 1 keeps the result within the range of one lattice.
        // Three octaves at persistence 0.5 weigh 1, 0.5 and 0.25, divided by 1.75.
        for (double& a : m_amplitudes)
            a /= total;
    }
    double at(double u, double v) const
    {
        double sum = 0.0;
        for (size_t o = 0; o < m_octaves.size(); ++o)
            sum += m_amplitudes[o] * m_octaves[o].at(u, v);
        return sum;
    }

private:
    std::vector<PeriodicNoise> m_octaves;
    std::vector<double> m_amplitudes;
};

uchar toGray(double value)
{
    // Clamping comes before the narrowing cast, which would otherwise wrap: fineGrain() can reach
    // 226 + 22 + 8 = 256, which must become 255 and not 0.
    return uchar(std::clamp(int(std::lround(value)), 0, 255));
}

template <class Shade>
QImage shaded(int size, Shade shade)
{
    // Sampling at pixel centres keeps u and v strictly between 0 and 1.
    QImage image(size, size, QImage::Format_Grayscale8);
    for (int y = 0; y < size; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size; ++x)
            row[x] = toGray(shade((x + 0.5) / size, (y + 0.5) / size));
    }
    return image;
}

} // namespace

QImage fineGrain(int size)
{
    const Fractal grain(size / 4, 3, 0.6, 11);
    const Fractal cloud(8, 3, 0.5, 12);
    return shaded(size, [&](double u, double v) { return 226.0 + 22.0 * grain.at(u, v) + 8.0 * cloud.at(u, v); });
}

QImage fibres(int size)
{
    const Fractal grain(size / 8, 3, 0.55, 21);
    QImage image = shaded(size, [&](double u, double v) { return 222.0 + 14.0 * grain.at(u, v); });
    // Short curved fibres, each drawn at its nine wrapped positions so that
    // one crossing the edge comes back on the other side.
    std::mt19937 random(22);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keeps the density constant at one fibre per 900 pixels; size 512 gives 291.
    const int count = size * size / 900;
    for (int i = 0; i < count; ++i) {
        const double x = unit(random) * size, y = unit(random) * size;
        const double angle = unit(random) * 2.0 * pi;
        const double length = 12.0 + 40.0 * unit(random);
        const double bend = (unit(random) - 0.5) * length * 0.6;
        const bool dark = unit(random) < 0.55;
        QColor colour = dark ? QColor(180, 180, 180) : QColor(250, 250, 250);
        colour.setAlpha(int(60 + 90 * unit(random)));
        painter.setPen(QPen(colour, 0.6 + 0.9 * unit(random), Qt::SolidLine, Qt::RoundCap));
        const QPointF dir(std::cos(angle), std::sin(angle)), normal(-dir.y(), dir.x());
        // One copy to each side is enough because a fibre is shorter than 52 pixels, far below the
        // picture's size.
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                const QPointF start(x + ox * size, y + oy * size);
                QPainterPath path(start);
                // The control point sits beside the middle of the fibre, and the curve bows out by
                // half of bend: a bend of 10 moves the middle by 5.
                path.quadTo(start + dir * (length / 2) + normal * bend, start + dir * length);
                painter.drawPath(path);
            }
    }
    return image;
}

QImage laidLines(int size)
{
    const Fractal grain(size / 4, 2, 0.6, 31);
    const Fractal wobble(16, 2, 0.5, 32);
    const double lines = size / 8.0;  // laid lines, whole periods over the picture
    const double chains = size / 128.0; // chain lines
    return shaded(size, [&](double u, double v) {
        const double laid = std::cos(2.0 * pi * (v * lines + 0.15 * wobble.at(u, v)));
        // Adding 1 keeps the value positive when the wobble pulls it below zero near u = 0, since
        // fmod keeps the sign. Swapping u and v gives the chain lines a different wobble from the
        // same noise.
        const double chainPhase = std::fmod(u * chains + 0.02 * wobble.at(v, u) + 1.0, 1.0);
        // A narrow dip centred on phase 0.5: 1/60 of a period away, about 2 pixels of 128, it has
        // fallen to 0.37.
        const double chain = std::exp(-std::pow((chainPhase - 0.5) * 60.0, 2.0));
        return 224.0 + 9.0 * laid - 18.0 * chain + 10.0 * grain.at(u, v);
    });
}

QImage canvasWeave(int size)
{
    const Fractal grain(size / 8, 3, 0.5, 41);
    const Fractal thread(size / 16, 2, 0.5, 42);
    const double threads = size / 8.0;
    return shaded(size, [&](double u, double v) {
        const double x = u * threads, y = v * threads;
        // Warp and weft alternate over and under: a checker of raised threads.
        const bool warpOnTop = (int(std::floor(x)) + int(std::floor(y))) % 2 == 0;
        // Measured on whichever thread is on top. At x = 3.5, y = 2.25 the sum 3 + 2 is odd, so
        // the weft is up: across is 0.71, along is 1, raised is 0.84 and the gray is 232 before
        // noise.
        const double across = warpOnTop ? std::sin(pi * (x - std::floor(x))) : std::sin(pi * (y - std::floor(y)));
        const double along = warpOnTop ? std::sin(pi * (y - std::floor(y))) : std::sin(pi * (x - std::floor(x)));
        const double raised = std::sqrt(std::max(0.0, across)) * (0.6 + 0.4 * along);
        return 190.0 + 50.0 * raised + 10.0 * thread.at(u, v) + 8.0 * grain.at(u, v);
    });
}

QImage roughWatercolour(int size)
{
    // Six cells whatever the size, so the hills scale with the picture, while tooth keeps a cell
    // of about 16 pixels.
    const Fractal hills(6, 5, 0.55, 51);
    const Fractal tooth(size / 16, 3, 0.6, 52);
    return shaded(size, [&](double u, double v) {
        const double h = hills.at(u, v);
        // Cold-pressed: rounded hollows, sharper crests.
        const double shaped = h < 0 ? -std::pow(-h, 0.7) : std::pow(h, 1.3);
        return 218.0 + 48.0 * shaped + 12.0 * tooth.at(u, v);
    });
}

} // namespace PaperTextures
