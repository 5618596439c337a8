#pragma once
// Gathers the staged lines of a strip read into bands one storage tile
// deep and writes each band with one setData: a line is an output row, or
// an output column when the image is transposed. Lines arrive in either
// direction (reversed rows count down); each band is written when the next
// line falls outside it, and on Flush. Each line is filled whole by the
// caller: the band never reads the plane.

#include "codecs/tiffpixels/TiffPlacement.h"
#include "core/DataChannel.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"

#include <algorithm>
#include <vector>

namespace Tavil::Document::FileFormat::TiffPixels {

template <class T>
class StripBand {
public:
    static constexpr unsigned kLines = DataStorage::DataChannel::kTileSide;

    /// `stored`: pixels per line (width) and line count (height), as stored.
    StripBand(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, const OrientationFlags& flags,
              ReducedSize stored, unsigned entries)
        : m_plane(plane), m_format(format), m_transpose(flags.transpose), m_length(stored.width),
          m_entries(entries),
          m_buffer(CheckedElements(std::uint64_t(kLines) * stored.width, entries, sizeof(T)))
    {
        const Detail::RectT<int> start = StripStartRect(flags, stored);
        const Detail::PointT<int> step = StripStep(flags);
        m_firstLine = flags.transpose ? start.x0 : start.y0;
        m_lineStep = flags.transpose ? step.x : step.y;
    }
    StripBand(const StripBand&) = delete;
    StripBand& operator=(const StripBand&) = delete;

    /// Elements between successive pixels of a line.
    std::ptrdiff_t PixelStep() const { return std::ptrdiff_t(m_transpose ? kLines : 1) * m_entries; }

    /// The line of stored (reduced) row k.
    T* Line(std::uint32_t k)
    {
        const unsigned line = unsigned(m_firstLine + std::int64_t(k) * m_lineStep);
        const unsigned band = line / kLines;
        if (band != m_band) {
            Flush();
            m_band = band;
            m_first = m_last = line;
        }
        m_first = std::min(m_first, line);
        m_last = std::max(m_last, line);
        return m_buffer.data() + Offset(line);
    }

    /// Writes the lines of the current band handed out so far.
    void Flush()
    {
        if (m_band == kNone)
            return;
        DataStorage::setData(m_plane, Rect(m_first, m_last + 1), m_buffer.data() + Offset(m_first), Stride(),
                             m_format);
        m_band = kNone;
    }

private:
    std::size_t Offset(unsigned line) const
    {
        const std::size_t inBand = line - m_band * kLines;
        return inBand * (m_transpose ? m_entries : std::size_t(m_length) * m_entries);
    }
    Detail::RectT<int> Rect(unsigned from, unsigned to) const
    {
        if (m_transpose)
            return {int(from), 0, int(to), int(m_length)};
        return {0, int(from), int(m_length), int(to)};
    }
    unsigned Stride() const
    {
        return unsigned(std::size_t(m_transpose ? kLines : m_length) * m_entries * sizeof(T));
    }

    static constexpr unsigned kNone = ~0u;
    DataStorage::PixelPlane& m_plane;
    const DataStorage::PixelFormat& m_format;
    bool m_transpose;
    unsigned m_length;
    unsigned m_entries;
    std::vector<T> m_buffer;
    int m_firstLine = 0;
    int m_lineStep = 1;
    unsigned m_band = kNone;
    unsigned m_first = 0;
    unsigned m_last = 0;
};

} // namespace Tavil::Document::FileFormat::TiffPixels
