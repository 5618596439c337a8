/*
 * Holds one replaceable runner for the process; runModal uses it when set, otherwise exec().
 */
#include "appframework/ModalDialogRunner.h"

#include <QDialog>

namespace Tavil::GUI {

namespace {

ModalDialogRunner& installedRunner()
{
    static ModalDialogRunner runner;
    return runner;
}

} // namespace

int runModal(QDialog& dialog)
{
    const ModalDialogRunner& runner = installedRunner();
    return runner ? runner(dialog) : dialog.exec();
}

ModalDialogRunner setModalDialogRunner(ModalDialogRunner runner)
{
    ModalDialogRunner previous = std::move(installedRunner());
    // Assigned even when empty, because a moved-from std::function has an unspecified state.
    installedRunner() = std::move(runner);
    return previous;
}

} // namespace Tavil::GUI
