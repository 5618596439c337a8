#pragma once
// The one file dialog of the process, shared by every open and save dialog:
// created on first use and kept, so its views, history and places carry
// over from use to use. GUI thread only.

#include <QSize>

class QWidget;

namespace Tavil::Document::FileFormat {

class SaveFileDialog;
class TavilFileDialog;

/// The shared dialog, resized to the size it had when it was created and
/// recording `saveDialog` (null when opening) as its current save dialog.
/// `parent` is used only when the dialog is created.
TavilFileDialog* GetFileDialog(QWidget* parent, SaveFileDialog* saveDialog);

/// The shared dialog's size right after it was created; (-1, -1) before.
QSize SharedFileDialogFirstSize();

} // namespace Tavil::Document::FileFormat
