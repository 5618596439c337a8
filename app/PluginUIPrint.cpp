// Printing the result: flattened onto white at the image's resolution,
// placed through the print preview, on the system's printer or into a PDF
// file (the only road on a machine without a printer).
#include "app/PluginUI.h"

#include "appframework/BusyWindow.h"
#include "app/PrintLayout.h"
#include "app/PrinterCheck.h"
#include "appframework/ModalDialogRunner.h"
#include "appframework/TavilPrintPreview.h"
#include "colorconv/DataStorage2QImage.h"
#include "fileformat/SaveNameDialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// Sends the finished drawing to a printer or, where none is available, to a PDF file. printResult
// makes sure there is a drawing, running one if needed, and puts the signature on a copy.
// printImage converts that copy to a QImage, lets the preview set scale and position, and paints
// it on the QPrinter that printerFor creates once for each destination.
void PluginUI::my_btnPrint_clicked()
{
    printResult(PrinterCheck::printerAvailable() ? PrintTo::Printer : PrintTo::PdfFile);
}

void PluginUI::printToPdfFile()
{
    printResult(PrintTo::PdfFile);
}

void PluginUI::printResult(PrintTo destination)
{
    if (workerBusy())
        return;
    if (!processed) {
        run();
        // Also set when run found no image, so neither case goes on to print.
        if (runWasCancelled)
            return;
    }
    // The signature is drawn into this copy, so dataUtils.result stays unsigned and a second print
    // does not sign it twice.
    Tavil::DataStorage::DataPyramid result(dataUtils.result);
    if (result.levelCount() > 0 && !result.size().isEmpty()) {
        if (signIsApply->isChecked()) {
            signRemakeImage();
            sign.signApplyTo(result);
        }
        printImage(result, destination);
    }
    progressBar->reset();
}

QPrinter& PluginUI::printerFor(PrintTo destination)
{
    // Each keeps the page chosen in its setup for as long as the window lives.
    if (destination == PrintTo::PdfFile) {
        if (!pdfPrinter) {
            pdfPrinter = new QPrinter(QPrinter::HighResolution);
            pdfPrinter->setOutputFormat(QPrinter::PdfFormat);
        }
        return *pdfPrinter;
    }
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        // Printers but none marked as the default: the first one.
        const QStringList names = QPrinterInfo::availablePrinterNames();
        // Without a default printer Qt sets the new QPrinter to PDF output; naming an installed
        // printer brings it back to native output.
        if (printer->outputFormat() != QPrinter::NativeFormat && !names.isEmpty())
            printer->setPrinterName(names.first());
    }
    return *printer;
}

QString PluginUI::askPdfFileName()
{
    const QString stored = currentLoadPath();
    // An empty path stays empty here, because QFileInfo would turn it into the current directory.
    const QString folder = stored.isEmpty() ? QString() : QFileInfo(stored).absolutePath();
    // Only the last suffix is dropped: a.b.jpg suggests a.b.pdf.
    const QString base = QFileInfo(currentFileName).completeBaseName();
    const QString name = (base.isEmpty() ? QStringLiteral("Lumbra") : base) + QStringLiteral(".pdf");
    return Tavil::Document::FileFormat::AskSaveFileName(this, folder, name, QStringLiteral("PDF (*.pdf)"));
}

void PluginUI::printImage(const Tavil::DataStorage::DataPyramid& picture, PrintTo destination)
{
    QPrinter& target = printerFor(destination);

    QImage image;
    {
        // The scope ends the busy state before the preview dialog opens.
        const BusyWindow busy(this);
        if (!Tavil::DataStorage::DataStorage2QImage(image, picture))
            qCritical("the picture is too large to print\n");
        if (!image.isNull()) {
            int x = 0;
            int y = 0;
            getImageResolution(x, y);
            // Set before the preview is built, which receives the image together with its
            // resolution.
            image.setDotsPerMeterX(x);
            image.setDotsPerMeterY(y);
            PrintLayout::flattenOntoWhite(image);
        }
    }
    if (image.isNull())
        return;

    TavilPrintPreview preview(this, &target, image);
    if (Tavil::GUI::runModal(preview) != QDialog::Accepted)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    double scale = 1.0;
    double top = 0.0;
    double left = 0.0;
    preview.getParams(scale, top, left);

    if (destination == PrintTo::PdfFile) {
        // Asked only after the preview was accepted; an empty answer means cancelled, and nothing
        // has been written yet.
        const QString file = askPdfFileName();
        if (file.isEmpty())
            return;
        target.setOutputFileName(file);
    }

    bool printed = false;
    {
        const BusyWindow busy(this);
        QPainter painter;
        if (painter.begin(&target)) {
            // The painter's origin is the printable area's top-left corner.
            const QRect area(QPoint(0, 0), target.pageRect(QPrinter::DevicePixel).size().toSize());
            PrintLayout::draw(painter, area, image, scale, top, left);
            // A failure while painting can show up as late as end(), so its result decides whether
            // the print succeeded, not begin() alone.
            printed = painter.end();
        }
    }
    if (printed)
        return;
    const bool toFile = destination == PrintTo::PdfFile;
    if (toFile)
        qCritical("the PDF file '%s' could not be written\n", qUtf8Printable(target.outputFileName()));
    else
        qCritical("the printer could not be opened\n");
    QMessageBox box(QMessageBox::Warning, tr("Error"),
                    toFile ? tr("The PDF file could not be written:\n%1").arg(target.outputFileName())
                           : tr("The printer could not be opened."),
                    QMessageBox::Ok, this);
    Tavil::GUI::runModal(box);
}

void PluginUI::getImageResolution(int& x, int& y)
{
    if (PrintLayout::resolutionFromMetaData(metaData.get(), x, y))
        return;
    // Dots per inch become whole dots per metre, as QImage expects them: 96 gives 960000 / 254 =
    // 3779. Multiplying first keeps the integer division from losing more than the fraction.
    x = physicalDpiX() * 10000 / 254;
    y = physicalDpiY() * 10000 / 254;
}
