#pragma once
// Growing a small texture picture into a larger seamless texture from
// patches matched to what is laid out already and merged along graph-cut
// seams.

#include "core/Point.h"

#include <functional>

namespace Tavil::DataStorage {
class BaseProgressData;
}

/// The numbers that follow from the sizes of one growing.
struct TextureGrowingLayout {
    /// Side of the square patches: max(min(textureW, textureH, 64),
    /// min(textureW, textureH) / 4).
    int patchSize = 0;
    /// Overlap of neighbouring patches: patchSize / 4.
    int overlap = 0;
    /// Grid step: patchSize - overlap.
    int step = 0;
    /// Index of the coarsest pyramid level, where the exhaustive search runs.
    int coarsestLevel = 0;
    /// FFT size: powers of two covering the coarsest texture level (rows
    /// follow the texture's x, columns its y).
    int fftRows = 0;
    int fftColumns = 0;
    /// Placements: outputW / step + 1 columns, outputH / step + 1 rows.
    int gridColumns = 0;
    int gridRows = 0;
};

/// The layout for positive sizes.
TextureGrowingLayout textureGrowingLayout(int textureWidth, int textureHeight, int outputWidth, int outputHeight);

/// One patch laid out: its grid cell and where it was cut from the texture.
struct TexturePlacement {
    int column = 0;
    int row = 0;
    Tavil::Detail::PointT<int> texturePosition;
};

/// Grows texture (textureWidth x textureHeight RGB bytes, rows without
/// gaps) into output (outputWidth x outputHeight RGB bytes). Patches go to
/// a regular grid, row by row; the first is the texture's top-left corner,
/// each later one is the block whose overlap with the patches already laid
/// best matches them, merged along a minimal seam. No random numbers: the
/// same texture and size always give the same output.
///
/// Returns true when every output pixel has been written. Returns false,
/// leaving output partly written, when progress (may be null; only its
/// cancel flag is read) is cancelled, when a size is below 1, when a
/// picture's byte count exceeds the int range, or when a work array cannot
/// be allocated.
///
/// The patches are merged on all cores in an order that keeps the result of
/// the row-by-row order: each as soon as the neighbours before it are
/// merged. onPlacement, when set, is called on the calling thread for each
/// merged patch, row by row, as soon as every patch before it is merged,
/// while no patch is being merged (the patches then go in diagonal steps);
/// no further call comes once progress is cancelled.
/// Threads: any thread; calls share nothing but FFTW's planner lock.
bool growTexture(const unsigned char* texture, int textureWidth, int textureHeight, unsigned char* output,
                 int outputWidth, int outputHeight, const Tavil::DataStorage::BaseProgressData* progress,
                 const std::function<void(const TexturePlacement&)>& onPlacement = {});
