/*
 * Builds two lists of pictures by walking the tool sets, font styles, places and flag codes and
 * painting an image for each entry. The name is made once per entry and used for both the file and
 * the bundle path, which keeps the two in step. Images go in unchecked, so a null one from a
 * painter would be listed too.
 */
#include "ProgramPictures.h"

#include "FlagPictures.h"
#include "Pictures.h"
#include "SignaturePictures.h"
#include "ToolButtonPictures.h"

namespace Pictures {

std::vector<BundledPicture> programPictures()
{
    std::vector<BundledPicture> all;
    // Only the file gets the "product/" folder: the hot look of "undo" becomes
    // product/png/undo-hot.png and :/png/Resources/undo-hot.png.
    auto add = [&all](const QString& file, const QString& resource, const QImage& picture) {
        all.push_back({QStringLiteral("product/") + file, resource, picture});
    };
    for (const ToolButtonSet& set : toolButtonSets()) {
        const QString prefix = QLatin1String(set.prefix);
        for (ToolLook look : {ToolLook::Normal, ToolLook::Hot, ToolLook::Pressed, ToolLook::Disabled}) {
            // A set without its own disabled picture adds three entries instead of four.
            if (look == ToolLook::Disabled && !set.hasDisabled)
                continue;
            const QString name = toolButtonFile(prefix, look);
            add(QStringLiteral("png/") + name, QStringLiteral(":/png/Resources/") + name, toolButton(prefix, look));
        }
    }
    for (FontStyle style : {FontStyle::Bold, FontStyle::Italic, FontStyle::Underline}) {
        const QString name = fontStyleFile(style);
        add(QStringLiteral("png/") + name, QStringLiteral(":/png/Resources/") + name, fontStyleButton(style));
    }
    // 5 is left out because placementButton() returns a null image for it.
    for (int place : {1, 2, 3, 4, 6, 7, 8, 9}) {
        const QString name = QStringLiteral("print-%1.png").arg(place);
        add(QStringLiteral("png/") + name, QStringLiteral(":/png/Resources/") + name, placementButton(place));
    }
    for (const QString& code : flagCodes()) {
        const QString name = QStringLiteral("flag_%1.png").arg(code);
        add(QStringLiteral("flags/") + name, QStringLiteral(":/flags/Resources/") + name, languageFlag(code));
    }
    add(QStringLiteral("images/tavil_icon.png"), QStringLiteral(":/images/Resources/tavil_icon.png"),
        applicationIcon(16));
    add(QStringLiteral("images/about.png"), QStringLiteral(":/images/Resources/about.png"), aboutPage());
    return all;
}

std::vector<BundledPicture> helpPictures()
{
    std::vector<BundledPicture> all;
    for (const ToolButtonSet& set : toolButtonSets()) {
        const QString prefix = QLatin1String(set.prefix);
        // The bare glyph is taken, without a button face, and the empty resource marks it as a
        // file only.
        all.push_back({QStringLiteral("help/images/tool-%1.png").arg(prefix), QString(), toolGlyph(prefix)});
    }
    for (FontStyle style : {FontStyle::Bold, FontStyle::Italic})
        all.push_back({QStringLiteral("help/images/") + fontStyleFile(style), QString(), fontStyleButton(style)});
    all.push_back({QStringLiteral("help/images/about.png"), QString(), aboutPage()});
    return all;
}

} // namespace Pictures
