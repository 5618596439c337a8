/*
 * Blurs chosen channels of interleaved pictures, one channel at a time, through a plane of floats.
 * Both Bluring_fast forms lead to blurStrided, which picks a plain copy, a convolution or the
 * recursive filter; Bluring_classic goes straight to the convolution with the caller's kernel.
 * Either filter reads a whole channel into temp before it writes that channel to dst, which is
 * what lets dst be src. The channels share temp and so go one after another, and each pass must be
 * complete before the next starts; only the lines within a pass run in parallel.
 */
#include "drawing/GaussianBlur.h"

#include "drawing/Parallel.h"
#include "drawing/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Rows of `rowSamples` samples, `srcStride` and `dstStride` apart.
template <class TIn, class TOut>
void copyRows(int rowSamples, int height, const TIn* src, std::ptrdiff_t srcStride, TOut* dst,
              std::ptrdiff_t dstStride)
{
    // The sample types may differ, so the addresses are compared as void pointers. Equal starts
    // mean working in place, where the samples already are where they belong.
    if (static_cast<const void*>(src) == static_cast<const void*>(dst))
        return;
    // Only rowSamples samples per row are written; whatever lies between the end of a row and the
    // next stride keeps its content.
    for (int y = 0; y < height; ++y)
        std::copy(src + y * srcStride, src + y * srcStride + rowSamples, dst + y * dstStride);
}

// Carries an unselected channel over to dst. Only sample c of each pixel is written, so channels
// finished earlier in the caller's loop stay intact.
template <class TIn, class TOut>
void copyChannel(int width, int height, int channels, int c, const TIn* src, std::ptrdiff_t srcStride, TOut* dst,
                 std::ptrdiff_t dstStride)
{
    if (static_cast<const void*>(src) == static_cast<const void*>(dst))
        return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dst[y * dstStride + x * channels + c] = static_cast<TOut>(src[y * srcStride + x * channels + c]);
}

// Coefficients of the recursive Gaussian: out(n) = B in(n) + b1 out(n-1) +
// b2 out(n-2) + b3 out(n-3), run forwards and then backwards.
struct RecursiveCoefficients {
    // b123 and b23 are sums for the ends of a line: where earlier outputs would lie outside, the
    // end value stands in for them, and their coefficients collapse into one factor.
    float B, b1, b2, b3, b123, b23;

    explicit RecursiveCoefficients(float sigma)
    {
        // The square root needs sigma below about 3.7; the switch at 2.5 keeps its argument at
        // 0.33 or more. For example, sigma 10 gives q = 9.8711 - 0.9633 = 8.9078, and sigma 0.5
        // gives about 0.115.
        const float q = sigma >= 2.5f ? 0.98711f * sigma - 0.96330f
                                      : 3.97156f - 4.14554f * std::sqrt(1.0f - 0.26891f * sigma);
        const float q2 = q * q;
        const float q3 = q2 * q;
        const float c0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
        const float c1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
        const float c2 = -(1.4281f * q2 + 1.26661f * q3);
        const float c3 = 0.422205f * q3;
        b1 = c1 / c0;
        b2 = c2 / c0;
        b3 = c3 / c0;
        b123 = b1 + b2 + b3;
        b23 = b2 + b3;
        // Makes the gain exactly that of a mean: on a constant line of value v each step yields B
        // v + b123 v = v, so flat areas keep their brightness.
        B = 1.0f - b123;
    }
};

// Forward then backward pass over n >= 4 values spaced `stride` apart, in place.
void recursiveLine(const RecursiveCoefficients& k, float* v, std::ptrdiff_t stride, int n)
{
    auto at = [v, stride](int i) -> float& { return v[i * stride]; };
    // Element 0 stays as it is: with the line continued outwards by its own value v, the recursion
    // would give B v + b123 v = v anyway. Element 1 then finds that same value in all three
    // earlier places.
    at(1) = k.B * at(1) + k.b123 * at(0);
    at(2) = k.B * at(2) + k.b1 * at(1) + k.b23 * at(0);
    // Works in place because the direction fits: at(i) still holds the input while the three
    // elements before it already hold outputs.
    for (int i = 3; i < n; ++i)
        at(i) = k.B * at(i) + k.b1 * at(i - 1) + k.b2 * at(i - 2) + k.b3 * at(i - 3);
    // The backward pass takes the forward results as its input and mirrors the start: the last
    // element stays, and the next two use the summed coefficients.
    at(n - 2) = k.B * at(n - 2) + k.b123 * at(n - 1);
    at(n - 3) = k.B * at(n - 3) + k.b1 * at(n - 2) + k.b23 * at(n - 1);
    // Must run downwards, since each element needs the finished values of the three after it. With
    // n = 4 only element 0 is left for this loop.
    for (int i = n - 4; i >= 0; --i)
        at(i) = k.B * at(i) + k.b1 * at(i + 1) + k.b2 * at(i + 2) + k.b3 * at(i + 3);
}

// The same two passes down columns x0..x1-1 at once, row by row, so that
// the inner loop walks contiguous memory. Each column sees exactly the
// arithmetic of recursiveLine.
void recursiveColumns(const RecursiveCoefficients& k, float* t, int stride, int x0, int x1, int height)
{
    // Widened so that y * w in the row lambda is computed in ptrdiff_t and cannot overflow int on
    // large pictures.
    const std::ptrdiff_t w = stride;
    // From here on x counts from the strip's left edge. Calls with disjoint column ranges touch
    // disjoint elements of the plane, so they may run at the same time.
    t += x0;
    const int width = x1 - x0;
    auto row = [t, w](int y) { return t + y * w; };
    {
        float* r0 = row(0);
        float* r1 = row(1);
        float* r2 = row(2);
        for (int x = 0; x < width; ++x)
            r1[x] = k.B * r1[x] + k.b123 * r0[x];
        // Needs row 1 already filtered, hence a second loop after the first one has finished.
        for (int x = 0; x < width; ++x)
            r2[x] = k.B * r2[x] + k.b1 * r1[x] + k.b23 * r0[x];
    }
    // The row order carries the recursion: row y reads the three filtered rows above it, so rows
    // cannot be reordered or split among threads, whereas columns can.
    for (int y = 3; y < height; ++y) {
        float* r = row(y);
        const float* p1 = row(y - 1);
        const float* p2 = row(y - 2);
        const float* p3 = row(y - 3);
        for (int x = 0; x < width; ++x)
            r[x] = k.B * r[x] + k.b1 * p1[x] + k.b2 * p2[x] + k.b3 * p3[x];
    }
    {
        const float* rn1 = row(height - 1);
        float* rn2 = row(height - 2);
        float* rn3 = row(height - 3);
        for (int x = 0; x < width; ++x)
            rn2[x] = k.B * rn2[x] + k.b123 * rn1[x];
        for (int x = 0; x < width; ++x)
            rn3[x] = k.B * rn3[x] + k.b1 * rn2[x] + k.b23 * rn1[x];
    }
    // Goes upwards for the same reason: the three rows below must already hold their backward
    // results.
    for (int y = height - 4; y >= 0; --y) {
        float* r = row(y);
        const float* n1 = row(y + 1);
        const float* n2 = row(y + 2);
        const float* n3 = row(y + 3);
        for (int x = 0; x < width; ++x)
            r[x] = k.B * r[x] + k.b1 * n1[x] + k.b2 * n2[x] + k.b3 * n3[x];
    }
}

// Has no general definition: an output type without its own specialisation fails at link time
// instead of being converted silently.
template <class TOut>
TOut storeSample(float v);

template <>
unsigned char storeSample<unsigned char>(float v)
{
    return toByte(v);
}

// Convolves rows into temp, then the columns of temp into dst. At the borders the kernel is cut
// off and the sum divided by the weights actually used, so no pixels are invented outside the
// picture.
template <class TIn, class TOut>
void classicStrided(int width, int height, int channels, const bool* selected, const TIn* src,
                    std::ptrdiff_t srcStride, TOut* dst, std::ptrdiff_t dstStride, float* temp,
                    const std::vector<float>& kernel)
{
    // An empty kernel also returns here, leaving dst untouched; otherwise sum / weight would be 0
    // / 0.
    if (width <= 0 || height <= 0 || channels <= 0 || kernel.empty())
        return;
    // For an odd length this is both the reach to each side and the index of the centre tap: 7
    // taps give r = 3 and the centre kernel[3].
    const int r = static_cast<int>(kernel.size() / 2);
    const std::ptrdiff_t w = width;
    for (int c = 0; c < channels; ++c) {
        if (!selected[c]) {
            copyChannel(width, height, channels, c, src, srcStride, dst, dstStride);
            continue;
        }
        parallel::forRows(height, width * (2 * r + 1), nullptr, [&](int y) {
            const TIn* in = src + y * srcStride + c;
            for (int x = 0; x < width; ++x) {
                float sum = 0.0f, weight = 0.0f;
                const int last = std::min(x + r, width - 1);
                for (int i = std::max(x - r, 0); i <= last; ++i) {
                    // The index stays within 0..2r because i is kept within r of x. At x = 0 with
                    // r = 1 the loop uses kernel[1] and kernel[2].
                    const float k = kernel[r + i - x];
                    sum += static_cast<float>(in[i * channels]) * k;
                    weight += k;
                }
                // With the kernel 0.25, 0.5, 0.25 and a row starting 100, 200, the first pixel
                // gets (50 + 50) / 0.75 = 133.3 instead of a darkened 100.
                temp[y * w + x] = sum / weight;
            }
        });
        // Reads up to r rows of temp above and below y, so it can start only when every row of the
        // first pass is done.
        parallel::forRows(height, width * (2 * r + 1), nullptr, [&](int y) {
            TOut* out = dst + y * dstStride + c;
            const int last = std::min(y + r, height - 1);
            for (int x = 0; x < width; ++x) {
                float sum = 0.0f, weight = 0.0f;
                for (int i = std::max(y - r, 0); i <= last; ++i) {
                    const float k = kernel[r + i - y];
                    sum += temp[i * w + x] * k;
                    weight += k;
                }
                // Conversion to the output type happens once, here; the intermediate plane keeps
                // its fractions.
                out[x * channels] = storeSample<TOut>(sum / weight);
            }
        });
    }
}

// The recursive path for width, height >= 4 and sigma >= 0.5.
template <class TIn, class TOut>
void recursiveStrided(int width, int height, int channels, const bool* selected, const TIn* src,
                      std::ptrdiff_t srcStride, TOut* dst, std::ptrdiff_t dstStride, float* temp, float sigma)
{
    const RecursiveCoefficients k(sigma);
    const std::ptrdiff_t w = width;
    for (int c = 0; c < channels; ++c) {
        if (!selected[c]) {
            copyChannel(width, height, channels, c, src, srcStride, dst, dstStride);
            continue;
        }
        // Rows, then strips of columns, then rows again: each line's
        // recursion is untouched, lines are independent.
        parallel::forRows(height, width, nullptr, [&](int y) {
            // Each row has its own line of temp, so parallel rows do not share anything they
            // write.
            float* line = temp + y * w;
            const TIn* in = src + y * srcStride + c;
            for (int x = 0; x < width; ++x)
                line[x] = static_cast<float>(in[x * channels]);
            recursiveLine(k, line, 1, width);
        });
        constexpr int strip = 64;
        // The strip count is rounded up and the right end clipped: width 130 gives (130 + 63) / 64
        // = 3 strips, the last covering columns 128 and 129.
        parallel::forBlocks(0, (width + strip - 1) / strip, 1, nullptr, [&](int s0, int s1) {
            recursiveColumns(k, temp, width, s0 * strip, std::min(width, s1 * strip), height);
        });
        // Storing waits for the column passes, as even the first row is final only after the
        // backward pass has come up to it.
        parallel::forRows(height, width, nullptr, [&](int y) {
            const float* line = temp + y * w;
            TOut* out = dst + y * dstStride + c;
            for (int x = 0; x < width; ++x)
                out[x * channels] = storeSample<TOut>(line[x]);
        });
    }
}

/// A copy when nothing is blurred; the kernel from `buildKernel` for small
/// sigmas and pictures, where the recursive filter is not accurate; the
/// recursive filter otherwise.
template <class TIn, class TOut>
void blurStrided(int width, int height, int channels, const bool* selected, const TIn* src,
                 std::ptrdiff_t srcStride, TOut* dst, std::ptrdiff_t dstStride, float* temp, float sigma,
                 void (*buildKernel)(std::vector<float>&, float))
{
    // Written as a negation so that a NaN sigma is caught too. Leaving here also keeps a zero
    // sigma away from the kernel builders, which divide by its square.
    if (!(sigma > 0.0f) || !std::any_of(selected, selected + channels, [](bool s) { return s; })) {
        copyRows(width * channels, height, src, srcStride, dst, dstStride);
        return;
    }
    // The recursion addresses three elements at both ends of every row and column, so either
    // dimension being too small rules it out. A kernel wider than the picture does no harm:
    // classicStrided clips it.
    if (sigma < 0.5f || width < 4 || height < 4) {
        std::vector<float> kernel;
        buildKernel(kernel, sigma);
        classicStrided(width, height, channels, selected, src, srcStride, dst, dstStride, temp, kernel);
        return;
    }
    recursiveStrided(width, height, channels, selected, src, srcStride, dst, dstStride, temp, sigma);
}

} // namespace

template <class TIn, class TOut>
void Bluring_fast(int width, int height, int channels, const bool* selected, const TIn* src, TOut* dst,
                  float* temp, float sigma)
{
    // Checked before blurStrided, which scans selected[0..channels) and would get an invalid range
    // from a negative count.
    if (width <= 0 || height <= 0 || channels <= 0)
        return;
    // Widened before multiplying, so the row length in samples cannot overflow int.
    const std::ptrdiff_t stride = std::ptrdiff_t(width) * channels;
    blurStrided(width, height, channels, selected, src, stride, dst, stride, temp, sigma, BuildGaussKernel1D);
}

template <class TIn, class TOut>
void Bluring_classic(int width, int height, int channels, const bool* selected, const TIn* src, TOut* dst,
                     float* temp, const std::vector<float>& kernel)
{
    const std::ptrdiff_t stride = std::ptrdiff_t(width) * channels;
    classicStrided(width, height, channels, selected, src, stride, dst, stride, temp, kernel);
}

// Takes explicit strides, so it can work on rows with padding, which it leaves alone in dst. The
// choice of filter is the same as in the packed form; only the kernel builder differs.
template <class TIn, class TOut, int Channels>
void Bluring_fast(int width, int height, const TIn* src, int srcStride, TOut* dst, int dstStride,
                  const bool* enabled, float* work, float sigma)
{
    if (width <= 0 || height <= 0)
        return;
    blurStrided(width, height, Channels, enabled, src, srcStride, dst, dstStride, work, sigma,
                BuildShortGaussKernel1D);
}

void BuildGaussKernel1D(std::vector<float>& kernel, float sigma)
{
    // Compared as a float first so that a huge (or NaN) sigma cannot
    // overflow the int.
    const float wanted = std::trunc(6.0f * sigma + 0.5f);
    // Stays at 3 for small sigmas and for NaN, which fails both comparisons below.
    int n = 3;
    if (wanted >= static_cast<float>(maxGaussKernelLength))
        n = maxGaussKernelLength;
    else if (wanted >= 4.0f)
        n = static_cast<int>(wanted);
    // An even count grows by one to have a centre tap: sigma 1 wants trunc(6.5) = 6 taps and gets
    // 7. The cap is odd itself, so this step cannot exceed it.
    const int size = (n % 2 == 1) ? n : n + 1;
    const int centre = size / 2;
    kernel.assign(static_cast<std::size_t>(size), 0.0f);
    kernel[centre] = 1.0f;
    float tails = 0.0f;
    for (int i = 1; i <= centre; ++i) {
        // The index is squared as a float: near the cap i passes 500000, and its square would
        // overflow int.
        const float e = std::exp(-static_cast<float>(i) * static_cast<float>(i) / (2.0f * sigma * sigma));
        kernel[centre - i] = e;
        kernel[centre + i] = e;
        tails += e;
    }
    // The centre counts once, each tail value twice. For sigma 0.4 the tail is exp(-3.125) =
    // 0.044, the total 1.088, and the taps become about 0.040, 0.919, 0.040.
    const float total = 1.0f + 2.0f * tails;
    for (float& k : kernel)
        k /= total;
}

void BuildShortGaussKernel1D(std::vector<float>& kernel, float sigma)
{
    const float wanted = std::trunc(6.0f * sigma + 0.5f);
    int n = 3;
    if (wanted >= 31.0f)
        n = 31;
    else if (wanted > 3.0f)
        n = static_cast<int>(wanted);
    const int size = (n % 2 == 1) ? n : n + 1;
    const int centre = size / 2;
    const float k = -1.0f / (2.0f * sigma * sigma);
    kernel.assign(static_cast<std::size_t>(size), 0.0f);
    kernel[centre] = 1.0f;
    float tails = 0.0f;
    for (int i = 1; i <= centre; ++i) {
        // Squaring as int is fine here, since the cap keeps i at 15 or less.
        const float e = std::exp(static_cast<float>(i * i) * k);
        kernel[centre - i] = e;
        kernel[centre + i] = e;
        tails += e;
    }
    const float total = 1.0f + 2.0f * tails;
    for (float& v : kernel)
        v /= total;
}

// The template bodies are visible only in this source file, so callers can link just the type
// combinations instantiated here; a new one needs its own line.
template void Bluring_fast<unsigned char, unsigned char, 1>(int, int, const unsigned char*, int, unsigned char*, int,
                                                            const bool*, float*, float);
template void Bluring_fast<unsigned char, unsigned char>(int, int, int, const bool*, const unsigned char*,
                                                         unsigned char*, float*, float);
template void Bluring_classic<unsigned char, unsigned char>(int, int, int, const bool*, const unsigned char*,
                                                            unsigned char*, float*, const std::vector<float>&);
