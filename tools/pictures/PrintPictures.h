#pragma once
// Painted pictures of the print dialog and of the development panel's sliders.

#include <QImage>

namespace Pictures {

/// A page lying (landscape) or standing (portrait), 24 x 24.
QImage printOrientation(bool landscape);
/// A page with a dark block at one of the nine places, 1 top left to 9 bottom
/// right row by row; 20 x 20.
QImage printPosition(int place);
/// The slider thumb, idle or pressed; 11 x 16, tip at the bottom centre.
QImage sliderThumb(bool pressed);

} // namespace Pictures
