#pragma once
// Painted pictures of the file layer.

#include <QImage>

namespace Pictures {

/// The warning sign of the save-option panels: an amber triangle with a dark
/// exclamation mark, drawn on whole pixels for 14 x 14 so that it stays
/// legible at the 12 to 14 pixels the panels show it.
QImage warningSign();

} // namespace Pictures
