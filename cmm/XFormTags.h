#pragma once
// The tables a transform takes from a profile, by rendering intent
// (perceptual, relative colorimetric, saturation, absolute colorimetric).
// Absolute colorimetric uses the relative tables; the mapping between the
// media whites is the PCS stage's.

#include "cmm/IccSignatures.h"

namespace Tavil::CMM::XFormTags {

inline constexpr icTagSignature DeviceToPCS[4] = {icSigAToB0Tag, icSigAToB1Tag, icSigAToB2Tag, icSigAToB1Tag};
inline constexpr icTagSignature PCSToDevice[4] = {icSigBToA0Tag, icSigBToA1Tag, icSigBToA2Tag, icSigBToA1Tag};
inline constexpr icTagSignature Preview[4] = {icSigPreview0Tag, icSigPreview1Tag, icSigPreview2Tag,
                                              icSigPreview1Tag};

} // namespace Tavil::CMM::XFormTags
