/*
 * Asks for a save name by setting up the process-wide file dialog, running it modally and turning
 * its selection into one absolute path. The dialog outlives the call, so mode, filter, suffix,
 * folder and name are set anew before each run, and the icon provider's job context is on only
 * during it.
 */
#include "fileformat/SaveNameDialog.h"

#include "appframework/GuiHelpers.h"
#include "appframework/Locations.h"
#include "appframework/ModalDialogRunner.h"
#include "fileformat/FileDialogFilters.h"
#include "fileformat/SharedFileDialog.h"
#include "fileformat/TavilFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>

namespace Tavil::Document::FileFormat {

QString AskSaveFileName(QWidget* parent, const QString& folder, const QString& name, const QString& filter)
{
    TavilFileDialog* dialog = GetFileDialog(parent, nullptr);
    Tavil::GUI::fixWindowIcon(dialog);
    dialog->setAcceptMode(TavilFileDialog::AcceptSave);
    dialog->setFileMode(TavilFileDialog::AnyFile);
    dialog->setConfirmOverwrite(true);
    dialog->setNameFilters({filter});
    const QStringList patterns = qt_clean_filter_list(filter);
    // For "PDF (*.pdf)" the first pattern is "*.pdf". A filter without patterns clears the suffix,
    // so none stays from an earlier run.
    dialog->setDefaultSuffix(patterns.isEmpty() ? QString() : suffixOf(patterns.first()));
    dialog->setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder
                                                                         : Tavil::Locations::userDocumentsFolder());
    // The shared dialog still holds the last run's name otherwise.
    dialog->lineEdit()->clear();
    dialog->selectFile(name);

    dialog->iconProvider().SetEnableJobContext(true);
    const int result = Tavil::GUI::runModal(*dialog);
    dialog->iconProvider().SetEnableJobContext(false);
    if (result != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog->selectedFiles();
    // A folder can come back as the selection; it counts as a cancel.
    if (chosen.isEmpty() || chosen.first().isEmpty() || QFileInfo(chosen.first()).isDir())
        return QString();
    return QFileInfo(chosen.first()).absoluteFilePath();
}

} // namespace Tavil::Document::FileFormat
