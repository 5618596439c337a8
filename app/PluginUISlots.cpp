// Slots of paper textures.
#include "app/PluginUI.h"

void PluginUI::faceTexture_Dbl_clicked() {}

void PluginUI::on_btnLibExit_clicked()
{
    stackedRight->setCurrentIndex(0);
}

void PluginUI::on_btnLibLoad_clicked() {}

void PluginUI::my_libList_activated(const QModelIndex&) {}
