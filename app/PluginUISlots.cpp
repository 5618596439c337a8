// Slots of presets and paper textures.
#include "app/PluginUI.h"

void PluginUI::saveChanges() {}

void PluginUI::my_comboPresets_changed(int) {}

void PluginUI::my_savePreset_clicked() {}

void PluginUI::my_deletePreset_clicked() {}

void PluginUI::my_resetParam_clicked() {}

void PluginUI::faceTexture_Dbl_clicked() {}

void PluginUI::on_btnLibExit_clicked()
{
    stackedRight->setCurrentIndex(0);
}

void PluginUI::on_btnLibLoad_clicked() {}

void PluginUI::my_libList_activated(const QModelIndex&) {}
