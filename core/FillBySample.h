#pragma once
// Repeats one sample of any byte size over memory: the storage's memset.

namespace Tavil {

/// Writes `count` copies of the `size`-byte sample one after another at
/// dst. Nothing for count <= 0 or size <= 0. `sample` must not lie inside
/// the area written. Sizes 1, 2, 4 and 8 take word stores; dst needs no
/// alignment.
void fillBySample(void* dst, const void* sample, int size, int count);

/// Writes `width` copies of the sample at the start of each of `height`
/// rows, row r starting at dst + r * rowStride bytes. Rows that are
/// contiguous (width * size == rowStride) are filled as one run; the bytes
/// between shorter rows are left alone.
void fillBySample2D(void* dst, const void* sample, int size, int width, int height, int rowStride);

/// Writes the sample at dst + r * rowStride + i * pixelStride for every row
/// r < height and i < width; nothing else is touched.
void fillBySample2D(void* dst, const void* sample, int size, int width, int height, int pixelStride,
                    int rowStride);

} // namespace Tavil
