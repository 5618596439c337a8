// The side bar and its URL model: which entries addUrls makes and where, the
// computer entry, missing folders, drops, removal, navigation signals and
// following the file-system model.

#include "FileFormatTestSupport.h"

#include "fileformat/FileSideBar.h"
#include "fileformat/FileUrlModel.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

/// Folders A to F and a file in a temporary folder, with a file-system model.
struct Places : ::testing::Test {
    // Each test gets fresh folders on disk and an empty URL model already tied to the file-system
    // model, so it can start with setUrls.
    Places()
    {
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            QDir(dir.path()).mkdir(QLatin1String(name));
        // An empty file is enough, as the tests need just something that exists and is not a
        // folder. It is closed when the constructor ends.
        QFile file(dir.filePath(QStringLiteral("file.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // As the dialog does: the widget provider draws folders without a theme.
        fileSystem.setIconProvider(&icons);
        model.setFileSystemModel(&fileSystem);
    }

    QUrl url(const char* name) const { return QUrl::fromLocalFile(dir.filePath(QLatin1String(name))); }
    QList<QUrl> urls(std::initializer_list<const char*> names) const
    {
        QList<QUrl> list;
        for (const char* name : names)
            list.append(url(name));
        return list;
    }
    // The display texts in row order. The folders' names are unique, so the list shows order and
    // duplicates at once.
    QStringList names() const
    {
        QStringList list;
        for (int r = 0; r < model.rowCount(); ++r)
            list.append(model.index(r, 0).data().toString());
        return list;
    }

    // Members are built in this order and destroyed in reverse. The application must exist before
    // the icon provider and the models, and the provider and the file-system model must outlive
    // the URL model that uses them.
    QApplication* application = app();
    QTemporaryDir dir;
    QFileIconProvider icons;
    QFileSystemModel fileSystem;
    FileUrlModel model;
};

TEST_F(Places, AddUrlsPlacesEntriesByRowAndMove)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> start; // through setUrls
        std::initializer_list<const char*> added;
        // Counted in the list as it stands before a moved entry is taken out.
        int row;
        // When set, an entry already present for the same folder is taken out, so the folder ends
        // up listed once.
        bool move;
        QStringList want;
    };
    // In the move from row 2 to row 5, taking C out shifts F from row 5 to row 4. C then goes in
    // at 4, still before F, which gives A, B, D, E, C, F. Inserting at 5 after the removal would
    // put C last.
    const Case cases[] = {
        {"setUrls keeps one entry of a folder listed twice", {"A", "A"}, {}, -1, true, {"A"}},
        {"without move a present folder is added again", {"A"}, {"A"}, -1, false, {"A", "A"}},
        {"a list at row 0 keeps its order before the old entries", {"D", "E"}, {"A", "B", "C"}, 0, true,
         {"A", "B", "C", "D", "E"}},
        {"moving from row 2 to row 5 lands before the old row 5", {"A", "B", "C", "D", "E", "F"}, {"C"}, 5, true,
         {"A", "B", "D", "E", "C", "F"}},
        {"moving to the front", {"A", "B", "C"}, {"C"}, 0, true, {"C", "A", "B"}},
        {"a row past the end appends", {"A"}, {"B"}, 99, true, {"A", "B"}},
        {"-1 appends", {"A", "B"}, {"C"}, -1, true, {"A", "B", "C"}},
        {"a file is not a place", {"A"}, {"file.txt"}, -1, true, {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One model serves all cases; setUrls replaces its entries, so nothing carries over from
        // the case before.
        model.setUrls(urls(c.start));
        model.addUrls(urls(c.added), c.row, c.move);
        EXPECT_EQ(names(), c.want);
        // Names alone could be right while the URLs stayed in the old order, so both are compared.
        for (int r = 0; r < model.rowCount(); ++r)
            EXPECT_EQ(model.urls().at(r), url(qPrintable(c.want.at(r))));
    }
}

TEST_F(Places, OnlyLocalUrlsBecomeEntries)
{
    // The usable folder comes last, which shows that a rejected URL is skipped and does not end
    // the list.
    model.setUrls({QUrl(), QUrl(QStringLiteral("http://example.invalid/folder")),
                   QUrl(QStringLiteral("ftp://host/dir")), url("B")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("B")});
}

TEST_F(Places, EntriesCarryNameTooltipIconAndUrl)
{
    model.setUrls(urls({"A"}));
    const QModelIndex entry = model.index(0, 0);
    EXPECT_EQ(entry.data(Qt::DisplayRole).toString(), QStringLiteral("A"));
    EXPECT_EQ(entry.data(Qt::ToolTipRole).toString(), dir.filePath(QStringLiteral("A")));
    EXPECT_EQ(entry.data(FileUrlModel::UrlRole).toUrl(), url("A"));
    // Both roles have the same number but different values: this model answers with a QUrl,
    // QFileSystemModel with a path string. Code that reads the role must know which model it asks.
    EXPECT_EQ(FileUrlModel::UrlRole, QFileSystemModel::FilePathRole);
    const Qt::ItemFlags flags = model.flags(entry);
    EXPECT_TRUE(flags & Qt::ItemIsEnabled);
    EXPECT_FALSE(flags & Qt::ItemIsEditable);
    // An entry refuses a drop onto itself, while the invalid index, which stands for the list as a
    // whole, accepts one. A drop can therefore land just between entries.
    EXPECT_FALSE(flags & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled) << "drops between entries";
}

TEST_F(Places, TheFolderBoxNamesEntriesByFullPath)
{
    FileUrlModel box;
    box.fullPathNames = true;
    box.setFileSystemModel(&fileSystem);
    box.setUrls(urls({"A"}));
    EXPECT_EQ(box.index(0, 0).data().toString(), dir.filePath(QStringLiteral("A")));
    // The role is unset, not an empty string; the name already shows the full path.
    EXPECT_FALSE(box.index(0, 0).data(Qt::ToolTipRole).isValid());
}

TEST_F(Places, AMissingFolderIsListedDisabledUnderItsLastName)
{
    // Neither "gone" nor "Holidays" exists yet, so the name can come from nothing but the path.
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone/Holidays")));
    model.setUrls({missing, url("A")});
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Holidays"), QStringLiteral("A")}));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEnabled);
    EXPECT_FALSE(qvariant_cast<QIcon>(model.index(0, 0).data(Qt::DecorationRole)).isNull());
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsEnabled);

    // Created later, it stays disabled until the entries are replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("gone/Holidays")));
    // Reporting the path as changed does not look again at whether the folder exists; setUrls
    // below does, because it makes the entry anew.
    model.changed(missing.toLocalFile());
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEnabled);
    model.setUrls({missing});
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEnabled);
}

TEST_F(Places, TheComputerEntryShowsTheModelsComputer)
{
    model.setUrls({FileUrlModel::ComputerUrl(), url("A")});
    ASSERT_EQ(model.rowCount(), 2);
    // The text depends on the platform, so it is compared with the model's own and not with a
    // literal.
    EXPECT_EQ(model.index(0, 0).data().toString(), fileSystem.myComputer().toString());
    // The empty path tells this entry from folders, whose URLs carry one.
    EXPECT_TRUE(model.index(0, 0).data(FileUrlModel::UrlRole).toUrl().path().isEmpty());
}

TEST_F(Places, DragsOfAnythingButFoldersAreRefused)
{
    struct Case {
        const char* name;
        // No value differs from an empty list: the data then holds text and no URLs.
        std::optional<QList<QUrl>> urls; // none: no uri list at all
        bool want;
    };
    // One file spoils the whole drag, but a path with nothing on disk passes: what is refused is a
    // known file, not an unknown path.
    const Case cases[] = {
        {"two folders", urls({"A", "B"}), true},
        {"two folders and a file", urls({"A", "B", "file.txt"}), false},
        {"a folder not known yet", QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("new")))}, true},
        {"plain text", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        if (c.urls)
            data.setUrls(*c.urls);
        else
            data.setText(QStringLiteral("A"));
        // The event keeps a plain pointer to the data, which must therefore outlive it.
        QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(model.canDrop(&event), c.want);
    }
}

TEST_F(Places, DroppedFoldersArriveAtTheDropRowInDraggedOrder)
{
    model.setUrls(urls({"A", "B"}));
    // The caller owns the returned data. The indexes go in as row 1, then row 0, and the URLs keep
    // that order instead of being sorted by row.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(1, 0), model.index(0, 0)}));
    EXPECT_EQ(data->urls(), urls({"B", "A"}));

    QMimeData drop;
    drop.setUrls(urls({"D", "C"}));
    // Row 1 lies between A and B, and both folders go there in the order of the drag: D, then C.
    EXPECT_TRUE(model.dropMimeData(&drop, Qt::CopyAction, 1, 0, QModelIndex()));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B")}));
    QMimeData text;
    text.setText(QStringLiteral("C"));
    EXPECT_FALSE(model.dropMimeData(&text, Qt::CopyAction, -1, 0, QModelIndex()));
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(Places, EntriesFollowTheFileSystemModel)
{
    model.setUrls(urls({"A", "B"}));
    const QModelIndex folderA = fileSystem.index(dir.filePath(QStringLiteral("A")));
    // Overwrites both names to make a reload visible: a reloaded entry gets its real name back,
    // and an untouched one stays stale.
    model.setData(model.index(0, 0), QStringLiteral("stale"), Qt::EditRole);
    model.setData(model.index(1, 0), QStringLiteral("stale"), Qt::EditRole);

    // Emitted by hand, so the test depends on neither the disk nor the watcher's timing.
    emit fileSystem.dataChanged(folderA, folderA);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("stale")})) << "only A's entry reloads";

    // This signal names no rows, so all entries are reloaded, B's among them.
    emit fileSystem.layoutChanged();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(Places, AFolderThatDisappearsKeepsItsEntry)
{
    // The model reads folders on its own thread, so the spy is in place before the request that
    // leads to the signal.
    QSignalSpy loaded(&fileSystem, &QFileSystemModel::directoryLoaded);
    fileSystem.setRootPath(dir.path());
    ASSERT_TRUE(loaded.wait(5000));
    model.setUrls(urls({"A", "B"}));
    // Waiting for this signal proves that the model has noticed the removal; checked earlier, the
    // entries would be intact anyway.
    QSignalSpy removed(&fileSystem, &QFileSystemModel::rowsRemoved);
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("B"))).removeRecursively());
    ASSERT_TRUE(removed.wait(10000));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(model.urls(), urls({"A", "B"}));
}

/// Gives every folder a 16-pixel icon only.
class SmallIcons : public QAbstractFileIconProvider {
public:
    // The model may ask by type or by file, and both ways lead to the same small icon.
    QIcon icon(IconType) const override { return small(); }
    QIcon icon(const QFileInfo&) const override { return small(); }
    static QIcon small()
    {
        // QIcon does not enlarge a pixmap, so without help from the URL model actualSize for 32
        // pixels would give 16.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
};

TEST_F(Places, AnIconWithoutA32PixelSizeGetsOne)
{
    // Declared before the models that use it, so it is destroyed after them. It hides the
    // fixture's provider of the same name.
    SmallIcons icons;
    QFileSystemModel small;
    small.setIconProvider(&icons);
    FileUrlModel urlModel;
    urlModel.setFileSystemModel(&small);
    // Row 0 is a folder that exists and row 1 a missing one, so both kinds of entry have their
    // icon checked.
    urlModel.setUrls(urls({"A"}) << QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing"))));
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const QIcon icon = qvariant_cast<QIcon>(urlModel.index(r, 0).data(Qt::DecorationRole));
        EXPECT_EQ(icon.actualSize(QSize(32, 32)).width(), 32);
    }
}

/// The side bar over the places: the computer, A, B and C.
struct SideBar : Places {
    SideBar()
    {
        // The rows are fixed here and used by number below: 0 is the computer, 1 is A, 2 is B and
        // 3 is C. The bar fills its own urlModel; the fixture's model stays empty.
        bar.init(&fileSystem, QList<QUrl>{FileUrlModel::ComputerUrl()} + urls({"A", "B", "C"}));
        // Tall enough to leave free space under four entries, which the context menu test needs.
        bar.resize(200, 300);
        bar.show();
    }
    QStringList barNames() const
    {
        QStringList list;
        for (int r = 0; r < bar.urlModel->rowCount(); ++r)
            list.append(bar.urlModel->index(r, 0).data().toString());
        return list;
    }
    // Destroyed before the base fixture's members, so the file-system model outlives the bar.
    FileSideBar bar;
};

TEST_F(SideBar, ChoosingAnEntryNavigatesOnceAndSelectingDoesNot)
{
    // The computer is current from the start. The test picks another row, since making the current
    // row current again would change nothing.
    EXPECT_EQ(bar.currentIndex().row(), 0);
    QSignalSpy goTo(&bar, &FileSideBar::goToUrl);
    bar.setCurrentIndex(bar.urlModel->index(2, 0));
    ASSERT_EQ(goTo.size(), 1);
    EXPECT_EQ(goTo.front().front().toUrl(), url("B"));
    EXPECT_EQ(bar.selectionModel()->selectedIndexes(), QModelIndexList{bar.urlModel->index(2, 0)});

    // Selecting by URL follows a navigation made elsewhere; a signal from here would start another
    // one.
    bar.selectUrl(url("C"));
    EXPECT_EQ(goTo.size(), 1);
    EXPECT_EQ(bar.selectionModel()->selectedIndexes(), QModelIndexList{bar.urlModel->index(3, 0)});
    // F is a real folder but not an entry. The old selection is cleared, so the bar does not point
    // at a folder that is no longer shown.
    bar.selectUrl(url("F"));
    EXPECT_TRUE(bar.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(goTo.size(), 1);

    // Still connected after selecting.
    bar.setCurrentIndex(bar.urlModel->index(1, 0));
    EXPECT_EQ(goTo.size(), 2);
}

TEST_F(SideBar, DeleteOnKeyReleaseRemovesTheSelectionButTheComputer)
{
    struct Case {
        const char* name;
        QEvent::Type type;
        Qt::Key key;
        bool removes;
    };
    const Case cases[] = {
        {"Delete released", QEvent::KeyRelease, Qt::Key_Delete, true},
        {"Delete pressed", QEvent::KeyPress, Qt::Key_Delete, false},
        {"Backspace released", QEvent::KeyRelease, Qt::Key_Backspace, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the four entries, since the first case removes two of them.
        bar.urlModel->setUrls(QList<QUrl>{FileUrlModel::ComputerUrl()} + urls({"A", "B", "C"}));
        // Selects the computer, A and C, with B left out between them. Once A is gone, C moves
        // from row 3 to row 2, so a removal that went on with the old row numbers would miss it.
        bar.selectionModel()->select(bar.urlModel->index(0, 0), QItemSelectionModel::Select);
        bar.selectionModel()->select(bar.urlModel->index(1, 0), QItemSelectionModel::Select);
        bar.selectionModel()->select(bar.urlModel->index(3, 0), QItemSelectionModel::Select);
        QKeyEvent event(c.type, c.key, Qt::NoModifier);
        // sendEvent returns after the bar has handled the key, so the entries can be checked right
        // away.
        QCoreApplication::sendEvent(&bar, &event);
        const QString computer = fileSystem.myComputer().toString();
        EXPECT_EQ(barNames(), c.removes ? (QStringList{computer, QStringLiteral("B")})
                                        : (QStringList{computer, QStringLiteral("A"), QStringLiteral("B"),
                                                       QStringLiteral("C")}));
    }
}

TEST_F(SideBar, TheContextMenuOffersRemoveExceptOnTheComputer)
{
    struct Case {
        const char* name;
        int row; // -1: empty space below the entries
        std::optional<bool> enabled; // none: no menu
    };
    const Case cases[] = {
        {"the computer entry", 0, false},
        {"a folder", 2, true},
        {"empty space", -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // visualRect answers in viewport coordinates. The fixed point is 10 pixels above the
        // bottom of the 300 pixel high bar.
        const QPoint at = c.row >= 0 ? bar.visualRect(bar.urlModel->index(c.row, 0)).center() : QPoint(5, 290);
        std::optional<bool> seen;
        QStringList texts;
        // Queued before the call because an open menu runs its own event loop and holds
        // showContextMenu until it closes. The timer fires inside that loop and reads the menu
        // there.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    texts.append(action->text());
                    seen = action->isEnabled();
                }
                // Ends the menu's loop; without it the test would wait for a user.
                menu->close();
            }
        });
        bar.showContextMenu(at);
        EXPECT_EQ(seen, c.enabled);
        if (c.enabled) {
            EXPECT_EQ(texts, QStringList{QStringLiteral("Remove")});
        }
        // The callback refers to this pass's local variables, so it must run before they go out of
        // scope.
        QCoreApplication::processEvents(); // the timer, when no menu ran it
    }
}

TEST_F(SideBar, DragEnterIsAcceptedOnlyForFolders)
{
    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
    };
    const Case cases[] = {{"folders", urls({"D", "E"}), true}, {"a file among them", urls({"D", "file.txt"}), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setUrls(c.urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so an accepted event can be the bar's doing alone.
        event.setAccepted(false);
        // Item views receive drags through their viewport, so the event goes there and not to the
        // bar itself.
        QCoreApplication::sendEvent(bar.viewport(), &event);
        EXPECT_EQ(event.isAccepted(), c.accepted);
    }
}

TEST_F(SideBar, SizeHintIsTheFirstEntrysSize)
{
    EXPECT_EQ(bar.sizeHint(), bar.sizeHintForIndex(bar.urlModel->index(0, 0)));
    // Without init there is no first entry to measure, and the hint must still be a usable size.
    FileSideBar bare;
    EXPECT_TRUE(bare.sizeHint().isValid());
}

} // namespace
