#pragma once
// Converting large pixel runs and images on all cores: the run (or the
// rows) is cut into pieces of a fixed size that the parallel runtime hands
// to its worker threads; each piece is one call of the converter's Do.
//
// The cut depends only on the sizes, never on the number of threads, so
// one thread and many give the same bytes; a converter's pixels do not
// depend on each other, so these are also the bytes of one Do call.
//
// Thread safety: converters are immutable and their Do may run on several
// threads at once (colorconv/Processing.h); the caller must not touch the
// two buffers until the call returns.

#include "colorconv/Processing.h"

#include <cstddef>
#include <cstdint>

namespace Tavil::DataStorage {

/// Pixels per piece: enough work to outweigh handing a piece to a thread.
inline constexpr std::int64_t kParallelPiecePixels = 16384;

/// Converts `count` pixels from `source` (the transform's input layout)
/// into `destination` (its output layout). Nothing for count <= 0 or a
/// converter without a transform.
void DoParallel(const CMM::cProcessing& converter, const void* source, void* destination, std::int64_t count);

/// Converts `height` rows of `width` pixels; row y starts y * sourceStride
/// bytes after `source` and y * destinationStride bytes after
/// `destination`. Each row is converted by one Do call, as a loop over the
/// rows would.
void DoRowsParallel(const CMM::cProcessing& converter, const void* source, std::ptrdiff_t sourceStride,
                    void* destination, std::ptrdiff_t destinationStride, int width, int height);

} // namespace Tavil::DataStorage
