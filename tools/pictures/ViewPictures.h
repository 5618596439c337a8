#pragma once
// The image view's cursors and the navigator's zoom buttons, drawn pixel by
// pixel so that they stay crisp at their one size.

#include <QImage>
#include <QString>

namespace Pictures {

enum class ViewCursor { HandOpen, HandClose, ZoomIn, ZoomOut, ZoomNone };
/// 16 x 16; the magnifiers' lens is centred on (6, 6), their hot spot.
QImage viewCursor(ViewCursor cursor);
/// Its file name under ":/cursors/".
QString viewCursorFile(ViewCursor cursor);

/// 32 x 32: an arrow with its tip at (0, 0) and a four-way move cross.
QImage moveSelectCursor();

enum class ZoomButtonLook { Normal, Hot, Pressed };
/// 16 x 16 plus or minus sign on a button face for the look.
QImage zoomButton(bool plus, ZoomButtonLook look);
/// "plus-normal.png" and the like.
QString zoomButtonFile(bool plus, ZoomButtonLook look);

} // namespace Pictures
