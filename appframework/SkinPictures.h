#pragma once
// Helpers of the skinned styles: small opaque pictures written in code, and
// exact stretching.

#include <QImage>
#include <QPainter>
#include <QRect>

#include <initializer_list>

namespace Tavil::GUI {

/// An opaque picture from 0xRRGGBB values, rows top to bottom.
inline QImage skinPicture(int width, std::initializer_list<QRgb> pixels)
{
    const int height = static_cast<int>(pixels.size()) / width;
    QImage image(width, height, QImage::Format_RGB32);
    int i = 0;
    for (QRgb rgb : pixels) {
        image.setPixel(i % width, i / width, 0xFF000000u | rgb);
        ++i;
    }
    return image;
}

/// Draws `image` stretched into `target`; nothing for an empty target. The
/// image is scaled by QImage: the painter's scaled drawing may round skin
/// colours off by one.
inline void drawStretched(QPainter* painter, const QRect& target, const QImage& image)
{
    if (target.width() > 0 && target.height() > 0)
        painter->drawImage(target.topLeft(), image.size() == target.size() ? image : image.scaled(target.size()));
}

} // namespace Tavil::GUI
