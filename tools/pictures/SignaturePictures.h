#pragma once
// The buttons of the signature page: the font-style buttons and the eight
// placement buttons, each showing where on the picture the text goes.

#include <QImage>
#include <QString>

namespace Pictures {

enum class FontStyle { Bold, Italic, Underline };
/// 28 x 28: the letter B, I or U as the style sets it.
QImage fontStyleButton(FontStyle style);
/// "fontstyle-bold.png" and the like.
QString fontStyleFile(FontStyle style);

/// The placement button of a place numbered like a keypad seen from above
/// (1 top left ... 9 bottom right, no 5): 22 x 22, the bottom row 22 x 24.
/// A null image for 5 and for numbers outside 1 ... 9.
QImage placementButton(int place);

} // namespace Pictures
