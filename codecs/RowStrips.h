#pragma once
// Collects the rows a codec decodes into strips one tile high and writes
// each strip with one setData call: a setData per row would lock every tile
// of the row once per row, which costs more than the decoding.
//
// Rows may come top-down or bottom-up, but each strip's rows must be
// written without gaps between the first and last one handed out, and
// every handed-out row must be filled whole. Flush() writes the last strip;
// rows of an unflushed strip are lost (as after a failed read).

#include "core/DataChannel.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"

#include <algorithm>
#include <vector>

namespace Tavil::Document::FileFormat {

template <class T>
class RowStrips {
public:
    static constexpr unsigned kStripRows = DataStorage::DataChannel::kTileSide;

    RowStrips(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, unsigned width,
              unsigned samplesPerPixel)
        : m_plane(plane), m_format(format), m_width(width), m_rowSamples(std::size_t(width) * samplesPerPixel),
          m_buffer(m_rowSamples * kStripRows + samplesPerPixel)
    {
    }

    /// The buffer of image row y, to be filled whole.
    T* Row(unsigned y)
    {
        const unsigned strip = y / kStripRows;
        if (strip != m_strip) {
            Flush();
            m_strip = strip;
            m_first = m_last = y;
        }
        m_first = std::min(m_first, y);
        m_last = std::max(m_last, y);
        return m_buffer.data() + std::size_t(y - strip * kStripRows) * m_rowSamples;
    }

    void Flush()
    {
        if (m_strip == kNone)
            return;
        const T* first = m_buffer.data() + std::size_t(m_first - m_strip * kStripRows) * m_rowSamples;
        DataStorage::setData(m_plane, Detail::RectT<int>(0, int(m_first), int(m_width), int(m_last) + 1), first,
                             unsigned(m_rowSamples * sizeof(T)), m_format);
        m_strip = kNone;
    }

private:
    static constexpr unsigned kNone = ~0u;
    DataStorage::PixelPlane& m_plane;
    DataStorage::PixelFormat m_format;
    unsigned m_width;
    std::size_t m_rowSamples;
    std::vector<T> m_buffer;
    unsigned m_strip = kNone;
    unsigned m_first = 0;
    unsigned m_last = 0;
};

} // namespace Tavil::Document::FileFormat
