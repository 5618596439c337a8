#pragma once
// Lab colours between CIE L*a*b* values, the normalised form in which they
// travel through the converters as float Lab pixels, and the toolkit's
// colours.
//
// Normalised form: L' = L / 100, a' = (a + 128) / 255.99609375, b' likewise
// (255.99609375 = 65535 / 256), so that L 0..100 and a, b -128..127.996
// map onto 0..1.
//
// Thread safety: any thread; the conversions reach shared state only
// through the profile registry and the transform cache, which lock
// themselves.

#include "cmm/ColorTypes.h"
#include "cmm/Profile.h"
#include "core/SmartPtr.h"

class QColor;

namespace Tavil::DataStorage {

/// Scale of L in the normalised form.
inline constexpr float kLabLScale = 100.0f;
/// Scale of a + 128 and b + 128 in the normalised form.
inline constexpr float kLabABScale = 255.99609375f;

/// Writes the normalised form of `lab` (single precision, no clamping).
void CIELabToTavilLab(const CMM::sCIELab& lab, CMM::sCIELab& normalised);
/// The inverse of CIELabToTavilLab.
void TavilLabToCIELab(const CMM::sCIELab& normalised, CMM::sCIELab& lab);

/// Sets `color` to the opaque RGB value of `lab` in the RGB `profile` (null:
/// the default RGB profile), through the engine without precalculation.
/// Leaves `color` unchanged when no converter can be had.
void CIELabToQColor(const CMM::sCIELab& lab, QColor& color, const SmartPtr<CMM::cProfile>& profile = nullptr);
/// Sets `lab` to the Lab value of the colour's red, green and blue read in
/// the default RGB profile; alpha is ignored. Leaves `lab` unchanged when no
/// converter can be had.
void QColorToCIELab(const QColor& color, CMM::sCIELab& lab);

} // namespace Tavil::DataStorage
