#pragma once
// The colour engine's built-in CMYK profile, made from the press model with
// the engine's own profile and LUT builders: an output profile of version 2
// with colorimetric (A2B1, B2A1) and perceptual (A2B0, B2A0) tables. The
// perceptual tables also map the press's black to the PCS black.
// Reentrant.

#include "cmm/Lut.h"
#include "cmm/Profile.h"

namespace PressProfile {

class PressModel;
class PressSeparation;
struct Xyz;

/// Grid points of the CMYK-to-Lab and the Lab-to-CMYK tables.
inline constexpr int DeviceToPcsGridPoints = 11;
inline constexpr int PcsToDeviceGridPoints = 25;

/// The whole profile. Deterministic: the same build gives the same bytes.
Tavil::CMM::cProfile::ptr_t BuildPressCmykProfile();

/// The CMYK-to-Lab table: colorimetric, or perceptual with the press black
/// of PressBlack scaled to the PCS black.
Tavil::CMM::cLUT DeviceToPcsTable(const PressModel& model, const Xyz* perceptualBlack);

/// The darkest colour the press prints, media-relative XYZ: the separation
/// of the PCS black. Perceptual tables scale it to black.
Xyz PressBlack(const PressSeparation& separation);

/// One node of a Lab-to-CMYK table: the 16-bit CMYK for a version 2 Lab
/// node; colorimetric, or perceptual with the press black of PressBlack.
void SeparateNode(const PressSeparation& separation, const uint16_t* lab, uint16_t* cmyk,
                  const Xyz* perceptualBlack);

} // namespace PressProfile
