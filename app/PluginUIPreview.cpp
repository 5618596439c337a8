// The live preview of the drawing page: option records, stage flags, the
// before/after views, tab handling and the hint panel.
#include "app/PluginUI.h"

#include "appframework/TavilApplication.h"
#include "view/FastViewport.h"
#include "view/Navigator.h"

#include <QKeyEvent>
#include <QStatusTipEvent>

#include <cmath>
#include <exception>

namespace {

// Turns the drawing controls into option records, filters the visible rectangle with them and
// shows the outcome through previewTool over the source image. A control change arrives in
// my_optionValueChanged, which recalculates, lifts the suppression left by a finished run and
// marks the preset as modified. The last used options are kept, so that this comparison and the
// one for FilterOption can tell the filter which stages changed. The preview tool is active only
// in the before view, on the first tab and while not suppressed.
bool preOptionsDiffer(const PreFilterOption& a, const PreFilterOption& b)
{
    // Exact comparisons: a NaN field always counts as changed.
    return !(a.spatialFalloff == b.spatialFalloff) || !(a.rangeFalloff == b.rangeFalloff)
           || !(a.sigmaNarrow == b.sigmaNarrow) || !(a.sigmaWide == b.sigmaWide) || !(a.toneRange == b.toneRange)
           || !(a.edgeWidth == b.edgeWidth) || !(a.edgeLowFactor == b.edgeLowFactor);
}

void setLabelWeight(QWidget* label, QFont::Weight weight)
{
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
}

// Rounding to nearest with halves up.
double roundHalfUp(double x)
{
    return std::floor(x + 0.5);
}

} // namespace

PreFilterOption PluginUI::preFilterOptionFromControls() const
{
    PreFilterOption pre;
    const auto watercolor = static_cast<float>(WatercolorBox->doubleValue());
    pre.spatialFalloff = watercolor;
    pre.rangeFalloff = static_cast<float>(WatercolorBox->doubleValue() / 10);
    return pre;
}

FilterOption PluginUI::filterOptionFromControls() const
{
    FilterOption filt;
    filt.midtonesFactor = static_cast<float>(Midtones->doubleValue());
    // The division is on integers, so the offset moves in steps of five: a Midtones value of 100
    // gives 0, 99 gives 1 and 50 gives 10.
    filt.midtonesOffset = static_cast<float>(20 - Midtones->intValue() / 5);
    filt.maxLength = static_cast<float>(PenMinMax->rightRealValue());
    filt.minLength = static_cast<float>(PenMinMax->leftRealValue());
    filt.strokeFalloff = static_cast<float>(kL->doubleValue());
    filt.strokeIntensity = static_cast<float>(dInt->doubleValue());
    filt.sharpenThreshold = static_cast<float>(LevelOfHG->doubleValue());
    filt.angle = 360 - DirXC->intValue();
    filt.colorStrokes = checkColorStrokes->isChecked();
    return filt;
}

void PluginUI::fixOptions(PreFilterOption& pre, FilterOption& filt)
{
    float d = 0.0f;
    double m = 1.0;
    double s = 1.0;
    // Plain strokes keep the neutral values 0, 1 and 1; only the Watercolor scaling below then has
    // an effect.
    if (filt.colorStrokes) {
        int a = 1;
        m = 0.8;
        s = 0.7;
        if (auto* app = qobject_cast<TavilApplication*>(QCoreApplication::instance())) {
            a = app->settings.value(QStringLiteral("WaterColorAdjust"), 1).toInt();
            m = app->settings.value(QStringLiteral("MidTonesAdjust"), 0.8).toDouble();
            s = app->settings.value(QStringLiteral("MaxStrokesColorAdjust"), 0.7).toDouble();
        }
        // One step of the Watercolor control per unit of the adjustment.
        d = static_cast<float>(a) * -0.1176f / 50.0f;
    }

    const float w = pre.spatialFalloff;
    // Both falloffs are rebuilt from w, whichever mode is on. With d at 0, a w of 0.20 gives 0.20
    // and 0.020, while 0.10 lies under the limit and gives 0.010 and 0.0010. The test uses w
    // before d is added. A NaN takes the first branch and stays NaN.
    if (w >= 0.12f || std::isnan(w)) {
        pre.spatialFalloff = w + d;
        pre.rangeFalloff = (w + d) / 10.0f;
    } else {
        pre.spatialFalloff = (w + d) / 10.0f;
        pre.rangeFalloff = (w + d) / 100.0f;
    }

    if (m != 1.0) {
        const float e = filt.midtonesFactor;
        // Back to the Midtones position (100 - g) the hatching value came from.
        const auto g = static_cast<int>(roundHalfUp((e - 1.0f) / (1.3f - 1.0f) * 99.0f));
        // With m = 0.8, a factor of 1.0 gives g = 0 and position 100: the factor becomes 1.3 - 0.3
        // * 0.8 = 1.06 and the offset 20 - 80 / 5 = 4. A factor of 1.3 stays 1.3. The offset needs
        // e, read before this line overwrites the field.
        filt.midtonesFactor = static_cast<float>(1.3 - (1.3 - e) * m);
        filt.midtonesOffset = static_cast<float>(20 - static_cast<int>(roundHalfUp((100 - g) * m)) / 5);
    }
    // Both ends shrink by the same factor: at 0.7 a range of 3 to 10 becomes 2.1 to 7.
    if (s != 1.0) {
        filt.maxLength = static_cast<float>(filt.maxLength * s);
        filt.minLength = static_cast<float>(filt.minLength * s);
    }
}

void PluginUI::my_effectRectChanged(QRect rect)
{
    if (!hasImage())
        return;
    // Pending events are handled before the filtering, but user input stays queued, so a click or
    // key cannot start another preview inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    PreFilterOption pre = preFilterOptionFromControls();
    FilterOption filt = filterOptionFromControls();
    const auto coloration = static_cast<float>(Colorize->doubleValue());
    const auto charcoalScale = static_cast<float>(coal->doubleValue());
    fixOptions(pre, filt);

    const Tavil::Detail::RectT<int> area(rect);
    try {
        int flags = 0;
        // A new scale or rectangle needs recalcSize and marks both stages as changed. Otherwise
        // bit 1 stands for the prefilter options and bit 2 for the filter options. A change of
        // Colorize alone sets no bit; its value is passed with every call.
        if (!(charcoalScale == lastCharcoalScale) || area != previewFilter.sourceRect()) {
            previewFilter.recalcSize(charcoalScale, area);
            flags = 3;
        } else {
            if (preOptionsDiffer(pre, lastPreFilterOption))
                flags |= 1;
            if (filt != lastFilterOption)
                flags |= 2;
        }
        lastPreviewFlags = flags;
        Tavil::DataStorage::PixelPlane plane;
        previewFilter.FilterLumbra(pre, filt, coloration, dataUtils.source, plane, flags);
        previewTool.setEffectImage(plane);
    } catch (const std::exception& e) {
        // Working memory refused: the rectangle keeps its last picture, and
        // the next preview starts over.
        qCritical("Preview failed: %s", e.what());
        // This makes the scale test above fail for any other scale, so the next call goes through
        // recalcSize with flags 3.
        lastCharcoalScale = -1.0f;
        return;
    }
    // Remembered only after success, and after fixOptions, since the next call compares adjusted
    // records too.
    lastPreFilterOption = pre;
    lastFilterOption = filt;
    lastColoration = coloration;
    lastCharcoalScale = charcoalScale;
}

void PluginUI::recalcPreview()
{
    my_effectRectChanged(QRect(previewTool.effectRect()));
}

void PluginUI::my_optionValueChanged()
{
    if (settingOptions)
        return;
    QWidget* drawingPage = tabWidget->widget(0);
    const QObject* control = sender();
    const QObject* parent = control ? control->parent() : nullptr;
    // Accepts a control placed directly on the page or one container deeper. Without a sender no
    // preview is made, but the preset is still marked as modified.
    const bool onDrawingPage = parent && (parent == drawingPage || parent->parent() == drawingPage);
    if (hasImage() && onDrawingPage) {
        recalcPreview();
        turnShowPreview();
    }
    presetEnterModified();
}

void PluginUI::my_surfaceValueChanged()
{
    if (settingOptions)
        return;
    // Adjusting the surface switches it on, because its values count only while faceIsApply is
    // checked.
    if (!faceIsApply->isChecked())
        faceIsApply->setChecked(true);
    my_optionValueChanged();
}

void PluginUI::my_signApplyChanged()
{
    my_optionValueChanged();
    sign.decoration.SetVisible(signIsApply->isChecked());
}

void PluginUI::setShowPreview(bool show)
{
    if (!hasImage())
        return;
    if (show) {
        maskButtons->setEnabled(false);
        maskTools->setEnabled(false);
        setShowStroke(false);
        setToolMode(-1, false);
        mainView->SetTool(&previewTool);
        return;
    }
    // Leaving the preview gives the mask tools back only when a blur kind other than 0 is chosen;
    // the stroke display returns only if its button is still checked.
    const int kind = comboBlurKind->currentData(Qt::UserRole).toInt();
    maskButtons->setEnabled(kind != 0);
    maskTools->setEnabled(kind != 0);
    if (kind != 0 && btnShowStroke->isChecked())
        setShowStroke(true);
    setToolMode(-1, kind != 0);
}

void PluginUI::turnShowPreview()
{
    // A completed run sets this flag, so the before view shows the plain source until an option
    // changes or a preset is chosen.
    if (!previewSuppressed)
        return;
    previewSuppressed = false;
    if (btnBefore->isChecked() && tabWidget->currentIndex() == 0)
        setShowPreview(true);
}

void PluginUI::setBeforeInternal(bool before)
{
    (before ? btnBefore : btnAfter)->setChecked(true);
    Tavil::DataStorage::DataPyramid* shown = before ? &dataUtils.source : &dataUtils.result;
    Tavil::DataStorage::DataPyramid* hidden = before ? &dataUtils.result : &dataUtils.source;
    for (Tavil::GPU::FastViewport* view : {mainView->MasterViewport(), mainNavigator->OwnViewport()}) {
        // Either viewport may be absent; the other is still switched.
        if (!view)
            continue;
        view->SetVisible(hidden, false, false);
        view->SetVisible(shown, true, true);
    }
    setLabelWeight(before ? btnBefore : btnAfter, QFont::Bold);
    setLabelWeight(before ? btnAfter : btnBefore, QFont::Normal);
}

void PluginUI::setBefore(bool on)
{
    setBeforeInternal(on);
    const DataUtils::DataMode mode = on ? DataUtils::DataMode_Before : DataUtils::DataMode_After;
    if (dataUtils.mode != mode)
        dataUtils.setMode(mode);
    // The same three conditions as in my_tabWidget_activated; the two must stay alike, or changing
    // tabs would show a different state.
    setShowPreview(on && tabWidget->currentIndex() == 0 && !previewSuppressed);
    if (hasImage())
        signShowDecoration();
}

void PluginUI::setAfter(bool on)
{
    setBefore(!on);
}

void PluginUI::changeBeforeAfter()
{
    setBefore(!btnBefore->isChecked());
}

void PluginUI::my_tabWidget_activated(int index)
{
    if (index < 0)
        return;
    setShowPreview(btnBefore->isChecked() && index == 0 && !previewSuppressed);
    presetBlock->setVisible(index != 1);
}

bool PluginUI::event(QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return QDialog::event(event);
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (!tip.isEmpty())
        PLtextInfo->setHtml(tip);
    // An empty tip, as Qt sends when the pointer leaves a widget, is swallowed too, so the panel
    // keeps its last hint.
    return true;
}

void PluginUI::showHintText(QString text)
{
    // The text serves as its own translation key and is shown as it stands when no translation
    // exists.
    PLtextInfo->setHtml(tr(text.toUtf8().constData()));
}

void PluginUI::keyReleaseEvent(QKeyEvent* event)
{
    // Ignored by default, so other keys travel on to the parent; only the help keys are accepted.
    // Auto-repeat, Alt and Shift rule the help out, Ctrl does not.
    event->ignore();
    if (event->isAutoRepeat() || (event->modifiers() & (Qt::AltModifier | Qt::ShiftModifier)))
        return;
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Help) {
        showHelp();
        event->accept();
    }
}
