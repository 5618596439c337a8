// A transform turned into a device-link profile.

#include "cmm/Profile.h"

#include "cmm/Lut.h"
#include "cmm/XForm.h"

namespace Tavil::CMM {

namespace {

/// Makes CreateDeviceLink pick the class that suits the two colour spaces.
constexpr int GuessDeviceClass = 0x800;

bool isPCS(icColorSpaceSignature space)
{
    return space == icSigXYZData || space == icSigLabData;
}

bool hasTable(const cLUT& lut)
{
    return lut.Inputs() > 0 && lut.Outputs() > 0 && !lut.Grid().empty();
}

} // namespace

cProfile::ptr_t cProfile::CreateDeviceLink(const cXForm& transform, int flags)
{
    // An invalid transform has nothing to sample: a table from it would
    // hold no colours, only whatever the grid started with.
    if (!transform.IsValid())
        return nullptr;
    const icColorSpaceSignature in = transform.GetInputColorSpace();
    const icColorSpaceSignature out = transform.GetOutputColorSpace();

    ptr_t profile(new cProfile);
    profile->SetTag<QString>(icSigProfileDescriptionTag, QStringLiteral("Device link"));
    profile->SetTag<QString>(icSigDeviceModelDescTag, QStringLiteral("Device link built-in"));

    icProfileClassSignature deviceClass = icSigLinkClass;
    icColorSpaceSignature colorSpace = in;
    icColorSpaceSignature pcs = out;
    if (flags & GuessDeviceClass) {
        if (isPCS(in)) {
            if (isPCS(out)) {
                deviceClass = icSigAbstractClass;
            } else {
                // PCS to device is what an output profile's B2A table does.
                deviceClass = icSigOutputClass;
                colorSpace = out;
                pcs = in;
            }
        } else if (isPCS(out)) {
            deviceClass = icSigInputClass;
        }
    }
    profile->SetDeviceClass(deviceClass);
    profile->SetColorSpace(colorSpace);
    profile->SetPCS(pcs);
    profile->SetRenderingIntent(transform.GetIntent());
    profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, D50XYZ());

    cLUT lut;
    if (hasTable(transform.GetDeviceLink()))
        lut = transform.GetDeviceLink();
    else
        transform.PrecalculateDeviceLink(lut, XFormFlags::fromInt(uint32_t(flags)));
    if (!hasTable(lut))
        return nullptr;
    profile->SetTag<cLUT>(deviceClass == icSigOutputClass ? icSigBToA0Tag : icSigAToB0Tag, lut);
    return profile;
}

} // namespace Tavil::CMM
