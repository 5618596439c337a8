#include "drawing/MotionBlur.h"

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

// Grid cells sample up to this many pixels outside the picture. Resampling
// back reads cells at most sqrt(2) pixels away from a picture pixel, so every
// cell it reads is stored.
constexpr int margin = 2;
constexpr int bytesPerPixel = 4;

// The turned frame: grid cell (row i, column j) lies at picture point
// (cx + u c - v s, cy + u s + v c) with u = j - R, v = i - R.
struct Frame {
    int width, height;
    int cx, cy, R;
    float c, s;

    float pictureX(int i, int j) const
    {
        const float u = static_cast<float>(j - R), v = static_cast<float>(i - R);
        return static_cast<float>(cx) + u * c - v * s;
    }
    float pictureY(int i, int j) const
    {
        const float u = static_cast<float>(j - R), v = static_cast<float>(i - R);
        return static_cast<float>(cy) + u * s + v * c;
    }
    bool covers(int i, int j) const
    {
        const float x = pictureX(i, j), y = pictureY(i, j);
        return x >= -margin && x <= static_cast<float>(width) - 1.0f + margin && y >= -margin
            && y <= static_cast<float>(height) - 1.0f + margin;
    }
};

Frame makeFrame(int width, int height, int angleDegrees)
{
    Frame f{};
    f.width = width;
    f.height = height;
    const float theta = static_cast<float>(-static_cast<double>(angleDegrees) * std::numbers::pi / 180.0);
    f.c = std::cos(theta);
    f.s = std::sin(theta);
    f.cx = width / 2;
    f.cy = height / 2;
    const std::int64_t r2 = std::int64_t(f.cx) * f.cx + std::int64_t(f.cy) * f.cy;
    f.R = Int(std::sqrt(static_cast<float>(r2))) + 2;
    return f;
}

// The rows of the grid, each holding only its covering cells [start, start + length).
struct RaggedGrid {
    int firstRow = 0;
    std::vector<int> start;
    std::vector<int> length;
    std::vector<std::size_t> offset;
    std::vector<float> cells;
    int longestRow = 0;

    int rowCount() const { return static_cast<int>(start.size()); }

    // Cell value with the row and column clamped to stored cells; reads
    // outside never happen for pixels of the picture, the clamp only keeps
    // rounding surprises inside the buffer.
    float at(int i, int j) const
    {
        int k = std::clamp(i - firstRow, 0, rowCount() - 1);
        const int middle = rowCount() / 2;
        while (length[k] == 0 && k != middle)
            k += k < middle ? 1 : -1;
        const int col = std::clamp(j - start[k], 0, length[k] - 1);
        return cells[offset[k] + col];
    }
};

// Interval of u (double) where lo <= base + u * slope <= hi; empty as lo > hi.
void limitByAxis(double base, double slope, double lo, double hi, double& uLo, double& uHi)
{
    if (std::fabs(slope) < 1e-9) {
        if (base < lo - 1.0 || base > hi + 1.0) {
            uLo = 1.0;
            uHi = 0.0;
        }
        return;
    }
    double a = (lo - base) / slope, b = (hi - base) / slope;
    if (a > b)
        std::swap(a, b);
    uLo = std::max(uLo, a);
    uHi = std::min(uHi, b);
}

// Finds each row's covering cells: first analytically, then exactly with
// the float mapping (its monotony in j keeps the cells of a row contiguous).
void layOutGrid(const Frame& f, RaggedGrid& grid)
{
    const double lox = -margin, hix = double(f.width) - 1 + margin;
    const double loy = -margin, hiy = double(f.height) - 1 + margin;
    double gyMin = INFINITY, gyMax = -INFINITY;
    for (double x : {lox, hix})
        for (double y : {loy, hiy}) {
            const double gy = f.R - (x - f.cx) * f.s + (y - f.cy) * f.c;
            gyMin = std::min(gyMin, gy);
            gyMax = std::max(gyMax, gy);
        }
    const int iLo = static_cast<int>(std::floor(gyMin)) - 2;
    const int iHi = static_cast<int>(std::ceil(gyMax)) + 2;
    grid.firstRow = iLo;
    std::size_t total = 0;
    for (int i = iLo; i <= iHi; ++i) {
        const double v = i - f.R;
        double uLo = -INFINITY, uHi = INFINITY;
        limitByAxis(f.cx - v * f.s, f.c, lox, hix, uLo, uHi);
        limitByAxis(f.cy + v * f.c, f.s, loy, hiy, uLo, uHi);
        int first = 0, count = 0;
        if (uLo <= uHi) {
            const int jLo = static_cast<int>(std::floor(uLo)) + f.R - 2;
            const int jHi = static_cast<int>(std::ceil(uHi)) + f.R + 2;
            for (int j = jLo; j <= jHi; ++j)
                if (f.covers(i, j)) {
                    if (count == 0)
                        first = j;
                    count = j - first + 1;
                }
        }
        grid.start.push_back(first);
        grid.length.push_back(count);
        grid.offset.push_back(total);
        total += static_cast<std::size_t>(count);
        grid.longestRow = std::max(grid.longestRow, count);
    }
    grid.cells.resize(total);
}

// Bilinear sample of one channel; taps outside the picture repeat its border.
float sampleClamped(const Frame& f, const unsigned char* channel, float x, float y)
{
    int x0 = static_cast<int>(x);
    if (x < -0.5f)
        --x0;
    int y0 = static_cast<int>(y);
    if (y < -0.5f)
        --y0;
    const float wx0 = static_cast<float>(x0 + 1) - x, wx1 = x - static_cast<float>(x0);
    const float wy0 = static_cast<float>(y0 + 1) - y, wy1 = y - static_cast<float>(y0);
    const int X0 = std::clamp(x0, 0, f.width - 1), X1 = std::clamp(x0 + 1, 0, f.width - 1);
    const int Y0 = std::clamp(y0, 0, f.height - 1), Y1 = std::clamp(y0 + 1, 0, f.height - 1);
    auto p = [&](int px, int py) {
        return static_cast<float>(channel[(std::ptrdiff_t(py) * f.width + px) * bytesPerPixel]);
    };
    return wx0 * wy0 * p(X0, Y0) + wx1 * wy0 * p(X1, Y0) + wx0 * wy1 * p(X0, Y1) + wx1 * wy1 * p(X1, Y1);
}

// Box filter of 2d + 1 cells as a running sum; cells past the row's ends
// repeat the end cells.
void boxFilterRow(const float* g, float* out, int n, std::int64_t d)
{
    const float norm = static_cast<float>(2 * d + 1);
    const std::int64_t last = n - 1;
    float sum = static_cast<float>(d) * g[0];
    for (std::int64_t t = 0; t <= d; ++t)
        sum += g[std::min(t, last)];
    out[0] = sum / norm;
    for (std::int64_t j = 1; j < n; ++j) {
        sum = sum + g[std::min(j + d, last)] - g[std::max(j - d - 1, std::int64_t(0))];
        out[j] = sum / norm;
    }
}

// Grid rows, then picture rows, each independent of the others of its pass.
void blurChannel(const Frame& f, RaggedGrid& grid, const unsigned char* src, unsigned char* dst, std::int64_t d)
{
    parallel::forBlocks(0, grid.rowCount(), std::max(1, 16384 / std::max(grid.longestRow, 1)), nullptr,
                        [&](int k0, int k1) {
                            std::vector<float> row(static_cast<std::size_t>(grid.longestRow));
                            for (int k = k0; k < k1; ++k) {
                                const int n = grid.length[k];
                                if (n == 0)
                                    continue;
                                const int i = grid.firstRow + k;
                                for (int c = 0; c < n; ++c) {
                                    const int j = grid.start[k] + c;
                                    row[c] = sampleClamped(f, src, f.pictureX(i, j), f.pictureY(i, j));
                                }
                                boxFilterRow(row.data(), grid.cells.data() + grid.offset[k], n, d);
                            }
                        });
    const float R = static_cast<float>(f.R);
    parallel::forRows(f.height, f.width, nullptr, [&](int y) {
        const float v = static_cast<float>(y - f.cy);
        for (int x = 0; x < f.width; ++x) {
            const float u = static_cast<float>(x - f.cx);
            const float gx = u * f.c + R + v * f.s;
            const float gy = R - u * f.s + v * f.c;
            const int x0 = std::max(static_cast<int>(gx), 0), x1 = x0 + 1;
            const int y0 = std::max(static_cast<int>(gy), 0), y1 = y0 + 1;
            const float ax = static_cast<float>(x1) - gx, bx = gx - static_cast<float>(x0);
            const float ay = static_cast<float>(y1) - gy, by = gy - static_cast<float>(y0);
            const float value = ax * ay * grid.at(y0, x0) + bx * ay * grid.at(y0, x1) + ax * by * grid.at(y1, x0)
                + bx * by * grid.at(y1, x1);
            dst[(std::ptrdiff_t(y) * f.width + x) * bytesPerPixel] = toByte(value);
        }
    });
}

} // namespace

bool motionBlur(const unsigned char* src, unsigned char* dst, int width, int height, int angleDegrees, int distance)
{
    if (width <= 0 || height <= 0)
        return true;
    const Frame frame = makeFrame(width, height, angleDegrees);
    RaggedGrid grid;
    try {
        layOutGrid(frame, grid);
        const std::int64_t d = std::max(distance, 0);
        for (int c = 0; c < 3; ++c)
            blurChannel(frame, grid, src + c, dst + c, d);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
