#pragma once
// The line bands of a codec whose decoder hands out whole image rows: rows
// gathered into strips one tile high, each written with one setData.

#include "codecs/LineBands.h"

namespace Tavil::Document::FileFormat {

template <class T>
class RowStrips : public LineBands<T> {
public:
    static constexpr unsigned kStripRows = LineBands<T>::kLines;

    // One pixel to spare past the strip, as every row buffer of the readers has.
    RowStrips(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, unsigned width,
              unsigned samplesPerPixel)
        : LineBands<T>(plane, format, false, width, samplesPerPixel,
                       std::size_t(width) * samplesPerPixel * kStripRows + samplesPerPixel)
    {
    }

    /// The buffer of image row y, to be filled whole.
    T* Row(unsigned y) { return this->Line(y); }
};

} // namespace Tavil::Document::FileFormat
