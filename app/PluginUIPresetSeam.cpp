// The texture and signature entries of presets. The controls hold the
// plain values; the texture's source and name, the text and glow colours
// and the placement are kept as their entry texts and written back
// unchanged until the texture button and the signature record carry them.
#include "app/PluginUI.h"
#include "app/PresetKeys.h"

#include <QFontDatabase>

namespace {

// Carries texture and signature entries between a preset and the window. Settings that have a
// control here go through that control; the keys in these two lists go through presetHeldEntries,
// which the apply methods fill and the store methods read, so their texts survive a load and a
// save without being parsed. A store that comes before any apply writes the heldFallback text, the
// same one apply takes for an entry the preset lacks.
const quint32 kHeldTextureKeys[] = {presetKey("kAFz"), presetKey("kAFf")};
const quint32 kHeldSignatureKeys[] = {presetKey("kSAS"), presetKey("kSAT"), presetKey("kSTC"),
                                      presetKey("kSGC"), presetKey("kSiG")};

QString heldFallback(quint32 key)
{
    if (key == presetKey("kAFz"))
        return QStringLiteral("0");
    if (key == presetKey("kSAS"))
        return QStringLiteral("20");
    if (key == presetKey("kSAT"))
        return QStringLiteral("2");
    if (key == presetKey("kSTC"))
        return QStringLiteral("Lab(0/0/0)");
    if (key == presetKey("kSGC"))
        return QStringLiteral("Lab(100/0/0)");
    if (key == presetKey("kSiG"))
        return QStringLiteral("1");
    // Of the held keys only kAFf ends here: without an entry, its name is an empty text.
    return QString();
}

void hold(QList<Tavil::BasePreset::KeyAndValue>& held, quint32 key, const QString& value)
{
    // Replacing in place keeps one entry per key, so the list stays at seven entries at most (two
    // texture, five signature) however often presets are applied.
    for (Tavil::BasePreset::KeyAndValue& entry : held)
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    held.append(Tavil::BasePreset::KeyAndValue(key, value));
}

QString held(const QList<Tavil::BasePreset::KeyAndValue>& entries, quint32 key)
{
    for (const Tavil::BasePreset::KeyAndValue& entry : entries)
        if (entry.key == key)
            return entry.value;
    return heldFallback(key);
}

QString defaultSignatureFamily()
{
    return QFontDatabase::styles(QStringLiteral("Mistral")).isEmpty() ? QStringLiteral("Arial")
                                                                       : QStringLiteral("Mistral");
}

} // namespace

void PluginUI::presetApplyTexture(const Tavil::BasePreset& preset)
{
    // Each key is written even when the preset lacks it; otherwise the text of the preset applied
    // before would stay and be stored into the next one.
    for (quint32 key : kHeldTextureKeys)
        hold(presetHeldEntries, key, preset.get(key, heldFallback(key)));
}

void PluginUI::presetStoreTexture(Tavil::BasePreset& preset) const
{
    for (quint32 key : kHeldTextureKeys)
        preset.set(key, held(presetHeldEntries, key));
}

void PluginUI::presetApplySignature(const Tavil::BasePreset& p)
{
    // Restored at the end, not cleared: presetApplyValues gets here with the flag already set by
    // my_comboPresets_changed, and that caller clears it itself.
    const bool wasSetting = settingOptions;
    settingOptions = true;
    signIsApply->setChecked(p.get(presetKey("kSap"), 0) != 0);
    const QString family = p.get(presetKey("kSFa"), defaultSignatureFamily());
    const int familyItem = signFontFamily->findText(family);
    // findText gives -1 for a family not in the list. An editable box then takes the name as free
    // text; a fixed one keeps its current item.
    if (familyItem >= 0)
        signFontFamily->setCurrentIndex(familyItem);
    else if (signFontFamily->isEditable())
        signFontFamily->setEditText(family);
    signFontBold->setChecked(p.get(presetKey("kSBo"), 0) != 0);
    signFontItalic->setChecked(p.get(presetKey("kSIt"), 0) != 0);
    signFontUnderline->setChecked(p.get(presetKey("kSUl"), 0) != 0);
    signFontSize->setIntValue(p.get(presetKey("kSpS"), 32));
    signFontStretch->setIntValue(p.get(presetKey("kSSr"), 100));
    signTextEdit->setText(p.get(presetKey("kSTB"), QStringLiteral("TAVIL Lumbra")));
    signGlowSize->setIntValue(p.get(presetKey("kSGS"), 5));
    for (quint32 key : kHeldSignatureKeys)
        hold(presetHeldEntries, key, p.get(key, heldFallback(key)));
    settingOptions = wasSetting;
}

void PluginUI::presetStoreSignature(Tavil::BasePreset& p) const
{
    p.set(presetKey("kSap"), signIsApply->isChecked() ? 1 : 0);
    const int familyItem = signFontFamily->currentIndex();
    // An editable box can hold a typed name with no item selected, so its text counts even at
    // index -1. A fixed box without a selection has no name to give, and the default family is
    // stored.
    p.set(presetKey("kSFa"), familyItem >= 0 || signFontFamily->isEditable() ? signFontFamily->currentText()
                                                                             : defaultSignatureFamily());
    p.set(presetKey("kSBo"), signFontBold->isChecked() ? 1 : 0);
    p.set(presetKey("kSIt"), signFontItalic->isChecked() ? 1 : 0);
    p.set(presetKey("kSUl"), signFontUnderline->isChecked() ? 1 : 0);
    p.set(presetKey("kSpS"), signFontSize->intValue());
    p.set(presetKey("kSSr"), signFontStretch->intValue());
    p.set(presetKey("kSAS"), held(presetHeldEntries, presetKey("kSAS")));
    p.set(presetKey("kSAT"), held(presetHeldEntries, presetKey("kSAT")));
    p.set(presetKey("kSTC"), held(presetHeldEntries, presetKey("kSTC")));
    p.set(presetKey("kSGC"), held(presetHeldEntries, presetKey("kSGC")));
    p.set(presetKey("kSTB"), signTextEdit->text());
    p.set(presetKey("kSiG"), held(presetHeldEntries, presetKey("kSiG")));
    p.set(presetKey("kSGS"), signGlowSize->intValue());
}
