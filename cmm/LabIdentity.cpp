/*
 * Builds an abstract Lab-to-Lab profile by setting both table tags from one three-channel LUT
 * without grid or stage flags, so no stage alters the values.
 */
#include "cmm/LabIdentity.h"

#include "cmm/Lut.h"

namespace Tavil::CMM {

cProfile::ptr_t LabIdentityProfile()
{
    cProfile::ptr_t lab(new cProfile);
    lab->SetDeviceClass(icSigAbstractClass);
    lab->SetColorSpace(icSigLabData);
    lab->SetPCS(icSigLabData);
    lab->SetTag(icSigMediaWhitePointTag, D50XYZ());
    const cLUT identity(0, 3, 3, false);
    lab->SetTag(icSigAToB0Tag, identity);
    lab->SetTag(icSigBToA0Tag, identity);
    return lab;
}

} // namespace Tavil::CMM
