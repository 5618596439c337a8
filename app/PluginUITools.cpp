// Tool modes and pens, the marks and their undo stack, zoom, the stroke-length
// pair and the background page.
#include "app/PluginUI.h"

#include "view/FastViewport.h"
#include "view/Navigator.h"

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

void PluginUI::setBlurOrder() {}

void PluginUI::setBlurMethod() {}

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
