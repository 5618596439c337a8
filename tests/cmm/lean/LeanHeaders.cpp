// Built against lumbra_core alone: image storage may hold profiles,
// transforms and converters and use their inline and virtual members without
// linking the colour libraries. A link error here breaks that rule.

#include "cmm/Profile.h"
#include "cmm/XForm.h"
#include "colorconv/Processing.h"

namespace {

int colorSpaceOf(const Tavil::CMM::cProfile::ptr_t& profile)
{
    return profile ? int(profile->GetColorSpace()) : 0;
}

unsigned convert(const Tavil::SmartPtr<Tavil::CMM::cProcessing>& converter, const void* in, void* out)
{
    if (!converter)
        return 0;
    converter->Do(in, out, 1);
    const Tavil::CMM::cXForm* xform = converter->GetXForm();
    return xform->GetInputFormat() ^ xform->GetOutputFormat();
}

} // namespace

int main()
{
    const Tavil::CMM::cProfile::ptr_t noProfile;
    const Tavil::SmartPtr<Tavil::CMM::cProcessing> noConverter;
    return colorSpaceOf(noProfile) + int(convert(noConverter, nullptr, nullptr));
}
