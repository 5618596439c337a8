#pragma once
// The catalogue of the main window's pictures: where each is committed,
// under which path the product bundle serves it, and the picture itself.
// The generator writes from it and the tests check the bundle against it.

#include <QImage>
#include <QString>

#include <vector>

namespace Pictures {

struct BundledPicture
{
    /// The committed file, relative to the resources folder.
    QString file;
    /// The path in the bundle; empty for pictures that are only files.
    QString resource;
    QImage picture;
};

/// Tool buttons in all their looks, font-style and placement buttons,
/// language flags, the window icon and the About page picture.
std::vector<BundledPicture> programPictures();

/// The button glyphs that the help pages show beside their text, as files
/// under help/images/.
std::vector<BundledPicture> helpPictures();

} // namespace Pictures
