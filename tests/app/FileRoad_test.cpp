// The main road in a real window: drop a photo, run the default drawing,
// save it as PNG, drop the saved file, print to PDF; a screenshot after each
// step is kept with the test artefacts.

#include "FileWindowTest.h"

#include "app/PrintLayout.h"
#include "app/PrinterCheck.h"
#include "appframework/TavilPrintPreview.h"
#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "core/PixelFormat.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SharedMaterial.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <vector>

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

    /// A picture's full-size level as a QImage (the source and the result
    /// are 8-bit RGBA).
    template <class Picture>
    static QImage toImage(const Picture& picture)
    {
        const SizeT<int> size = picture.size();
        QImage image(size.width, size.height, QImage::Format_RGBA8888);
        Tavil::DataStorage::getData(picture, picture.rect(), image.bits(), unsigned(image.bytesPerLine()),
                                    rgba8Format());
        return image;
    }

    /// Mean of the three colours over a rectangle, 0..255.
    static double meanLevel(const QImage& image, const QRect& area)
    {
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                sum += qRed(c) + qGreen(c) + qBlue(c);
            }
        return sum / (3.0 * area.width() * area.height());
    }
};

TEST_F(FileRoad, DropSaveDropPrint)
{
    const QString photo = "../shared/photos/windmills.jpg";
    if (!QFileInfo::exists(photo))
        SKIP_WITHOUT_SHARED("the photos");
    make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    dropFile(photo);
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_EQ(PluginUIProbe::loadedSize(*window), (SizeT<int>{3872, 2403}));
    EXPECT_EQ(data().source.size(), (SizeT<int>{1592, 988}));
    EXPECT_EQ(PluginUIProbe::previewTool(*window).effectRect(), (RectT<int>{671, 369, 921, 619}));
    EXPECT_TRUE(window->btnBefore->isChecked());
    screenshot("1-dropped");

    // Run: the drawing grows in the after view and ends as the worker's plane.
    window->btnRun->click();
    ASSERT_FALSE(PluginUI::runWasCancelled);
    EXPECT_TRUE(window->btnAfter->isChecked());
    EXPECT_EQ(window->btnAfter->text(), "After ( Lumbra )");
    EXPECT_EQ(window->progressBar->value(), window->progressBar->minimum() - 1); // reset
    EXPECT_TRUE(window->isEnabled() && window->mainWindowFrame->isEnabled());
    const QImage drawing = toImage(data().result);
    ASSERT_EQ(drawing.size(), QSize(1592, 988));
    EXPECT_EQ(drawing, toImage(data().workPlane));
    EXPECT_NE(drawing, toImage(data().source));
    settle();
    screenshot("2-drawn");

    // Save: back at the file's size, the drawing scaled up.
    fileSteps.push_back({path("windmills-drawn.png")});
    window->btnFileSave->click();
    ASSERT_EQ(fileDialogRuns, 1);
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_TRUE(PluginUIProbe::drawingSaved(*window));
    const QImage saved = QImage(path("windmills-drawn.png")).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(saved.size(), QSize(3872, 2403));
    const QImage savedSmall = saved.scaled(drawing.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb a = drawing.pixel(x, y);
            const QRgb b = savedSmall.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(difference / (3.0 * drawing.width() * drawing.height()), 12.0);
    screenshot("3-saved");

    // The saved file comes back; with room for its size the photo is the file.
    settings().setValue("MaxMegaPixels", 10.0);
    dropFile(path("windmills-drawn.png"));
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    EXPECT_EQ(PluginUIProbe::currentName(*window), "windmills-drawn.png");
    EXPECT_EQ(PluginUIProbe::loadedSize(*window), (SizeT<int>{3872, 2403}));
    EXPECT_FALSE(PluginUIProbe::hasDrawing(*window));
    EXPECT_EQ(toImage(data().source), saved);
    screenshot("4-reopened");

    // Print the reopened drawing (running it again first) to a PDF page: the
    // road of a machine without a printer, the file named in the file dialog.
    window->btnRun->click();
    ASSERT_FALSE(PluginUI::runWasCancelled);
    const QImage printed = toImage(data().result);
    const PrinterCheck::Probe systemPrinters = PrinterCheck::setProbe([] { return false; });
    // The window's PDF printer as it starts: this system's default paper.
    QPrinter pdfPrinter(QPrinter::HighResolution);
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    const QPrinter* printer = &pdfPrinter;
    double scale = 0, top = 0, left = 0;
    onPrintPreview = [&](TavilPrintPreview& preview) { preview.getParams(scale, top, left); };
    fileSteps.push_back({path("windmills.pdf")});
    window->btnPrint->click();
    PrinterCheck::setProbe(systemPrinters);
    EXPECT_EQ(printPreviewRuns, 1);
    EXPECT_TRUE(fileSteps.empty());
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    settle();
    screenshot("5-printed");
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    const int dpi = 24;
    ASSERT_TRUE(TestSupport::runTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", path("windmills.pdf"),
                                     path("page")}));
    const QImage page(path("page.png"));
    ASSERT_FALSE(page.isNull());
    page.save(AppTest::artefactsFolder() + "/file-road-6-page.png");
    const QRectF printable = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect placed =
        PrintLayout::placement(QRect(QPoint(0, 0), printable.size().toSize()), printed.size(), scale, top, left)
            .translated(printable.topLeft().toPoint());
    const double k = double(dpi) / printer->resolution();
    const QRect onPage(int(placed.x() * k), int(placed.y() * k), int(placed.width() * k), int(placed.height() * k));
    ASSERT_TRUE(page.rect().contains(onPage));
    // Inside, the drawing's tone (a border of a pixel left for smoothing);
    // around it, white paper.
    EXPECT_NEAR(meanLevel(page, onPage.adjusted(1, 1, -1, -1)), meanLevel(printed, printed.rect()), 8.0);
    const QRect above(0, 0, page.width(), std::max(1, onPage.top() - 1));
    const QRect below(0, onPage.bottom() + 2, page.width(), page.height() - onPage.bottom() - 2);
    for (const QRect& paper : {above, below})
        if (paper.height() > 0) {
            EXPECT_GT(meanLevel(page, paper), 254.0);
        }
}

// The road with the signature on: it shows over the drawing in the after
// view and is blended into the saved file at its place, nowhere else.
TEST_F(FileRoad, SignedRunShowsAndSavesTheSignature)
{
    const QString photo = "../shared/photos/street.jpg";
    if (!QFileInfo::exists(photo))
        SKIP_WITHOUT_SHARED("the photos");
    settings().setValue("MaxMegaPixels", 0.5);
    make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    dropFile(photo);
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
    const SizeT<int> fileSize = PluginUIProbe::loadedSize(*window);

    // As the user does it: type the text, choose the family.
    window->signTextEdit->setText(QStringLiteral("Lumbra"));
    emit window->signTextEdit->editingFinished();
    const int family = window->signFontFamily->findText(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(family, 0);
    window->signFontFamily->setCurrentIndex(family);
    emit window->signFontFamily->activated(family);
    EXPECT_TRUE(window->signIsApply->isChecked()) << "a signature change applies it";
    window->btnRun->click();
    ASSERT_FALSE(PluginUI::runWasCancelled);
    ASSERT_TRUE(PluginUIProbe::hasDrawing(*window));
    EXPECT_TRUE(PluginUIProbe::signature(*window).decoration.IsVisible());
    settle();
    screenshot("7-signed");

    window->signIsApply->setChecked(false);
    fileSteps.push_back({path("plain.png")});
    window->btnFileSave->click();
    window->signIsApply->setChecked(true);
    fileSteps.push_back({path("signed.png")});
    window->btnFileSave->click();
    ASSERT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));

    const QImage plain = QImage(path("plain.png")).convertToFormat(QImage::Format_RGB32);
    const QImage signedImage = QImage(path("signed.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(plain.size(), QSize(fileSize.width, fileSize.height));
    ASSERT_EQ(signedImage.size(), plain.size());
    const RectT<int> target = PluginUIProbe::signature(*window).targetRect;
    const QRect signArea(target.x0, target.y0, target.width(), target.height());
    ASSERT_TRUE(plain.rect().contains(signArea));
    signedImage.copy(signArea.adjusted(-40, -40, 0, 0).intersected(plain.rect()))
        .save(AppTest::artefactsFolder() + "/file-road-8-signature-saved.png");
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const int change = std::abs(qGray(plain.pixel(x, y)) - qGray(signedImage.pixel(x, y)));
            (signArea.contains(x, y) ? changedInside : changedOutside) += change > 40;
        }
    EXPECT_GT(changedInside, 100) << "the text is drawn";
    EXPECT_EQ(changedOutside, 0);
}

} // namespace
