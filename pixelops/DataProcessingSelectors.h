#pragma once
// Selectors: a new operation for the sample-type codes of the channels that
// the caller will pass, in driver order (result first). Each returns the
// only reference to a new object, or null after a critical line naming the
// refused codes. Safe from any thread.

#include "pixelops/BaseDataProcessing.h"

namespace Tavil::DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_invert(int r, int a);
SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_add(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_add_sat(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_sub(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_sub_sat(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_blend(int r, int a, int x);
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol(int r, int a, int b);

/// Codes of the result, x1, a1, x2, a2. Refused in this order: x1 and a1
/// differ ("Assert x1 channelType same as a1 channelType"); a2 is neither
/// x2's type nor 8-bit ("Assert x2 channelType same as a2 channelType or
/// a2_channelType == Type_8bit"); then the code check of
/// tGetDataProcessing5 over (r, x1, x2, a2).
SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int r, int x1, int a1, int x2, int a2);

} // namespace Tavil::DataStorage
