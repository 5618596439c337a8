#pragma once
// The window's private state, for its tests. Each area of the window adds
// its own members, named with the area's prefix.

#include "app/PluginUI.h"

#include "core/DataPyramid.h"

struct PluginUIProbe
{
    // ---- tools: pens, brush, marks, zoom ----
    static BrushTool& toolsBrush(PluginUI& w) { return w.brushTool; }
    static DataUtils& toolsData(PluginUI& w) { return w.dataUtils; }
    static void toolsSetToolMode(PluginUI& w, int mode, bool on) { w.setToolMode(mode, on); }
    /// As while a run polls its worker.
    static void toolsSetPolling(PluginUI& w, bool polling) { w.pollingWorker = polling; }
    static void toolsZoomFit(PluginUI& w) { w.zoomFitToView(); }
    static void toolsZoomOne(PluginUI& w) { w.zoomScaleToOne(); }
    static void toolsZoomIn(PluginUI& w) { w.my_buttonZoomIn_clicked(); }
    static void toolsZoomOut(PluginUI& w) { w.my_buttonZoomOut_clicked(); }
    /// Puts `photo` in place as the source with fresh marks, as a load does.
    static void toolsSetPhoto(PluginUI& w, const Tavil::DataStorage::DataPyramid& photo)
    {
        w.dataUtils.source = photo;
        w.dataUtils.initStroke(w.comboBlurKind->currentData().toInt() == 2);
    }
};
