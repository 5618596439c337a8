#pragma once
// The photo a drawing benchmark works on, as RGBA8, and for the surface
// benchmarks the 160 × 160 crop of its corner that serves as the paper
// texture.

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Bench {

/// The photo at `path` as RGBA8 (packed rows: a multiple of four bytes);
/// null, with a line on stderr, when it cannot be read.
inline QImage loadRgba8Photo(const QString& path)
{
    QImage photo(path);
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return photo;
    }
    return photo.convertToFormat(QImage::Format_RGBA8888);
}

/// The photo at `path` shrunk to the window's working size (1.5 MP, never
/// enlarged), as RGBA8; null, with a line on stderr, when it cannot be read.
inline QImage loadWorkingPhoto(const QString& path)
{
    QImage photo(path);
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return photo;
    }
    const double scale = std::sqrt(1.5 * 1048576.0 / (double(photo.width()) * photo.height()));
    if (scale < 1.0)
        photo = photo.scaled(int(photo.width() * scale + 0.5), int(photo.height() * scale + 0.5), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return photo.convertToFormat(QImage::Format_RGBA8888);
}

/// The paper texture the drawing benchmarks grow: the photo's corner.
inline QImage textureCrop(const QImage& photo)
{
    return photo.copy(0, 0, std::min(160, photo.width()), std::min(160, photo.height()));
}

struct SurfacePhoto {
    QImage photo;   // RGBA8
    QImage texture; // the crop
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // rows without padding

    /// False, with a line on stderr, when the photo cannot be read.
    bool load(int argc, char** argv)
    {
        const char* path = argc > 1 ? argv[1] : "../shared/photos/windmills.jpg";
        photo = loadRgba8Photo(QString::fromLocal8Bit(path));
        if (photo.isNull())
            return false;
        texture = textureCrop(photo);
        width = photo.width();
        height = photo.height();
        const std::size_t row = std::size_t(width) * 4;
        rgba.resize(row * std::size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(rgba.data() + std::size_t(y) * row, photo.constScanLine(y), row);
        return true;
    }
};

} // namespace Bench
