#pragma once
// Painted pictures of the application: its icon, the About box's splash and
// product name, and the About box's button frames.

#include <QImage>
#include <QString>

namespace Pictures {

/// The application icon, drawn for one edge length so that 16 px stays legible.
QImage applicationIcon(int size);
/// The About box's top picture (594 x 202).
QImage aboutSplash();
/// The product name as a picture (235 x 25).
QImage productName();

enum class ButtonLook { Normal, Hover, Pressed, Disabled };
/// A push-button frame sliced 1, 11, 1, 11 by the About box's style sheet.
QImage aboutButton(ButtonLook look);

} // namespace Pictures
