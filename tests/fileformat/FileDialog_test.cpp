// The file dialog itself: defaults, options, window titles, context menus,
// keys, back/forward history and the folder operations.

#include "FileDialogTestSupport.h"

#include "DialogDriver.h"
#include "fileformat/FileDialogMenus.h"
#include "fileformat/FileSideBar.h"
#include "fileformat/FileUrlModel.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <unistd.h>

using namespace FileFormatTest;

namespace {

/// Installs a context-menu runner for one test that keeps the texts of
/// the menu's actions and their enabled states, and may trigger one.
class MenuRecorder {
public:
    // Takes the object name of the action to run when a menu opens. The default leaves the
    // recorder just listening, which suits tests that compare the offered entries and nothing
    // else.
    explicit MenuRecorder(QString trigger = QString()) : trigger(std::move(trigger))
    {
        // setContextMenuRunner hands back the runner it replaces, which is kept for the
        // destructor. The lambda holds this, so the recorder has to stay at its address while
        // installed; every test keeps it as a local. The lambda never opens the menu, so no test
        // blocks waiting for a user.
        previous = setContextMenuRunner([this](QMenu& menu, const QPoint&) {
            // Cleared on each request, so entries describes the latest menu and one recorder can
            // serve several requests in a test.
            entries.clear();
            for (QAction* action : menu.actions()) {
                // Object names are recorded instead of visible texts, so the expected lists do not
                // depend on wording or language. A disabled rename action, for example, becomes
                // "qt_rename_action (off)", and a separator becomes "-".
                const QString name = action->isSeparator() ? QStringLiteral("-") : action->objectName();
                entries.append(name + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
                // The explicit this-> is needed: the plain name would mean the constructor's
                // parameter, which is moved from and not captured. A disabled match is recorded
                // but not run.
                if (name == this->trigger && action->isEnabled())
                    action->trigger();
            }
        });
    }
    // Puts the earlier runner back when the test's scope ends, so later tests do not call into a
    // destroyed recorder. Nested recorders unwind correctly because locals are destroyed in
    // reverse order.
    ~MenuRecorder() { setContextMenuRunner(std::move(previous)); }

    QString trigger;
    QStringList entries;
    ContextMenuRunner previous;
};

// Emits the view's signal directly instead of simulating a right click, so it also works on a view
// that is not on screen. The position is in viewport coordinates, the same system visualRect()
// uses.
void contextMenuAt(QAbstractItemView* view, const QPoint& position)
{
    emit view->customContextMenuRequested(position);
}

} // namespace

TEST_F(FileDialogFixture, StartsInTheThumbnailViewAtTheParentsCorner)
{
    TavilFileDialog& d = dialog();
    EXPECT_EQ(d.viewMode(), TavilFileDialog::Thumbnail);
    EXPECT_EQ(d.currentView(), d.thumbView);
    EXPECT_TRUE(d.thumbModeButton->isDown());
    EXPECT_FALSE(d.listModeButton->isDown());
    EXPECT_EQ(d.size(), QSize(778, 455));
    EXPECT_EQ(d.acceptMode(), TavilFileDialog::AcceptOpen);
    EXPECT_EQ(d.fileMode(), TavilFileDialog::AnyFile);
    EXPECT_EQ(int(d.options()), 0);
    // Minimum, current and maximum are compared as one vector, so a failure prints all three. The
    // starting size equals the minimum, 96.
    EXPECT_EQ((std::vector<int>{d.MinThumbnailSize(), d.ThumbnailSize(), d.MaxThumbnailSize()}),
              (std::vector<int>{96, 96, 256}));
    ASSERT_NE(d.buttonBox->button(QDialogButtonBox::Open), nullptr);
    EXPECT_FALSE(d.buttonBox->button(QDialogButtonBox::Open)->isEnabled());
    // No folder has been opened yet, so there is no history to walk, no parent to go to and no
    // place for a new folder.
    for (QToolButton* button : {d.backButton, d.forwardButton, d.toParentButton, d.newFolderButton})
        EXPECT_FALSE(button->isEnabled()) << qPrintable(button->objectName());

    // The position is checked only after the window is exposed, because placement belongs to
    // showing the dialog and not to building it.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.pos(), parent->geometry().topLeft());
    // The computer entry comes first among the places, then the home folder
    // (the documents folder on this platform, listed once).
    const QList<QUrl> places = d.sidebarUrls();
    // Fatal on purpose: the two at() calls below would be out of range on a shorter list.
    ASSERT_GE(places.size(), 2);
    EXPECT_EQ(places.at(0), FileUrlModel::ComputerUrl());
    EXPECT_EQ(places.at(1), QUrl::fromLocalFile(home.path()));
}

TEST_F(FileDialogFixture, OptionsApplyOnlyWhatChanged)
{
    TavilFileDialog& d = dialog();
    // A folder has to be open first. Without one the new folder button is off anyway, and
    // switching ReadOnly on would show no difference.
    openFolder();
    QAction* rename = d.findChild<QAction*>(QStringLiteral("qt_rename_action"));
    QAction* remove = d.findChild<QAction*>(QStringLiteral("qt_delete_action"));
    ASSERT_TRUE(rename && remove);
    EXPECT_TRUE(d.newFolderButton->isEnabled());

    d.setOption(TavilFileDialog::ReadOnly);
    EXPECT_TRUE(d.model()->isReadOnly());
    EXPECT_FALSE(d.newFolderButton->isEnabled());
    EXPECT_FALSE(rename->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    d.setOption(TavilFileDialog::ReadOnly, false);
    EXPECT_FALSE(d.model()->isReadOnly());
    EXPECT_TRUE(d.newFolderButton->isEnabled());
    EXPECT_TRUE(rename->isEnabled());
    EXPECT_TRUE(remove->isEnabled());

    // A flag set twice is applied once: the second call finds nothing
    // changed and does not refill the type box (marked behind its back).
    d.setNameFilters({QStringLiteral("Pictures (*.png *.jpg)")});
    // Hiding the details cuts the pattern in parentheses from the shown text: "Pictures (*.png
    // *.jpg)" becomes "Pictures".
    d.setOption(TavilFileDialog::HideNameFilterDetails);
    EXPECT_EQ(d.fileTypeCombo->itemText(0), QStringLiteral("Pictures"));
    // The marker acts as a tripwire: a refill of the box would overwrite it, so its survival shows
    // that the repeated calls did no work.
    d.fileTypeCombo->setItemText(0, QStringLiteral("marker"));
    d.setOption(TavilFileDialog::HideNameFilterDetails);
    // The same no-change rule is checked through the setter for the whole set, which receives
    // exactly the flags already in force.
    d.setOptions(d.options());
    EXPECT_EQ(d.fileTypeCombo->itemText(0), QStringLiteral("marker"));
    EXPECT_EQ(d.options(), TavilFileDialog::HideNameFilterDetails);
    // This setter is the inverse of the flag: true clears HideNameFilterDetails. That is a real
    // change, so the box is refilled and the marker gives way to the full filter text.
    d.setNameFilterDetailsVisible(true);
    EXPECT_EQ(d.fileTypeCombo->itemText(0), QStringLiteral("Pictures (*.png *.jpg)"));

    // Also inverted: passing false sets DontConfirmOverwrite.
    d.setConfirmOverwrite(false);
    EXPECT_TRUE(d.testOption(TavilFileDialog::DontConfirmOverwrite));
    EXPECT_FALSE(d.confirmOverwrite());
}

TEST_F(FileDialogFixture, WindowTitleAndTextsFollowTheModes)
{
    // One row per combination of modes, with the texts the dialog must show for it.
    struct Case {
        TavilFileDialog::AcceptMode accept;
        TavilFileDialog::FileMode mode;
        const char* title;
        const char* nameLabel;
        QDialogButtonBox::StandardButton button;
        const char* buttonText;
        const char* folderLabel; // "LookIn" reads "Save in" in English
    };
    const Case cases[] = {
        {TavilFileDialog::AcceptSave, TavilFileDialog::AnyFile, "Save as", "FileName", QDialogButtonBox::Save, "AcceptSave",
         "LookIn"},
        {TavilFileDialog::AcceptOpen, TavilFileDialog::ExistingFile, "Select file to open", "FileName",
         QDialogButtonBox::Open, "AcceptOpen", "Look in"},
        {TavilFileDialog::AcceptOpen, TavilFileDialog::ExistingFiles, "Select one or more files to open", "FileName",
         QDialogButtonBox::Open, "AcceptOpen", "Look in"},
        // Other open modes keep the caller's title.
        {TavilFileDialog::AcceptOpen, TavilFileDialog::AnyFile, "caller", "FileName", QDialogButtonBox::Open, "AcceptOpen",
         "Look in"},
        {TavilFileDialog::AcceptOpen, TavilFileDialog::Directory, "caller", "Directory", QDialogButtonBox::Open,
         "AcceptOpen", "Look in"},
        {TavilFileDialog::AcceptOpen, TavilFileDialog::DirectoryOnly, "caller", "Directory", QDialogButtonBox::Open,
         "AcceptOpen", "Look in"},
    };
    TavilFileDialog& d = dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // All rows share one dialog, so the title is reset each time. Otherwise a title set by the
        // dialog in an earlier row would still be there when a row expects "caller".
        d.setWindowTitle(QStringLiteral("caller"));
        d.setAcceptMode(c.accept);
        d.setFileMode(c.mode);
        d.show();
        EXPECT_EQ(d.windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(d.fileNameLabel->text(), QLatin1String(c.nameLabel));
        EXPECT_EQ(d.lookInLabel->text(), QLatin1String(c.folderLabel));
        EXPECT_EQ(d.fileTypeLabel->text(), QStringLiteral("FileType"));
        // Besides guarding the dereference below, this checks that the accept button changes its
        // role: Save in save mode, Open in the open modes.
        ASSERT_NE(d.buttonBox->button(c.button), nullptr);
        EXPECT_EQ(d.buttonBox->button(c.button)->text(), QLatin1String(c.buttonText));
        EXPECT_EQ(d.buttonBox->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Reject"));
        // Only DirectoryOnly switches the type box off. Directory mode keeps it usable although it
        // also picks folders.
        EXPECT_EQ(d.fileTypeCombo->isEnabled(), c.mode != TavilFileDialog::DirectoryOnly);
        // Hidden again so that the next row goes through a full show with its own modes.
        d.hide();
    }
}

TEST_F(FileDialogFixture, ContextMenusOfferWhatTheSpotAllows)
{
    makeFile(QStringLiteral("a.png"));
    TavilFileDialog& d = dialog();
    openFolder();
    // The list view has to be the one on screen, since the test takes click positions from its
    // item rectangles and viewport size.
    d.setViewMode(TavilFileDialog::List);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));

    MenuRecorder menu;
    contextMenuAt(d.listView, d.listView->visualRect(indexOf(QStringLiteral("a.png"))).center());
    EXPECT_EQ(menu.entries, (QStringList{"qt_rename_action", "qt_delete_action", "-", "qt_show_hidden_action",
                                         "qt_new_folder_action"}));
    // Empty space: only the folder-wide actions.
    contextMenuAt(d.listView, QPoint(d.listView->viewport()->width() - 2, d.listView->viewport()->height() - 2));
    // The spot two pixels inside the lower right corner lies beyond the folder's single item, so
    // rename, delete and the separator are left out.
    EXPECT_EQ(menu.entries, (QStringList{"qt_show_hidden_action", "qt_new_folder_action"}));
    // Read-only: the item's actions stay off, the new folder action too.
    d.setOption(TavilFileDialog::ReadOnly);
    // Showing hidden files stays enabled because it changes the listing and nothing on disk.
    contextMenuAt(d.listView, d.listView->visualRect(indexOf(QStringLiteral("a.png"))).center());
    EXPECT_EQ(menu.entries, (QStringList{"qt_rename_action (off)", "qt_delete_action (off)", "-",
                                         "qt_show_hidden_action", "qt_new_folder_action (off)"}));
}

TEST_F(FileDialogFixture, ShowHiddenListsDotFiles)
{
    makeFile(QStringLiteral(".secret"));
    makeFile(QStringLiteral("plain.png"));
    TavilFileDialog& d = dialog();
    openFolder();
    // Looks for a name among the rows below the list view's root. The root is fetched anew on each
    // call, so the helper can be polled while the model is still changing.
    const auto listed = [&](const char* name) {
        const QModelIndex root = d.listView->rootIndex();
        for (int row = 0; row < d.model()->rowCount(root); ++row)
            if (d.model()->fileName(d.model()->index(row, 0, root)) == QLatin1String(name))
                return true;
        return false;
    };
    EXPECT_FALSE(listed(".secret"));
    MenuRecorder menu(QStringLiteral("qt_show_hidden_action"));
    // It does not matter whether this point hits an item: the menus for an item and for empty
    // space both offer the hidden files action.
    contextMenuAt(d.listView, QPoint(1, 1));
    EXPECT_TRUE(d.filter() & QDir::Hidden);
    // The filter flag changes at once, but QFileSystemModel fills its rows later through the event
    // loop, so the row has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed(".secret"); }));
}

TEST_F(FileDialogFixture, KeysInTheViews)
{
    const QString first = makeFolder(QStringLiteral("first"));
    const QString second = makeFolder(QStringLiteral("first/second"));
    TavilFileDialog& d = dialog();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    openFolder(first);
    openFolder(second);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString folder; // where the dialog is afterwards
    };
    // The rows depend on their order, each starting where the last one ended. From first/second,
    // Alt+Shift+Left stays put, Alt+Left goes back to first, and Backspace climbs to the test
    // folder.
    const Case cases[] = {
        {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, second}, // not a move
        {Qt::Key_Left, Qt::AltModifier, first},                      // back
        {Qt::Key_Backspace, Qt::NoModifier, folder.path()},           // parent
    };
    for (const Case& c : cases) {
        QTest::keyClick(d.thumbView, c.key, c.modifiers);
        EXPECT_EQ(d.directory().absolutePath(), c.folder);
    }
    EXPECT_TRUE(d.isVisible());
    // Sent to the tree view although the thumbnail view is current, so the key handling must not
    // be tied to the view on show.
    QTest::keyClick(d.treeView, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(FileDialogFixture, EscapeInTheNameFieldReachesTheDialog)
{
    TavilFileDialog& d = dialog();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Events are built by hand because QTest::keyClick gives no access to the accepted flag
    // afterwards.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.fileNameEdit, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d.fileNameEdit, &escape);
    EXPECT_FALSE(d.isVisible());
    // The result tells a rejection by Escape apart from a dialog that the earlier Return had
    // accepted.
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(FileDialogFixture, BackAndForwardFollowTheHistory)
{
    // The history runs as follows: opening a and b gives a, b; back, forward and back end on a;
    // opening c then replaces b, leaving a, c; the last back lands on a again.
    const QString a = makeFolder(QStringLiteral("a"));
    const QString b = makeFolder(QStringLiteral("b"));
    const QString c = makeFolder(QStringLiteral("c"));
    TavilFileDialog& d = dialog();
    openFolder(a);
    // The first folder opened has nothing before it, so the dialog's starting state does not count
    // as a history entry.
    EXPECT_FALSE(d.backButton->isEnabled());
    openFolder(b);
    EXPECT_TRUE(d.backButton->isEnabled());
    EXPECT_FALSE(d.forwardButton->isEnabled());

    d.backButton->click();
    EXPECT_EQ(d.directory().absolutePath(), a);
    EXPECT_FALSE(d.backButton->isEnabled()); // at the first entry
    EXPECT_TRUE(d.forwardButton->isEnabled());
    d.forwardButton->click();
    EXPECT_EQ(d.directory().absolutePath(), b);
    // Steps back to a so that b is a forward entry when c is opened. Without this move there would
    // be nothing to drop.
    d.backButton->click();

    // A new folder after a back move drops the forward entries.
    openFolder(c);
    EXPECT_FALSE(d.forwardButton->isEnabled());
    d.backButton->click();
    EXPECT_EQ(d.directory().absolutePath(), a);
    // The remembered folder follows back moves too; otherwise it would still be c, the last folder
    // opened.
    EXPECT_EQ(TavilFileDialog::lastVisitedDirectory(), a);
}

TEST_F(FileDialogFixture, SetDirectoryCleansThePathAndKeepsTheSelectionWhenUnchanged)
{
    makeFile(QStringLiteral("a.png"));
    const QString sub = makeFolder(QStringLiteral("sub"));
    TavilFileDialog& d = dialog();
    openFolder();
    d.select(indexOf(QStringLiteral("a.png")));
    // The trailing slash is cleaned away before comparing, so this is the current folder again and
    // the selection must survive.
    d.setDirectory(folder.path() + QStringLiteral("/"));
    EXPECT_TRUE(d.listView->selectionModel()->hasSelection());

    QSignalSpy loaded(d.model(), &QFileSystemModel::directoryLoaded);
    // Cleans to plain sub, which differs from the current folder, so this time the root moves and
    // the selection is cleared.
    d.setDirectory(sub + QStringLiteral("/../sub/"));
    EXPECT_EQ(d.model()->rootPath(), sub);
    EXPECT_FALSE(d.listView->selectionModel()->hasSelection());
    // The list and thumbnail views share the model but each has its own root index, so both are
    // checked.
    EXPECT_EQ(d.listView->rootIndex(), d.model()->index(sub));
    EXPECT_EQ(d.thumbView->rootIndex(), d.model()->index(sub));
}

TEST_F(FileDialogFixture, ParentOfTheTopFolderIsTheComputer)
{
    TavilFileDialog& d = dialog();
    d.setDirectory(QStringLiteral("/"));
    // Created after setDirectory, so the count covers the button click alone.
    QSignalSpy entered(&d, &TavilFileDialog::directoryEntered);
    d.toParentButton->click();
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toString(), d.model()->myComputer().toString());
    // An invalid root index is the model's top level, above every file system root.
    EXPECT_FALSE(d.listView->rootIndex().isValid());

    // And from a folder, its parent.
    openFolder(makeFolder(QStringLiteral("inner")));
    d.toParentButton->click();
    EXPECT_EQ(d.directory().absolutePath(), folder.path());
}

TEST_F(FileDialogFixture, NewFolderTakesTheNextFreeNumber)
{
    // With "New Folder" and "New Folder2" taken, the next candidate is "New Folder3"; the plain
    // name counts as the first.
    makeFolder(QStringLiteral("New Folder"));
    makeFolder(QStringLiteral("New Folder2"));
    TavilFileDialog& d = dialog();
    openFolder();
    ASSERT_TRUE(d.newFolderButton->isEnabled());
    d.newFolderButton->click();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("New Folder3"))).isDir());
    EXPECT_TRUE(d.listView->selectionModel()->isSelected(indexOf(QStringLiteral("New Folder3"))));
}

TEST_F(FileDialogFixture, RenameFollowsInTheNameFieldInFolderMode)
{
    makeFolder(QStringLiteral("old"));
    TavilFileDialog& d = dialog();
    d.setFileMode(TavilFileDialog::Directory);
    openFolder();
    d.fileNameEdit->setText(QStringLiteral("old"));
    // Writing the name through the model renames the folder on disk without opening an editor. The
    // dialog has to notice the rename and replace the matching text in the name field.
    ASSERT_TRUE(d.model()->setData(indexOf(QStringLiteral("old")), QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("new"))).isDir());
    EXPECT_EQ(d.fileNameEdit->text(), QStringLiteral("new"));
}

// Deleting asks once, No the default; No removes nothing.
TEST_F(FileDialogFixture, DeleteAsksBeforeRemoving)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool removed;
    };
    for (const Case c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        SCOPED_TRACE(c.removed);
        const QString victim = makeFolder(QStringLiteral("album"));
        makeFile(QStringLiteral("album/photo.png"));
        makeFile(QStringLiteral("loose.png"));
        TavilFileDialog& d = dialog();
        openFolder();
        d.select(indexOf(QStringLiteral("album")));
        // The second call adds to the selection instead of replacing it, which is why the question
        // must mention 2 items.
        d.select(indexOf(QStringLiteral("loose.png")));

        QString question;
        // Starts as NoButton so that the check below fails if no question was ever shown.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // The driver must exist before the menu is requested: the recorder triggers the delete
        // action inside contextMenuAt, so the question comes up and is answered before that call
        // returns.
        DialogDriver driver([&](QDialog& box) {
            auto& message = static_cast<QMessageBox&>(box);
            question = message.text();
            defaultButton = message.standardButton(message.defaultButton());
            box.done(c.answer);
        });
        MenuRecorder menu(QStringLiteral("qt_delete_action"));
        // The menu opens over one selected item, yet the action covers the whole selection: the
        // folder with its content and the loose file.
        contextMenuAt(d.listView, d.listView->visualRect(indexOf(QStringLiteral("loose.png"))).center());
        EXPECT_EQ(driver.runs, 1);
        EXPECT_EQ(defaultButton, QMessageBox::No);
        EXPECT_TRUE(question.contains(QLatin1String("2"))) << qPrintable(question);
        EXPECT_EQ(QFileInfo::exists(victim), !c.removed);
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("loose.png"))), !c.removed);
        // Ends this pass's dialog so its selection and history do not reach the next one. The
        // reference d dangles from here on, so this has to stay the last step of the pass.
        dialogObject.reset();
    }
}

TEST_F(FileDialogFixture, DeleteKeyOnAViewAsksForOneFolderWithItsContent)
{
    const QString victim = makeFolder(QStringLiteral("album"));
    makeFile(QStringLiteral("album/photo.png"));
    TavilFileDialog& d = dialog();
    openFolder();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.select(indexOf(QStringLiteral("album")));
    d.thumbView->setFocus();

    QString question;
    DialogDriver driver([&](QDialog& box) {
        question = static_cast<QMessageBox&>(box).text();
        box.done(QMessageBox::Yes);
    });
    QTest::keyClick(d.thumbView, Qt::Key_Delete);
    EXPECT_EQ(driver.runs, 1);
    // A single folder gets its own wording, with the name and a warning about its content, in
    // place of a count.
    EXPECT_EQ(question, QStringLiteral("Delete the folder \"album\" and everything in it?"));
    EXPECT_FALSE(QFileInfo::exists(victim));
}

TEST_F(FileDialogFixture, DeleteInAFolderWithoutWritePermissionRemovesNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write anywhere";
    // On Unix, removing a file needs write permission on the folder that holds it, not on the file
    // itself, so the folder is what gets locked.
    const QString locked = makeFolder(QStringLiteral("locked"));
    const QString file = makeFile(QStringLiteral("locked/keep.png"));
    TavilFileDialog& d = dialog();
    openFolder(locked);
    // Done after the file is made and the folder opened. Read and execute are kept so that the
    // folder can still be listed and entered; only changes to its entries are barred.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    d.select(d.model()->index(file));
    // Would answer Yes if asked, so the file's survival cannot be due to a refusal. The zero count
    // below shows that the missing permission is found before any question.
    DialogDriver driver([](QDialog& box) { box.done(QMessageBox::Yes); });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.listView->setFocus();
    d.setViewMode(TavilFileDialog::List);
    QTest::keyClick(d.listView, Qt::Key_Delete);
    EXPECT_EQ(driver.runs, 0);
    EXPECT_TRUE(QFileInfo::exists(file));
    // Write permission is given back so that the test folder can be cleaned up.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FileDialogFixture, HeaderMenuHidesAndShowsColumns)
{
    TavilFileDialog& d = dialog();
    QHeaderView* header = d.treeView->header();
    const QList<QAction*> actions = header->actions();
    // One action per column except the first, which cannot be hidden from this menu. Action i
    // therefore belongs to column i + 1.
    ASSERT_EQ(actions.size(), d.model()->columnCount() - 1);
    actions.at(1)->trigger(); // the second item: column 2
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_FALSE(header->isSectionHidden(1));
    actions.at(1)->trigger();
    EXPECT_FALSE(header->isSectionHidden(2));
}

TEST_F(FileDialogFixture, ActivatingAFolderEntersItAndAFileAccepts)
{
    const QString sub = makeFolder(QStringLiteral("sub"));
    makeFile(QStringLiteral("a.png"));
    TavilFileDialog& d = dialog();
    d.setFileMode(TavilFileDialog::ExistingFile);
    openFolder();
    QSignalSpy chosen(&d, &TavilFileDialog::fileSelected);
    // A click selects the item it activates.
    d.select(indexOf(QStringLiteral("a.png")));
    emit d.listView->activated(indexOf(QStringLiteral("a.png")));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), path(QStringLiteral("a.png")));
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // Entering a folder works even after the dialog was accepted, so the two halves can share one
    // dialog.
    emit d.listView->activated(indexOf(QStringLiteral("sub")));
    EXPECT_EQ(d.directory().absolutePath(), sub);
}

TEST_F(FileDialogFixture, ShortcutsGoHomeAndToTheParent)
{
    const QString inner = makeFolder(QStringLiteral("inner"));
    // The shortcut needs an existing folder to enter, so the home folder is created in case it is
    // not there.
    QDir().mkpath(home.path());
    TavilFileDialog& d = dialog();
    openFolder(inner);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    // Shortcuts are matched against the active window, so exposure alone is not enough before the
    // keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(d.directory().absolutePath(), folder.path());
    QTest::keyClick(&d, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.directory().absolutePath(), home.path());
}

// The folder on show disappears: nothing may crash, a new folder cannot be
// made in it, and the way up still works.
TEST_F(FileDialogFixture, VanishedFolderLeavesTheDialogUsable)
{
    const QString gone = makeFolder(QStringLiteral("gone"));
    TavilFileDialog& d = dialog();
    // In save mode a typed name need not exist, so the selected path can still be checked after
    // the folder is gone.
    d.setAcceptMode(TavilFileDialog::AcceptSave);
    openFolder(gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    d.newFolderButton->click();
    EXPECT_FALSE(QFileInfo::exists(gone));
    d.fileNameEdit->setText(QStringLiteral("picture.png"));
    // The path is the vanished folder joined with the typed name; the dialog does not fall back to
    // another folder by itself.
    EXPECT_EQ(d.selectedFiles(), QStringList{gone + QStringLiteral("/picture.png")});
    d.toParentButton->click();
    EXPECT_EQ(d.directory().absolutePath(), folder.path());

    // A folder that does not exist is not entered.
    d.setDirectory(path(QStringLiteral("never there")));
    // The refused path leaves the dialog where the step up had put it, and the button stays
    // enabled because that folder exists.
    EXPECT_EQ(d.directory().absolutePath(), folder.path());
    EXPECT_TRUE(d.newFolderButton->isEnabled());
}
