/*
 * Checks the alpha codes, then picks the blend class; a mismatch is logged and yields null, which
 * callers must expect.
 */
#include "pixelops/Blend.h"
#include "pixelops/DataProcessingSelectors.h"
#include "pixelops/GenericSelectors.h"

namespace Tavil::DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int r, int x1, int a1, int x2, int a2)
{
    if (x1 != a1) {
        qCritical("Assert x1 channelType same as a1 channelType\n");
        return nullptr;
    }
    // For x2 = -2, a2 may be -2 or -1 but not -3.
    if (x2 != a2 && a2 != -1) {
        qCritical("Assert x2 channelType same as a2 channelType or a2_channelType == Type_8bit\n");
        return nullptr;
    }
    // a1 is left out because it equals x1 by now.
    return tGetDataProcessing5<DataProcessing_blend>(r, x1, x2, a2);
}

} // namespace Tavil::DataStorage
