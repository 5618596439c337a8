#pragma once
// The height map of the paper surface: a texture picture laid out over the
// drawing's size (plain tiles, mirrored tiles, or grown from patches) and
// turned into luminance.

#include "drawing/FilterOptions.h"

namespace Tavil::DataStorage {
class BaseProgressData;
}

/// (0.299 R + 0.587 G + 0.114 B) / 255 in single precision: 0 ... 1.
inline float surfaceLuma(unsigned char r, unsigned char g, unsigned char b)
{
    return (0.299f * static_cast<float>(r) + 0.587f * static_cast<float>(g) + 0.114f * static_cast<float>(b))
           / 255.0f;
}

/// Fills heights (width * height floats, row-major) from options.texture,
/// scaled by options.textureScale and laid out by options.tiling: 0 plain
/// tiles, 2 grown from patches (or the centred crop of a texture that covers
/// the drawing), anything else mirrored tiles.
///
/// Returns false, with heights partly written or untouched, when there is no
/// usable picture, when the scale leaves no pixel, when a work array cannot
/// be allocated, or when progress (may be null; only its cancel flag is read)
/// is cancelled while a texture is grown. Expects width, height >= 1.
///
/// Threads: any thread; reads the picture, which must not change meanwhile.
[[nodiscard]] bool buildHeightMap(const SurfaceOption& options, int width, int height, float* heights,
                                  const Tavil::DataStorage::BaseProgressData* progress);
