// The texture and signature entries of presets: the texture button's
// source and name, and the signature record with its colours as Lab texts.
#include "app/PluginUI.h"
#include "app/PresetKeys.h"

#include <QFontDatabase>

namespace {

// Applies the texture and signature entries of a preset to the window and reads them back from it.
// A texture is a pair, the library flag in kAFz and the name in kAFf, compared with what
// faceTexture_2 shows before anything is loaded. The signature travels as one ArtsignOption: apply
// fills a record and hands it to signSetOption, store gets one from signGetOption, and both
// colours pass through StrToColor or ColorToStr.
const char* const kDefaultTextureFolder = "3-Surface";

QString defaultSignatureFamily()
{
    return QFontDatabase::styles(QStringLiteral("Mistral")).isEmpty() ? QStringLiteral("Arial")
                                                                       : QStringLiteral("Mistral");
}

// What the button shows as a preset names it; empty when it shows nothing.
QString shownTextureName(const TexturePrew& button)
{
    if (button.textureImage.isNull())
        return QString();
    return button.fromLibrary ? button.libraryName : button.texturePath;
}

} // namespace

void PluginUI::presetApplyTexture(const Tavil::BasePreset& preset)
{
    const bool fromLibrary = preset.get(presetKey("kAFz"), 0) != 0;
    const QString name = preset.get(presetKey("kAFf"), QString());
    // An empty name loads nothing and leaves the button's texture as it is. Storing while the
    // button has no image writes such a name.
    if (name.isEmpty())
        return;
    // Flag and name must both match, since the name alone does not tell a library entry from a
    // file path. A button without an image yields an empty name, which cannot equal the non-empty
    // one here, so the texture is loaded.
    if (fromLibrary == faceTexture_2->fromLibrary && name == shownTextureName(*faceTexture_2))
        return;
    if (fromLibrary)
        loadLastFrame(QString::fromUtf8(kDefaultTextureFolder), name, faceTexture_2);
    else
        faceTexture_2->LoadTextureFromFile(name);
}

void PluginUI::presetStoreTexture(Tavil::BasePreset& preset) const
{
    preset.set(presetKey("kAFz"), faceTexture_2->fromLibrary ? 1 : 0);
    preset.set(presetKey("kAFf"), shownTextureName(*faceTexture_2));
}

void PluginUI::presetApplySignature(const Tavil::BasePreset& p)
{
    // Each field assigned below takes the default given beside its key when the preset has no
    // entry, so a preset without entries yields the complete default signature that
    // SetDefaultParam asks for.
    ArtsignOption option;
    option.apply = p.get(presetKey("kSap"), 0) != 0;
    option.font.family = p.get(presetKey("kSFa"), defaultSignatureFamily());
    option.font.bold = p.get(presetKey("kSBo"), 0) != 0;
    option.font.italic = p.get(presetKey("kSIt"), 0) != 0;
    option.font.underline = p.get(presetKey("kSUl"), 0) != 0;
    option.font.size = p.get(presetKey("kSpS"), 32);
    option.font.stretch = p.get(presetKey("kSSr"), 100);
    option.side = p.get(presetKey("kSAS"), 20);
    option.alignment = p.get(presetKey("kSAT"), 2);
    option.textOption.textColor =
        ArtsignOption::StrToColor(p.get(presetKey("kSTC"), QStringLiteral("Lab(0/0/0)")));
    option.textOption.glowColor =
        ArtsignOption::StrToColor(p.get(presetKey("kSGC"), QStringLiteral("Lab(100/0/0)")));
    option.textOption.text = p.get(presetKey("kSTB"), QStringLiteral("TAVIL Lumbra"));
    option.textOption.glow = p.get(presetKey("kSiG"), 1) != 0;
    option.textOption.glowSize = p.get(presetKey("kSGS"), 5);
    // The previous value comes back afterwards, so a caller that had already set the flag still
    // has it set.
    const bool wasSetting = settingOptions;
    settingOptions = true;
    signSetOption(option);
    settingOptions = wasSetting;
}

void PluginUI::presetStoreSignature(Tavil::BasePreset& p) const
{
    ArtsignOption option;
    signGetOption(option);
    p.set(presetKey("kSap"), option.apply ? 1 : 0);
    // A record without a family is stored under the default one, so the entry does not carry an
    // empty name.
    p.set(presetKey("kSFa"), option.font.family.isEmpty() ? defaultSignatureFamily() : option.font.family);
    p.set(presetKey("kSBo"), option.font.bold ? 1 : 0);
    p.set(presetKey("kSIt"), option.font.italic ? 1 : 0);
    p.set(presetKey("kSUl"), option.font.underline ? 1 : 0);
    p.set(presetKey("kSpS"), option.font.size);
    p.set(presetKey("kSSr"), option.font.stretch);
    p.set(presetKey("kSAS"), option.side);
    p.set(presetKey("kSAT"), option.alignment);
    p.set(presetKey("kSTC"), ArtsignOption::ColorToStr(option.textOption.textColor));
    p.set(presetKey("kSGC"), ArtsignOption::ColorToStr(option.textOption.glowColor));
    p.set(presetKey("kSTB"), option.textOption.text);
    p.set(presetKey("kSiG"), option.textOption.glow ? 1 : 0);
    p.set(presetKey("kSGS"), option.textOption.glowSize);
}
