// Printing the result: flattened onto white at the image's resolution,
// placed through the print preview.
#include "app/PluginUI.h"

#include "appframework/BusyWindow.h"
#include "app/PrintLayout.h"
#include "appframework/ModalDialogRunner.h"
#include "appframework/TavilPrintPreview.h"
#include "colorconv/DataStorage2QImage.h"

#include <QMessageBox>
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
    Tavil::DataStorage::DataPyramid result(dataUtils.result);
    if (result.levelCount() > 0 && !result.size().isEmpty()) {
        if (signIsApply->isChecked()) {
            signRemakeImage();
            sign.signApplyTo(result);
        }
        printImage(result);
    }
    progressBar->reset();
}

void PluginUI::printImage(const Tavil::DataStorage::DataPyramid& picture)
{
    if (!printer)
        printer = new QPrinter(QPrinter::HighResolution);

    QImage image;
    {
        const BusyWindow busy(this);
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
    }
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

    const BusyWindow busy(this);
    QPainter painter;
    if (!painter.begin(printer)) {
        qCritical("the printer could not be opened\n");
        QMessageBox box(QMessageBox::Warning, tr("Error"), tr("The printer could not be opened."), QMessageBox::Ok,
                        this);
        Tavil::GUI::runModal(box);
        return;
    }
    // The painter's origin is the printable area's top-left corner.
    const QRect area(QPoint(0, 0), printer->pageRect(QPrinter::DevicePixel).size().toSize());
    PrintLayout::draw(painter, area, image, scale, top, left);
    painter.end();
}

void PluginUI::getImageResolution(int& x, int& y)
{
    if (PrintLayout::resolutionFromMetaData(metaData.get(), x, y))
        return;
    x = physicalDpiX() * 10000 / 254;
    y = physicalDpiY() * 10000 / 254;
}
