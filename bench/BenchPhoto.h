#pragma once
// The photo the surface benchmarks work on (the first argument, windmills by
// default) as tightly packed RGBA8, with the 160 × 160 crop of its corner
// that serves as the paper texture.

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Bench {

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
        photo = QImage(QString::fromLocal8Bit(path));
        if (photo.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", path);
            return false;
        }
        photo = photo.convertToFormat(QImage::Format_RGBA8888);
        texture = photo.copy(0, 0, std::min(160, photo.width()), std::min(160, photo.height()));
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
