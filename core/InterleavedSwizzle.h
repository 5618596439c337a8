#pragma once
// The fast path of interleaved access for 3- and 4-byte pixels of 8-bit
// samples (RGB8, RGBA8, the toolkit's ARGB32 word): whole pixel rows are
// interleaved from, or spread into, the tile rows of all channels in one
// pass, instead of one strided pass per channel.

#include "core/ByteInterleave.h"
#include "core/DataChannel.h"
#include "core/InterleavedRows.h"
#include "core/PixelFormat.h"
#include "core/Rect.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Tavil::DataStorage::Interleaved {

/// Rows of 3-byte pixels: plain loops, which the compiler vectorises.
inline void interleave3(unsigned char* __restrict out, const unsigned char* const* rows, int count)
{
    const unsigned char* __restrict a = rows[0];
    const unsigned char* __restrict b = rows[1];
    const unsigned char* __restrict c = rows[2];
    for (int i = 0; i < count; ++i) {
        out[3 * i] = a[i];
        out[3 * i + 1] = b[i];
        out[3 * i + 2] = c[i];
    }
}

inline void deinterleave3(unsigned char* const* rows, const unsigned char* __restrict in, int count)
{
    unsigned char* __restrict a = rows[0];
    unsigned char* __restrict b = rows[1];
    unsigned char* __restrict c = rows[2];
    for (int i = 0; i < count; ++i) {
        a[i] = in[3 * i];
        b[i] = in[3 * i + 1];
        c[i] = in[3 * i + 2];
    }
}

/// Runs `row(count)` for each row of a part; whole tile rows get a constant
/// count, which the compiler unrolls into straight vector code.
template <class Row>
inline void forEachRow(int width, int height, Row row)
{
    constexpr int kTileSide = DataChannel::kTileSide;
    if (width == kTileSide) {
        for (int y = 0; y < height; ++y)
            row(std::integral_constant<int, kTileSide>());
    } else {
        for (int y = 0; y < height; ++y)
            row(width);
    }
}

/// Set up once per call; applies when every byte of the pixel is an 8-bit
/// entry whose channel is present and 8-bit, or, when reading, an alpha
/// entry the image lacks (read as opaque). ChannelPtr is const DataChannel*
/// for reading, DataChannel* for writing.
template <class ChannelPtr>
class Swizzle8 {
public:
    /// `channels[k]` serves format entry `entries[k]`, for k < count.
    Swizzle8(const PixelFormat& format, const ChannelPtr* channels, const int* entries, int count)
    {
        const int pixelSize = format.pixelSize();
        if (count != pixelSize || (pixelSize != 3 && pixelSize != 4))
            return;
        constexpr bool reading = std::is_const_v<std::remove_pointer_t<ChannelPtr>>;
        for (int k = 0; k < count; ++k) {
            const int i = entries[k];
            if (format.type(i) != Type_8bit)
                return;
            if (!channels[k]) {
                if (!reading || format.id(i) != Channel_Alpha || m_opaqueByte >= 0)
                    return;
                m_opaqueByte = format.entryOffset(i);
                continue;
            }
            if (channels[k]->type() != Type_8bit)
                return;
            m_byteSource[format.entryOffset(i)] = channels[k];
        }
        // The row kernels take every row as a separate object.
        for (int p = 0; p < pixelSize; ++p)
            for (int q = p + 1; q < pixelSize; ++q)
                if (p != m_opaqueByte && q != m_opaqueByte && m_byteSource[p] == m_byteSource[q])
                    return;
        m_pixelSize = pixelSize;
    }

    /// Reads `part` of tile `tile` into the buffer at `out`; false (nothing
    /// done) when the path does not apply, or when every channel's tile is
    /// single-coloured, which is cheaper to fill.
    bool gather(int tile, const Detail::RectT<int>& part, unsigned char* out, std::size_t rowStride) const
        requires std::is_const_v<std::remove_pointer_t<ChannelPtr>>
    {
        if (m_pixelSize == 0)
            return false;
        // A single-coloured tile (an opaque alpha, say) and the missing alpha
        // read from one row of their value that does not advance.
        unsigned char constant[4][DataChannel::kTileSide];
        DataChannel::TileReadOnly cursors[4];
        const unsigned char* rows[4] = {};
        std::ptrdiff_t advance[4] = {};
        bool varying = false;
        for (int p = 0; p < m_pixelSize; ++p) {
            if (p == m_opaqueByte || m_byteSource[p]->isTileMonotone(tile)) {
                unsigned char value = 255;
                if (p != m_opaqueByte)
                    m_byteSource[p]->getTileMonotoneValue(tile, &value);
                std::memset(constant[p], value, sizeof constant[p]);
                rows[p] = constant[p];
                continue;
            }
            cursors[p] = DataChannel::TileReadOnly(m_byteSource[p], tile);
            rows[p] = static_cast<const unsigned char*>(cursors[p].elementAddress(part.topLeft()));
            advance[p] = DataChannel::kTileSide;
            varying = true;
        }
        if (!varying)
            return false;
        const int pixelSize = m_pixelSize;
        forEachRow(part.width(), part.height(), [&](auto count) {
            if (pixelSize == 4)
                interleave4(out, rows[0], rows[1], rows[2], rows[3], count);
            else
                interleave3(out, rows, count);
            out += rowStride;
            for (int p = 0; p < pixelSize; ++p)
                rows[p] += advance[p];
        });
        return true;
    }

    /// Writes the buffer at `in` into `part` of tile `tile`; false when the
    /// path does not apply.
    bool scatter(int tile, const Detail::RectT<int>& part, const unsigned char* in, std::size_t rowStride) const
        requires(!std::is_const_v<std::remove_pointer_t<ChannelPtr>>)
    {
        if (m_pixelSize == 0)
            return false;
        DataChannel::TileReadWrite cursors[4];
        unsigned char* rows[4] = {};
        for (int p = 0; p < m_pixelSize; ++p) {
            cursors[p] = DataChannel::TileReadWrite(m_byteSource[p], tile);
            rows[p] = static_cast<unsigned char*>(cursors[p].elementAddress(part.topLeft()));
        }
        const int pixelSize = m_pixelSize;
        forEachRow(part.width(), part.height(), [&](auto count) {
            if (pixelSize == 4)
                deinterleave4(rows[0], rows[1], rows[2], rows[3], in, count);
            else
                deinterleave3(rows, in, count);
            in += rowStride;
            // Only the rows in use: a null pointer must not be advanced.
            for (int p = 0; p < pixelSize; ++p)
                rows[p] += DataChannel::kTileSide;
        });
        return true;
    }

private:
    int m_pixelSize = 0;   // 0: the path does not apply
    int m_opaqueByte = -1; // the byte read as 255, when the image lacks alpha
    ChannelPtr m_byteSource[4] = {};
};

} // namespace Tavil::DataStorage::Interleaved
