#pragma once
// The line bands of a strip read: a line is an output row, or an output
// column when the image is transposed, and stored (reduced) row k is the
// line the orientation puts it on, so reversed rows count down.

#include "codecs/LineBands.h"
#include "codecs/tiffpixels/TiffPlacement.h"

#include <cstdint>

namespace Tavil::Document::FileFormat::TiffPixels {

template <class T>
class StripBand {
public:
    static constexpr unsigned kLines = LineBands<T>::kLines;

    /// `stored`: pixels per line (width) and line count (height), as stored.
    StripBand(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, const OrientationFlags& flags,
              ReducedSize stored, unsigned entries)
        : m_bands(plane, format, flags.transpose, stored.width, entries,
                  CheckedElements(std::uint64_t(kLines) * stored.width, entries, sizeof(T)))
    {
        const Detail::RectT<int> start = StripStartRect(flags, stored);
        const Detail::PointT<int> step = StripStep(flags);
        m_firstLine = flags.transpose ? start.x0 : start.y0;
        m_lineStep = flags.transpose ? step.x : step.y;
    }

    /// Elements between successive pixels of a line.
    std::ptrdiff_t PixelStep() const { return m_bands.PixelStep(); }

    /// The line of stored (reduced) row k.
    T* Line(std::uint32_t k) { return m_bands.Line(unsigned(m_firstLine + std::int64_t(k) * m_lineStep)); }

    /// Writes the lines of the current band handed out so far.
    void Flush() { m_bands.Flush(); }

private:
    LineBands<T> m_bands;
    int m_firstLine = 0;
    int m_lineStep = 1;
};

} // namespace Tavil::Document::FileFormat::TiffPixels
