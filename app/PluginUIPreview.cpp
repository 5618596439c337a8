// The live preview of the drawing page: option records, stage flags, the
// before/after views, tab handling and the hint panel.
#include "app/PluginUI.h"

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

void PluginUI::my_tabWidget_activated(int) {}

void PluginUI::my_optionValueChanged() {}

void PluginUI::my_surfaceValueChanged() {}

void PluginUI::my_effectRectChanged(QRect) {}

void PluginUI::recalcPreview()
{
    my_effectRectChanged(QRect(previewTool.effectRect()));
}

void PluginUI::my_signApplyChanged() {}

void PluginUI::fixOptions(PreFilterOption&, FilterOption&) {}
void PluginUI::setShowPreview(bool) {}
void PluginUI::turnShowPreview() {}
void PluginUI::setBeforeInternal(bool) {}

bool PluginUI::event(QEvent* event)
{
    return QDialog::event(event);
}

void PluginUI::keyReleaseEvent(QKeyEvent* event)
{
    QDialog::keyReleaseEvent(event);
}
