#pragma once
// The profile a decoded plane gets: the file's own when it describes the
// plane's colours, else the default of the plane's colour space. A grey
// plane tagged with an RGB profile (PNG sRGB or cHRM chunks, RGB iCCP or ICC
// tags) would otherwise reach the colour engine with a profile no converter
// can start from.

#include "cmm/Profile.h"
#include "core/Channel.h"

namespace Tavil::Document::FileFormat {

/// `profile` when null or of `space`'s colour data; otherwise the registry's
/// default of `space`, and with a non-null `codec` one critical line naming it.
SmartPtr<CMM::cProfile> FittingProfile(const SmartPtr<CMM::cProfile>& profile, DataStorage::ColorSpace space,
                                       const char* codec);

} // namespace Tavil::Document::FileFormat
