// The texture library's list model and its delegates: the rows served, the
// cells painted into pictures, the generated library, and the library page.

#include "AppTestSupport.h"
#include "PluginUIProbe.h"
#include "ZipFixtures.h"

#include "app/IconViewDelegate.h"
#include "app/ResourceFolder.h"
#include "app/TreeViewDelegate.h"
#include "app/myListModel.h"
#include "app/myZipArchive.h"

#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace ZipFixtures;
using ZipWriting::Method;
using ZipWriting::ZipWriter;

namespace {

// Gives each test a real zip file in a temporary folder, opened and read by the archive, whose own
// list model is the one under test. No folder is chosen yet: a test calls setList() before it
// expects rows.
class ListModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTest::app();
        ZipWriter w;
        w.addFolder("A/");
        // The sizes and methods are chosen for the tests: one picture larger than the delegate's
        // 100×100 area and one that fits, one member deflated and one stored.
        w.addFile("A/wide.png", picture(400, 200, "PNG"), Method::Deflated);
        w.addFile("A/small.png", picture(30, 60, "PNG"), Method::Stored);
        w.addFolder("B/");
        w.addFile("B/one.jpg", picture(20, 20, "JPEG"), Method::Stored);
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs on an archive
        // that did not open.
        ASSERT_TRUE(archive.open(save(dir, w.write())));
        ASSERT_TRUE(archive.readDir());
        model = archive.listModel;
    }

    // Declared before the archive and therefore destroyed after it: the archive is gone by the
    // time the folder with its zip is removed.
    QTemporaryDir dir;
    myZipArchive archive;
    // Points to the archive's own model; the fixture does not delete it.
    myListModel* model = nullptr;
};

TEST_F(ListModelTest, ServesTheRowsOfTheChosenFolder)
{
    // Before a folder is chosen the model is empty, and asking it for a cell yields an invalid
    // value.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::UserRole).isValid());
    EXPECT_FALSE(model->setList(QModelIndex()));

    ASSERT_TRUE(model->setList(archive.getTreeIndexByPath("A")));
    // The rows follow the order in which the members were added: wide.png is row 0 and small.png
    // row 1, although the alphabet would swap them.
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(1, 0), Qt::UserRole).toString(), "A/small.png");
    // The picture is served in its own size; fitting it into the cell is left to the delegate.
    EXPECT_EQ(model->data(model->index(1, 0), Qt::DecorationRole).value<QImage>().size(), QSize(30, 60));
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::ToolTipRole).isValid());

    // A refused folder keeps the previous one.
    EXPECT_FALSE(model->setList(QModelIndex()));
    EXPECT_EQ(model->rowCount(), 2);

    // A row of the previous folder, which a view may ask for before it re-reads.
    const QModelIndex stale = model->index(1, 0);
    ASSERT_TRUE(model->setList(archive.getTreeIndexByPath("B")));
    EXPECT_EQ(model->rowCount(), 1);
    // Folder B has one row, so row 1 is now out of range. The model has to check the row against
    // the folder it serves at that moment, since the index was valid when it was made.
    EXPECT_FALSE(model->data(stale, Qt::DecorationRole).isValid());
    EXPECT_FALSE(model->data(stale, Qt::UserRole).isValid());
}

TEST_F(ListModelTest, AnUnreadableHeaderGivesNotAvailable)
{
    ASSERT_TRUE(model->setList(archive.getTreeIndexByPath("A")));
    QString name;
    // Folder A has rows 0 and 1. A row just past them, a huge one and a negative one must each be
    // refused with false.
    EXPECT_FALSE(model->loadFName(5, name));
    EXPECT_FALSE(model->loadFName(1 << 30, name));
    EXPECT_FALSE(model->loadFName(-1, name));
}

TEST(ListModelHeader, NumbersSectionsByOrientation)
{
    // Built with three null pointers: the header texts and the row count must work without an
    // archive behind the model.
    myListModel model(nullptr, nullptr, nullptr);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Column 3");
    EXPECT_EQ(model.headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), "Row 3");
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.rowCount(), 0);
}

/// The cell of row `row` painted by `delegate` into a 112×112 picture over grey.
QImage paintCell(QAbstractItemDelegate& delegate, const QModelIndex& index, bool selected)
{
    QImage canvas(112, 112, QImage::Format_RGB32);
    // Grey is the mark for "not painted". The checks on the cell compare with exactly this colour,
    // so the test pictures must not contain it where they are probed.
    canvas.fill(qRgb(128, 128, 128));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 112, 112);
    option.decorationSize = QSize(112, 112);
    option.decorationPosition = QStyleOptionViewItem::Top;
    // State_Active goes with the palette below, where just the Active group gets the test colours.
    option.state = QStyle::State_Enabled | QStyle::State_Active | (selected ? QStyle::State_Selected : QStyle::State_None);
    // Red for Highlight and blue for Base make the frame tell which palette role the delegate took
    // for it.
    option.palette.setColor(QPalette::Active, QPalette::Highlight, QColor(255, 0, 0));
    option.palette.setColor(QPalette::Active, QPalette::Base, QColor(0, 0, 255));
    QPainter painter(&canvas);
    delegate.paint(&painter, option, index);
    return canvas;
}

TEST_F(ListModelTest, IconDelegateFramesAndFitsThePicture)
{
    ASSERT_TRUE(model->setList(archive.getTreeIndexByPath("A")));
    IconViewDelegate& delegate = *archive.iconDelegate;

    // One painted cell: the row, its selection state, the expected frame colour and the rectangle
    // the picture must fill.
    struct Case
    {
        int row;
        bool selected;
        QRgb frame;
        QRect picture; // inside the 100×100 area from (6, 6)
    };
    // The wide picture shrinks by 4 to 100×50, which leaves 50 rows over: top = 6 + 50/2 = 31. The
    // small one is not enlarged: left = 6 + (100 - 30)/2 = 41, top = 6 + (100 - 60)/2 = 26.
    const Case cases[] = {
        {0, false, qRgb(0, 0, 255), QRect(6, 31, 100, 50)}, // 400×200 scaled to 100×50, centred
        {0, true, qRgb(255, 0, 0), QRect(6, 31, 100, 50)},
        {1, false, qRgb(0, 0, 255), QRect(41, 26, 30, 60)}, // small: own size, centred
    };
    for (const Case& c : cases) {
        const QImage cell = paintCell(delegate, model->index(c.row, 0), c.selected);
        // The 4-pixel frame runs around the cell inset by 2: pixels 0 to 3.
        EXPECT_EQ(cell.pixel(1, 50), c.frame) << c.row;
        EXPECT_EQ(cell.pixel(110, 50), c.frame) << c.row;
        EXPECT_EQ(cell.pixel(50, 3), c.frame) << c.row;
        // Pixel 5 lies between the frame, which ends at 3, and the picture area, which starts at
        // 6, so it keeps the background.
        EXPECT_EQ(cell.pixel(5, 50), qRgb(128, 128, 128)) << c.row;
        // The picture covers its rectangle and nothing beside it.
        const QRect p = c.picture;
        EXPECT_NE(cell.pixel(p.center()), qRgb(128, 128, 128)) << c.row;
        EXPECT_NE(cell.pixel(p.left(), p.top()), qRgb(128, 128, 128)) << c.row;
        // QRect's right() and bottom() are the last pixels inside: for the wide picture 105 and
        // 80. The checks below therefore step one further, to row 81, to land outside.
        EXPECT_NE(cell.pixel(p.right(), p.bottom()), qRgb(128, 128, 128)) << c.row;
        EXPECT_EQ(cell.pixel(p.center().x(), p.top() - 1), qRgb(128, 128, 128)) << c.row;
        EXPECT_EQ(cell.pixel(p.center().x(), p.bottom() + 1), qRgb(128, 128, 128)) << c.row;
        // The wide picture fills the area's full width and has no margin at its sides. The small
        // one has, and is probed at columns 40 and 71.
        if (p.left() > 6) {
            EXPECT_EQ(cell.pixel(p.left() - 1, p.center().y()), qRgb(128, 128, 128)) << c.row;
            EXPECT_EQ(cell.pixel(p.right() + 1, p.center().y()), qRgb(128, 128, 128)) << c.row;
        }
    }

    QStyleOptionViewItem option;
    option.decorationSize = QSize(112, 112);
    // The hint is the decoration size plus 6 in each direction: 112 + 6 = 118.
    EXPECT_EQ(delegate.sizeHint(option, model->index(0, 0)), QSize(118, 118));
}

TEST_F(ListModelTest, IconDelegatePaintsAnEmptyCellByDefault)
{
    // An undecodable member: no frame.
    ZipWriter w;
    w.addFolder("C/");
    // A hundred equal bytes under a .jpg name: the archive reads well and lists the member, and
    // just the decoding fails.
    w.addFile("C/junk.jpg", QByteArray(100, 'x'), Method::Stored);
    myZipArchive broken;
    ASSERT_TRUE(broken.open(save(dir, w.write(), "broken.zip")) && broken.readDir());
    ASSERT_TRUE(broken.listModel->setList(broken.getTreeIndexByPath("C")));
    const QImage cell = paintCell(*broken.iconDelegate, broken.listModel->index(0, 0), false);
    // This pixel lies on the frame of a normal cell, so grey here means that no frame was drawn.
    EXPECT_EQ(cell.pixel(1, 50), qRgb(128, 128, 128));
}

TEST(DecorationRect, PlacesThePictureByPosition)
{
    struct Case
    {
        QStyleOptionViewItem::Position position;
        QRect expected;
    };
    // dw and dh are the space left over: 50 - 20 and 30 - 10. Left and Right centre the picture
    // vertically at y = 20 + 20/2 = 30, Top and Bottom horizontally at x = 10 + 30/2 = 25; Right
    // and Bottom add the whole remainder, giving x = 40 and y = 40.
    const QRect cell(10, 20, 50, 30); // 20×10 picture: dw 30, dh 20
    // A QRect made from two points includes both corners, so x from 10 to 29 is 20 pixels wide.
    const Case cases[] = {
        {QStyleOptionViewItem::Left, QRect(QPoint(10, 30), QPoint(29, 39))},
        {QStyleOptionViewItem::Right, QRect(QPoint(40, 30), QPoint(59, 39))},
        {QStyleOptionViewItem::Top, QRect(QPoint(25, 20), QPoint(44, 29))},
        {QStyleOptionViewItem::Bottom, QRect(QPoint(25, 40), QPoint(44, 49))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decorationRect(cell, QSize(20, 10), c.position), c.expected) << int(c.position);
}

TEST(TreeDelegate, DrawsTheFolderInColumnZeroOnly)
{
    // The folder pictures are pixmaps, which need a running application, and this test has no
    // fixture to start one.
    AppTest::app();
    QStandardItemModel model(1, 2);
    // Both columns hold empty texts, so that no lettering adds pixels to the count.
    model.setData(model.index(0, 0), QString());
    model.setData(model.index(0, 1), QString());
    TreeViewDelegate delegate(nullptr);
    const auto paint = [&](int column, bool selected) {
        QImage canvas(60, 16, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 16);
        option.decorationSize = QSize(16, 16);
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.decorationAlignment = Qt::AlignCenter;
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        // Highlight and Base are white like the canvas, so a selected cell's background cannot be
        // counted as blue.
        option.palette.setColor(QPalette::Highlight, Qt::white);
        option.palette.setColor(QPalette::Base, Qt::white);
        QPainter painter(&canvas);
        delegate.paint(&painter, option, model.index(0, column));
        return canvas;
    };
    // Counts the pixels in the left 16×16 square, where the picture goes, whose blue exceeds their
    // red by more than 40. White has equal parts and counts as 0.
    const auto blueish = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = image.pixel(x, y);
                count += qBlue(p) > qRed(p) + 40;
            }
        return count;
    };
    EXPECT_GT(blueish(paint(0, false)), 40);
    EXPECT_GT(blueish(paint(0, true)), 40);
    EXPECT_EQ(blueish(paint(1, false)), 0);
    // Two different pictures, both 16×16 with a transparent corner.
    const QImage closed = TreeViewDelegate::folderPicture(false).toImage();
    const QImage open = TreeViewDelegate::folderPicture(true).toImage();
    EXPECT_EQ(closed.size(), QSize(16, 16));
    EXPECT_NE(closed, open);
    EXPECT_EQ(qAlpha(closed.pixel(15, 0)), 0);
}

TEST(GeneratedLibrary, OpensAndEveryMemberDecodes)
{
    AppTest::app();
    myZipArchive library;
    ASSERT_TRUE(library.open(Lumbra::resourcePath("LumbraTextureLibrary.zip")));
    ASSERT_TRUE(library.readDir());
    const QModelIndex surface = library.getTreeIndexByPath("3-Surface");
    // Fatal, because setList() refuses an invalid index and the rows below would be missing.
    ASSERT_TRUE(surface.isValid());
    ASSERT_TRUE(library.listModel->setList(surface));
    // Also keeps the loop from passing without having looked at a single picture.
    ASSERT_GE(library.listModel->rowCount(), 5);
    for (int row = 0; row < library.listModel->rowCount(); ++row) {
        const QModelIndex cell = library.listModel->index(row, 0);
        const QString name = cell.data(Qt::UserRole).toString();
        EXPECT_TRUE(name.startsWith("3-Surface/")) << row;
        const QImage image = cell.data(Qt::DecorationRole).value<QImage>();
        // Fatal, since the size and brightness read below mean nothing for a null picture.
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GE(image.width(), 256) << name.toStdString();
        // Paper: light on average.
        const QImage small = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Smooth scaling to a single pixel blends the whole picture into one colour, whose grey
        // value stands for the average brightness on a scale of 0 to 255.
        EXPECT_GT(qGray(small.pixel(0, 0)), 150) << name.toStdString();
        // The way back: looking the member up by folder and name must lead to the very cell the
        // name came from.
        EXPECT_EQ(library.getListIndexByName(surface, name), cell);
    }
}

class LibraryPageTest : public AppTest::WindowTest
{
};

TEST_F(LibraryPageTest, TheWindowShowsTheLibraryList)
{
    PluginUI& w = make();
    ASSERT_TRUE(PluginUIProbe::libraryAvailable(w));
    QListView* list = w.findChild<QListView*>("libList");
    ASSERT_NE(list, nullptr);
    // The cast gives null if the list shows some other kind of model, which the next line turns
    // into a clear failure.
    myListModel* model = qobject_cast<myListModel*>(list->model());
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->setList(PluginUIProbe::library(w).getTreeIndexByPath("3-Surface")));
    // The view is told to start afresh after the folder has changed. This comes before a row is
    // made current, because a reset drops the current index.
    list->reset();
    EXPECT_GE(model->rowCount(), 5);
    w.show();
    w.findChild<QStackedWidget*>("stackedRight")->setCurrentIndex(1);
    list->setCurrentIndex(model->index(1, 0));
    // Lets pending layout and paint events run, so that the saved picture shows the finished page.
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(AppTest::artefactsFolder() + "/library-page.png"));
}

} // namespace
