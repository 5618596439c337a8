/*
 * Builds the target record from a rectangle, a region or the channel's own extent, with the
 * outside fill off.
 */
#include "pixelops/DataProcessingRecords.h"

namespace Tavil::DataStorage {

DataProcessingResult::DataProcessingResult(DataChannel* target, const Detail::RectT<int>& rect)
    : channel(target), region(rect)
{
}

DataProcessingResult::DataProcessingResult(DataChannel* target, const Detail::tRegion<int>& area)
    : channel(target), region(area)
{
}

DataProcessingResult::DataProcessingResult(DataChannel* target) : channel(target)
{
    // Guards the dereference; a null channel is left for the driver to report.
    if (target)
        region = target->rect();
}

} // namespace Tavil::DataStorage
