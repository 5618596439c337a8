// Static converters whose input is a Lab code.

#include "colorconv/StaticKernelTable.h"

namespace Tavil::DataStorage::ConvDetail {

// Maps a Lab input code and an output code to a newly made converter; xform must already carry
// exactly these two codes, because the codes alone decide which layouts are compiled in.
ProcessingPtr staticFromLab(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform)
{
    namespace PF = CMM::PF;
    switch (input) {
    // Integer widths mix freely: Lab8 to RGB16 has a converter, while Lab8 to RGBFloat gives null.
    case PF::Lab8: return staticFromInteger<PF::Lab8>(output, xform);
    case PF::Lab16: return staticFromInteger<PF::Lab16>(output, xform);
    case PF::LabExtra8: return staticFromInteger<PF::LabExtra8>(output, xform);
    case PF::LabExtra16: return staticFromInteger<PF::LabExtra16>(output, xform);
    case PF::LabFloat: return staticFromFloat<PF::LabFloat>(output, xform);
    case PF::LabExtraFloat: return staticFromFloat<PF::LabExtraFloat>(output, xform);
    default: return nullptr;
    }
}

} // namespace Tavil::DataStorage::ConvDetail
