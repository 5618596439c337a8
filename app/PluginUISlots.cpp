// Slots of the window: the before/after views, the stroke-length pair, the
// tool buttons and the preview trigger. Opening, saving, printing, the run,
// presets, textures and the signature arrive with their own code; until
// then their slots leave the window as it is.
#include "app/PluginUI.h"

#include "view/FastViewport.h"
#include "view/Navigator.h"

void PluginUI::setBefore(bool on)
{
    btnBefore->setChecked(on);
    btnAfter->setChecked(!on);
    dataUtils.setMode(on ? DataUtils::DataMode_Before : DataUtils::DataMode_After);
}

void PluginUI::setAfter(bool on)
{
    setBefore(!on);
}

void PluginUI::changeBeforeAfter()
{
    setBefore(!btnBefore->isChecked());
}

void PluginUI::showHintText(QString text)
{
    PLtextInfo->setHtml(text);
}

// The spin boxes keep the two thumbs at least 3 apart.
void PluginUI::PenMinValueChanged()
{
    int v = MinLenOfStroke->value();
    const int right = PenMinMax->rightUserValue();
    if (right < v + 3) {
        v = right - 3;
        const QSignalBlocker blocker(MinLenOfStroke);
        MinLenOfStroke->setValue(v);
    }
    PenMinMax->setLeftUserValue(v);
}

void PluginUI::PenMaxValueChanged()
{
    int v = MaxLenOfStroke->value();
    const int left = PenMinMax->leftUserValue();
    if (v - 3 < left) {
        v = left + 3;
        const QSignalBlocker blocker(MaxLenOfStroke);
        MaxLenOfStroke->setValue(v);
    }
    PenMinMax->setRightUserValue(v);
}

void PluginUI::setBlurKind() {}
void PluginUI::setBlurGrayed() {}
void PluginUI::setBlurOrder() {}
void PluginUI::setBlurMethod() {}
void PluginUI::run() {}

void PluginUI::undo()
{
    if (dataUtils.undoRedo->canUndo())
        dataUtils.undo();
}

void PluginUI::redo()
{
    if (dataUtils.undoRedo->canRedo())
        dataUtils.redo();
}

void PluginUI::checkUndoRedo()
{
    btnUndo->setEnabled(dataUtils.undoRedo->canUndo());
    btnRedo->setEnabled(dataUtils.undoRedo->canRedo());
}

void PluginUI::setToolMode(int, bool) {}

void PluginUI::setToolMode1(bool checked)
{
    setToolMode(1, checked);
}

void PluginUI::setToolMode2(bool checked)
{
    setToolMode(2, checked);
}

void PluginUI::setToolMode3(bool checked)
{
    setToolMode(3, checked);
}

void PluginUI::setToolMode4(bool checked)
{
    setToolMode(4, checked);
}

void PluginUI::setShowStroke(bool isShow)
{
    for (Tavil::GPU::FastViewport* view : {mainView->MasterViewport(), mainNavigator->OwnViewport()})
        if (view)
            view->SetVisible(&dataUtils.strokes, isShow, true);
}

void PluginUI::turnStroke() {}
void PluginUI::setBrushSizes(int, int, int) {}

void PluginUI::my_btnFileLoad_clicked() {}
void PluginUI::my_btnFileSave_clicked() {}
void PluginUI::my_btnPrint_clicked() {}
void PluginUI::saveChanges() {}
bool PluginUI::saveImage()
{
    return false;
}
void PluginUI::my_comboPresets_changed(int) {}
void PluginUI::my_savePreset_clicked() {}
void PluginUI::my_deletePreset_clicked() {}
void PluginUI::my_resetParam_clicked() {}
void PluginUI::my_tabWidget_activated(int) {}
void PluginUI::my_optionValueChanged() {}
void PluginUI::my_surfaceValueChanged() {}
void PluginUI::my_effectRectChanged(QRect) {}
void PluginUI::interpolate() {}

void PluginUI::my_buttonZoomIn_clicked()
{
    mainNavigator->OnZoomButtonIn();
}

void PluginUI::my_buttonZoomOut_clicked()
{
    mainNavigator->OnZoomButtonOut();
}

void PluginUI::zoomFitToView() {}
void PluginUI::zoomScaleToOne() {}

void PluginUI::recalcPreview()
{
    my_effectRectChanged(QRect(previewTool.effectRect()));
}

void PluginUI::faceTexture_Dbl_clicked() {}

void PluginUI::on_btnLibExit_clicked()
{
    stackedRight->setCurrentIndex(0);
}

void PluginUI::on_btnLibLoad_clicked() {}
void PluginUI::my_libList_activated(const QModelIndex&) {}
void PluginUI::recalcSign() {}
void PluginUI::my_signApplyChanged() {}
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
