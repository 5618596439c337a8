// Names, filters, the accept button and acceptance of the file dialog.

#include "fileformat/TavilFileDialog.h"

#include "appframework/ModalDialogRunner.h"
#include "fileformat/FileDialogFilters.h"
#include "fileformat/FileFormatTexts.h"

#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <unistd.h>

namespace Tavil::Document::FileFormat {

namespace {

bool isFolderMode(TavilFileDialog::FileMode mode)
{
    return mode == TavilFileDialog::Directory || mode == TavilFileDialog::DirectoryOnly;
}

// Tests only the text, with no look at the disk: "//host/share" and anything starting with a
// backslash match, "/home/u" does not.
bool startsLikeNetworkPath(const QString& text)
{
    return text.startsWith(QLatin1String("//")) || text.startsWith(QLatin1Char('\\'));
}

} // namespace

// The filter box and m_nameFilters are filled in the same order, so an index in the box is also an
// index in the list. An empty list just empties the box and leaves the model's patterns as they
// were.
void TavilFileDialog::setNameFilters(const QStringList& filters)
{
    m_nameFilters = filters;
    fileTypeCombo->clear();
    if (filters.isEmpty())
        return;
    // Only the shown text is shortened. m_nameFilters keeps the full filters, which
    // _q_useNameFilter needs to get the patterns.
    if (testOption(HideNameFilterDetails)) {
        for (const QString& filter : filters)
            fileTypeCombo->addItem(filterDescription(filter));
    } else {
        fileTypeCombo->addItems(filters);
    }
    _q_useNameFilter(0);
}

void TavilFileDialog::_q_useNameFilter(int index)
{
    // The box can hold one entry more than the list. With three known filters, index 3 takes the
    // text of the last box entry as a fourth filter, and the range check below then lets it
    // through.
    if (index == m_nameFilters.size() && fileTypeCombo->count() > 0)
        m_nameFilters.append(fileTypeCombo->itemText(fileTypeCombo->count() - 1));
    if (index < 0 || index >= m_nameFilters.size())
        return;
    const QStringList patterns = qt_clean_filter_list(m_nameFilters.at(index));
    if (m_acceptMode == AcceptSave) {
        // Only the first pattern of a filter decides the new extension. A name typed without an
        // extension stays as it is.
        const QString newExtension = patterns.isEmpty() ? QString() : suffixOf(patterns.first());
        QString text = fileNameEdit->text();
        const QString typedExtension = suffixOf(text);
        if (!newExtension.isEmpty() && !typedExtension.isEmpty()) {
            // Cuts by length from the end, so the same letters earlier in the name survive:
            // "doc.doc" becomes "doc.docx" when the filter changes from doc to docx.
            text.replace(text.size() - typedExtension.size(), typedExtension.size(), newExtension);
            // A file picked in the list wins over the field when the dialog
            // ends: the old name must not stay picked beside the new one.
            listView->selectionModel()->clear();
            fileNameEdit->setText(text);
        }
    }
    m_model->setNameFilters(patterns);
}

void TavilFileDialog::selectNameFilter(const QString& filter)
{
    // The box is searched by what it shows, so the filter has to be shortened in the same way as
    // in setNameFilters. A filter that is not found changes nothing.
    const QString shown = testOption(HideNameFilterDetails) ? filterDescription(filter) : filter;
    const int index = fileTypeCombo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    fileTypeCombo->setCurrentIndex(index);
    // Called directly because setCurrentIndex sends no change signal when the entry is already the
    // current one.
    _q_useNameFilter(fileTypeCombo->currentIndex());
}

// Folders and drives stay visible in both cases so that the user can still move around. Directory
// mode keeps files in view; only DirectoryOnly removes them, even if the caller asked for them.
QDir::Filters TavilFileDialog::filterForMode(QDir::Filters filters) const
{
    if (m_fileMode == DirectoryOnly)
        return (filters | QDir::Dirs | QDir::Drives | QDir::AllDirs) & ~QDir::Files;
    return filters | QDir::Dirs | QDir::Files | QDir::Drives | QDir::AllDirs;
}

QStringList TavilFileDialog::typedFiles() const
{
    const QString text = fileNameEdit->text();
    QStringList names;
    // Without quotes the whole text is one name, spaces included. An empty text therefore still
    // gives one entry, which is why selectedFiles() checks the field before it calls this.
    if (!text.contains(QLatin1Char('"'))) {
        names.append(text);
    } else {
        const QStringList parts = text.split(QLatin1Char('"'));
        // Text between quotes lands at the odd positions: "a.txt" "b.txt" splits into an empty
        // part, a.txt, a space, b.txt and an empty part. A missing last quote still gives its
        // name.
        for (int i = 1; i < parts.size(); i += 2)
            names.append(parts.at(i));
    }
    return addDefaultSuffixToFiles(names);
}

// Turns names into full paths under the model's root. With root /home/u and suffix txt, "note"
// becomes /home/u/note.txt, "note.md" keeps its own ending, and an existing folder "docs" becomes
// /home/u/docs.
QStringList TavilFileDialog::addDefaultSuffixToFiles(const QStringList& names) const
{
    const QString root = m_model->rootPath();
    QStringList result;
    for (QString name : names) {
        const bool relative = QFileInfo(name).isRelative();
        const QString absolute = !relative ? name : root.endsWith(QLatin1Char('/')) ? root + name
                                                                                  : root + QLatin1Char('/') + name;
        // A typed folder is looked for where the name will be used (the
        // current folder), not in the program's working folder.
        if (!m_defaultSuffix.isEmpty() && !QFileInfo(absolute).isDir() && !name.contains(QLatin1Char('.')))
            name += QLatin1Char('.') + m_defaultSuffix;
        if (relative)
            name = root.endsWith(QLatin1Char('/')) ? root + name : root + QLatin1Char('/') + name;
        result.append(name);
    }
    return result;
}

// The whole text after the dollar sign is taken as the variable's name. A variable that is not set
// gives an empty string; a lone "$" or any other text comes back unchanged.
QString TavilFileDialog::getEnvironmentVariable(const QString& text)
{
    if (text.size() > 1 && text.startsWith(QLatin1Char('$')))
        return QString::fromLocal8Bit(qgetenv(text.mid(1).toLatin1().constData()));
    return text;
}

int TavilFileDialog::maxNameLength(const QString& folder)
{
    // pathconf gives a negative value both on failure and when there is no limit. Both become -1,
    // which callers read as "do not check the length".
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit < 0 || limit > INT_MAX ? -1 : int(limit);
}

// Three sources in falling order: rows picked in the list, then the name field, then the current
// folder. The two existing-file modes skip the last one, so there the result can be empty, which
// turns the accept button off and makes accept() do nothing.
QStringList TavilFileDialog::selectedFiles() const
{
    QStringList files;
    for (const QModelIndex& index : listView->selectionModel()->selectedRows(0))
        files.append(m_model->filePath(index));
    if (files.isEmpty() && !fileNameEdit->text().isEmpty())
        files = typedFiles();
    if (files.isEmpty() && m_fileMode != ExistingFile && m_fileMode != ExistingFiles)
        files.append(rootFilePath());
    return files;
}

void TavilFileDialog::selectFile(const QString& name)
{
    if (name.isEmpty())
        return;
    QString path = name;
    if (QFileInfo(name).isRelative()) {
        const QString root = m_model->rootPath();
        path = root.endsWith(QLatin1Char('/')) ? root + name : root + QLatin1Char('/') + name;
    } else if (QFileInfo(name).absolutePath() != m_model->rootPath()) {
        // The folder must change first, because the root path is read again below to shorten the
        // name.
        setDirectory(QFileInfo(name).absolutePath());
    }
    // While the user is typing in the field, its text is left alone in both branches below.
    const bool typing = isVisible() && fileNameEdit->hasFocus();
    // A selection left from before would otherwise win over the new name
    // in selectedFiles().
    listView->selectionModel()->clear();
    const QModelIndex index = m_model->index(path);
    if (index.isValid()) {
        if (!typing)
            fileNameEdit->setText(m_model->fileName(index));
        return;
    }
    // A new name in the current folder shows without its folder; left with
    // its separator it would read as a name at the top of the file system.
    QString text = name;
    const QString root = m_model->rootPath();
    if (QFileInfo(name).isAbsolute() && !root.isEmpty()) {
        // The closing slash keeps /home/u from matching /home/user/x. With it, /home/u/new.txt is
        // shown as new.txt.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (text.startsWith(prefix))
            text = text.mid(prefix.size());
    }
    if (!typing)
        fileNameEdit->setText(text);
}

QModelIndex TavilFileDialog::select(const QModelIndex& index) const
{
    QItemSelectionModel* selection = listView->selectionModel();
    // Adds to the selection without clearing it. The whole row has to be selected, since
    // selectedRows() leaves out rows that are only partly selected.
    if (index.isValid() && !selection->isSelected(index))
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return index;
}

void TavilFileDialog::emitFilesSelected(const QStringList& files)
{
    // The list signal goes out for any number of files, the single-file one only for exactly one.
    emit filesSelected(files);
    if (files.size() == 1)
        emit fileSelected(files.first());
}

void TavilFileDialog::_q_autoCompleteFileName(const QString& text)
{
    QItemSelectionModel* selection = listView->selectionModel();
    // Network paths are not looked up in the model. With the selection cleared, selectedFiles()
    // falls back to the typed text.
    if (startsLikeNetworkPath(text)) {
        selection->clearSelection();
        return;
    }
    const QStringList names = typedFiles();
    if (names.isEmpty())
        return;
    // Taken before the typed names are selected, so that the clean-up below sees only the older
    // rows.
    const QModelIndexList before = selection->selectedRows(0);
    QModelIndexList typed;
    for (const QString& name : names) {
        const QModelIndex index = m_model->index(name);
        typed.append(index);
        if (!selection->isSelected(index))
            select(index);
    }
    // Rows are dropped only while the user types: going from "a" to "ab" releases row a. Text set
    // by the program, as when rows are picked in the list, must not undo that selection.
    if (fileNameEdit->hasFocus()) {
        for (const QModelIndex& index : before) {
            if (!typed.contains(index))
                selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
}

void TavilFileDialog::_q_selectionChanged()
{
    QStringList names;
    for (const QModelIndex& index : listView->selectionModel()->selectedRows(0)) {
        // Folders count as names only in the folder modes; elsewhere picking one leaves the
        // field's text alone.
        if (m_model->isDir(index) && !isFolderMode(m_fileMode))
            continue;
        names.append(m_model->fileName(index));
    }
    // Several names are quoted in the form typedFiles() splits again; a single name needs no
    // quotes.
    if (names.size() > 1) {
        for (QString& name : names)
            name = QLatin1Char('"') + name + QLatin1Char('"');
    }
    const QString text = names.join(QLatin1Char(' '));
    if (!text.isEmpty() && !fileNameEdit->hasFocus() && fileNameEdit->isVisible())
        fileNameEdit->setText(text);
    else
        _q_updateOkButton();
}

void TavilFileDialog::_q_currentChanged(const QModelIndex& index)
{
    _q_updateOkButton();
    emit currentChanged(m_model->filePath(index));
}

// The order of the checks matters: network paths and ".." are accepted by their text alone, before
// the mode's own rules look anything up in the model.
void TavilFileDialog::_q_updateOkButton()
{
    QPushButton* button = acceptButton();
    if (!button)
        return;
    const QStringList names = selectedFiles();
    const QString text = fileNameEdit->text();
    if (startsLikeNetworkPath(text)) {
        button->setEnabled(true);
        return;
    }
    if (names.isEmpty()) {
        button->setEnabled(false);
        return;
    }
    if (text == QLatin1String("..")) {
        button->setEnabled(true);
        return;
    }
    switch (m_fileMode) {
    case Directory:
    case DirectoryOnly: {
        const QModelIndex index = m_model->index(names.first());
        button->setEnabled(index.isValid() && m_model->isDir(index));
        return;
    }
    case ExistingFile:
    case ExistingFiles:
        for (const QString& name : names) {
            const QModelIndex index = m_model->index(name);
            if (!index.isValid()) {
                button->setEnabled(false);
                return;
            }
            // Leaves only the loop, so the button is enabled: accept() will open this folder
            // instead of returning it.
            if (m_model->isDir(index))
                break;
        }
        button->setEnabled(true);
        return;
    case AnyFile:
        updateOkButtonForAnyFile(names, text, button);
        return;
    }
}

void TavilFileDialog::updateOkButtonForAnyFile(const QStringList& names, const QString& text, QPushButton* button)
{
    const QString first = names.first();
    const QFileInfo info(first);
    QString folderPart, namePart;
    // An existing folder has no name part. Anything else is split at the last slash:
    // /home/u/new.txt gives /home/u and new.txt.
    if (info.isDir()) {
        folderPart = info.canonicalFilePath();
    } else {
        const qsizetype slash = first.lastIndexOf(QLatin1Char('/'));
        folderPart = first.left(slash);
        namePart = first.mid(slash + 1);
    }
    if (text.contains(QLatin1String(".."))) {
        folderPart = info.canonicalFilePath();
        namePart = info.fileName();
    }
    // The current folder itself is what selectedFiles() gives when nothing is picked or typed, so
    // there is nothing to accept. Both sides are canonical, so a symbolic link to the folder
    // compares equal.
    if (folderPart == QDir(m_model->rootPath()).canonicalPath() && namePart.isEmpty()) {
        button->setEnabled(false);
        return;
    }
    if (m_model->index(first).isValid()) {
        button->setEnabled(true);
        return;
    }
    const int limit = maxNameLength(folderPart);
    // Reached only for names the model does not know. With a limit of 255, a name of 255 passes
    // and one of 256 turns the button off.
    button->setEnabled(limit < 0 || namePart.size() <= limit);
}

// The dialog closes only where QDialog::accept() is called; every other way out leaves it open for
// another try.
void TavilFileDialog::accept()
{
    const QStringList names = selectedFiles();
    if (names.isEmpty())
        return;
    if (fileNameEdit->text() == QLatin1String("..")) {
        _q_navigateToParent();
        const QSignalBlocker blocker(fileNameEdit);
        // The ".." stays in the field but is selected, so the next key typed replaces it.
        fileNameEdit->selectAll();
        return;
    }

    switch (m_fileMode) {
    case AnyFile: {
        const QString name = names.first();
        const QFileInfo info(name);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            return;
        }
        if (!info.exists()) {
            const int limit = maxNameLength(info.path());
            if (limit >= 0 && info.fileName().size() > limit)
                return;
        } else if (m_acceptMode == AcceptSave && confirmOverwrite()) {
            QMessageBox box(QMessageBox::Warning, windowTitle(),
                            FileFormatText("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                            QMessageBox::Yes | QMessageBox::No, this);
            box.setDefaultButton(QMessageBox::No);
            // Any answer other than Yes, including closing the box, returns to the dialog with the
            // name still in place.
            if (Tavil::GUI::runModal(box) != QMessageBox::Yes)
                return;
        }
        emitFilesSelected({name});
        QDialog::accept();
        return;
    }
    case Directory:
    case DirectoryOnly: {
        const QFileInfo info(names.first());
        if (info.exists() && info.isDir()) {
            emitFilesSelected(names);
            QDialog::accept();
        }
        return;
    }
    case ExistingFile:
    case ExistingFiles:
        // All names are checked before anything is emitted, so one missing file or one folder
        // holds back the whole set.
        for (const QString& name : names) {
            const QFileInfo info(name);
            if (!info.exists()) {
                QMessageBox box(QMessageBox::Warning, windowTitle(),
                                FileFormatText("%1\nFile not found.\nPlease verify the correct file name was given.")
                                    .arg(info.fileName()),
                                QMessageBox::Ok, this);
                Tavil::GUI::runModal(box);
                return;
            }
            if (info.isDir()) {
                setDirectory(info.absoluteFilePath());
                // Without this, the folder's name would be read as a file inside itself: "docs"
                // would next mean /home/u/docs/docs.
                fileNameEdit->clear();
                return;
            }
        }
        emitFilesSelected(names);
        QDialog::accept();
        return;
    }
}

} // namespace Tavil::Document::FileFormat
