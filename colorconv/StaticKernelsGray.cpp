// Static converters whose input is a Gray code.

#include "colorconv/StaticKernelTable.h"

namespace Tavil::DataStorage::ConvDetail {

// Picks the converter for a Gray input in two steps, the input code here and the output code in
// the called template, so each case added here instantiates a converter for every output that
// template lists.
ProcessingPtr staticFromGray(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform)
{
    namespace PF = CMM::PF;
    switch (input) {
    // The four integer rows give 4 x 16 pairs and the two float rows 2 x 8: 80 of the table's 320.
    case PF::Gray8: return staticFromInteger<PF::Gray8>(output, xform);
    case PF::Gray16: return staticFromInteger<PF::Gray16>(output, xform);
    case PF::GrayExtra8: return staticFromInteger<PF::GrayExtra8>(output, xform);
    case PF::GrayExtra16: return staticFromInteger<PF::GrayExtra16>(output, xform);
    case PF::GrayFloat: return staticFromFloat<PF::GrayFloat>(output, xform);
    case PF::GrayExtraFloat: return staticFromFloat<PF::GrayExtraFloat>(output, xform);
    default: return nullptr;
    }
}

} // namespace Tavil::DataStorage::ConvDetail
