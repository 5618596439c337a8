// Dropping files on the window: exactly one local image file opens.

#include "FileWindowTest.h"
#include "tests/support/SharedMaterial.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

using AppTest::FileWindowTest;
using Tavil::Detail::SizeT;

// The caller owns the returned data. Drag and drop events keep only a raw pointer to it, so it
// must outlive each event built from it.
std::unique_ptr<QMimeData> mimeOf(const QList<QUrl>& urls)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime;
}

// One row of the acceptance table: the URLs offered together in one drag, and whether the window
// should take them. The label is printed when a check of that row fails.
struct DropCase
{
    const char* what;
    QList<QUrl> urls;
    bool accepted;
};

class Drop : public FileWindowTest {};

TEST_F(Drop, OneLocalImageFileIsAccepted)
{
    // One window serves all rows. They only ask and drag, never drop, so nothing is loaded and the
    // paths need not exist: the answer has to come from the URL alone.
    make();
    // The accepted rows mix upper and lower case because the suffix is matched without regard to
    // it. "/pictures/png" has no dot and "/pictures.png/readme" has one only in the folder, so a
    // plain search of the path for "png" would wrongly take both.
    const DropCase cases[] = {
        {"png", {QUrl::fromLocalFile("/pictures/a.png")}, true},
        {"capital JPG", {QUrl::fromLocalFile("/pictures/B.JPG")}, true},
        {"jpeg", {QUrl::fromLocalFile("/pictures/c.jpeg")}, true},
        {"Tiff", {QUrl::fromLocalFile("/pictures/d.Tiff")}, true},
        {"tif", {QUrl::fromLocalFile("/pictures/e.tif")}, true},
        {"bmp", {QUrl::fromLocalFile("/pictures/f.bmp")}, true},
        {"gif", {QUrl::fromLocalFile("/pictures/g.gif")}, false},
        {"no suffix", {QUrl::fromLocalFile("/pictures/png")}, false},
        {"suffix only in the folder", {QUrl::fromLocalFile("/pictures.png/readme")}, false},
        {"two files", {QUrl::fromLocalFile("/pictures/a.png"), QUrl::fromLocalFile("/pictures/b.png")}, false},
        {"web address", {QUrl("http://example.org/a.png")}, false},
        {"nothing", {}, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto mime = mimeOf(c.urls);
        EXPECT_EQ(window->shouldAcceptDrop(mime.get()), c.accepted);

        // The drag itself is refused or accepted alike.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // Starts out refused, so an accepted state afterwards can only come from handling the
        // event. The enter goes before the move because Qt sends a move on to the widget that
        // accepted the drag.
        enter.ignore();
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        move.ignore();
        QApplication::sendEvent(window.get(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted);
    }
    // Text that spells a good path is still no list of URLs, so it does not count as a file.
    QMimeData text;
    text.setText("/pictures/a.png");
    EXPECT_FALSE(window->shouldAcceptDrop(&text));
}

class DropFile : public FileWindowTest
{
protected:
    /// Drags `urls` onto the window and drops them (the toolkit delivers a
    /// drop only after an entering drag); whether the drop was accepted.
    bool drop(const QList<QUrl>& urls)
    {
        const auto mime = mimeOf(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // If no widget took the drag, Qt does not deliver the drop, and the event keeps this
        // refused state; the helper then returns false.
        event.ignore();
        QApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }
};

TEST_F(DropFile, DroppedImageOpens)
{
    make();
    const QString file = write(quarters(60, 40), "DROPPED.JPG", "JPG");
    EXPECT_TRUE(drop({QUrl::fromLocalFile(file)}));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(PluginUIProbe::currentName(*window), "DROPPED.JPG");
    EXPECT_EQ(data().source.size(), (SizeT<int>{60, 40}));
    // The setting holds the full path, while the current name above is only its last part.
    EXPECT_EQ(settings().value("currentLoadPath").toString(), file);
}

TEST_F(DropFile, RefusedDropsChangeNothing)
{
    make();
    // The picture that must survive is 40 × 30 and the refused ones are 20 × 10, so a drop that
    // slipped through would show in both the name and the size checked at the end.
    open(write(quarters(40, 30), "first.png"));
    const QString other = write(quarters(20, 10), "other.png");
    const QString gif = write(quarters(20, 10), "other.gif", "BMP"); // a picture under the wrong name
    // The same file twice still counts as two files.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other), QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(gif)}));
    EXPECT_FALSE(drop({QUrl("https://example.org/other.png")}));
    // A single PNG is normally welcome, so from here a refusal can only be due to the busy worker.
    PluginUIProbe::holdWorker(*window, true);
    const auto mime = mimeOf({QUrl::fromLocalFile(other)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_FALSE(enter.isAccepted()); // no drop offered while the worker runs
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other)}));
    PluginUIProbe::holdWorker(*window, false);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(PluginUIProbe::currentName(*window), "first.png");
    EXPECT_EQ(data().source.size(), (SizeT<int>{40, 30}));
}

TEST_F(DropFile, BrokenFilesShowTheRegistryBoxAndKeepTheImage)
{
    // (A BMP cut short is not among them: it loads its intact rows.)
    const QString broken[] = {"../shared/corpus/pngsuite/png/xcrn0g04.png",
                              "../shared/corpus/pngsuite/png/xs1n0g01.png",
                              "../shared/corpus/bmpsuite/b/badbitcount.bmp",
                              "../shared/corpus/bmpsuite/b/badwidth.bmp"};
    if (!QFileInfo::exists(broken[0]))
        SKIP_WITHOUT_SHARED("the corpus");
    make();
    open(write(quarters(40, 30), "kept.png"));
    // Gives the window a drawing without a run, so the loop can also check that a failed load
    // leaves the result alone.
    PluginUIProbe::standInDrawing(*window, true);
    for (const QString& file : broken) {
        SCOPED_TRACE(file.toStdString());
        // Each file must raise exactly one box, so the texts of the previous one are dropped
        // first.
        boxes.clear();
        // The drop is accepted although the load fails: acceptance goes by the name, and the fault
        // in the content is reported by the box.
        EXPECT_TRUE(drop({QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())}));
        EXPECT_EQ(boxes, QStringList{"Can't load file"});
        EXPECT_EQ(PluginUIProbe::currentName(*window), "kept.png");
        EXPECT_EQ(data().source.size(), (SizeT<int>{40, 30}));
        EXPECT_EQ(data().result.size(), (SizeT<int>{40, 30}));
        EXPECT_TRUE(PluginUIProbe::hasDrawing(*window));
    }
}

} // namespace
