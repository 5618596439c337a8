#pragma once
// Black point detection: the darkest colour a profile reproduces for a
// rendering intent, measured through small auxiliary transforms run on one
// colour. Used for black point compensation.
// Reentrant: builds and releases its own transforms.

#include "cmm/ColorTypes.h"
#include "cmm/IccSignatures.h"

namespace Tavil::CMM {

class cProfile;

/// Writes the black point as XYZ, relative to the profile's media white
/// unless `relativeToD50`; `lab` is the D50 Lab identity profile. False, with
/// a zero black, when the profile cannot be evaluated for the intent.
bool DetectBlackPoint(sCIEXYZ& black, const cProfile& profile, icRenderingIntent intent, bool relativeToD50,
                      const cProfile& lab);

} // namespace Tavil::CMM
