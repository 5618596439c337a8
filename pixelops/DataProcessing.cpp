/*
 * Brings calls with one to five argument records into one shape: each reference form gathers the
 * addresses of its records in a local array and passes it with its length to TileDriver::run. The
 * shared-pointer forms test the pointer and then call the reference form with the same number of
 * arguments, so both kinds end in the same run. The array order matters: entry i serves slot i + 1
 * of the operation, because slot 0 is the result.
 */
#include "pixelops/DataProcessing.h"

#include "pixelops/TileDriver.h"

namespace Tavil::DataStorage {

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    BaseProgressData* progress)
{
    // Holds addresses, not copies, and lives in this stack frame; that is enough because the run
    // works in the caller's thread and is over on return.
    const DataProcessingArgument* args[] = {&a1};
    // The count has to match the array, which carries no length once passed as a pointer. With 1
    // here, an operation that also has a slot 2 is refused.
    TileDriver::run(op, result, args, 1, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, BaseProgressData* progress)
{
    // a1 is matched with ArgumentType(1) and a2 with ArgumentType(2), so swapping the entries
    // would check and compute with exchanged arguments.
    const DataProcessingArgument* args[] = {&a1, &a2};
    TileDriver::run(op, result, args, 2, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3, BaseProgressData* progress)
{
    const DataProcessingArgument* args[] = {&a1, &a2, &a3};
    TileDriver::run(op, result, args, 3, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, BaseProgressData* progress)
{
    // Argument tiles are read-locked in this order too, so rearranging the entries would change
    // the locking as well as the slots.
    const DataProcessingArgument* args[] = {&a1, &a2, &a3, &a4};
    TileDriver::run(op, result, args, 4, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, const DataProcessingArgument& a5, BaseProgressData* progress)
{
    const DataProcessingArgument* args[] = {&a1, &a2, &a3, &a4, &a5};
    TileDriver::run(op, result, args, 5, progress);
}

// The shared-pointer forms only forward; a null operation is never run
// (its selector has already reported the refusal).

void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, BaseProgressData* progress)
{
    // A null pointer leaves result and progress untouched, and nothing is returned to say so; a
    // caller that needs to know must test the pointer itself.
    if (op)
        DataProcessing(*op, result, a1, progress);
}

void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2, BaseProgressData* progress)
{
    if (op)
        DataProcessing(*op, result, a1, a2, progress);
}

void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, BaseProgressData* progress)
{
    if (op)
        DataProcessing(*op, result, a1, a2, a3, progress);
}

void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4, BaseProgressData* progress)
{
    if (op)
        DataProcessing(*op, result, a1, a2, a3, a4, progress);
}

void DataProcessing(const SmartPtr<BaseDataProcessing>& op, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4,
                    const DataProcessingArgument& a5, BaseProgressData* progress)
{
    // No reference is added here: the caller's pointer has to keep the operation alive until the
    // run ends.
    if (op)
        DataProcessing(*op, result, a1, a2, a3, a4, a5, progress);
}

} // namespace Tavil::DataStorage
