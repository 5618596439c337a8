#pragma once
// The one point through which every modal dialog of the program runs. By
// default it calls QDialog::exec; a test installs a runner that drives the
// dialog (keys, clicks) and returns the dialog's result code, so no modal
// loop ever blocks it. GUI thread only.

#include <functional>

class QDialog;

namespace Tavil::GUI {

using ModalDialogRunner = std::function<int(QDialog&)>;

/// Runs `dialog` modally through the installed runner; returns its result code.
int runModal(QDialog& dialog);

/// Installs `runner`; an empty one restores exec. Returns the previous runner
/// (empty when exec was in place).
ModalDialogRunner setModalDialogRunner(ModalDialogRunner runner);

} // namespace Tavil::GUI
