#pragma once
// The tests' way into the window's private state (the window names this
// struct its friend). Members are grouped by area and prefixed with it.

#include "app/PluginUI.h"
#include "app/myListModel.h"
#include "cmm/ProfileRegistry.h"
#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "drawing/Rgba8.h"

#include <QRect>

#include <algorithm>
#include <cstring>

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

    // ---- library: the texture library archive ----
    static bool libAvailable(const PluginUI& w) { return w.libraryAvailable; }
    static myZipArchive& libArchive(PluginUI& w) { return w.textureLibrary; }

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

    // The preview and the drawing run.

    /// Puts a packed RGBA8 picture in as the loaded image, the way an image
    /// load leaves the window: 8-bit RGBA source with the default RGB
    /// profile, the result a shared copy of it, fresh marks and worker
    /// caches, the centred preview rectangle, the first preview pending.
    static void runLoadPicture(PluginUI& w, const unsigned char* rgba, int width, int height)
    {
        using namespace Tavil::DataStorage;
        const Tavil::Detail::SizeT<int> size(width, height);
        DataPyramid source(rgba8Format(), size, ManagerCMM_Profile()->GetDefault(ColorSpace_RGB));
        setData(source, source.rect(), rgba, unsigned(width) * 4u, rgba8Format());
        w.loadedSize = size;
        w.dataUtils.source.swap(source);
        w.dataUtils.result = w.dataUtils.source;
        w.btnAfter->setText(QCoreApplication::translate("PluginUIClass", "After"));
        w.dataUtils.workPlane = PixelPlane();
        w.dataUtils.initStroke(w.comboBlurKind->currentData(Qt::UserRole).toInt() == 2);
        w.filterThread.initOption();
        const int pw = std::min(width, 250), ph = std::min(height, 250);
        QRect preview(0, 0, pw, ph);
        preview.translate(width / 2 - pw / 2, height / 2 - ph / 2);
        w.previewTool.setEffectRect(Tavil::Detail::RectT<int>(preview));
        w.previewTool.setEnabled(true);
        std::memset(static_cast<void*>(&w.lastPreFilterOption), 0, sizeof w.lastPreFilterOption);
        std::memset(static_cast<void*>(&w.lastFilterOption), 0, sizeof w.lastFilterOption);
        w.lastColoration = w.lastCharcoalScale = -1.0f;
        for (QWidget* control : {static_cast<QWidget*>(w.tabWidget), static_cast<QWidget*>(w.btnFileSave),
                                 static_cast<QWidget*>(w.btnPrint), static_cast<QWidget*>(w.btnRun)})
            control->setEnabled(true);
        w.processed = w.saved = w.previewSuppressed = false;
        w.setBefore(true);
        w.configureMenu();
    }

    static DataUtils& runData(PluginUI& w) { return w.dataUtils; }
    static LumbraFilterThread& runThread(PluginUI& w) { return w.filterThread; }
    static bool& runProcessed(PluginUI& w) { return w.processed; }
    static bool& runSaved(PluginUI& w) { return w.saved; }
    static bool& runPreviewSuppressed(PluginUI& w) { return w.previewSuppressed; }
    static bool& runSettingOptions(PluginUI& w) { return w.settingOptions; }
    static bool runWorkerBusy(const PluginUI& w) { return w.workerBusy(); }
    static int runPreviewFlags(const PluginUI& w) { return w.lastPreviewFlags; }
    static const PreFilterOption& runLastPre(const PluginUI& w) { return w.lastPreFilterOption; }
    static const FilterOption& runLastFilter(const PluginUI& w) { return w.lastFilterOption; }
    static float runLastCharcoalScale(const PluginUI& w) { return w.lastCharcoalScale; }
    static const BluringOption& runBluring(const PluginUI& w) { return w.bluringOption; }
    static const SurfaceOption& runSurface(const PluginUI& w) { return w.surfaceOption; }
    static Tavil::DataView::PreviewRectTool& runPreviewTool(PluginUI& w) { return w.previewTool; }
    static void runPreviewAt(PluginUI& w, const QRect& rect) { w.my_effectRectChanged(rect); }
    static void runRecalcPreview(PluginUI& w) { w.recalcPreview(); }
    static void runInterpolate(PluginUI& w) { w.interpolate(); }
    static QMenu* runRunMenu(PluginUI& w) { return w.runMenu; }
    static QMenu* runFileMenu(PluginUI& w) { return w.fileMenu; }

    // ---- textures: the texture button and the library page ----
    static TexturePrew* textureButton(PluginUI& w) { return w.faceTexture_2; }
    static QStackedWidget* textureStack(PluginUI& w) { return w.stackedRight; }
    static QListView* textureLibList(PluginUI& w) { return w.libList; }
    static TexturePrew*& textureTarget(PluginUI& w) { return w.textureTarget; }
    static bool textureLibraryAvailable(const PluginUI& w) { return w.libraryAvailable; }
    static void textureLoadLastFrame(PluginUI& w, const QString& name)
    {
        w.loadLastFrame(QStringLiteral("3-Surface"), name, w.faceTexture_2);
    }
    static void textureDoubleClicked(PluginUI& w) { w.faceTexture_Dbl_clicked(); }
    static void textureActivated(PluginUI& w, const QModelIndex& index) { w.my_libList_activated(index); }
    static void textureLoadClicked(PluginUI& w) { w.on_btnLibLoad_clicked(); }
    static void textureExitClicked(PluginUI& w) { w.on_btnLibExit_clicked(); }
    static SurfaceOption textureSurface(const PluginUI& w) { return w.surfaceOptionFromControls(); }

    // ---- presets ----
    static QList<Tavil::BasePreset>& presetList(PluginUI& w) { return w.presets; }
    static int presetCurrent(const PluginUI& w) { return w.currentPreset; }

    // ---- signature ----
    static ArtSign& signArt(PluginUI& w) { return w.sign; }
    static const ArtsignOption& signRunOption(const PluginUI& w) { return w.artsignOption; }
    static void signGet(const PluginUI& w, ArtsignOption& o) { w.signGetOption(o); }
    static void signSet(PluginUI& w, const ArtsignOption& o) { w.signSetOption(o); }
    static void signSetLocation(PluginUI& w, int side, int alignment) { w.signSetLocation(side, alignment); }
    static void signGetLocation(const PluginUI& w, int& side, int& alignment) { w.signGetLocation(side, alignment); }
    static void signSetStyle(PluginUI& w, const QString& family) { w.signSetStyle(family); }
};
