#pragma once
// The colour engine's built-in CMYK profile, made from measured press data
// with the engine's own profile and LUT types: an output profile of version
// 2 with colorimetric (A2B1, B2A1) and perceptual (A2B0, B2A0) tables. The
// A2B tables are the fitted press table itself; the perceptual ones map the
// press black to the PCS black. The B2A tables separate with the rules of
// PressSeparation.
// Reentrant.

#include "PerceptualMapping.h"
#include "PressFit.h"
#include "PressSeparation.h"

#include "cmm/Lut.h"
#include "cmm/Profile.h"

#include <QString>

#include <string>

namespace PressProfile {

/// The characterization data the built-in profile is made from (FOGRA39,
/// coated offset, as Debian's icc-profiles-free installs it).
inline constexpr const char* DefaultMeasurements = "/usr/share/color/icc/FOGRA39L.ti3";

/// Grid points of the Lab-to-CMYK tables.
inline constexpr int PcsToDeviceGridPoints = 33;

/// The fit of the built-in profile.
FitOptions ProfileFitOptions();

/// CMYK to Lab: the press table, colorimetric or (with the separation
/// that knows the press black) perceptual.
Tavil::CMM::cLUT DeviceToPcsTable(const PressTable& table, const PressSeparation* perceptual);
/// Lab to CMYK: colorimetric, or with a mapping perceptual.
Tavil::CMM::cLUT PcsToDeviceTable(const PressSeparation& separation, const PerceptualMapping* perceptual);

/// The whole profile from measurements. Deterministic: the same data give
/// the same bytes. Null, with a message, when the data cannot be fitted.
Tavil::CMM::cProfile::ptr_t BuildPressCmykProfile(const PressMeasurements& measurements, std::string& error);
/// The same from a CGATS file.
Tavil::CMM::cProfile::ptr_t BuildPressCmykProfile(const QString& measurementsPath, std::string& error);

} // namespace PressProfile
