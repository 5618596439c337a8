// Named option presets: the built-in one at index 0, the user's after it,
// chosen, saved, deleted and reset through the preset box.
#include "app/PluginUI.h"
#include "app/PresetKeys.h"

#include "appframework/TavilApplication.h"
#include "appframework/WarningDlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>

#include <cmath>

namespace {

// Keeps the named presets in step across three places: the presets list, the items of comboPresets
// and the application's settings. An index means the same preset in the list and in the box, with
// the built-in one at 0. Choosing a preset sends its values to the controls; changing a control
// makes the box editable through presetEnterModified; saving writes the controls back into one
// entry. The settings are touched only by loadPresets and savePresets, which do nothing when this
// cast finds no TavilApplication.
TavilApplication* presetApp()
{
    return qobject_cast<TavilApplication*>(QCoreApplication::instance());
}

QString builtInPresetName()
{
    return QStringLiteral("TAVIL Default");
}

QString presetSettingKey(int i)
{
    // The number equals the index in presets, so user presets start at Preset1; the built-in one
    // is not stored.
    return QStringLiteral("Preset%1").arg(i);
}

// A light coordinate in hundredths, truncated toward zero. A value read
// from a preset (n / 100) lies a hair below n for some n (0.29 * 100 is
// 28.999...): the nudge keeps those from losing one on every save.
int lightHundredths(double coordinate)
{
    // The nudge takes the coordinate's sign and so points away from zero on both sides: -0.29
    // becomes about -29.000000001 and truncates to -29, while -0.295 still gives -29.
    return int(std::trunc(coordinate * 100.0 + std::copysign(1e-9, coordinate)));
}

} // namespace

void PluginUI::saveChanges() {}

void PluginUI::SetDefaultParam()
{
    giveStartValues();
    // Makes my_optionValueChanged return at once while the controls are moved. It is cleared
    // before presetApplySignature, which sets and restores it on its own.
    settingOptions = true;
    for (QComboBox* box : {comboBlurKind, comboBlurOrder}) {
        // Looks for the item whose data is 0, wherever it stands in the list; if there is none,
        // findData gives -1 and the box keeps its item.
        const int item = box->findData(0, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            box->setCurrentIndex(item);
    }
    blurMethodGauss->setChecked(true);
    blurGrayLumbra->setChecked(false);
    blurGaussRadius->setDoubleValue(10.0);
    blurMotionAngle->setIntValue(45);
    blurMotionDistance->setIntValue(30);
    blurRadialAmount->setIntValue(30);
    blurRadialSpin->setChecked(true);
    settingOptions = false;
    // A preset without entries makes each signature value fall back to its default.
    presetApplySignature(Tavil::BasePreset());
}

void PluginUI::loadPresets()
{
    TavilApplication* app = presetApp();
    if (!app)
        return;
    // A missing or unreadable count becomes 0, which leaves the built-in preset alone in the list.
    const int count = app->settings.value(QStringLiteral("UserPresetCount"), 0).toInt();
    presets.clear();
    presets.append(Tavil::BasePreset(builtInPresetName()));
    for (int i = 1; i <= count; ++i) {
        Tavil::BasePreset preset;
        // A text that does not read ends the list: what follows may be stale.
        if (!preset.loadFrom(app->settings.value(presetSettingKey(i)).toString()))
            break;
        presets.append(preset);
    }
    // The stored index can be -1, saved while a changed built-in preset had no name yet, or can
    // lie past a list that ended early. makeComboList(0) turns both into 0 before the index is
    // used to apply a preset.
    currentPreset = app->settings.value(QStringLiteral("UserCurrentPreset"), 0).toInt();
    makeComboList(0);
    my_comboPresets_changed(currentPreset);
}

void PluginUI::savePresets()
{
    TavilApplication* app = presetApp();
    if (!app || presets.isEmpty())
        return;
    // The built-in preset is left out of the count: with four entries in the list, count is 3 and
    // Preset1 to Preset3 are written.
    const int count = int(presets.size()) - 1;
    app->settings.setValue(QStringLiteral("UserPresetCount"), count);
    for (int i = 1; i <= count; ++i) {
        QString text;
        presets[i].saveTo(text);
        app->settings.setValue(presetSettingKey(i), text);
    }
    app->settings.setValue(QStringLiteral("UserCurrentPreset"), currentPreset);
}

void PluginUI::makeComboList(int fallback)
{
    comboPresets->setCurrentIndex(-1);
    comboPresets->clear();
    for (const Tavil::BasePreset& preset : presets)
        comboPresets->addItem(preset.name, QVariant());
    // Checked after the refill, because the list may now be shorter than when currentPreset was
    // set.
    if (currentPreset < 0 || currentPreset >= presets.size())
        currentPreset = fallback;
    comboPresets->setCurrentIndex(currentPreset);
}

void PluginUI::my_comboPresets_changed(int index)
{
    // An index of -1, a box with no item selected, has no preset to apply.
    if (index < 0 || index >= presets.size())
        return;
    // With the flag set, the many control changes below neither start a preview each nor put the
    // box back into its modified state. One preview follows at the end, after the flag is cleared.
    settingOptions = true;
    comboPresets->setEditable(false);
    savePreset->setEnabled(false);
    resetParam->setEnabled(false);
    deletePreset->setEnabled(index > 0);
    currentPreset = index;
    presetApplyValues(presets[index]);
    settingOptions = false;
    if (hasImage()) {
        recalcPreview();
        turnShowPreview();
        signRemakeImage();
    }
}

void PluginUI::presetApplyValues(const Tavil::BasePreset& p)
{
    WatercolorBox->setIntValue(p.get(presetKey("kAWc"), 0));
    DirXC->setIntValue(p.get(presetKey("kADX"), 45));
    Midtones->setIntValue(p.get(presetKey("kAMt"), 100));
    dInt->setIntValue(p.get(presetKey("kAdI"), 5));
    kL->setIntValue(p.get(presetKey("kAkL"), 8));
    // The right thumb first: a left value past the old right one would be cut.
    const int minLength = p.get(presetKey("kAnL"), 3);
    const int maxLength = p.get(presetKey("kAxL"), 10);
    PenMinMax->setRightUserValue(maxLength);
    PenMinMax->setLeftUserValue(minLength);
    // Set again for the opposite case: going from 20..40 to 3..10, the first call may be held back
    // by the old left value of 20, which is gone by now.
    PenMinMax->setRightUserValue(maxLength);
    LevelOfHG->setIntValue(p.get(presetKey("kALO"), 50));
    coal->setIntValue(p.get(presetKey("kACo"), 0));
    Colorize->setIntValue(p.get(presetKey("kACl"), 0));
    checkColorStrokes->setChecked(p.get(presetKey("kACS"), 0) != 0);
    faceIsApply->setChecked(p.get(presetKey("kAFa"), 0) != 0);
    presetApplyTexture(p);
    faceTScale_2->setIntValue(p.get(presetKey("kAFs"), 100));
    // presetWriteInto stores 0, 1 or 2; any number other than 0 and 1 selects faceTGenerate.
    switch (p.get(presetKey("kAFg"), 1)) {
    case 0: faceTSimple->setChecked(true); break;
    case 1: faceTMirror->setChecked(true); break;
    default: faceTGenerate->setChecked(true); break;
    }
    // Held as whole hundredths: the default -55 becomes -0.55, and lightHundredths turns it back
    // when saving.
    facePointS_2->setValue(
        QPointF(p.get(presetKey("kAFx"), -55) / 100.0, p.get(presetKey("kAFy"), -55) / 100.0));
    faceBase_2->setIntValue(p.get(presetKey("kAFb"), 90));
    faceDiff_2->setIntValue(p.get(presetKey("kAFd"), 120));
    faceDegree_2->setIntValue(p.get(presetKey("kAFe"), 27));
    faceDistortian_2->setIntValue(p.get(presetKey("kAFi"), 5));
    presetApplySignature(p);
}

void PluginUI::presetEnterModified()
{
    const int index = comboPresets->currentIndex();
    if (index < 0)
        return;
    // The built-in preset is not changed in place: its selection is dropped, so saving needs a
    // name. A user preset keeps its index, and saving under the same name can then offer to
    // overwrite it.
    if (index == 0) {
        currentPreset = -1;
        comboPresets->setCurrentIndex(-1);
    }
    // An editable box is already in the modified state. Leaving here keeps later control changes
    // from wiping a name being typed or moving the focus.
    if (comboPresets->isEditable())
        return;
    PLtextInfo->setFocus();
    savePreset->setEnabled(true);
    deletePreset->setEnabled(false);
    resetParam->setEnabled(true);
    comboPresets->setEditable(true);
    // Becoming editable shows the current item's name; after the built-in
    // preset the box has none and the text starts empty.
    if (comboPresets->currentIndex() < 0)
        comboPresets->setEditText(QString());
    comboPresets->setFocus();
}

bool PluginUI::presetAskYes(const char* question)
{
    // The callers mark the literal with QT_TR_NOOP so that it reaches the translation files; the
    // lookup itself happens here.
    return WarningDlg::MsgBox(this, tr(question), tr("Warning")) == QDialogButtonBox::Yes;
}

void PluginUI::my_savePreset_clicked()
{
    if (!comboPresets->isEditable())
        return;
    const QString name = comboPresets->currentText();
    const int index = comboPresets->currentIndex();
    if (name.isEmpty())
        return;
    // Stays -1 when an overwrite is declined; the typed name is then selected for another try and
    // nothing is written.
    int target = -1;
    if (index > 0 && index < presets.size() && name == presets[index].name) {
        if (presetAskYes(QT_TR_NOOP("Overwrite this preset?")))
            target = index;
    } else {
        int found = -1;
        // Starts at 1, so the built-in preset cannot become the target of an overwrite.
        for (int j = 1; j < presets.size() && found < 0; ++j)
            if (presets[j].name == name)
                found = j;
        if (found < 0) {
            presets.append(Tavil::BasePreset(name));
            // Added to the box as well as the list, both at the end, so the new index fits both.
            comboPresets->addItem(name, QVariant());
            target = int(presets.size()) - 1;
        } else if (presetAskYes(QT_TR_NOOP("Overwrite this preset?"))) {
            target = found;
        }
    }
    if (target < 0) {
        if (QLineEdit* editor = comboPresets->lineEdit())
            editor->selectAll();
        comboPresets->setFocus();
        return;
    }
    presetWriteInto(target);
}

void PluginUI::presetWriteInto(int k)
{
    // Changes the entry in memory only; it reaches the settings when savePresets runs.
    Tavil::BasePreset& p = presets[k];
    p.set(presetKey("kAWc"), WatercolorBox->intValue());
    p.set(presetKey("kADX"), DirXC->intValue());
    p.set(presetKey("kAMt"), Midtones->intValue());
    p.set(presetKey("kAdI"), dInt->intValue());
    p.set(presetKey("kAkL"), kL->intValue());
    p.set(presetKey("kAnL"), PenMinMax->leftUserValue());
    p.set(presetKey("kAxL"), PenMinMax->rightUserValue());
    p.set(presetKey("kALO"), LevelOfHG->intValue());
    p.set(presetKey("kACo"), coal->intValue());
    p.set(presetKey("kACl"), Colorize->intValue());
    p.set(presetKey("kACS"), checkColorStrokes->isChecked() ? 1 : 0);
    p.set(presetKey("kAFa"), faceIsApply->isChecked() ? 1 : 0);
    presetStoreTexture(p);
    p.set(presetKey("kAFs"), faceTScale_2->intValue());
    p.set(presetKey("kAFg"), faceTSimple->isChecked() ? 0 : faceTMirror->isChecked() ? 1 : 2);
    const QPointF light = facePointS_2->currentValue();
    p.set(presetKey("kAFx"), lightHundredths(light.x()));
    p.set(presetKey("kAFy"), lightHundredths(light.y()));
    p.set(presetKey("kAFb"), faceBase_2->intValue());
    p.set(presetKey("kAFd"), faceDiff_2->intValue());
    p.set(presetKey("kAFe"), faceDegree_2->intValue());
    p.set(presetKey("kAFi"), faceDistortian_2->intValue());
    presetStoreSignature(p);

    // After saving under a new name the box still stands on the old item or on none.
    if (k != comboPresets->currentIndex())
        comboPresets->setCurrentIndex(k);
    currentPreset = k;
    comboPresets->setEditable(false);
    savePreset->setEnabled(false);
    resetParam->setEnabled(false);
    deletePreset->setEnabled(k > 0);
}

void PluginUI::my_deletePreset_clicked()
{
    const int index = comboPresets->currentIndex();
    if (index < 1 || index >= presets.size())
        return;
    // Only a Yes deletes: a box closed with Escape gave no answer.
    if (!presetAskYes(QT_TR_NOOP("Delete this preset?")))
        return;
    // Removed from the list first, so that whatever item the box moves to in removeItem already
    // has the matching index in presets.
    presets.removeAt(index);
    comboPresets->removeItem(index);
    if (comboPresets->currentIndex() >= 0) {
        my_comboPresets_changed(comboPresets->currentIndex());
        return;
    }
    // With no item left selected, the box goes into the modified state: the controls keep their
    // values and can be saved under a new name.
    savePreset->setEnabled(true);
    deletePreset->setEnabled(false);
    resetParam->setEnabled(true);
    comboPresets->setEditable(true);
}

void PluginUI::my_resetParam_clicked()
{
    int index = comboPresets->currentIndex();
    // No selection means the built-in preset was left by a change, so reset goes back to index 0.
    // A modified user preset still has its index and gets its own stored values again.
    if (index < 0) {
        comboPresets->setCurrentIndex(0);
        index = 0;
    }
    my_comboPresets_changed(index);
}
