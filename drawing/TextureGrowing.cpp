#include "drawing/TextureGrowing.h"

#include "core/ProgressData.h"
#include "drawing/MaxFlow.h"
#include "drawing/Parallel.h"
#include "drawing/TextureGrowingPatch.h"
#include "drawing/TextureGrowingSchedule.h"
#include "drawing/TextureGrowingSearch.h"
#include "drawing/TextureGrowingStages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

using Tavil::Detail::PointT;

namespace {

int powerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

bool canceled(const Tavil::DataStorage::BaseProgressData* progress)
{
    return progress && progress->isCanceled();
}

/// The byte count of an RGB picture, when the sizes are positive and it
/// fits the int range that every index of the growing stays within.
bool rgbByteCount(int width, int height, std::size_t& bytes)
{
    if (width < 1 || height < 1)
        return false;
    const std::int64_t count = std::int64_t(width) * std::int64_t(height) * 3;
    if (count > INT_MAX)
        return false;
    bytes = static_cast<std::size_t>(count);
    return true;
}

void copyBlock(const unsigned char* texture, int textureWidth, PointT<int> corner, TexturePatch<unsigned char>& patch)
{
    const std::size_t rowBytes = static_cast<std::size_t>(patch.width) * 3;
    const std::size_t rows = patch.data.size() / rowBytes;
    for (std::size_t v = 0; v < rows; ++v) {
        const std::size_t from = ((corner.y + v) * static_cast<std::size_t>(textureWidth) + corner.x) * 3;
        std::memcpy(patch.data.data() + v * rowBytes, texture + from, rowBytes);
    }
}

} // namespace

TextureGrowingLayout textureGrowingLayout(int textureWidth, int textureHeight, int outputWidth, int outputHeight)
{
    TextureGrowingLayout layout;
    const int shorter = std::min(textureWidth, textureHeight);
    layout.patchSize = std::max(std::min(shorter, 64), shorter / 4);
    layout.overlap = layout.patchSize / 4;
    layout.step = layout.patchSize - layout.overlap;
    // Enough levels for the coarsest patch to be some 8 to 16 pixels wide.
    const float levels = (std::log(static_cast<float>(layout.patchSize)) - 3.0f) / std::log(2.0f);
    layout.coarsestLevel = std::max(static_cast<int>(levels), 1) + 1;
    layout.fftRows = powerOfTwoAtLeast(textureWidth >> layout.coarsestLevel);
    layout.fftColumns = powerOfTwoAtLeast(textureHeight >> layout.coarsestLevel);
    layout.gridColumns = outputWidth / layout.step + 1;
    layout.gridRows = outputHeight / layout.step + 1;
    return layout;
}

bool growTexture(const unsigned char* texture, int textureWidth, int textureHeight, unsigned char* output,
                 int outputWidth, int outputHeight, const Tavil::DataStorage::BaseProgressData* progress,
                 const std::function<void(const TexturePlacement&)>& onPlacement)
{
    std::size_t textureBytes = 0;
    std::size_t outputBytes = 0;
    if (!texture || !output || !rgbByteCount(textureWidth, textureHeight, textureBytes)
        || !rgbByteCount(outputWidth, outputHeight, outputBytes))
        return false;

    try {
        const TextureGrowingLayout layout = textureGrowingLayout(textureWidth, textureHeight, outputWidth, outputHeight);
        // Pixels not covered yet still enter the seam costs next to covered
        // ones; starting from zeros keeps the result independent of whatever
        // the buffer held.
        // Cleared on all cores, so that the first touch of a fresh buffer's
        // pages is shared out too.
        constexpr int clearBlock = 1 << 20;
        const int clearBlocks = int((outputBytes + clearBlock - 1) / clearBlock);
        if (!parallel::forBlocks(0, clearBlocks, 1, progress, [&](int b0, int b1) {
                const std::size_t from = std::size_t(b0) * clearBlock;
                std::memset(output + from, 0, std::min(outputBytes, std::size_t(b1) * clearBlock) - from);
            }))
            return false;

        const TexturePatchSearch search(texture, textureWidth, textureHeight, layout);
        const int size = layout.patchSize;
        MaxFlow flow;
        flow.setResult(output, outputWidth, outputHeight, 3);

        // What one thread needs to place a patch.
        struct Placer {
            TexturePatchSearch::Scratch scratch;
            TexturePatch<unsigned char> patch;
            MaxFlow::Workspace workspace;
        };
        parallel::PerThread<std::unique_ptr<Placer>> placers;
        const int columns = layout.gridColumns, rows = layout.gridRows;
        std::vector<PointT<int>> positions(std::size_t(columns) * std::size_t(rows));

        // Merges cell (column, row); false when cancelled.
        const auto merge = [&](int column, int row) {
            std::unique_ptr<Placer>& placer = placers.local();
            if (!placer)
                placer.reset(new Placer{search.makeScratch(), TexturePatch<unsigned char>(size, size, 3), {}});
            const PointT<int> corner(column * layout.step, row * layout.step);
            PointT<int> position(0, 0);
            if ((column > 0 || row > 0)
                && !search.find(placer->scratch, output, outputWidth, outputHeight, corner, column > 0, row > 0,
                                progress, position))
                return false;
            copyBlock(texture, textureWidth, position, placer->patch);
            const MaxFlowSource source{placer->patch.data.data(), size, size, 3};
            flow.patch(source, PointT<int>(0, 0), corner, size, size, placer->workspace);
            positions[std::size_t(row) * std::size_t(columns) + std::size_t(column)] = position;
            return true;
        };

        // A patch reads and writes only its own cell's block, which overlaps
        // the blocks of its eight neighbours and no other (the step exceeds
        // the overlap). Every cell runs after its west, north-west, north
        // and north-east neighbours, the cells placed before it, and before
        // the others; no two neighbours run at once. So every cell sees
        // exactly what the row-by-row order shows it.
        if (!onPlacement) {
            // Each cell as soon as those neighbours are merged, on every
            // thread that is free.
            CellSchedule schedule(columns, rows);
            const int workers = std::max(1, Tavil::parallelThreads());
            const bool complete = parallel::forBlocks(0, workers, 1, progress, [&](int w0, int w1) {
                for (int w = w0; w < w1; ++w) {
                    int cell = 0;
                    while (schedule.take(cell)) {
                        reportTextureGrowingStage(TextureGrowingStage::MergingCell);
                        bool merged = false;
                        try {
                            merged = !canceled(progress) && merge(cell % columns, cell / columns);
                        } catch (...) {
                            schedule.stop();
                            throw;
                        }
                        if (!merged) {
                            schedule.stop();
                            return;
                        }
                        schedule.finish(cell);
                    }
                }
            });
            return complete && !canceled(progress);
        }

        // With a watcher, in steps: cell (column, row) in step column + 2 row,
        // and the placements reported between steps, row by row, on this
        // thread, while no patch is being merged.
        std::vector<unsigned char> placed(positions.size(), 0);
        std::size_t reported = 0;
        for (int step = 0; step < columns + 2 * (rows - 1); ++step) {
            const int firstRow = std::max(0, (step - columns + 2) / 2);
            const int lastRow = std::min(rows - 1, step / 2);
            const bool complete = parallel::forBlocks(firstRow, lastRow + 1, 1, progress, [&](int r0, int r1) {
                for (int row = r0; row < r1; ++row) {
                    const int column = step - 2 * row;
                    if (!merge(column, row))
                        return;
                    placed[std::size_t(row) * std::size_t(columns) + std::size_t(column)] = 1;
                }
            });
            if (!complete || canceled(progress))
                return false;
            // Placements are reported row by row, as soon as all before them are placed.
            for (; reported < placed.size() && placed[reported]; ++reported) {
                onPlacement(TexturePlacement{int(reported % std::size_t(columns)), int(reported / std::size_t(columns)),
                                             positions[reported]});
                if (canceled(progress))
                    return false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}
