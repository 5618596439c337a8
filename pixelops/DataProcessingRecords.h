#pragma once
// The argument and result records of a pixel-arithmetic run.

#include "core/DataChannel.h"
#include "core/Rect.h"
#include "core/Region.h"

#include <cstdint>

namespace Tavil::DataStorage {

/// One argument: its channel (not owned, must outlive the call) and where
/// its sample (0, 0) lies in result coordinates. The result sample at
/// (X, Y) is computed from the argument sample at (X − x, Y − y). The result
/// channel itself at (0, 0) makes the run in place.
struct DataProcessingArgument {
    const DataChannel* channel;
    int x;
    int y;
};

/// The target of a run: the channel (not owned), the samples to compute in
/// its coordinates (an owned copy, never changed by a driver), and an
/// optional 8-bit fill, converted to the channel's type, for the parts of
/// the region that some argument does not cover.
struct DataProcessingResult {
    DataProcessingResult(DataChannel* target, const Detail::RectT<int>& rect);
    DataProcessingResult(DataChannel* target, const Detail::tRegion<int>& area);
    /// The channel's whole rectangle (none for a null channel).
    explicit DataProcessingResult(DataChannel* target);

    DataChannel* channel;
    Detail::tRegion<int> region;
    bool fillOutside = false;
    std::uint8_t fillValue = 0;
};

} // namespace Tavil::DataStorage
