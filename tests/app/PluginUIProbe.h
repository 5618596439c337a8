#pragma once
// The tests' way into the window's private state (the window names this
// struct its friend). Members are grouped by area and prefixed with it.

#include "app/PluginUI.h"

#include "core/DataPyramid.h"

struct PluginUIProbe
{
    // Opening, saving, printing.
    static DataUtils& fileData(PluginUI& w) { return w.dataUtils; }
    static Tavil::DataView::PreviewRectTool& filePreviewTool(PluginUI& w) { return w.previewTool; }
    static const Tavil::Detail::SizeT<int>& fileLoadedSize(const PluginUI& w) { return w.loadedSize; }
    static const QString& fileCurrentName(const PluginUI& w) { return w.currentFileName; }
    static const Tavil::Document::shared_ptr<Tavil::Document::MetaData>& fileMetaData(const PluginUI& w)
    {
        return w.metaData;
    }
    static void fileSetMetaData(PluginUI& w, const Tavil::Document::shared_ptr<Tavil::Document::MetaData>& m)
    {
        w.metaData = m;
    }
    static bool& fileProcessed(PluginUI& w) { return w.processed; }
    static bool& fileSaved(PluginUI& w) { return w.saved; }
    static bool& filePreviewSuppressed(PluginUI& w) { return w.previewSuppressed; }
    static bool& filePollingWorker(PluginUI& w) { return w.pollingWorker; }
    static QPrinter*& filePrinter(PluginUI& w) { return w.printer; }
    static float fileLastColoration(const PluginUI& w) { return w.lastColoration; }
    static const FilterOption& fileLastFilterOption(const PluginUI& w) { return w.lastFilterOption; }
    static bool fileSave(PluginUI& w) { return w.saveImage(); }
    static void fileOpenClicked(PluginUI& w) { w.my_btnFileLoad_clicked(); }
    static void fileSaveClicked(PluginUI& w) { w.my_btnFileSave_clicked(); }
    static void filePrintClicked(PluginUI& w) { w.my_btnPrint_clicked(); }
    static bool fileAdopt(PluginUI& w, Tavil::DataStorage::PixelPlane& plane, const QString& path)
    {
        return w.adoptLoadedImage(plane, Tavil::Document::shared_ptr<Tavil::Document::MetaData>(
                                             new Tavil::Document::MetaData), path);
    }
    static void fileDragEnter(PluginUI& w, QDragEnterEvent* e) { w.dragEnterEvent(e); }
    static void fileDragMove(PluginUI& w, QDragMoveEvent* e) { w.dragMoveEvent(e); }
    static void fileDrop(PluginUI& w, QDropEvent* e) { w.dropEvent(e); }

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
