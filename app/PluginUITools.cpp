// Tool modes and pens, the marks and their undo stack, zoom, the stroke-length
// pair and the background page.
#include "app/PluginUI.h"

#include "appframework/GuiHelpers.h"
#include "view/FastViewport.h"
#include "view/ImageScale.h"
#include "view/Navigator.h"

namespace {

// The pens in the order of PluginUI::penSizes, with the mark value each
// writes: blue 2, red (green) 1, eraser 0.
constexpr int kPenMarkValues[3] = {2, 1, 0};

// The grey rerun of the drawing exists for the blend with the photo, and for
// the blurred photo under the drawing; colour strokes have no grey form.
bool greyRerunAvailable(int kind, int order, bool colourStrokes)
{
    return (kind == 1 || (kind == 2 && order == 1)) && !colourStrokes;
}

} // namespace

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

void PluginUI::setBlurKind()
{
    const int kind = comboBlurKind->currentData().toInt();
    const int order = comboBlurOrder->currentData().toInt();
    blurGrayLumbra->setVisible(kind != 0);
    blurGrayLumbra->setEnabled(greyRerunAvailable(kind, order, checkColorStrokes->isChecked()));
    blurOptionFrame->setVisible(kind == 2);
    blurOrderFrame->setVisible(kind == 2);
    // The plain drawing uses no marks: they are hidden and cannot be painted.
    btnShowStroke->setChecked(kind != 0);
    setShowStroke(kind != 0);
    maskButtons->setEnabled(kind != 0);
    maskTools->setEnabled(kind != 0);
    if (kind == 0) {
        setToolMode(1, true);
        return;
    }
    const bool green = kind == 2;
    dataUtils.strokes.setPalette(DataUtils::makeStrokesPalette(green));
    Tavil::GUI::initButton(btnRedPen, green ? "green_pen" : "red_pen");
    btnRedPen->setStatusTip(
        QCoreApplication::translate("PluginUIClass", green ? "BTN_MASK_GREENPEN_HINT" : "BTN_MASK_REDPEN_HINT"));
    btnRedPen->setToolTip(QCoreApplication::translate("PluginUIClass", green ? "Green Pencil" : "Excluded Stroke"));
    // The size control is captioned with the pen in use.
    if (btnRedPen->isChecked())
        maskingPenSize->setText(btnRedPen->toolTip());
}

void PluginUI::setBlurOrder()
{
    blurGrayLumbra->setEnabled(greyRerunAvailable(comboBlurKind->currentData().toInt(),
                                                  comboBlurOrder->currentData().toInt(),
                                                  checkColorStrokes->isChecked()));
}

void PluginUI::setBlurMethod()
{
    int page = 0;
    if (blurMethodRadial->isChecked())
        page = 3;
    else if (blurMethodMotion->isChecked())
        page = 2;
    else if (blurMethodGauss->isChecked())
        page = 1;
    blurProperty->setCurrentIndex(page);
}

void PluginUI::undo()
{
    if (workerBusy() || !dataUtils.undoRedo->canUndo())
        return;
    dataUtils.undo();
    turnStroke();
}

void PluginUI::redo()
{
    if (workerBusy() || !dataUtils.undoRedo->canRedo())
        return;
    dataUtils.redo();
    turnStroke();
}

void PluginUI::checkUndoRedo()
{
    btnUndo->setEnabled(dataUtils.undoRedo->canUndo());
    btnRedo->setEnabled(dataUtils.undoRedo->canRedo());
}

// mode: 1 the hand, 2 the blue pen, 3 the red (green) pen, 4 the eraser;
// -1 keeps the one whose button is checked.
void PluginUI::setToolMode(int mode, bool on)
{
    QToolButton* const buttons[4] = {btnMoveTool, btnBluePen, btnRedPen, btnErasePen};
    if (mode == -1) {
        mode = 0;
        for (int i = 0; i < 4 && mode == 0; ++i)
            if (buttons[i]->isChecked())
                mode = i + 1;
    }
    for (int i = 0; i < 4; ++i)
        buttons[i]->setChecked(on && mode == i + 1);

    if (on && mode >= 2 && mode <= 4) {
        const int pen = mode - 2;
        dataUtils.markValue = kPenMarkValues[pen];
        brushTool.setBrushSize(penSizes[pen]);
        mainView->SetTool(&brushTool);
        maskingPenSize->setText(buttons[mode - 1]->toolTip());
        maskingPenSize->setIntValue(penSizes[pen]);
        grpToolOptions->show();
        return;
    }
    // No tool: the window's own wheel handling, and its hand while Space is held.
    mainView->SetTool(nullptr);
    grpToolOptions->hide();
}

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

void PluginUI::turnStroke()
{
    if (btnShowStroke->isChecked())
        return;
    btnShowStroke->setChecked(true);
    setShowStroke(true);
}

void PluginUI::setBrushSizes(int brushSize, int, int)
{
    QToolButton* const pens[3] = {btnBluePen, btnRedPen, btnErasePen};
    for (int i = 0; i < 3; ++i) {
        if (pens[i]->isChecked()) {
            penSizes[i] = brushSize;
            return;
        }
    }
}

void PluginUI::my_buttonZoomIn_clicked()
{
    Tavil::GPU::FastViewport* view = mainView->ActiveViewport();
    view->SetImageZoom(Tavil::ImageScale(view->Zoom()).ZoomIn(), true);
}

void PluginUI::my_buttonZoomOut_clicked()
{
    Tavil::GPU::FastViewport* view = mainView->ActiveViewport();
    view->SetImageZoom(Tavil::ImageScale(view->Zoom()).ZoomOut(), true);
}

// A small image is shown at 100%, never enlarged to fill the view.
void PluginUI::zoomFitToView()
{
    Tavil::GPU::FastViewport* view = mainView->ActiveViewport();
    const Tavil::Detail::SizeT<int> image = dataUtils.source.size();
    if (view->height() >= image.height && view->width() >= image.width)
        view->SetImageZoom(1.0, true);
    else
        view->Fit2Viewport(false);
}

void PluginUI::zoomScaleToOne()
{
    mainView->ActiveViewport()->SetImageZoom(1.0, true);
}
