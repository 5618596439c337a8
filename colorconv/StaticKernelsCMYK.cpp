// Static converters whose input is a CMYK code.

#include "colorconv/StaticKernelTable.h"

namespace Tavil::DataStorage::ConvDetail {

// Fixes the CMYK input code as a template argument and hands the output code to the switch for its
// sample kind, which builds a converter holding its own reference to xform.
ProcessingPtr staticFromCMYK(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform)
{
    namespace PF = CMM::PF;
    switch (input) {
    case PF::CMYK8: return staticFromInteger<PF::CMYK8>(output, xform);
    case PF::CMYK16: return staticFromInteger<PF::CMYK16>(output, xform);
    case PF::CMYKExtra8: return staticFromInteger<PF::CMYKExtra8>(output, xform);
    case PF::CMYKExtra16: return staticFromInteger<PF::CMYKExtra16>(output, xform);
    // Float input reaches float outputs only: CMYKFloat to RGB8 falls to the default of
    // staticFromFloat and gives null.
    case PF::CMYKFloat: return staticFromFloat<PF::CMYKFloat>(output, xform);
    case PF::CMYKExtraFloat: return staticFromFloat<PF::CMYKExtraFloat>(output, xform);
    default: return nullptr;
    }
}

} // namespace Tavil::DataStorage::ConvDetail
