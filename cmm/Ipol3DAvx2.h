#pragma once
// Eight pixels at a time through the cells of Ipol3DRuns.cpp, in AVX2, for
// processors that have it (chosen at run time; the build stays x86-64
// baseline). The same integer steps as the SSE2 form (Ipol3DSse2.h), in
// twice the lanes, so the words are those of the per-pixel routines.

#include <cstdint>

namespace Tavil::CMM::Avx2 {

/// Whether this processor runs AVX2 (false where the build is not x86).
bool Available();

enum class Kind : int { Tetrahedral, FourInputs, Trilinear };

/// What the blocks need of the table.
struct Table {
    uint32_t domain;    ///< below 0x10000
    uint32_t stride[4]; ///< of the inputs, first (slowest) first; 0 beyond
    /// The last grid offset from which four words may be read.
    int32_t lastFourWords;
};

/// `blocks` blocks of eight pixels of a run with 3 or 4 outputs. A block
/// whose corners would read past the grid is left unwritten and flagged in
/// skipped[b]. Precondition: Available().
void Blocks(Kind kind, int outputs, const Table& table, const uint16_t* in, int inStride, uint16_t* out,
            int outStride, int blocks, const uint16_t* grid, bool* skipped);

} // namespace Tavil::CMM::Avx2
