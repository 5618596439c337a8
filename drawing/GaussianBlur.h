#pragma once
// Gaussian blur of interleaved 8-bit pictures: a recursive filter (Young and
// van Vliet, 1995) whose cost does not depend on sigma, and a direct separable
// convolution for small sigmas and tiny pictures. Rows are packed without
// gaps; `channels` samples per pixel. Calls keep no state: any thread.

#include <vector>

/// Blurs the selected channels (selected[c] for c < channels) of src into dst
/// with the given sigma; the other channels are copied when dst != src.
/// sigma <= 0 (or NaN) or no selected channel copies the whole picture.
/// Sigmas below 0.5 and pictures narrower or lower than 4 take the direct
/// convolution. temp holds width * height floats. dst may be src.
template <class TIn, class TOut>
void Bluring_fast(int width, int height, int channels, const bool* selected, const TIn* src, TOut* dst,
                  float* temp, float sigma);

/// Direct separable convolution of the selected channels with an odd-length
/// kernel, renormalised where the border cuts it; the other channels are
/// copied when dst != src. temp holds width * height floats. dst may be src.
template <class TIn, class TOut>
void Bluring_classic(int width, int height, int channels, const bool* selected, const TIn* src, TOut* dst,
                     float* temp, const std::vector<float>& kernel);

/// Blurs the enabled ones of Channels interleaved channels; rows lie
/// srcStride and dstStride samples apart. Used for the signature's glow.
/// sigma <= 0 or no enabled channel copies the rows (nothing when dst is
/// src). Sigmas below 0.5 and pictures narrower or lower than 4 convolve
/// with BuildShortGaussKernel1D's kernel. work holds width * height floats.
template <class TIn, class TOut, int Channels>
void Bluring_fast(int width, int height, const TIn* src, int srcStride, TOut* dst, int dstStride,
                  const bool* enabled, float* work, float sigma);

/// A normalised Gaussian of round(6 sigma) taps, kept within 3..31 and made
/// odd. sigma > 0.
void BuildShortGaussKernel1D(std::vector<float>& kernel, float sigma);

/// A normalised Gaussian of odd length: about 6 sigma wide, at least 3 taps.
/// Kernels are capped at maxGaussKernelLength taps, so a huge sigma cannot
/// exhaust memory.
void BuildGaussKernel1D(std::vector<float>& kernel, float sigma);

inline constexpr int maxGaussKernelLength = (1 << 20) + 1;
