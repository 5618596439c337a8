// The file side of the main road in a real window: drop a photo, save the
// result as PNG, drop the saved file, print to PDF; a screenshot after each
// step is kept with the test artefacts.

#include "FileWindowTest.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPrinter>
#include <QTest>
#include <QUrl>

namespace {

using AppTest::FileWindowTest;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

class FileRoad : public FileWindowTest
{
protected:
    void dropFile(const QString& file)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())});
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        settle();
    }

    /// Lets the zero-delay timers of a load and the view's paints run.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

    void screenshot(const QString& name)
    {
        EXPECT_TRUE(window->grab().save(AppTest::artefactsFolder() + "/file-road-" + name + ".png"));
    }
};

TEST_F(FileRoad, DropSaveDropPrint)
{
    const QString photo = "../shared/photos/windmills.jpg";
    if (!QFileInfo::exists(photo))
        GTEST_SKIP() << "no photos";
    make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    dropFile(photo);
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_EQ(PluginUIProbe::fileLoadedSize(*window), (SizeT<int>{3872, 2403}));
    EXPECT_EQ(data().source.size(), (SizeT<int>{1592, 988}));
    EXPECT_EQ(PluginUIProbe::filePreviewTool(*window).effectRect(), (RectT<int>{671, 369, 921, 619}));
    EXPECT_TRUE(window->btnBefore->isChecked());
    screenshot("1-dropped");

    // The photo stands for the drawing here; saving goes back to the file's size.
    PluginUIProbe::fileProcessed(*window) = true;
    fileSteps.push_back({path("windmills-drawn.png")});
    PluginUIProbe::fileSaveClicked(*window);
    ASSERT_EQ(fileDialogRuns, 1);
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_TRUE(PluginUIProbe::fileSaved(*window));
    const QImage saved(path("windmills-drawn.png"));
    ASSERT_EQ(saved.size(), QSize(3872, 2403));
    screenshot("2-saved");

    // The saved file comes back as the working image of the same picture.
    const QRgb before = sourcePixel(800, 500);
    dropFile(path("windmills-drawn.png"));
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_EQ(PluginUIProbe::fileCurrentName(*window), "windmills-drawn.png");
    EXPECT_EQ(PluginUIProbe::fileLoadedSize(*window), (SizeT<int>{3872, 2403}));
    EXPECT_EQ(data().source.size(), (SizeT<int>{1592, 988}));
    const QRgb after = sourcePixel(800, 500);
    EXPECT_NEAR(qRed(after), qRed(before), 6);
    EXPECT_NEAR(qGreen(after), qGreen(before), 6);
    EXPECT_NEAR(qBlue(after), qBlue(before), 6);
    screenshot("3-reopened");

    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path("windmills.pdf"));
    PluginUIProbe::filePrinter(*window) = printer;
    PluginUIProbe::fileProcessed(*window) = true;
    PluginUIProbe::filePrintClicked(*window);
    EXPECT_EQ(printPreviewRuns, 1);
    EXPECT_GT(QFileInfo(path("windmills.pdf")).size(), 10000);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    settle();
    screenshot("4-printed");
}

} // namespace
