#pragma once
// Tile-wise drivers: run one element-wise operation over a region of a
// result channel from one to five argument channels placed anywhere.

#include "pixelops/BaseDataProcessing.h"
#include "pixelops/DataProcessingRecords.h"

#include "core/ProgressData.h"

namespace Tavil::DataStorage {

/// Runs `op` over result.region, tile by tile in the caller's thread.
///
/// Checks first, changing nothing on failure (each writes one critical
/// line): a null channel in any record; each channel's type against
/// op.ArgumentType of its slot ("Different type of argument%d ( DataChannel:
/// %d, Function: %d )"), slots 1..n only when the region is not empty; and
/// that op has no slot n + 1 (a driver with fewer arguments than its
/// operation; reported with channel type 0).
///
/// Only the part of the region inside the result and every argument is
/// computed (the valid area, found in 64-bit so offsets near the int limits
/// give an empty area, not an overflow). When something was clipped and
/// fillOutside is set, the rest of the region inside the result channel
/// is filled with fillValue.
///
/// Progress (may be null): total = tiles of the run, current counted per
/// result tile; the cancel flag is read after each tile.
///
/// Locking: per piece, argument tiles are read-locked in argument order
/// before the result tile is write-locked; the write lock goes first at the
/// end of each result tile. A read lock on an argument other than the result
/// stays while the next result tiles read the same tile record (one shared
/// single-valued tile, say); all go at the end of the run. The result
/// channel may be an argument at (0, 0).
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    BaseProgressData* progress = nullptr);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, BaseProgressData* progress = nullptr);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    BaseProgressData* progress = nullptr);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, BaseProgressData* progress = nullptr);
void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, const DataProcessingArgument& a5,
                    BaseProgressData* progress = nullptr);

/// The same with the shared pointer; a null pointer runs nothing.
void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, BaseProgressData* progress = nullptr);
void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    BaseProgressData* progress = nullptr);
void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, BaseProgressData* progress = nullptr);
void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4,
                    BaseProgressData* progress = nullptr);
void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4,
                    const DataProcessingArgument& a5, BaseProgressData* progress = nullptr);

} // namespace Tavil::DataStorage
