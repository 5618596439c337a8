/*
 * Sends each context menu through one runner shared by the whole process.
 */
#include "fileformat/FileDialogMenus.h"

#include <QMenu>

#include <utility>

namespace Tavil::Document::FileFormat {

namespace {

ContextMenuRunner& installedRunner()
{
    // Built on the first call, so it exists whenever it is asked for.
    static ContextMenuRunner runner;
    return runner;
}

} // namespace

void runContextMenu(QMenu& menu, const QPoint& globalPosition)
{
    // An empty std::function tests as false.
    if (const ContextMenuRunner& runner = installedRunner())
        runner(menu, globalPosition);
    else
        menu.exec(globalPosition);
}

ContextMenuRunner setContextMenuRunner(ContextMenuRunner runner)
{
    return std::exchange(installedRunner(), std::move(runner));
}

} // namespace Tavil::Document::FileFormat
