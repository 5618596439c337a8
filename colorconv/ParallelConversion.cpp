/*
 * Splits a conversion among TBB's worker threads. DoParallel cuts one contiguous run by pixel
 * count, while DoRowsParallel groups whole rows, so each side can have its own stride. In both, a
 * piece derives its source and destination addresses from its own index, so pieces need no shared
 * counter and may run in any order.
 */
#include "colorconv/ParallelConversion.h"

#include "colorconv/PixelFormatCode.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>

namespace Tavil::DataStorage {

void DoParallel(const CMM::cProcessing& converter, const void* source, void* destination, std::int64_t count)
{
    const CMM::cXForm* xform = converter.GetXForm();
    if (!xform || count <= 0)
        return;
    const auto inputSize = std::int64_t(CMM::PF::pixelSizeOf(xform->GetInputFormat()));
    const auto outputSize = std::int64_t(CMM::PF::pixelSizeOf(xform->GetOutputFormat()));
    const auto* in = static_cast<const unsigned char*>(source);
    auto* out = static_cast<unsigned char*>(destination);
    // Rounded up so that a short tail gets its own piece: 40000 pixels give 56383 / 16384 = 3
    // pieces, of 16384, 16384 and 7232 pixels.
    const std::int64_t pieces = (count + kParallelPiecePixels - 1) / kParallelPiecePixels;
    // The simple partitioner with a grain of one piece runs exactly these
    // pieces, whatever the number of threads.
    tbb::parallel_for(
        tbb::blocked_range<std::int64_t>(0, pieces, 1),
        [&](const tbb::blocked_range<std::int64_t>& range) {
            for (std::int64_t piece = range.begin(); piece != range.end(); ++piece) {
                const std::int64_t first = piece * kParallelPiecePixels;
                // The minimum is at most 16384, so narrowing the 64-bit count to Do's int cannot
                // overflow.
                const int n = int(std::min(kParallelPiecePixels, count - first));
                converter.Do(in + first * inputSize, out + first * outputSize, n);
            }
        },
        tbb::simple_partitioner());
}

void DoRowsParallel(const CMM::cProcessing& converter, const void* source, std::ptrdiff_t sourceStride,
                    void* destination, std::ptrdiff_t destinationStride, int width, int height)
{
    if (!converter.GetXForm() || width <= 0 || height <= 0)
        return;
    const auto* in = static_cast<const unsigned char*>(source);
    auto* out = static_cast<unsigned char*>(destination);
    // A width of 1000 gives 16384 / 1000 = 16, and TBB halves the row range until each part holds
    // at most 16 rows. A width above 16384 would divide to 0, but the grain size must be positive,
    // hence the lower limit of one row.
    const int rowsPerPiece = int(std::max<std::int64_t>(1, kParallelPiecePixels / width));
    tbb::parallel_for(
        tbb::blocked_range<int>(0, height, rowsPerPiece),
        [&](const tbb::blocked_range<int>& rows) {
            for (int y = rows.begin(); y != rows.end(); ++y)
                converter.Do(in + y * sourceStride, out + y * destinationStride, width);
        },
        tbb::simple_partitioner());
}

} // namespace Tavil::DataStorage
