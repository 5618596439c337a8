#pragma once
// The two passes that lay a height map over a drawing: distortion along the
// relief's slopes, then lighting of the relief by a movable light.

#include "drawing/FilterOptions.h"

namespace Tavil::DataStorage {
class BaseProgressData;
}

/// Pass 1: writes R, G, B of each dst pixel as the src pixels along the
/// segment from it to its displacement by options.distortion times the
/// local slope, averaged with weights falling away from the pixel.
/// src and dst must not overlap. Returns false when cancelled (no block of
/// rows starts after the cancel). Rows run on all cores.
[[nodiscard]] bool distortAlongSlopes(const SurfaceOption& options, const unsigned char* src, unsigned char* dst,
                                      int width, int height, const float* heights,
                                      const Tavil::DataStorage::BaseProgressData* progress);

/// Pass 2, in place: raises or lowers each pixel's luminance (its chroma
/// kept) by how far the facing of the relief towards options.light lies
/// above or below options.brightness. Returns false when cancelled (no block
/// of rows starts after it). Rows run on all cores.
[[nodiscard]] bool lightRelief(const SurfaceOption& options, unsigned char* dst, int width, int height,
                               const float* heights, const Tavil::DataStorage::BaseProgressData* progress);

/// Both passes: distorts src into dst by options.distortion along the slopes of heights,
/// then changes each pixel's luminance by how much the relief faces
/// options.light (brightness, contrast, contrastDegree). Both pictures are
/// packed RGBA8 of width x height; the alpha bytes of dst are not written.
/// heights holds width * height values in 0 ... 1. src may equal dst; other
/// overlaps are not allowed.
///
/// Both passes run pixel by pixel in one walk over the rows (pass 2 at a
/// pixel reads only what pass 1 wrote there), with the bytes of pass 1
/// over the whole picture followed by pass 2.
///
/// Returns false when progress (may be null; only its cancel flag is read,
/// before each block of rows) is cancelled: dst then holds some rows
/// distorted and lit and the others untouched. Throws std::bad_alloc when src equals dst and its copy cannot
/// be made, before anything is written.
///
/// Threads: any thread; no state.
[[nodiscard]] bool applyRelief(const SurfaceOption& options, const unsigned char* src, unsigned char* dst, int width,
                               int height, const float* heights,
                               const Tavil::DataStorage::BaseProgressData* progress);

/// applyRelief that also writes, when distortedRgb is not null, the red,
/// green and blue of each pixel after pass 1 (width * height * 3 bytes,
/// rows packed), for lightDistorted to light again under another light.
[[nodiscard]] bool applyRelief(const SurfaceOption& options, const unsigned char* src, unsigned char* dst, int width,
                               int height, const float* heights,
                               const Tavil::DataStorage::BaseProgressData* progress, unsigned char* distortedRgb);

/// What applyRelief gives once pass 1 is done: writes R, G, B of each dst
/// pixel (RGBA8) from distortedRgb, as applyRelief's distortedRgb left them,
/// then lights it (pass 2). dst's alpha bytes are not written. Returns false
/// when cancelled (no block of rows starts after it). Rows run on all cores.
[[nodiscard]] bool lightDistorted(const SurfaceOption& options, const unsigned char* distortedRgb, unsigned char* dst,
                                  int width, int height, const float* heights,
                                  const Tavil::DataStorage::BaseProgressData* progress);
