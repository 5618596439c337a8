#pragma once
// Like RowStrips, for rows of which only a span holds pixels to write: a
// decoder that skips parts of an image (the plane already holds what the
// skipped pixels get) hands out the span of each row it placed pixels in,
// and rows it skipped whole not at all. The spans of a strip are held one
// after another, so memory follows the spans, never the row width. A strip
// goes to the plane in one setData over the spans' common rectangle when
// that writes at most about twice the spans' pixels (the gaps filled with
// the plane's fill pixel); else each span is written by itself. So writing
// costs in proportion to the spans, never to the pixels skipped.

#include "core/DataChannel.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"

#include <algorithm>
#include <vector>

namespace Tavil::Document::FileFormat {

template <class T>
class RowSpanStrips {
public:
    static constexpr unsigned kStripRows = DataStorage::DataChannel::kTileSide;

    /// `fill` is the pixel (samplesPerPixel values) the plane holds where
    /// no span was written.
    RowSpanStrips(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, unsigned samplesPerPixel,
                  const T* fill)
        : m_plane(plane), m_format(format), m_samples(samplesPerPixel), m_fill(fill, fill + samplesPerPixel),
          m_spans(kStripRows)
    {
    }

    /// The buffer of pixels [first, last) of image row y, a non-empty span,
    /// for the caller to fill: pixel `first` at its start. Each row once per
    /// read; the buffer stays valid until the next Row or Flush.
    T* Row(unsigned y, unsigned first, unsigned last)
    {
        const unsigned strip = y / kStripRows;
        if (strip != m_strip) {
            Flush();
            m_strip = strip;
        }
        const std::size_t at = m_held.size();
        m_held.resize(at + std::size_t(last - first) * m_samples);
        m_spans[y - strip * kStripRows] = {first, last, at};
        return m_held.data() + at;
    }

    void Flush()
    {
        if (m_strip == kNone)
            return;
        unsigned top = kStripRows, bottom = 0, left = ~0u, right = 0;
        std::size_t spanned = 0;
        for (unsigned r = 0; r < kStripRows; ++r) {
            const Span& s = m_spans[r];
            if (s.first >= s.last)
                continue;
            top = std::min(top, r);
            bottom = r + 1;
            left = std::min(left, s.first);
            right = std::max(right, s.last);
            spanned += s.last - s.first;
        }
        const unsigned y0 = m_strip * kStripRows;
        if (top < bottom) {
            const std::size_t box = std::size_t(bottom - top) * (right - left);
            if (box <= 2 * spanned)
                WriteBox(top, bottom, left, right);
            else
                for (unsigned r = top; r < bottom; ++r) {
                    const Span& s = m_spans[r];
                    if (s.first < s.last)
                        Write(Detail::RectT<int>(int(s.first), int(y0 + r), int(s.last), int(y0 + r) + 1),
                              m_held.data() + s.at, unsigned((s.last - s.first) * m_samples * sizeof(T)));
                }
        }
        std::fill(m_spans.begin(), m_spans.end(), Span{});
        m_held.clear();
        m_strip = kNone;
    }

private:
    struct Span {
        unsigned first = 0;
        unsigned last = 0;
        std::size_t at = 0; ///< where its pixels start in m_held
    };
    static constexpr unsigned kNone = ~0u;

    /// Rows [top, bottom) of the strip over columns [left, right) in one
    /// write: the spans copied in, the gaps given the fill pixel.
    void WriteBox(unsigned top, unsigned bottom, unsigned left, unsigned right)
    {
        const std::size_t rowSamples = std::size_t(right - left) * m_samples;
        m_box.resize(rowSamples * (bottom - top));
        for (unsigned r = top; r < bottom; ++r) {
            T* row = m_box.data() + (r - top) * rowSamples;
            const Span& s = m_spans[r];
            const unsigned from = s.first < s.last ? s.first : right;
            const unsigned to = s.first < s.last ? s.last : right;
            FillPixels(row, from - left);
            std::copy_n(m_held.data() + s.at, std::size_t(to - from) * m_samples,
                        row + std::size_t(from - left) * m_samples);
            FillPixels(row + std::size_t(to - left) * m_samples, right - to);
        }
        const unsigned y0 = m_strip * kStripRows;
        Write(Detail::RectT<int>(int(left), int(y0 + top), int(right), int(y0 + bottom)), m_box.data(),
              unsigned(rowSamples * sizeof(T)));
    }
    void FillPixels(T* p, unsigned count) const
    {
        for (unsigned x = 0; x < count; ++x, p += m_samples)
            std::copy(m_fill.begin(), m_fill.end(), p);
    }
    void Write(const Detail::RectT<int>& rect, const T* pixels, unsigned stride)
    {
        DataStorage::setData(m_plane, rect, pixels, stride, m_format);
    }

    DataStorage::PixelPlane& m_plane;
    DataStorage::PixelFormat m_format;
    unsigned m_samples;
    std::vector<T> m_fill;
    std::vector<Span> m_spans;
    std::vector<T> m_held; ///< the spans of the strip, one after another
    std::vector<T> m_box;  ///< the strip's common rectangle for one write
    unsigned m_strip = kNone;
};

} // namespace Tavil::Document::FileFormat
