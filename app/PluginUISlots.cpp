// Slots of the signature.
#include "app/PluginUI.h"

// The bodies from here on are empty: calling one of these slots reads no control, changes no
// option and leaves the overlay as it is.
void PluginUI::recalcSign() {}

void PluginUI::my_signFontFamily_activated(int) {}

void PluginUI::my_signFontChanged() {}

void PluginUI::my_signLocationChanged() {}

void PluginUI::my_btnMove_1_clicked(bool) {}

void PluginUI::my_btnMove_2_clicked(bool) {}

void PluginUI::my_btnMove_3_clicked(bool) {}

void PluginUI::my_btnMove_4_clicked(bool) {}

void PluginUI::my_btnMove_6_clicked(bool) {}

void PluginUI::my_btnMove_7_clicked(bool) {}

void PluginUI::my_btnMove_8_clicked(bool) {}

void PluginUI::my_btnMove_9_clicked(bool) {}
