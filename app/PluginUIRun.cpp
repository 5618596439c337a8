// The drawing run on the worker thread with its poll loop, the coloration
// rerun and the grey rerun of the background page.
#include "app/PluginUI.h"

#include "core/Fill.h"
#include "drawing/AlgorithmUpdater.h"

#include <QThread>

#include <exception>
#include <optional>
#include <vector>

using Tavil::DataStorage::DataPyramid;

namespace {

// Every colour channel (and extra channel but alpha) becomes 255; alpha
// keeps its values. Whole tiles become shared single-colour tiles.
void whiten(DataPyramid& result)
{
    using namespace Tavil::DataStorage;
    if (result.levelCount() == 0)
        return;
    ChannelSet channels = result.channelSet(Filter_Color | Filter_Extra);
    channels.removeChannel(Channel_Alpha);
    const PixelFormat format(channels, Type_8bit);
    const std::vector<unsigned char> white(static_cast<std::size_t>(format.pixelSize()), 255);
    fill(result, result.rect(), white.data(), format);
    result.NotifyChanges();
}

void resetProgress(Tavil::DataStorage::ProgressDataExt& progress)
{
    progress.reset();
    progress.from = 0.0f;
    progress.to = 1.0f;
    progress.fraction = 0.0f;
}

int progressValue(const Tavil::DataStorage::ProgressDataExt& progress)
{
    return static_cast<int>(progress.fractionValue() * 10000.0f);
}

// Holds the window's polling flag for the scope, exceptions included.
class PollingScope
{
public:
    explicit PollingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~PollingScope() { m_flag = false; }
    PollingScope(const PollingScope&) = delete;
    PollingScope& operator=(const PollingScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

BluringOption PluginUI::bluringOptionFromControls() const
{
    BluringOption blur;
    blur.kind = comboBlurKind->currentData(Qt::UserRole).toInt();
    blur.order = comboBlurOrder->currentData(Qt::UserRole).toInt();
    blur.method = blurMethodGauss->isChecked() ? 0 : blurMethodMotion->isChecked() ? 1 : 2;
    blur.gray = blurGrayLumbra->isChecked();
    blur.radius = static_cast<float>(blurGaussRadius->doubleValue());
    blur.motionAngle = blurMotionAngle->intValue();
    blur.motionDistance = blurMotionDistance->intValue();
    blur.radialAmount = blurRadialAmount->intValue();
    blur.radialMode = blurRadialSpin->isChecked() ? 0 : 1;
    return blur;
}

SurfaceOption PluginUI::surfaceOptionFromControls() const
{
    SurfaceOption surface;
    fillTextureFields(surface);
    surface.apply = faceIsApply->isChecked();
    surface.textureScale = static_cast<float>(faceTScale_2->doubleValue());
    surface.tiling = faceTSimple->isChecked() ? 0 : faceTMirror->isChecked() ? 1 : 2;
    surface.light = facePointS_2->currentValue();
    surface.brightness = static_cast<float>(faceBase_2->doubleValue());
    surface.contrast = static_cast<float>(faceDiff_2->doubleValue());
    surface.contrastDegree = static_cast<float>(faceDegree_2->doubleValue());
    surface.distortion = static_cast<float>(faceDistortian_2->doubleValue());
    return surface;
}

QString PluginUI::afterCaption() const
{
    const int kindItem = bluringOption.kind == 1 ? 1 : bluringOption.kind == 2 ? 2 : 0;
    QString caption = QCoreApplication::translate("PluginUIClass", "After") + QStringLiteral(" ( ")
                      + comboBlurKind->itemText(kindItem);
    if (surfaceOption.apply)
        caption += QStringLiteral(" + ") + tabWidget->tabText(3);
    return caption + QStringLiteral(" )");
}

void PluginUI::run()
{
    // A second Run from the menu or its shortcut while the worker is polled.
    if (workerBusy())
        return;
    if (!hasImage()) {
        runWasCancelled = true;
        return;
    }
    PollingScope polling(pollingWorker);

    btnRun->setChecked(true);
    if (!btnMoveTool->isChecked())
        setToolMode(1, true);
    if (btnShowStroke->isChecked()) {
        btnShowStroke->setChecked(false);
        setShowStroke(false);
    }

    // The drawing grows on white. A finished drawing is kept (its tiles
    // shared) so that a cancel can bring it back: Save and Print would
    // otherwise write the half-drawn image.
    const bool hadResult = processed;
    std::optional<DataPyramid> earlier;
    if (hadResult)
        earlier.emplace(dataUtils.result);
    whiten(dataUtils.result);
    if (btnBefore->isChecked())
        setBefore(false);

    setCursor(Qt::WaitCursor);
    btnCancel->setCursor(Qt::ArrowCursor);
    ToolFrameWithoutCancel->setEnabled(false);
    mainWindowFrame->setEnabled(false);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The worker's options of the last completed run, given back on a cancel.
    PreFilterOption previousPre;
    FilterOption previousFilter;
    BluringOption previousBlur;
    SurfaceOption previousSurface;
    float previousColoration = 0.0f;
    float previousScale = 0.0f;
    filterThread.getFilterParam(previousPre, previousFilter, previousBlur, previousSurface, previousColoration,
                                previousScale);

    surfaceOption = surfaceOptionFromControls();
    bluringOption = bluringOptionFromControls();
    signGetOption(artsignOption);
    preFilterOption = preFilterOptionFromControls();
    filterOption = filterOptionFromControls();
    PreFilterOption pre = preFilterOption;
    FilterOption filt = filterOption;
    fixOptions(pre, filt);

    AlgorithmUpdater& updater = AlgorithmUpdater::instance();
    bool cancelled = true;
    try {
        filterThread.setFilterParam(pre, filt, bluringOption, surfaceOption,
                                    static_cast<float>(Colorize->doubleValue()),
                                    static_cast<float>(coal->doubleValue()), &updater);
        updater.InitGUI(&dataUtils.result);
        progressBar->setRange(0, 10000);
        progressBar->setValue(0);
        resetProgress(filterThread.progressData());
        filterThread.start(QThread::InheritPriority);
        QThread::msleep(50);
        for (int n = 0; filterThread.isRunning(); ++n) {
            progressBar->setValue(progressValue(filterThread.progressData()));
            // The costly copy of the partial drawing about twice a second.
            if (n % 10 == 0 && updater.dataUpdate())
                dataUtils.result.NotifyChanges();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(50);
        }
        filterThread.waitForRun();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A failed run has set the cancel flag. A cut stroke placement ends
        // as a partial drawing with the flag consumed: interrupted all the
        // same, so Save and Print never take it for a finished drawing.
        cancelled = filterThread.progressData().isCanceled() || filterThread.strokesCut();
        // Its partial drawing must not pass for finished in a later run.
        if (cancelled && filterThread.strokesCut())
            filterThread.redoStrokes();
    } catch (const std::exception& e) {
        qCritical("Drawing run could not start: %s", e.what());
    }
    updater.InitGUI(nullptr);
    runWasCancelled = cancelled;
    progressBar->reset();

    if (cancelled) {
        try {
            filterThread.setFilterParam(previousPre, previousFilter, previousBlur, previousSurface, previousColoration,
                                        previousScale == 0.0f ? 1.0f : previousScale, nullptr);
        } catch (const std::exception& e) {
            qCritical("Drawing options could not be restored: %s", e.what());
        }
        if (earlier)
            dataUtils.result = *earlier;
    } else {
        dataUtils.result = dataUtils.workPlane;
        processed = true;
        saved = false;
        previewSuppressed = true;
        btnAfter->setText(afterCaption());
        if (btnBefore->isChecked())
            setBefore(false);
    }

    ToolFrameWithoutCancel->setEnabled(true);
    mainWindowFrame->setEnabled(true);
    unsetCursor();
    btnRun->setChecked(false);
    activateWindow();
}

bool PluginUI::rerunTail()
{
    PollingScope polling(pollingWorker);
    progressBar->setRange(0, 10000);
    progressBar->setValue(0);
    resetProgress(filterThread.progressData());
    filterThread.start(QThread::InheritPriority);
    QThread::msleep(10);
    while (filterThread.isRunning()) {
        progressBar->setValue(progressValue(filterThread.progressData()));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
    filterThread.waitForRun();
    progressBar->reset();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !filterThread.progressData().isCanceled();
}

void PluginUI::interpolate()
{
    if (!processed || workerBusy())
        return;
    if (!filterThread.setColorize(static_cast<float>(Colorize->doubleValue())))
        return;
    if (!rerunTail())
        return;
    dataUtils.result = dataUtils.workPlane;
    if (btnBefore->isChecked() && tabWidget->currentIndex() != 0)
        setBefore(false);
}

void PluginUI::setBlurGrayed()
{
    if (workerBusy())
        return;
    if (!filterThread.setGrayLumbra(blurGrayLumbra->isChecked()))
        return;
    // The worker writes the regrayed drawing into the working plane; the
    // shown result must take it, or the switch would change nothing.
    if (rerunTail())
        dataUtils.result = dataUtils.workPlane;
    dataUtils.result.NotifyChanges();
    if (btnBefore->isChecked())
        setBefore(false);
}
