/*
 * Rewrites the marks in place and fills the matching values in two passes. The first, on the
 * calling thread, settles uniform tiles whole and lists the others; the second runs the
 * per-element kernel over that list in parallel blocks. A cancel during the second pass leaves
 * both channels partly converted.
 */
#include "drawing/StrokeMaskMap.h"

#include "drawing/Parallel.h"
#include "drawing/StrokeMaskKernels.h"

#include <vector>

namespace Tavil::DataStorage {

bool strokeAndMixmap(DataChannel* marks, DataChannel* values, BaseProgressData* progress)
{
    const int columns = marks->gridSize().width;
    std::vector<int> mixed;
    int uniform = 0;
    for (int i = 0; i < marks->tileCount(); ++i) {
        if (!marks->isTileMonotone(i)) {
            mixed.push_back(i);
            continue;
        }
        // Counted before the value is read, so a tile of 255, which changes neither channel, is
        // still a step.
        ++uniform;
        unsigned char mark = 0;
        marks->getTileMonotoneValue(i, &mark);
        // The kernel's cases, for a whole tile.
        if (mark == 0 || mark == 1) {
            const float zero = 0.0f;
            values->tileFill(i, &zero);
        } else if (mark == 2) {
            const unsigned char known = 1;
            const float one = 1.0f;
            marks->tileFill(i, &known);
            values->tileFill(i, &one);
        }
    }
    parallel::StepCounter counter(progress);
    counter.add(uniform);
    const bool complete = parallel::forBlocks(0, int(mixed.size()), 1, progress, [&](int m0, int m1) {
        // One kernel per block, because its position holders move with each tile visited.
        CalcStrokeAndMixmap<float> kernel(marks, values);
        kernel.beginWalk(marks->rect(), nullptr);
        for (int m = m0; m < m1; ++m) {
            const int i = mixed[std::size_t(m)];
            // Row-major index: with 5 columns, tile 13 is column 3, row 2.
            kernel.visitTile({i % columns, i / columns});
        }
        counter.add(m1 - m0);
    });
    if (!complete)
        return false;
    // Only the walked tiles are tested: the others are flagged already.
    marks->markMonotones(marks->rect());
    values->markMonotones(values->rect());
    return !parallel::canceled(progress);
}

} // namespace Tavil::DataStorage
