#pragma once
// Integer block averaging of an interleaved 8-bit image: the first stage of
// rescaleBytes2 when it shrinks by more than two.

#include "resample/InterleavedRescale.h"

#include <vector>

namespace Tavil {

struct BoxReducedImage {
    std::vector<unsigned char> pixels;   ///< packed rows, the source's bytes per pixel
    int width = 0;
    int height = 0;
};

/// Averages blocks of blockWidth x blockHeight source pixels into one pixel,
/// every byte of the pixel separately: (sum + n / 2) / n over the n samples
/// of the block. Blocks at the right and bottom edges are cut by the image
/// and average fewer samples. The result is (width + blockWidth - 1) /
/// blockWidth by (height + blockHeight - 1) / blockHeight pixels.
/// Requires width, height, blockWidth, blockHeight >= 1 and bytesPerPixel in
/// 1 ... rescaleMaxBytesPerPixel.
BoxReducedImage boxReduceInterleaved(const unsigned char* src, int width, int height,
                                     int bytesPerPixel, int blockWidth, int blockHeight);

}   // namespace Tavil
