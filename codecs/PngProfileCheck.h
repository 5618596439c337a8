#pragma once
// Whether libpng will write a profile as an iCCP chunk. libpng checks the
// profile itself (header, tag table, PCS illuminant D50, colour space
// against the colour type) and fails the whole save on a profile it
// refuses, so the writer and the save panel ask first.

#include "cmm/Profile.h"

#include <QByteArray>

namespace Tavil::Document::FileFormat {

/// The iCCP keyword of a profile: its description made a valid keyword (1
/// to 79 printable Latin-1 characters, single spaces inside only), else
/// "ICC profile".
QByteArray PngProfileKeyword(const CMM::cProfile& profile);

/// The profile's bytes as they would be embedded.
QByteArray PngProfileBytes(const CMM::cProfile& profile);

/// True when libpng takes `icc` (the saved profile) with keyword `name` for
/// an image of PNG colour type `colorType`. Logs nothing.
bool PngTakesProfile(const QByteArray& icc, const QByteArray& name, int colorType);
bool PngTakesProfile(const CMM::cProfile& profile, int colorType);

} // namespace Tavil::Document::FileFormat
