// Smoothing, slope limiting and gamma estimation of tone curves, and the
// float working curve.

#include "cmm/ToneCurve.h"

#include "cmm/Rounding.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Tavil::CMM {

namespace {
// Shared by both smoothing entry points; cGammaTable::Smooth tests it before allocating its
// working vectors.
constexpr size_t MaxSmoothedPoints = 4096;
}

// Eilers' Whittaker smoother: minimises sum w_i (y_i - z_i)^2 +
// lambda sum (z_i - 2 z_i+1 + z_i+2)^2. The normal equations are symmetric
// pentadiagonal; they are solved by forward elimination (d: diagonal, c and
// e: the two upper bands after scaling) and back substitution.
bool WhittakerSmooth(std::vector<float>& y, const std::vector<float>& w, float lambda)
{
    const size_t m = y.size();
    if (m > MaxSmoothedPoints) {
        qCritical("Smooth: too many points.\n");
        return false;
    }
    // The band structure needs at least four points.
    if (m < 4 || w.size() != m)
        return false;

    std::vector<float> c(m), d(m), e(m), z(m);
    // The end points take part in fewer second differences, so the lambda factors on the diagonal
    // run 1, 5, 6 ... 6, 5, 1 and the first and last two rows are written out. With non-negative
    // weights, a positive lambda and at least two nonzero weights keep the pivots in d above zero.
    d[0] = w[0] + lambda;
    c[0] = -2.0f * lambda / d[0];
    e[0] = lambda / d[0];
    z[0] = w[0] * y[0];
    d[1] = w[1] + 5.0f * lambda - d[0] * c[0] * c[0];
    c[1] = (-4.0f * lambda - d[0] * c[0] * e[0]) / d[1];
    e[1] = lambda / d[1];
    z[1] = w[1] * y[1] - c[0] * z[0];
    for (size_t i = 2; i + 2 < m; ++i) {
        const size_t i1 = i - 1, i2 = i - 2;
        d[i] = w[i] + 6.0f * lambda - c[i1] * c[i1] * d[i1] - e[i2] * e[i2] * d[i2];
        c[i] = (-4.0f * lambda - d[i1] * c[i1] * e[i1]) / d[i];
        e[i] = lambda / d[i];
        z[i] = w[i] * y[i] - c[i1] * z[i1] - e[i2] * z[i2];
    }
    // For m = 4 the loop above does not run and these become 2, 1 and 0, the smallest size for
    // which the indices are valid.
    const size_t m1 = m - 2, m2 = m - 3, m3 = m - 4;
    d[m1] = w[m1] + 5.0f * lambda - c[m2] * c[m2] * d[m2] - e[m3] * e[m3] * d[m3];
    c[m1] = (-2.0f * lambda - d[m2] * c[m2] * e[m2]) / d[m1];
    z[m1] = w[m1] * y[m1] - c[m2] * z[m2] - e[m3] * z[m3];
    const size_t last = m - 1;
    d[last] = w[last] + lambda - c[m1] * c[m1] * d[m1] - e[m2] * e[m2] * d[m2];
    // This value is final, while the earlier z entries still wait for their division by d during
    // back substitution.
    z[last] = (w[last] * y[last] - c[m1] * z[m1] - e[m2] * z[m2]) / d[last];

    z[m1] = z[m1] / d[m1] - c[m1] * z[last];
    // Runs from m - 3 down to 0; testing before the decrement keeps the unsigned index from
    // wrapping.
    for (size_t i = m1; i-- > 0;)
        z[i] = z[i] / d[i] - c[i] * z[i + 1] - e[i] * z[i + 2];
    // The result replaces y only here, so a failed call leaves the caller's data unchanged.
    y.swap(z);
    return true;
}

// Smooths a float copy and writes the table back only after the checks pass, so a false return
// leaves the curve as it was.
bool cGammaTable::Smooth(float lambda)
{
    if (IsLinear())
        return false;
    const size_t n = m_table.size();
    if (n > MaxSmoothedPoints) {
        qCritical("Smooth: too many points.\n");
        return false;
    }
    std::vector<float> z(m_table.begin(), m_table.end());
    const std::vector<float> weights(n, 1.0f);
    if (!WhittakerSmooth(z, weights, lambda))
        return false;

    // A smoothed tone curve that is not rising or piles up at either end is
    // worse than the original.
    size_t zeros = 0, full = 0;
    // Counting zeros starts at the second entry, since a curve may well begin at 0. For 256
    // entries the limit is 85 per end, and 86 rejects the result.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && z[i] < z[i - 1])
            return false;
        if (i > 0 && z[i] == 0.0f)
            ++zeros;
        if (z[i] >= 65535.0f)
            ++full;
    }
    if (zeros > n / 3 || full > n / 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        m_table[i] = roundClampU16(z[i]);
    return true;
}

void cGammaTable::SlopeLimiting()
{
    // The first fiftieth of the table becomes a straight line from 0 to entry k, which itself is
    // kept. With 256 entries k is 5, and entries 0 to 4 are rewritten; tables under 50 entries are
    // left alone.
    const size_t k = m_table.size() / 50;
    if (k == 0)
        return;
    const double step = double(m_table[k]) / double(k);
    for (size_t i = 0; i < k; ++i)
        m_table[i] = roundClampU16(step * double(i));
}

// Averages the exponent g = log y / log x over the table, as y = x^g. Returns -1 when the
// exponents spread beyond the threshold, meaning no single gamma describes the curve.
float cGammaTable::Estimate(float threshold) const
{
    const size_t n = m_table.size();
    double sum = 0.0, sumSquares = 0.0;
    size_t m = 0;
    for (size_t i = 1; i < n; ++i) {
        const double y = double(m_table[i]) / 65535.0;
        const double x = double(i) / double(n - 1);
        // Samples at y = 0 or 1 say nothing about an exponent, and the low end up to x = 0.07 is
        // left out of the average.
        if (y > 0.0 && y < 1.0 && x > 0.07) {
            const double g = std::log(y) / std::log(x);
            sum += g;
            sumSquares += g * g;
            ++m;
        }
    }
    // A spread needs at least two estimates.
    if (m < 2)
        return -1.0f;
    const double md = double(m);
    // Sample standard deviation from the running sums; the max stops rounding from putting a
    // slightly negative number under the root.
    const double deviation = std::sqrt(std::max(0.0, (sumSquares * md - sum * sum) / ((md - 1.0) * md)));
    if (deviation > threshold)
        return -1.0f;
    return float(sum / md);
}

cSampledCurve::cSampledCurve(const cGammaTable& t, int n)
{
    m_samples.resize(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        // Spreads n positions evenly over the 16-bit range: n = 4 samples 0, 21845, 43690 and
        // 65535. A single sample is taken at 0, which avoids dividing by n - 1 = 0.
        const uint16_t x = n > 1 ? roundClampU16(double(i) * 65535.0 / double(n - 1)) : 0;
        m_samples[i] = float(t.Eval016(x));
    }
}

void cSampledCurve::Clamp(float min, float max)
{
    for (float& s : m_samples)
        s = s < min ? min : s > max ? max : s;
}

void cSampledCurve::Rescale(float min, float max, int n)
{
    // Maps min..max onto 0..n - 1: with min 1000, max 3000 and n = 5, a sample of 1500 becomes 1.
    // If min equals max, the first two branches catch the samples before the division.
    for (float& s : m_samples) {
        if (s <= min)
            s = 0.0f;
        else if (s >= max)
            s = float(n - 1);
        else
            s = (s - min) * float(n - 1) / (max - min);
    }
}

bool cSampledCurve::Smooth(float lambda)
{
    // A negative sample marks a gap: its weight of 0 lets the smoother fill it from its
    // neighbours. Unlike cGammaTable::Smooth, the result is not checked for a rising shape.
    std::vector<float> weights(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i)
        weights[i] = m_samples[i] < 0.0f ? 0.0f : 1.0f;
    return WhittakerSmooth(m_samples, weights, lambda);
}

void cSampledCurve::Endpoints(float& min, float& max) const
{
    // The starting values lie at opposite ends so that the first sample replaces them; an empty
    // curve therefore returns min 65535 or more and max 0.
    min = 65536.0f;
    max = 0.0f;
    for (float s : m_samples) {
        min = std::min(min, s);
        max = std::max(max, s);
    }
    min = std::max(min, 0.0f);
    max = std::min(max, 65535.0f);
}

// Builds y over the inverse of x: for n even steps across x's output range, it finds where x
// reaches the step and reads y there. With x = {0, 10, 20}, y = {0, 40, 60} and n = 5 the result
// is {0, 20, 40, 50, 60}. The search expects x to rise.
void cSampledCurve::Join(const cSampledCurve& x, const cSampledCurve& y, int n)
{
    float xmin, xmax, ymin, ymax;
    x.Endpoints(xmin, xmax);
    y.Endpoints(ymin, ymax);
    const std::vector<float>& xs = x.m_samples;
    const std::vector<float>& ys = y.m_samples;
    const size_t size = std::min(xs.size(), ys.size());

    // Entry 0 keeps ymin, and so does the whole result when fewer than two common samples exist.
    // Working in a separate vector lets x or y be this very curve.
    std::vector<float> result(size_t(std::max(n, 0)), ymin);
    if (size >= 2) {
        for (int i = 1; i < n; ++i) {
            const float X = xmin + (xmax - xmin) * float(i) / float(n - 1);
            size_t k = 1;
            while (k < size - 1 && xs[k] < X)
                ++k;
            result[i] = ys[k - 1] + (X - xs[k - 1]) * (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1]);
        }
    }
    m_samples.swap(result);
    Clamp(ymin, ymax);
}

} // namespace Tavil::CMM
