/*
 * Complements one argument channel sample by sample and converts the outcome to the result type.
 * The selector creates the member for two run-time codes, ArgumentType tells which channel types
 * it fits, and Do runs the row loop.
 */
#include "pixelops/Invert.h"

#include "pixelops/DataProcessingSelectors.h"
#include "pixelops/ElementLoops.h"
#include "pixelops/GenericSelectors.h"
#include "pixelops/OperationSlots.h"
#include "pixelops/SampleMath.h"

namespace Tavil::DataStorage {

using namespace SampleMath;

template <int R, int A>
DataProcessing_invert<R, A>::DataProcessing_invert() = default;

template <int R, int A>
DataProcessing_invert<R, A>::~DataProcessing_invert() = default;

template <int R, int A>
int DataProcessing_invert<R, A>::ArgumentType(int slot) const
{
    // Slot 0 gives R and slot 1 gives A; the 0 for slot 2 shows that one argument is all it takes.
    return codeOfSlot<R, A>(slot);
}

// With A 8-bit and R 16-bit, 55 becomes 200 and then 200 · 257 = 51400. The cast back to TA is
// needed because integer subtraction yields int, which would select the wrong conversion.
template <int R, int A>
void DataProcessing_invert<R, A>::Do(void* dst, const void* a, const Detail::SizeT<int>& size) const
{
    using TA = Sample<A>;
    // The complement comes first, in A's own type.
    ElementLoops::forEach<Sample<R>, TA>(dst, a, size,
                                         [](TA v) { return convert<Sample<R>>(TA(fullValue<TA> - v)); });
}

template class DataProcessing_invert<-1, -1>;
template class DataProcessing_invert<-1, -2>;
template class DataProcessing_invert<-1, -3>;
template class DataProcessing_invert<-2, -1>;
template class DataProcessing_invert<-2, -2>;
template class DataProcessing_invert<-2, -3>;
template class DataProcessing_invert<-3, -1>;
template class DataProcessing_invert<-3, -2>;
template class DataProcessing_invert<-3, -3>;

SmartPtr<BaseDataProcessing> GetDataProcessing_invert(int r, int a)
{
    return tGetDataProcessing<DataProcessing_invert>(r, a);
}

} // namespace Tavil::DataStorage
