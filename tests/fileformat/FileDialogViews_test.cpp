// The file dialog's views: thumbnail sizes, the header above the
// thumbnails, the report of the items a paint draws, the folder box's popup.

#include "FileDialogTestSupport.h"

#include "fileformat/FileDialogThumbView.h"
#include "fileformat/FileUrlModel.h"
#include "fileformat/HeaderWidget.h"

#include <QScrollBar>
#include <QStyledItemDelegate>

using namespace FileFormatTest;

namespace {

/// Draws as the toolkit does and notes every item it is asked to draw.
class RecordingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The index is noted before the drawing, so the list keeps the order in which the view
        // asks for its items.
        painted.append(index);
        QStyledItemDelegate::paint(painter, option, index);
    }
    // Mutable because paint() is const. It grows over all paints until a test clears it.
    mutable QModelIndexList painted;
};

} // namespace

class FileDialogViewsTest : public FileDialogFixture {
protected:
    /// Shows the dialog in the thumbnail view over `count` files.
    void showThumbnails(int count)
    {
        // The number is padded to three digits, as in "file 007.png", so sorting by name gives the
        // order of creation.
        for (int i = 0; i < count; ++i)
            makeFile(QStringLiteral("file %1.png").arg(i, 3, 10, QLatin1Char('0')));
        openFolder();
        dialog().show();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
        // The result is dropped, so a timeout does not fail here and the caller goes on with the
        // rows that have arrived. For a count of 0 an empty folder meets the condition at once.
        static_cast<void>(
            QTest::qWaitFor([&] { return dialog().model()->rowCount(dialog().thumbView->rootIndex()) == count; }));
        // Lays the items out now instead of at the next event, so that the rectangles a caller
        // asks for next are the final ones.
        dialog().thumbView->doItemsLayout();
    }
};

TEST_F(FileDialogViewsTest, ThumbnailSizeSetsIconAndGrid)
{
    FileDialogThumbView* view = dialog().thumbView;
    EXPECT_EQ(view->iconSize(), QSize(96, 96));
    // The grid cell is the icon plus 20 pixels each way: 96 gives 116, and 256 gives 276 further
    // down.
    EXPECT_EQ(view->gridSize(), QSize(116, 116));
    EXPECT_EQ(view->sizeHintForRow(0), 116);
    EXPECT_EQ(view->sizeHintForColumn(0), 116);
    // The height is two grid rows, 2 * 116 = 232.
    EXPECT_EQ(view->sizeHint(), QSize(512, 232));
    // The header reports one event-loop turn later.
    view->header()->SetValue(256);
    // No events have run since SetValue, so the grid must still have its old size; the wait below
    // lets the header's report through.
    EXPECT_EQ(view->gridSize(), QSize(116, 116));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->gridSize() == QSize(276, 276); }));
    EXPECT_EQ(view->iconSize(), QSize(256, 256));
    EXPECT_EQ(dialog().ThumbnailSize(), 256);
}

TEST_F(FileDialogViewsTest, ListAndTreeSizeHints)
{
    TavilFileDialog& d = dialog();
    EXPECT_EQ(d.listView->sizeHint().width(), 512);
    // Room for 30 rows. A row hint below 10 counts as 10, so the height is never under 300.
    EXPECT_EQ(d.listView->sizeHint().height(), 30 * std::max(d.listView->sizeHintForRow(0), 10));
    EXPECT_EQ(d.treeView->sizeHint().width(), 4 * d.treeView->header()->sizeHint().width());
}

TEST_F(FileDialogViewsTest, HeaderKeepsItsWidthWithAndWithoutTheScrollBar)
{
    const QString many = makeFolder(QStringLiteral("many"));
    for (int i = 0; i < 60; ++i)
        makeFile(QStringLiteral("many/%1.png").arg(i));
    makeFile(QStringLiteral("one.png"));
    TavilFileDialog& d = dialog();
    openFolder();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    FileDialogThumbView* view = d.thumbView;
    // The top folder shows just "many" and "one.png", so the bar is expected to be hidden when the
    // width is measured. A timeout is not reported here.
    static_cast<void>(QTest::qWaitFor([&] { return !view->verticalScrollBar()->isVisible(); }));
    const int without = view->header()->width();
    EXPECT_EQ(view->header()->geometry().topLeft(), QPoint(0, 0));

    openFolder(many);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->isVisible(); }));
    // The scroll bar takes its room from the viewport, and the header must not shrink along with
    // it.
    EXPECT_EQ(view->header()->width(), without);
    // The viewport's position includes the frame. Less the frame, its top is the header's height,
    // so the thumbnails begin right under the header.
    EXPECT_EQ(view->viewport()->geometry().top() - view->frameWidth(), view->header()->height());
}

// The report names exactly the items the paint draws, in the same order,
// for whole, partial and empty repaints, before and after scrolling.
TEST_F(FileDialogViewsTest, SendIndexesNamesWhatThePaintDraws)
{
    // 42 items: the last row is a short one.
    showThumbnails(42);
    FileDialogThumbView* view = dialog().thumbView;
    // The view is the recorder's parent and deletes it; setItemDelegate does not take ownership.
    auto* recorder = new RecordingDelegate(view);
    view->setItemDelegate(recorder);
    QSignalSpy reports(view, &FileDialogThumbView::SendIndexes);

    // Asks the view anew at each call, so after scrolling it gives the item's new place.
    const auto cellOf = [&](int row) {
        return view->visualRect(view->model()->index(row, 0, view->rootIndex()));
    };
    const QRect viewport = view->viewport()->rect();
    // The areas below need a neighbour to the right of item 0; in a single column the corner of
    // four would not exist.
    ASSERT_GT(cellOf(1).left(), cellOf(0).left()) << "items side by side";

    struct Case {
        const char* what;
        QRect area;
        int empty; // 1 nothing drawn, 0 something, -1 whatever the view draws
    };
    const auto run = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Both records are emptied first, and repaint() draws before it returns, so what they
            // hold afterwards comes from this one area.
            recorder->painted.clear();
            reports.clear();
            view->viewport()->repaint(c.area);
            ASSERT_EQ(reports.count(), 1);
            const QModelIndexList reported = reports.at(0).at(0).value<QModelIndexList>();
            EXPECT_EQ(reported, recorder->painted);
            // With -1 the number of items depends on the window's width, so only the match between
            // report and paint is checked.
            if (c.empty >= 0) {
                EXPECT_EQ(reported.isEmpty(), c.empty == 1);
            }
        }
    };
    // The inset of 4 pixels keeps the area inside item 1. The corner square starts 3 pixels before
    // the end of cell 0: if that cell ends at 115, it covers 112 to 119 and reaches into the
    // neighbours.
    run({
        {"whole", viewport, 0},
        {"one item", cellOf(1).adjusted(4, 4, -4, -4), 0},
        {"a corner of four", QRect(cellOf(0).bottomRight() - QPoint(3, 3), QSize(8, 8)), 0},
        {"a strip across a row", QRect(0, cellOf(0).center().y(), viewport.width(), 2), 0},
    });
    EXPECT_EQ(view->itemsMeeting(cellOf(1).adjusted(4, 4, -4, -4)).size(), 1);

    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // Lets the paints caused by scrolling run before single areas are repainted.
    QCoreApplication::processEvents();
    const QRect last = cellOf(41);
    const int cellWidth = view->gridSize().width();
    // True when a whole free cell fits to the right of the last item. With its left at 232 and
    // cells of 116, the viewport must be wider than 464.
    const bool roomRight = last.left() + 2 * cellWidth < viewport.width();
    run({
        {"scrolled, whole", viewport, 0},
        {"scrolled, last item", last.adjusted(2, 2, -2, -2), 0},
        {"right of the last row's last cell", QRect(last.left() + cellWidth + 1, last.top() + 2, viewport.width(), 4),
         roomRight ? 1 : -1},
        {"below the last row", QRect(0, last.bottom() + 2, viewport.width(), viewport.height()), -1},
    });
}

TEST_F(FileDialogViewsTest, EmptyFolderReportsNothing)
{
    showThumbnails(0);
    FileDialogThumbView* view = dialog().thumbView;
    QSignalSpy reports(view, &FileDialogThumbView::SendIndexes);
    view->viewport()->repaint();
    // A paint without items still sends its report, with an empty list.
    ASSERT_EQ(reports.count(), 1);
    EXPECT_TRUE(reports.at(0).at(0).value<QModelIndexList>().isEmpty());
}

TEST_F(FileDialogViewsTest, FolderPopupListsParentsThenRecentPlaces)
{
    const QString pictures = makeFolder(QStringLiteral("anna/Pictures"));
    const QString anna = path(QStringLiteral("anna"));
    const QString tmp = makeFolder(QStringLiteral("tmp"));
    TavilFileDialog& d = dialog();
    openFolder(pictures);
    // The folder tmp stands in the history twice, while the popup is expected to list it once.
    d.setHistory({tmp, anna, tmp});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.lookInCombo->showPopup();
    d.lookInCombo->hidePopup();

    QStringList expected;
    // Climbs from Pictures over anna and the test's folder. The loop stops before the root, which
    // is added below ahead of the computer entry.
    for (QString folderPath = pictures; folderPath != QLatin1String("/"); folderPath = QFileInfo(folderPath).path())
        expected.append(QUrl::fromLocalFile(folderPath).toString());
    expected << QUrl::fromLocalFile(QStringLiteral("/")).toString() << FileUrlModel::ComputerUrl().toString()
             << QStringLiteral("Recent Places") << QUrl::fromLocalFile(anna).toString()
             << QUrl::fromLocalFile(tmp).toString();
    QStringList rows;
    const QAbstractItemModel* model = d.lookInCombo->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QUrl url = index.data(FileUrlModel::UrlRole).toUrl();
        // The heading "Recent Places" has no URL, so its text stands for it in the comparison.
        rows.append(url.isEmpty() ? index.data().toString() : url.toString());
        if (rows.last() == QLatin1String("Recent Places")) {
            EXPECT_FALSE(model->flags(index) & Qt::ItemIsEnabled);
        }
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(d.lookInCombo->currentIndex(), 0);
    EXPECT_EQ(model->index(0, 0).data().toString(), pictures); // named by full path

    // Between popups the box holds the current folder only.
    d.setHistory(d.history());
    EXPECT_EQ(model->rowCount(), 1);
    // The history itself keeps the double entry that the popup leaves out, and the folder now open
    // stands at its end.
    EXPECT_EQ(d.history(), (QStringList{tmp, anna, tmp, pictures}));
}

TEST_F(FileDialogViewsTest, LongFolderPathIsCutInItsMiddle)
{
    QString deep = QStringLiteral("a folder with a rather long name/and another one inside it/and a third/");
    deep += QStringLiteral("the end of the path");
    const QString target = makeFolder(deep);
    TavilFileDialog& d = dialog();
    openFolder(target);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Far too narrow for the four nested names, so the box has to cut the path.
    d.lookInCombo->setFixedWidth(260);
    const QString shown = d.lookInCombo->shownText();
    EXPECT_NE(shown, target);
    // U+2026 is the ellipsis; the start and the end of the path must survive on either side of it.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << qPrintable(shown);
    EXPECT_TRUE(shown.startsWith(target.left(4))) << qPrintable(shown);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("path"))) << qPrintable(shown);

    openFolder(folder.path());
    d.lookInCombo->setFixedWidth(2000);
    EXPECT_EQ(d.lookInCombo->shownText(), folder.path());
}

// From the folder to the screen: the view's report gives the visible
// requests their items, the worker loads them, and each finished thumbnail
// names its item for a repaint. The folder holds damaged files too; the
// worker goes on past them.
TEST_F(FileDialogViewsTest, ThumbnailsOfAPictureFolderReachTheirItems)
{
    // The path is relative, so the test has to run in a directory whose parent holds "shared".
    const QString corpus = QFileInfo(QStringLiteral("../shared/corpus/pngsuite/png")).absoluteFilePath();
    ASSERT_TRUE(QFileInfo(corpus).isDir()) << "the corpus is missing";
    TavilFileDialog& d = dialog();
    openFolder(corpus);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    FileIconProvider& provider = d.iconProvider();
    QSignalSpy updates(&provider, &FileIconProvider::UpdateIndex);
    // Enabled after the spy is in place, so no update of an early thumbnail is missed.
    provider.SetEnableJobContext(true);

    // By path: the model may still sort its rows, which moves the indexes.
    QStringList visible;
    for (const QModelIndex& index : d.thumbView->itemsMeeting(d.thumbView->viewport()->rect()))
        visible.append(d.model()->filePath(index));
    ASSERT_GT(visible.size(), 4);
    const auto updatedPaths = [&] {
        QStringList paths;
        for (const QList<QVariant>& arguments : updates)
            paths.append(d.model()->filePath(arguments.at(0).value<QModelIndex>()));
        return paths;
    };
    // The first visible pictures that a codec reads (the suite's good files
    // start with "b").
    QStringList pictures;
    // Takes up to four files in the order the view lists them.
    for (const QString& file : visible)
        if (QFileInfo(file).fileName().startsWith(QLatin1Char('b')) && pictures.size() < 4)
            pictures.append(file);
    ASSERT_FALSE(pictures.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll asks for another paint, and with it a new report, so requests made since
            // the last one get their items too.
            d.thumbView->viewport()->update();
            const QStringList updated = updatedPaths();
            return std::all_of(pictures.cbegin(), pictures.cend(),
                               [&](const QString& file) { return updated.contains(file); });
        },
        60000));
    // Only items the view reported get thumbnails first.
    const QStringList visibleNow = [&] {
        // Rows may have moved between the first look and now, so a file visible at either time is
        // accepted.
        QStringList paths = visible;
        for (const QModelIndex& index : d.thumbView->itemsMeeting(d.thumbView->viewport()->rect()))
            paths.append(d.model()->filePath(index));
        return paths;
    }();
    for (const QString& file : updatedPaths())
        EXPECT_TRUE(visibleNow.contains(file)) << qPrintable(file);
    provider.SetEnableJobContext(false);
}
