#pragma once
// The main window's tool buttons: one 24 x 24 picture per look of each
// picture prefix. The tool-button style paints nothing but these pictures,
// so each look carries its own button face; "pressed" is also the checked look.

#include <QImage>
#include <QString>

#include <vector>

namespace Pictures {

enum class ToolLook { Normal, Hot, Pressed, Disabled };

struct ToolButtonSet
{
    const char* prefix;
    /// Whether the set has its own disabled picture (others are greyed by the toolkit).
    bool hasDisabled;
};

/// Every prefix the main window dresses its buttons with.
const std::vector<ToolButtonSet>& toolButtonSets();

/// The picture of a prefix in a look; a null image for an unknown prefix.
QImage toolButton(const QString& prefix, ToolLook look);
/// The glyph alone on a transparent 24 x 24 picture, as the help pages show it.
QImage toolGlyph(const QString& prefix);
/// "undo-hot.png" and the like.
QString toolButtonFile(const QString& prefix, ToolLook look);

} // namespace Pictures
