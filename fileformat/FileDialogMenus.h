#pragma once
// The point through which the file dialog's context menus run. By default
// the menu pops up and waits (QMenu::exec); a test installs a runner that
// looks at the menu or triggers one of its actions, so no menu loop blocks it.

#include <functional>

class QMenu;
class QPoint;

namespace Tavil::Document::FileFormat {

using ContextMenuRunner = std::function<void(QMenu&, const QPoint&)>;

void runContextMenu(QMenu& menu, const QPoint& globalPosition);
/// Installs `runner` (empty: exec again); returns the previous one.
ContextMenuRunner setContextMenuRunner(ContextMenuRunner runner);

} // namespace Tavil::Document::FileFormat
