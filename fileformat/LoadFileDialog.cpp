/*
 * Prepares an open request once and can run it repeatedly. The constructor settles the start
 * folder, the preselected name and the filters; exec writes them into the shared dialog on each
 * run, because another user of that dialog may have changed its mode or filters. After the run the
 * thumbnails are parked and the chosen names are made absolute.
 */
#include "fileformat/LoadFileDialog.h"

#include "appframework/GuiHelpers.h"
#include "appframework/Locations.h"
#include "appframework/ModalDialogRunner.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/SharedFileDialog.h"
#include "fileformat/TavilFileDialog.h"

#include <QDialog>
#include <QFileInfo>

namespace Tavil::Document::FileFormat {

QStringList OpenNameFilters(const QStringList& codecFilters)
{
    QStringList withPatterns;
    QString patterns;
    for (const QString& text : codecFilters) {
        const qsizetype open = text.indexOf(QLatin1Char('('));
        // A text without "(" has no patterns and is left out of both the combined filter and the
        // separate ones.
        if (open < 0)
            continue;
        withPatterns.append(text);
        const qsizetype close = text.indexOf(QLatin1Char(')'), open);
        // For "PNG (*.png)" open is 4 and close is 10, so five characters, "*.png", are taken.
        // Without a closing bracket, -1 takes the rest of the text.
        const QString inside = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        // Blanks, never ";": the dialog lists nothing for "a;b".
        if (!patterns.isEmpty())
            patterns += QLatin1Char(' ');
        patterns += inside;
    }
    QStringList filters;
    filters.append(FileFormatText("Image types") + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    filters.append(withPatterns);
    filters.append(QStringLiteral("All files (*)"));
    return filters;
}

LoadFileDialog::LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& path,
                               bool singleFile)
    : dialog(GetFileDialog(parent, nullptr)), manager(manager), singleFile(singleFile)
{
    if (path.isEmpty()) {
        startFolder = Tavil::Locations::userDocumentsFolder();
    } else {
        const QFileInfo info(path);
        // "/pics/a.png" gives folder "/pics" and name "a.png"; "/pics/" gives "/pics" and no name.
        // When the folder is gone the name is dropped too, since it would mean nothing in the
        // documents folder.
        startFolder = info.absolutePath();
        if (!QFileInfo(startFolder).isDir())
            startFolder = Tavil::Locations::userDocumentsFolder();
        else
            preselectedName = info.fileName();
    }
    Tavil::GUI::fixWindowIcon(dialog);

    QStringList codecFilters;
    for (const FileFormatBase* codec : manager->Codecs())
        codecFilters.append(QString::fromUtf8(codec->SupportedExtensions()));
    nameFilters = OpenNameFilters(codecFilters);

    connect(dialog, &QDialog::finished, this, &LoadFileDialog::OnFinished);
}

bool LoadFileDialog::exec()
{
    dialog->setAcceptMode(TavilFileDialog::AcceptOpen);
    dialog->setDirectory(startFolder);
    dialog->setNameFilters(nameFilters);
    // The shared dialog still holds the last run's name otherwise.
    dialog->lineEdit()->clear();
    dialog->selectFile(preselectedName);
    dialog->iconProvider().SetEnableJobContext(true);
    dialog->setFileMode(singleFile ? TavilFileDialog::ExistingFile : TavilFileDialog::ExistingFiles);

    const int result = Tavil::GUI::runModal(*dialog);
    // A runner may end the run without finishing the dialog.
    OnFinished(result);
    if (result != QDialog::Accepted)
        return false;

    // Replaced only after an accepted run: a cancelled one leaves the earlier list in place, so
    // callers must go by the return value.
    chosenFiles = dialog->selectedFiles();
    if (singleFile && (chosenFiles.isEmpty() || chosenFiles.first().isEmpty())) {
        chosenFiles.clear();
        return false;
    }
    if (chosenFiles.isEmpty())
        return false;
    for (QString& name : chosenFiles)
        name = QFileInfo(name).absoluteFilePath();
    return true;
}

void LoadFileDialog::OnFinished(int)
{
    // Nothing of the folder's thumbnails outlives the run.
    dialog->iconProvider().Park();
}

} // namespace Tavil::Document::FileFormat
