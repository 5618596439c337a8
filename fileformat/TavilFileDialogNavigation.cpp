// Moving between folders, the back/forward history and the folder
// operations (new folder, rename, delete, hidden files) of the file dialog.

#include "fileformat/TavilFileDialog.h"

#include "appframework/ModalDialogRunner.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/FSCompletor.h"
#include "fileformat/FileSideBar.h"
#include "fileformat/FileUrlModel.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QMessageBox>

#include <algorithm>

namespace Tavil::Document::FileFormat {

namespace {

// One for the process: a new dialog opens where the previous one left.
QString& lastVisited()
{
    // Built on the first call, so it exists no matter which file's statics are set up first; the
    // setter writes through the returned reference.
    static QString folder;
    return folder;
}

} // namespace

// setDirectory calls this for each folder it accepts, even one already shown.
void TavilFileDialog::setLastVisitedDirectory(const QString& folder)
{
    lastVisited() = folder;
}

// restoreState prefers this value to the folder in its record, so a folder visited earlier in the
// same run wins; when it is empty the record's folder is used.
QString TavilFileDialog::lastVisitedDirectory()
{
    return lastVisited();
}

// Takes the dialog to a folder: normalises the path, remembers it, moves the model and then the
// views. An empty string is passed on as it is and stands for the level above all drives, while a
// non-empty path that cleans to nothing is ignored.
void TavilFileDialog::setDirectory(const QString& folder)
{
    QString target = folder;
    if (!folder.isEmpty()) {
        target = QDir::cleanPath(folder);
        // The size test keeps the root "/" whole; "/home/a/" becomes "/home/a", the form compared
        // with the model's root path below.
        if (target.size() > 1 && target.endsWith(QLatin1Char('/')))
            target.chop(1);
        if (target.isEmpty())
            return;
    }
    setLastVisitedDirectory(target);
    // Already there: the views keep their selection and the completer its prefix.
    if (m_model->rootPath() == target)
        return;
    const QModelIndex root = m_model->setRootPath(target);
    // The model marks a folder as a drop target only if it can be written to, so the flag doubles
    // as the test for creating folders in it.
    newFolderButton->setEnabled(!testOption(ReadOnly) && (m_model->flags(root) & Qt::ItemIsDropEnabled));
    if (root != listView->rootIndex()) {
        m_completer->setCompletionPrefix(folder.endsWith(QLatin1Char('/')) ? target
                                                                          : target + QLatin1Char('/'));
        setRootIndex(root);
    }
    // What was selected belonged to the folder just left.
    listView->selectionModel()->clear();
}

QDir TavilFileDialog::directory() const
{
    return QDir(m_model->rootPath());
}

// The three views move together, so code elsewhere can ask listView alone for the current root,
// whichever view is showing.
void TavilFileDialog::setRootIndex(const QModelIndex& index)
{
    treeView->setRootIndex(index);
    listView->setRootIndex(index);
    thumbView->setRootIndex(index);
}

// Reads the root from the view, whereas directory() asks the model. Inside setDirectory the model
// moves first, so the two can differ until setRootIndex has run.
QString TavilFileDialog::rootFilePath() const
{
    return m_model->filePath(listView->rootIndex());
}

QStringList TavilFileDialog::history() const
{
    QStringList paths = lookInCombo->history();
    const QString current = rootFilePath();
    // The current folder is added at the end and only if missing. restoreState drops surplus
    // entries from the front, so a folder added here outlives the older ones.
    if (!paths.contains(current))
        paths.append(current);
    return paths;
}

void TavilFileDialog::setFilter(QDir::Filters filters)
{
    m_model->setFilter(filters);
    // Keeps the menu action in step when the filter is set from code; _q_showHidden later takes
    // the action's state as the wish.
    m_showHiddenAction->setChecked(filters & QDir::Hidden);
}

QDir::Filters TavilFileDialog::filter() const
{
    return m_model->filter();
}

void TavilFileDialog::_q_pathChanged(const QString& path)
{
    emit pathChanged(path);
    toParentButton->setEnabled(QDir(m_model->rootPath()).exists());
    sidebar->selectUrl(QUrl::fromLocalFile(path));
    lookInCombo->setHistory(lookInCombo->history());

    // A step back or forward has already moved the position onto this path, so nothing is recorded
    // and the forward entries survive. Any other move cuts them off: with A, B, C and the position
    // on B, going to D leaves A, B, D and position 2. At position -1 the erase starts at the first
    // entry.
    if (m_historyPosition < 0 || m_backForward.value(m_historyPosition) != path) {
        m_backForward.erase(m_backForward.begin() + (m_historyPosition + 1), m_backForward.end());
        m_backForward.append(path);
        m_historyPosition = int(m_backForward.size()) - 1;
    }
    // With three entries, position 1 gives 3 - 1 = 2 and forward is enabled; position 2 gives 1
    // and it is not.
    forwardButton->setEnabled(m_backForward.size() - m_historyPosition > 1);
    backButton->setEnabled(m_historyPosition > 0);
}

void TavilFileDialog::_q_goHome()
{
    setDirectory(QDir::homePath());
}

// The position is moved before setDirectory, because _q_pathChanged compares the new path with the
// entry at the position and would otherwise cut the history.
void TavilFileDialog::_q_navigateBackward()
{
    if (!m_backForward.isEmpty() && m_historyPosition > 0)
        setDirectory(m_backForward.at(--m_historyPosition));
}

void TavilFileDialog::_q_navigateForward()
{
    // The last entry has nothing after it, so the position never passes the end of the list.
    if (!m_backForward.isEmpty() && m_historyPosition < m_backForward.size() - 1)
        setDirectory(m_backForward.at(++m_historyPosition));
}

void TavilFileDialog::_q_navigateToParent()
{
    const QDir current(m_model->rootPath());
    QString target;
    // A root has no parent folder, so the step up leads to the model's computer entry. Otherwise
    // the last component is dropped: "/home/a" gives "/home".
    if (current.isRoot())
        target = m_model->myComputer().toString();
    else
        target = QFileInfo(current.absolutePath()).absolutePath();
    setDirectory(target);
    emit directoryEntered(target);
}

// Opens a folder or, for a file, closes the dialog with it. An invalid index has an empty path and
// leads to the level above the drives.
void TavilFileDialog::_q_enterDirectory(const QModelIndex& index)
{
    // The index may come from any column of the row; the name column stands for the entry.
    const QModelIndex first = index.sibling(index.row(), 0);
    const QString path = m_model->filePath(first);
    if (path.isEmpty() || m_model->isDir(first)) {
        setDirectory(path);
        emit directoryEntered(path);
        // In the folder modes the edit holds a folder name, which would no longer fit after
        // entering another folder.
        if (m_fileMode == Directory || m_fileMode == DirectoryOnly)
            fileNameEdit->clear();
    } else {
        accept();
    }
}

// A URL that is not a local file yields an empty path, hence an invalid index, and so ends at the
// level above the drives.
void TavilFileDialog::_q_goToUrl(const QUrl& url)
{
    _q_enterDirectory(m_model->index(url.toLocalFile()));
}

// Serves both a chosen combo box entry, whose path comes from its URL, and typed text, which goes
// through getEnvironmentVariable. Text that is neither a folder, empty nor the computer's name is
// ignored and the dialog stays where it is.
void TavilFileDialog::_q_goToDirectory(const QString& text)
{
    const QModelIndex entry = lookInCombo->model()->index(lookInCombo->currentIndex(), lookInCombo->modelColumn(),
                                                          lookInCombo->rootModelIndex());
    QString path;
    QModelIndex target;
    if (entry.isValid()) {
        path = entry.data(FileUrlModel::UrlRole).toUrl().toLocalFile();
        target = m_model->index(path);
    } else {
        path = text;
        target = m_model->index(getEnvironmentVariable(text));
    }
    const QString expanded = getEnvironmentVariable(path);
    const bool folder = QFileInfo(path).isDir() || (!expanded.isEmpty() && QFileInfo(expanded).isDir());
    if (folder || path.isEmpty() || path == m_model->myComputer().toString())
        _q_enterDirectory(target);
}

void TavilFileDialog::_q_createDirectory()
{
    listView->clearSelection();
    // Uses the toolkit's own translation context, so its catalogue supplies the translated name.
    const QString base = QCoreApplication::translate("QFileDialog", "New Folder");
    const QString folder = QDir(m_model->rootPath()).absolutePath() + QLatin1Char('/');
    QString name = base;
    // Tries "New Folder", then "New Folder2", "New Folder3" and so on until a name is free; files
    // count as taken names too.
    for (qint64 suffix = 2; QFileInfo::exists(folder + name); ++suffix)
        name = base + QString::number(suffix);
    const QModelIndex created = m_model->mkdir(listView->rootIndex(), name);
    if (!created.isValid())
        return;
    const QModelIndex selected = select(created);
    if (selected.isValid()) {
        treeView->setCurrentIndex(selected);
        // Opens the name for editing at once, so the numbered name is only a starting point.
        viewOfMode()->edit(selected);
    }
}

void TavilFileDialog::_q_renameCurrent()
{
    const QModelIndex current = listView->currentIndex();
    viewOfMode()->edit(current.sibling(current.row(), 0));
}

void TavilFileDialog::_q_fileRenamed(const QString& folder, const QString& oldName, const QString& newName)
{
    // Follows the rename only in the folder shown and while the edit still holds the old name;
    // anything typed since is kept.
    if ((m_fileMode == Directory || m_fileMode == DirectoryOnly) && folder == m_model->rootPath() &&
        fileNameEdit->text() == oldName)
        fileNameEdit->setText(newName);
}

// Asks nothing itself; _q_deleteCurrent puts the question before calling it.
bool TavilFileDialog::removeDirectory(const QString& path)
{
    return m_model->remove(m_model->index(path));
}

// Removing cannot be undone and takes folders with all they hold: one
// question for the whole selection, No the default.
bool TavilFileDialog::confirmDelete(const QModelIndexList& rows)
{
    QString text;
    if (rows.size() == 1) {
        const QString name = m_model->fileName(rows.first());
        text = m_model->isDir(rows.first())
                   ? FileFormatText("Delete the folder \"%1\" and everything in it?").arg(name)
                   : FileFormatText("Delete \"%1\"?").arg(name);
    } else {
        text = FileFormatText("Delete the %1 selected items? Folders are deleted with everything in them.")
                   .arg(rows.size());
    }
    QMessageBox box(QMessageBox::Question, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    // Closing the box without choosing Yes counts as No.
    return Tavil::GUI::runModal(box) == QMessageBox::Yes;
}

// Works in two passes: first it collects what may be removed, so that the question counts just
// those rows, then it removes them.
void TavilFileDialog::_q_deleteCurrent()
{
    if (m_model->isReadOnly())
        return;
    const QModelIndexList selected = listView->selectionModel()->selectedRows(0);
    // Handled from the last: a row in a folder without write permission
    // stops the operation there, leaving it and the rows before untouched.
    QModelIndexList removable;
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        const QModelIndex index = *it;
        if (!index.isValid() || index == listView->rootIndex())
            continue;
        if (!QFileInfo(m_model->filePath(index.parent())).isWritable())
            break;
        removable.append(index);
    }
    if (removable.isEmpty() || !confirmDelete(removable))
        return;
    // Each removal can shift the rows below it, so plain indexes would go stale; persistent ones
    // follow their entries.
    std::vector<QPersistentModelIndex> targets(removable.cbegin(), removable.cend());
    for (const QPersistentModelIndex& index : targets) {
        // The entry may have vanished meanwhile, for instance along with a folder removed before
        // it.
        if (!index.isValid())
            continue;
        if (m_model->isDir(index))
            removeDirectory(m_model->filePath(index));
        else
            m_model->remove(index);
    }
}

void TavilFileDialog::_q_showHidden()
{
    // Starts from the model's present filter so that only the hidden bit changes.
    QDir::Filters filters = m_model->filter();
    if (m_showHiddenAction->isChecked())
        filters |= QDir::Hidden;
    else
        filters &= ~QDir::Hidden;
    setFilter(filters);
}

} // namespace Tavil::Document::FileFormat
