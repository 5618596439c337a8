#pragma once
// Procedural paper textures that tile seamlessly: every pattern is periodic
// over the picture's size, so the surface stage can repeat it without seams.
// Gray pictures, light overall (paper), with the relief in the variations.

#include <QImage>

namespace PaperTextures {

QImage fineGrain(int size);
QImage fibres(int size);
QImage laidLines(int size);
QImage canvasWeave(int size);
QImage roughWatercolour(int size);

} // namespace PaperTextures
