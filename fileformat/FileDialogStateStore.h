#pragma once
// Where the file dialog's state record lives: the toolkit maker's settings
// store of the user scope (organisation "Trolltech", no application name),
// group "Qt", entry "filedialog". One record serves every dialog of every run.

#include <QByteArray>

namespace Tavil::Document::FileFormat {

QByteArray readStoredDialogState();
void storeDialogState(const QByteArray& record);

} // namespace Tavil::Document::FileFormat
