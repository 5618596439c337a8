#pragma once
// Painted pictures of the application: its icon, the About box's splash and
// product name, and the About box's button frames.

#include <QImage>
#include <QString>

namespace Pictures {

/// The application icon, drawn for one edge length so that 16 px stays legible.
QImage applicationIcon(int size);
/// The edge lengths the icon is kept in, and the file of one below the
/// resources folder.
inline constexpr int kApplicationIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};
QString applicationIconFile(int size);
/// The About box's top picture (594 x 202).
QImage aboutSplash();
/// The product name as a picture (235 x 25).
QImage productName();
/// The product's About page picture (301 x 171): a small landscape, its left
/// half as the photograph, its right half as the pencil drawing made of it.
QImage aboutPage();

enum class ButtonLook { Normal, Hover, Pressed, Disabled };
/// A push-button frame sliced 1, 11, 1, 11 by the About box's style sheet.
QImage aboutButton(ButtonLook look);
/// Every look, and the file of a look's frame below the resources folder.
inline constexpr ButtonLook kButtonLooks[] = {ButtonLook::Normal, ButtonLook::Disabled, ButtonLook::Hover,
                                              ButtonLook::Pressed};
QString aboutButtonFile(ButtonLook look);

/// The dual slider's brushes, cut from the parameter slider's skin so both
/// look alike: the selected part, the outer parts (stored turned by 180
/// degrees, as the slider turns it back when loading), the two ends and the
/// thumb.
enum class DualSliderBrush { Blue, Grey, Left, Right, Slider };
QImage dualSliderBrush(DualSliderBrush brush);
/// Its file name in the product bundle's "png/Resources/" folder.
QString dualSliderBrushFile(DualSliderBrush brush);

} // namespace Pictures
