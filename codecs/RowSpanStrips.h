#pragma once
// Like RowStrips, for rows of which only a span holds pixels to write: a
// decoder that skips parts of an image (the plane already holds what the
// skipped pixels get) hands out the span of each row it placed pixels in,
// and rows it skipped whole not at all. A strip goes to the plane in one
// setData over the spans' common rectangle when that writes at most about
// twice the spans' pixels (the gaps filled with the plane's fill pixel);
// else each span is written by itself. So writing costs in proportion to
// the spans, never to the pixels skipped.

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
    RowSpanStrips(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, unsigned width,
                  unsigned samplesPerPixel, const T* fill)
        : m_plane(plane), m_format(format), m_samples(samplesPerPixel),
          m_rowSamples(std::size_t(width) * samplesPerPixel), m_buffer(m_rowSamples * kStripRows + samplesPerPixel),
          m_fill(fill, fill + samplesPerPixel), m_spans(kStripRows)
    {
    }

    /// The buffer of image row y (pixel 0 at its start); the caller fills
    /// pixels [first, last), a non-empty span. Each row once per read.
    T* Row(unsigned y, unsigned first, unsigned last)
    {
        const unsigned strip = y / kStripRows;
        if (strip != m_strip) {
            Flush();
            m_strip = strip;
        }
        m_spans[y - strip * kStripRows] = {first, last};
        return RowAt(y - strip * kStripRows);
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
        const unsigned stride = unsigned(m_rowSamples * sizeof(T));
        if (top < bottom) {
            const std::size_t box = std::size_t(bottom - top) * (right - left);
            if (box <= 2 * spanned) {
                for (unsigned r = top; r < bottom; ++r) {
                    const Span& s = m_spans[r];
                    if (s.first >= s.last) {
                        FillPixels(r, left, right);
                    } else {
                        FillPixels(r, left, s.first);
                        FillPixels(r, s.last, right);
                    }
                }
                Write(Detail::RectT<int>(int(left), int(y0 + top), int(right), int(y0 + bottom)), RowAt(top), left,
                      stride);
            } else {
                for (unsigned r = top; r < bottom; ++r) {
                    const Span& s = m_spans[r];
                    if (s.first < s.last)
                        Write(Detail::RectT<int>(int(s.first), int(y0 + r), int(s.last), int(y0 + r) + 1), RowAt(r),
                              s.first, stride);
                }
            }
        }
        std::fill(m_spans.begin(), m_spans.end(), Span{});
        m_strip = kNone;
    }

private:
    struct Span {
        unsigned first = 0;
        unsigned last = 0;
    };
    static constexpr unsigned kNone = ~0u;

    T* RowAt(unsigned r) { return m_buffer.data() + std::size_t(r) * m_rowSamples; }
    void FillPixels(unsigned r, unsigned from, unsigned to)
    {
        T* p = RowAt(r) + std::size_t(from) * m_samples;
        for (unsigned x = from; x < to; ++x, p += m_samples)
            std::copy(m_fill.begin(), m_fill.end(), p);
    }
    void Write(const Detail::RectT<int>& rect, const T* row, unsigned first, unsigned stride)
    {
        DataStorage::setData(m_plane, rect, row + std::size_t(first) * m_samples, stride, m_format);
    }

    DataStorage::PixelPlane& m_plane;
    DataStorage::PixelFormat m_format;
    unsigned m_samples;
    std::size_t m_rowSamples;
    std::vector<T> m_buffer;
    std::vector<T> m_fill;
    std::vector<Span> m_spans;
    unsigned m_strip = kNone;
};

} // namespace Tavil::Document::FileFormat
