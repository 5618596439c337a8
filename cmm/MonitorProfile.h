#pragma once
// The display's ICC profile as the desktop publishes it. Under X11 a colour
// manager places the profile of screen 0 in the root window's property
// "_ICC_PROFILE" and that of screen n in "_ICC_PROFILE_<n>".

#include <QByteArray>

namespace Tavil::DataStorage {

/// The profile bytes of display `device`; empty when the program does not
/// run under X11 (another Qt platform, no reachable display, no libxcb) or
/// no profile is published. Never blocks on a missing display.
/// Thread-safe: every call uses its own connection.
QByteArray GetProfileDataForDevice(int device);

} // namespace Tavil::DataStorage
