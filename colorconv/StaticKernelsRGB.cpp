// Static converters whose input is an RGB code.

#include "colorconv/StaticKernelTable.h"

namespace Tavil::DataStorage::ConvDetail {

// Resolves an RGB input code to its row of compile-time converters, and returns null rather than a
// nearest match when either code has no case.
ProcessingPtr staticFromRGB(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform)
{
    namespace PF = CMM::PF;
    switch (input) {
    case PF::RGB8: return staticFromInteger<PF::RGB8>(output, xform);
    case PF::RGB16: return staticFromInteger<PF::RGB16>(output, xform);
    case PF::RGBExtra8: return staticFromInteger<PF::RGBExtra8>(output, xform);
    case PF::RGBExtra16: return staticFromInteger<PF::RGBExtra16>(output, xform);
    case PF::RGBFloat: return staticFromFloat<PF::RGBFloat>(output, xform);
    case PF::RGBExtraFloat: return staticFromFloat<PF::RGBExtraFloat>(output, xform);
    // staticKernel chooses this function by colour space alone, so a code of that space without a
    // row above ends here.
    default: return nullptr;
    }
}

} // namespace Tavil::DataStorage::ConvDetail
