#pragma once
// The few ways into the window that its tests need and that no public road
// offers (the window names this struct its friend). Everything else a test
// does goes the user's way: the form's widgets (public members, or found by
// object name), the window's public members and slots, the menu bar, and
// signals of the widgets the window listens to.
//
// Reads show what no widget shows: the drawing's data and worker, the
// records of the last preview, the size and name of the loaded file.
// Setters are named after the situation they stand for, so that a test
// never writes a private flag directly.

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
    // ---- the drawing's data and its worker ----

    /// Source, result, work plane and the marks with their undo states: a
    /// test reads pixels and paints marks as the brush does.
    static DataUtils& data(PluginUI& w) { return w.dataUtils; }
    /// The worker of the run: its stage observer, cancel flag and options.
    static LumbraFilterThread& worker(PluginUI& w) { return w.filterThread; }
    /// Held by the view only while the preview shows.
    static Tavil::DataView::PreviewRectTool& previewTool(PluginUI& w) { return w.previewTool; }

    // ---- what the window remembers of the file ----

    /// The file's size; the working image may be smaller.
    static Tavil::Detail::SizeT<int> loadedSize(const PluginUI& w) { return w.loadedSize; }
    static QString currentName(const PluginUI& w) { return w.currentFileName; }
    static QPrinter* printer(const PluginUI& w) { return w.printer; }

    // ---- the state of the drawing ----

    /// A finished drawing is the result (after a run, or standInDrawing).
    static bool hasDrawing(const PluginUI& w) { return w.processed; }
    static bool drawingSaved(const PluginUI& w) { return w.saved; }
    /// The preview stays hidden after a run until a drawing option changes.
    static bool previewSuppressed(const PluginUI& w) { return w.previewSuppressed; }
    static bool workerBusy(const PluginUI& w) { return w.workerBusy(); }

    // ---- the last preview ----

    /// Its stage flags; -1 before the first.
    static int previewFlags(const PluginUI& w) { return w.lastPreviewFlags; }
    static const PreFilterOption& lastPre(const PluginUI& w) { return w.lastPreFilterOption; }
    static const FilterOption& lastFilter(const PluginUI& w) { return w.lastFilterOption; }
    static float lastColoration(const PluginUI& w) { return w.lastColoration; }
    static float lastCharcoalScale(const PluginUI& w) { return w.lastCharcoalScale; }

    // ---- textures, presets, signature ----

    static bool libraryAvailable(const PluginUI& w) { return w.libraryAvailable; }
    static myZipArchive& library(PluginUI& w) { return w.textureLibrary; }
    /// The texture button the library page fills; null while it is closed.
    static const TexturePrew* libraryTarget(const PluginUI& w) { return w.textureTarget; }
    /// The run's surface record as the controls set it.
    static SurfaceOption surfaceFromControls(const PluginUI& w) { return w.surfaceOptionFromControls(); }
    static const QList<Tavil::BasePreset>& presets(const PluginUI& w) { return w.presets; }
    static int currentPreset(const PluginUI& w) { return w.currentPreset; }
    static const ArtSign& signature(const PluginUI& w) { return w.sign; }

    // ---- situations a test sets up without taking the long road ----

    /// The photo stands for the drawing: the result as it is counts as a
    /// finished drawing, saved or not, so that saving and printing take it
    /// without a run.
    static void standInDrawing(PluginUI& w, bool saved = false)
    {
        w.processed = true;
        w.saved = saved;
    }
    /// As while a run polls its worker: opening, saving, printing, drops and
    /// undo do nothing until it is released.
    static void holdWorker(PluginUI& w, bool held) { w.pollingWorker = held; }
    /// As while the window fills its controls from a preset: their change
    /// signals neither preview nor mark the preset changed.
    static void fillingControls(PluginUI& w, bool filling) { w.settingOptions = filling; }
    /// Prints go to `printer`, which the window then owns.
    static void usePrinter(PluginUI& w, QPrinter* printer) { w.printer = printer; }
    static void useMetaData(PluginUI& w, const Tavil::Document::shared_ptr<Tavil::Document::MetaData>& m)
    {
        w.metaData = m;
    }
    /// Takes a decoded plane as an opened file `path`, the way a load does
    /// after reading it; false when it is refused.
    static bool adoptPlane(PluginUI& w, Tavil::DataStorage::PixelPlane& plane, const QString& path)
    {
        return w.adoptLoadedImage(plane, Tavil::Document::shared_ptr<Tavil::Document::MetaData>(
                                             new Tavil::Document::MetaData), path);
    }
    /// Puts `photo` in place as the source with fresh marks, as a load does.
    static void usePhoto(PluginUI& w, const Tavil::DataStorage::DataPyramid& photo)
    {
        w.dataUtils.source = photo;
        w.dataUtils.initStroke(w.comboBlurKind->currentData().toInt() == 2);
    }
    /// Puts the library texture `name` into the texture button, as the
    /// settings of an earlier choice do.
    static void useLibraryTexture(PluginUI& w, const QString& name)
    {
        w.loadLastFrame(QStringLiteral("3-Surface"), name, w.faceTexture_2);
    }

    /// Puts a packed RGBA8 picture in as the loaded image, the way an image
    /// load leaves the window: 8-bit RGBA source with the default RGB
    /// profile, the result a shared copy of it, fresh marks and worker
    /// caches, the centred preview rectangle, the first preview pending.
    static void loadPicture(PluginUI& w, const unsigned char* rgba, int width, int height)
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
};
