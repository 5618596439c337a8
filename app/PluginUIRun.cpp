// The drawing run on the worker thread with its poll loop, the coloration
// rerun and the grey rerun of the background page.
#include "app/PluginUI.h"

void PluginUI::setBlurGrayed() {}

void PluginUI::run() {}

void PluginUI::interpolate() {}
