#pragma once
// The name of a file to write that is not an image (a print kept as a PDF),
// asked through the shared file dialog: save mode, one name filter whose
// suffix a bare name gets, and the question before replacing a file.

#include <QString>

class QWidget;

namespace Tavil::Document::FileFormat {

/// The chosen absolute path, or an empty text when the user cancelled.
/// `folder` is where the dialog starts (the documents folder when empty or
/// gone), `name` the proposed file name, `filter` a name filter such as
/// "PDF (*.pdf)". `parent` is used only when the shared dialog is created.
QString AskSaveFileName(QWidget* parent, const QString& folder, const QString& name, const QString& filter);

} // namespace Tavil::Document::FileFormat
