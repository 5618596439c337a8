#pragma once
// Gathers the lines a codec decodes into bands one storage tile deep and
// writes each band with one setData: a setData per line would lock every
// tile of the line once per line, which costs more than the decoding. A
// line is an image row, or an image column when the image is transposed.
//
// Lines may come in either direction, but each band's lines must be
// handed out without gaps between the first and the last one, and every
// handed-out line filled whole: the band never reads the plane. A band is
// written when the next line falls outside it, and on Flush; lines of an
// unflushed band are lost (as after a failed read).

#include "core/DataChannel.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tavil::Document::FileFormat {

template <class T>
class LineBands {
public:
    static constexpr unsigned kLines = DataStorage::DataChannel::kTileSide;

    /// `length`: pixels per line; `entries`: elements per pixel. The buffer
    /// holds `bufferElements`, at least one band's lines.
    LineBands(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, bool transpose,
              unsigned length, unsigned entries, std::size_t bufferElements)
        : m_plane(plane), m_format(format), m_transpose(transpose), m_length(length), m_entries(entries),
          m_buffer(bufferElements)
    {
    }
    LineBands(const LineBands&) = delete;
    LineBands& operator=(const LineBands&) = delete;

    /// Elements between successive pixels of a line.
    std::ptrdiff_t PixelStep() const { return std::ptrdiff_t(m_transpose ? kLines : 1) * m_entries; }

    /// The buffer of image line `line`, to be filled whole.
    T* Line(unsigned line)
    {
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
    DataStorage::PixelFormat m_format;
    bool m_transpose;
    unsigned m_length;
    unsigned m_entries;
    std::vector<T> m_buffer;
    unsigned m_band = kNone;
    unsigned m_first = 0;
    unsigned m_last = 0;
};

} // namespace Tavil::Document::FileFormat
