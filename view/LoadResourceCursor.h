#pragma once
// The view's cursors from the resource bundles.

#include <QCursor>

namespace Tavil::DataStorage {

/// ":/cursors/" + name, else ":/cursors/Resources/" + name, with the hot
/// spot given (-1, -1 centres it); the arrow and a critical line when
/// neither exists.
QCursor LoadResourceCursor(const char* name, int hotX = -1, int hotY = -1);

} // namespace Tavil::DataStorage
