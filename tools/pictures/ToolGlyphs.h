#pragma once
// The glyphs of the main window's tool buttons, drawn into a 24-unit square
// with dark outlines so that they read on light and grey tool bars alike.

#include <QString>

class QPainter;

namespace Pictures {

/// Paints the glyph of a tool-button prefix; false for an unknown prefix.
bool paintToolGlyph(QPainter& p, const QString& prefix);

} // namespace Pictures
