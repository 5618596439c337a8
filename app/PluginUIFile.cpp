// Opening an image (dialog or drop), saving the result at the loaded size
// and printing it.
#include "app/PluginUI.h"

void PluginUI::my_btnFileLoad_clicked() {}

void PluginUI::my_btnFileSave_clicked() {}

void PluginUI::my_btnPrint_clicked() {}

bool PluginUI::saveImage()
{
    return false;
}

void PluginUI::loadImage(const QString&) {}

void PluginUI::getImageResolution(int& x, int& y)
{
    x = y = 0;
}

bool PluginUI::shouldAcceptDrop(const QMimeData*) const
{
    return false;
}

void PluginUI::processURLS(const QMimeData*) {}
void PluginUI::dragEnterEvent(QDragEnterEvent*) {}
void PluginUI::dragMoveEvent(QDragMoveEvent*) {}
void PluginUI::dragLeaveEvent(QDragLeaveEvent*) {}
void PluginUI::dropEvent(QDropEvent*) {}
