#pragma once
// The front end of colour conversion: two pixel formats with their profiles
// become a converter of pixel runs, or none.
//
// Lean on purpose: storage's templates (core/AutoConvertingCopy.h) call
// these declarations, so this header includes only core/ headers, the lean
// cmm/ headers and colorconv/Processing.h. Code that calls them links
// lumbra_colorconv.
//
// Thread safety: any thread may call both functions; they reach shared
// state only through the profile registry and the transform cache, which
// lock themselves. A returned converter is immutable.

#include "cmm/IccSignatures.h"
#include "cmm/Profile.h"
#include "cmm/XForm.h"
#include "colorconv/Processing.h"
#include "core/PixelFormat.h"
#include "core/SmartPtr.h"

namespace Tavil::DataStorage {

/// Intent, proofing intent or flags "use the transform cache's default".
inline constexpr icRenderingIntent kDefaultIntent = icRenderingIntent(0xFFFFFFFFu);
inline CMM::XFormFlags defaultXFormFlags()
{
    return CMM::XFormFlags::fromInt(0xFFFFFFFFu);
}

/// A converter from `input` pixels in `inputProfile` to `output` pixels in
/// `outputProfile`, through the cached transform of that request. A null
/// profile stands for the registry's default profile of its format's colour
/// space. Profiles compare by object identity.
///
/// Null means no colour conversion: the two profiles are one object (after
/// the defaults are filled in) and the colour spaces are equal (sample
/// types and channel order may still differ: the caller converts those);
/// or none can be made: a colour space without a default profile, a format
/// without a pixel-format code (Indexed, double samples, mixed types, two
/// or more extras), or no valid transform. Diagnostics come only from
/// below (the code builder, the engine).
SmartPtr<CMM::cProcessing> GetProcessingCMM(const PixelFormat& input, SmartPtr<CMM::cProfile> inputProfile,
                                            const PixelFormat& output, SmartPtr<CMM::cProfile> outputProfile,
                                            icRenderingIntent intent = kDefaultIntent,
                                            icRenderingIntent proofingIntent = kDefaultIntent,
                                            CMM::XFormFlags flags = defaultXFormFlags());

/// The converter for a transform, built anew on every call: the static
/// converter of its pair of codes when there is one, else the generic one.
/// Null, with a critical line, for a null or invalid transform ("XForm not
/// valid\n", tested first), a code with bit 12 or the flavour bit ("Pixel
/// format not supported\n"), and codes the generic converter cannot serve
/// (see cDefCMMProcessing::Create). The converter holds a reference to the
/// transform.
SmartPtr<CMM::cProcessing> GetXFormProcessing(const SmartPtr<CMM::cXForm>& xform);

} // namespace Tavil::DataStorage
