// Printing the result: flattened onto white at the image's resolution,
// placed through the print preview.
#include "app/PluginUI.h"

#include "app/PrintLayout.h"
#include "appframework/ModalDialogRunner.h"
#include "appframework/TavilPrintPreview.h"
#include "colorconv/DataStorage2QImage.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>

void PluginUI::my_btnPrint_clicked()
{
    if (workerBusy())
        return;
    if (!processed) {
        run();
        if (runWasCancelled)
            return;
    }
    const Tavil::DataStorage::DataPyramid result(dataUtils.result);
    if (result.levelCount() > 0 && !result.size().isEmpty())
        printImage(result);
    progressBar->reset();
}

void PluginUI::printImage(const Tavil::DataStorage::DataPyramid& picture)
{
    if (!printer)
        printer = new QPrinter(QPrinter::HighResolution);

    QImage image;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!Tavil::DataStorage::DataStorage2QImage(image, picture))
        qCritical("the picture is too large to print\n");
    if (!image.isNull()) {
        int x = 0;
        int y = 0;
        getImageResolution(x, y);
        image.setDotsPerMeterX(x);
        image.setDotsPerMeterY(y);
        PrintLayout::flattenOntoWhite(image);
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (image.isNull())
        return;

    TavilPrintPreview preview(this, printer, image);
    if (Tavil::GUI::runModal(preview) != QDialog::Accepted)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    double scale = 1.0;
    double top = 0.0;
    double left = 0.0;
    preview.getParams(scale, top, left);

    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    if (painter.begin(printer)) {
        // The painter's origin is the printable area's top-left corner.
        const QRect area(QPoint(0, 0), printer->pageRect(QPrinter::DevicePixel).size().toSize());
        PrintLayout::draw(painter, area, image, scale, top, left);
        painter.end();
    } else {
        qCritical("the printer could not be opened\n");
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
}

void PluginUI::getImageResolution(int& x, int& y)
{
    if (PrintLayout::resolutionFromMetaData(metaData.get(), x, y))
        return;
    x = physicalDpiX() * 10000 / 254;
    y = physicalDpiY() * 10000 / 254;
}
