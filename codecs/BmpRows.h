#pragma once
// The row adapters of the BMP reader, one per storage layout, and the row
// loop over them. Each adapter holds one stored row and gives the colour of
// any pixel of it; the loop is a template over the adapter, so no pixel
// goes through a virtual call. Included by the BMP reader only.

#include "codecs/BmpFileStruct.h"
#include "codecs/ProgressIsolation.h"
#include "codecs/RowSpanStrips.h"
#include "codecs/RowStrips.h"
#include "codecs/SampleAdapters.h"
#include "core/InterleavedAccess.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ProgressHelper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

namespace Tavil::Document::FileFormat {

/// One pixel as the reader stores it.
struct BmpColor {
    unsigned char red, green, blue, alpha;
};

namespace BmpDetail {

/// The colour table, always 256 entries: indices past the file's table
/// read as opaque black.
class Palette {
public:
    Palette(BmpFileStruct& file, unsigned count)
    {
        file.SeekOrFail(14 + qint64(file.headerSize));
        file.GetPalette(m_table.data(), int(count));
    }
    BmpColor operator[](unsigned index) const
    {
        const Private::RGBQUAD& e = m_table[index & 0xFFu];
        return {e.red, e.green, e.blue, 255};
    }

private:
    std::array<Private::RGBQUAD, 256> m_table{};
};

/// Red, green, blue and alpha masks with their shifts.
class Masks {
public:
    Masks(quint32 red, quint32 green, quint32 blue, quint32 alpha) : m_mask{red, green, blue, alpha}
    {
        for (int i = 0; i < 4; ++i)
            m_shift[i] = MaskShift(m_mask[i]);
    }
    /// The masks at offset 54; the alpha mask only from headers that hold
    /// one (56 bytes and more), else the fourth value would be pixel data.
    static Masks FromFile(BmpFileStruct& file)
    {
        quint32 position = 54;
        const quint32 red = file.ReadLong(position);
        const quint32 green = file.ReadLong(position);
        const quint32 blue = file.ReadLong(position);
        const quint32 alpha = file.headerSize >= 56 ? file.ReadLong(position) : 0;
        return Masks(red, green, blue, alpha);
    }
    BmpColor operator()(unsigned word) const
    {
        return {static_cast<unsigned char>(ExpandBitField(word, m_mask[0], m_shift[0])),
                static_cast<unsigned char>(ExpandBitField(word, m_mask[1], m_shift[1])),
                static_cast<unsigned char>(ExpandBitField(word, m_mask[2], m_shift[2])),
                static_cast<unsigned char>(ExpandBitField(word, m_mask[3], m_shift[3]))};
    }
    bool HasAlpha() const { return m_mask[3] != 0; }

private:
    quint32 m_mask[4];
    int m_shift[4];
};

} // namespace BmpDetail

/// Uncompressed rows: read whole, skipped by seeking.
template <class Base>
class BmpPlainRows : public Base {
public:
    BmpPlainRows(unsigned rowBytes, BmpFileStruct& file, unsigned elements)
        : Base(elements), m_file(file), m_rowBytes(rowBytes)
    {
    }
    void ReadScanline()
    {
        // A short read is not reported: missing bytes keep what the row held.
        m_file.ReadBuffer(Base::data(), m_rowBytes);
    }
    void SkipLines(unsigned n) { m_file.Seek(m_file.Position() + n * m_rowBytes); }

protected:
    BmpFileStruct& m_file;
    unsigned m_rowBytes;
};

template <class Base>
class BmpPaletteRows : public BmpPlainRows<Base> {
public:
    BmpPaletteRows(unsigned rowBytes, BmpFileStruct& file, unsigned paletteCount)
        : BmpPlainRows<Base>(rowBytes, file, rowBytes), m_palette(file, paletteCount)
    {
    }
    BmpColor operator[](unsigned x) const { return m_palette[Base::Load(x)]; }
    /// The colour of index 0, which run-length skips leave.
    BmpColor IndexZero() const { return m_palette[0]; }
    static constexpr bool kAlpha = false;
    bool HasAlpha() const { return false; }

private:
    BmpDetail::Palette m_palette;
};

class BMPArray1palette final : public BmpPaletteRows<Array1palette> {
public:
    using BmpPaletteRows::BmpPaletteRows;
};
class BMPArray4palette final : public BmpPaletteRows<Array4palette> {
public:
    using BmpPaletteRows::BmpPaletteRows;
};
class BMPArray8 final : public BmpPaletteRows<Array8> {
public:
    using BmpPaletteRows::BmpPaletteRows;
};

/// RLE rows are decoded in file order, skipped rows too (pending deltas).
/// The buffer keeps the last row; Extent() tells which pixels of it may
/// differ from index 0, so skipped pixels cost nothing to decode or store.
template <class Base, bool Nibbles>
class BmpRunLengthRows final : public BmpPaletteRows<Base> {
public:
    BmpRunLengthRows(unsigned rowBytes, BmpFileStruct& file, unsigned paletteCount)
        : BmpPaletteRows<Base>(rowBytes, file, paletteCount), m_width(file.width)
    {
        // Rows ended early repeat earlier rows no further than the data went.
        file.repeatAllowance = 0;
    }
    void ReadScanline()
    {
        if constexpr (Nibbles)
            this->m_file.ReadRLE4(Base::data(), m_width, m_extent);
        else
            this->m_file.ReadRLE8(Base::data(), m_width, m_extent);
    }
    void SkipLines(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            ReadScanline();
    }
    RleExtent Extent() const { return m_extent; }

private:
    int m_width;
    RleExtent m_extent; // the zeroed buffer holds nothing else yet
};

using RLEArray8 = BmpRunLengthRows<Array8, false>;
using RLEArray4palette = BmpRunLengthRows<Array4palette, true>;

class BMPArray24 final : public BmpPlainRows<Array8> {
public:
    BMPArray24(unsigned rowBytes, BmpFileStruct& file, unsigned) : BmpPlainRows(rowBytes, file, rowBytes) {}
    BmpColor operator[](unsigned x) const
    {
        const unsigned char* p = m_data.data() + 3 * std::size_t(x);
        return {p[2], p[1], p[0], 255};
    }
    bool HasAlpha() const { return false; }
    /// Pixels first × step, (first + 1) × step, ... as red, green, blue:
    /// the hot path of photographs, a byte swap the compiler can vectorise.
    void FillRow(unsigned char* out, unsigned first, unsigned count, unsigned step) const
    {
        const unsigned char* in = m_data.data() + 3 * std::size_t(first) * step;
        const std::size_t stride = 3 * std::size_t(step);
        for (unsigned x = 0; x < count; ++x, out += 3, in += stride) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
};

/// 16 and 32-bit words through masks; a short row throws "Read error!".
template <class Base, class Word>
class BmpMaskRows : public BmpPlainRows<Base> {
public:
    BmpMaskRows(unsigned rowBytes, BmpFileStruct& file, const BmpDetail::Masks& masks)
        : BmpPlainRows<Base>(rowBytes, file, rowBytes / sizeof(Word)), m_masks(masks)
    {
    }
    void ReadScanline()
    {
        const qint64 want = this->m_rowBytes;
        if (this->m_file.ReadBuffer(Base::data(), this->m_rowBytes) != want)
            throw FileFormatError(FileFormatText("Read error!"));
        static_assert(std::endian::native == std::endian::little, "words are read as the host holds them");
    }
    BmpColor operator[](unsigned x) const { return m_masks(Base::Load(x)); }
    bool HasAlpha() const { return m_masks.HasAlpha(); }

private:
    BmpDetail::Masks m_masks;
};

class BMPArray16 final : public BmpMaskRows<Array16, quint16> {
public:
    BMPArray16(unsigned rowBytes, BmpFileStruct& file, unsigned)
        : BmpMaskRows(rowBytes, file, BmpDetail::Masks(0x7C00, 0x03E0, 0x001F, 0))
    {
    }
};
class BMPArray16bf final : public BmpMaskRows<Array16, quint16> {
public:
    BMPArray16bf(unsigned rowBytes, BmpFileStruct& file, unsigned)
        : BmpMaskRows(rowBytes, file, BmpDetail::Masks::FromFile(file))
    {
    }
};
class BMPArray32 final : public BmpMaskRows<ConvertingArray<unsigned int>, quint32> {
public:
    BMPArray32(unsigned rowBytes, BmpFileStruct& file, unsigned)
        : BmpMaskRows(rowBytes, file, BmpDetail::Masks(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000))
    {
    }
};
class BMPArray32bf final : public BmpMaskRows<ConvertingArray<unsigned int>, quint32> {
public:
    BMPArray32bf(unsigned rowBytes, BmpFileStruct& file, unsigned)
        : BmpMaskRows(rowBytes, file, BmpDetail::Masks::FromFile(file))
    {
    }
};

template <class Adapter>
bool BmpFileStruct::Processing(DataStorage::PixelPlane& image, DataStorage::PixelPlane* preview, unsigned factor,
                               DataStorage::ProgressData* progress)
{
    using namespace DataStorage;
    const unsigned f = factor ? factor : 1;
    const unsigned w = unsigned(width);
    const unsigned h = unsigned(height < 0 ? -qint64(height) : qint64(height));
    const bool topDown = height < 0;
    const bool reduced = preview == nullptr;
    const unsigned paletteCount = bitCount <= 8 ? (clrUsed ? clrUsed : 1u << bitCount) : 0;
    const unsigned rowBytes = unsigned(RowBytes(bitCount, w));
    const StoredRows stored = RowsInFile(rowBytes, h);

    Adapter adapter(rowBytes, *this, paletteCount);
    const bool alpha = adapter.HasAlpha();
    const unsigned p = alpha ? 4 : 3;
    const PixelFormat format(ChannelSet::standardChannels(ColorSpace_RGB, alpha), Type_8bit);
    const ChannelSet channels = ChannelSet::standardChannels(ColorSpace_RGB, true);
    constexpr bool kSpans = requires(const Adapter& a) { a.Extent(); };

    // Output sizes: the preview takes image rows and columns 0, f, 2f, ...;
    // the reduced read keeps at least one pixel each way.
    const unsigned outWidth = reduced ? std::max(1u, w / f) : w;
    const unsigned outHeight = reduced ? std::max(1u, h / f) : h;
    const unsigned previewWidth = (w + f - 1) / f;
    const unsigned previewHeight = (h + f - 1) / f;
    {
        PixelPlane fresh(channels, Type_8bit, Detail::SizeT<int>(int(outWidth), int(outHeight)), nullptr);
        image.swap(fresh);
    }
    if (preview) {
        PixelPlane fresh(channels, Type_8bit, Detail::SizeT<int>(int(previewWidth), int(previewHeight)), nullptr);
        preview->swap(fresh);
    }
    // Pixels no row writes: black, or for run-length rows the colour their
    // skips leave, as shared single-colour tiles.
    unsigned char fill[4] = {0, 0, 0, 0};
    if constexpr (kSpans) {
        const BmpColor zero = adapter.IndexZero();
        fill[0] = zero.red;
        fill[1] = zero.green;
        fill[2] = zero.blue;
        for (PixelPlane* plane : {&image, preview})
            for (int k = 0; plane && k < 3; ++k)
                plane->channelWriteOnly(Channel(Channel_Red + k)).fillRect(plane->rect(), &fill[k]);
    }
    // Run-length rows hand out spans, held by themselves; other rows are
    // whole, each strip written from one buffer.
    using Strips = std::conditional_t<kSpans, RowSpanStrips<unsigned char>, RowStrips<unsigned char>>;
    // Built in place: strips hold their plane and buffer, and neither copy nor move.
    auto makeStrips = [&](std::optional<Strips>& into, PixelPlane& plane, unsigned stripWidth) {
        if constexpr (kSpans)
            into.emplace(plane, format, p, fill);
        else
            into.emplace(plane, format, stripWidth, p);
    };
    // Pixel `first` of row y's buffer; rows without spans are whole (first is 0).
    auto rowFrom = [&](Strips& rows, unsigned y, unsigned first, unsigned last) {
        if constexpr (kSpans)
            return rows.Row(y, first, last);
        else
            return rows.Row(y) + std::size_t(first) * p;
    };
    std::optional<Strips> imageRows, previewRows;
    makeStrips(imageRows, image, outWidth);
    if (preview)
        makeStrips(previewRows, *preview, previewWidth);
    auto put = [&](unsigned char* to, const BmpColor& c) {
        to[0] = c.red;
        to[1] = c.green;
        to[2] = c.blue;
        if (alpha)
            to[3] = c.alpha;
    };
    // Output pixels [first, last) of a row, from stored pixels first × step,
    // ..., into `out` (pixel `first` at its start).
    auto fillRow = [&](unsigned char* out, unsigned first, unsigned last, unsigned step) {
        if constexpr (requires { adapter.FillRow(out, first, last, step); }) {
            adapter.FillRow(out, first, last - first, step);
        } else {
            for (unsigned x = first; x < last; ++x, out += p)
                put(out, adapter[x * step]);
        }
    };
    // The stored pixels of the last row that the plane does not hold yet;
    // as output pixels of a grid of `step`: [ceil(first / step), ceil(last / step)).
    auto span = [&](unsigned step, unsigned limit) {
        unsigned first = 0, last = w;
        if constexpr (kSpans) {
            const RleExtent e = adapter.Extent();
            first = unsigned(std::clamp(e.first, 0, int(w)));
            last = unsigned(std::clamp(e.last, int(first), int(w)));
        }
        return std::pair<unsigned, unsigned>((first + step - 1) / step, std::min(limit, (last + step - 1) / step));
    };

    ProgressHelper steps(progress);
    ProgressIsolation isolation(progress, int(outHeight));
    SeekOrFail(offBits);
    if (!reduced) {
        for (unsigned s = 0; s < stored.read; ++s) {
            const unsigned y = topDown ? s : h - 1 - s;
            // Past the file's bytes the row buffer keeps the last row.
            if (s < stored.present)
                adapter.ReadScanline();
            const auto [first, last] = span(1, w);
            if (first < last) {
                unsigned char* row = rowFrom(*imageRows, y, first, last);
                fillRow(row, first, last, 1);
                // The preview takes image rows and columns 0, f, 2f, ...
                const auto [pFirst, pLast] = span(f, previewWidth);
                if (y % f == 0 && pFirst < pLast) {
                    unsigned char* small = rowFrom(*previewRows, y / f, pFirst, pLast);
                    for (unsigned x = pFirst; x < pLast; ++x)
                        std::memcpy(small + std::size_t(x - pFirst) * p, row + (std::size_t(x) * f - first) * p, p);
                }
            }
            steps.NextStep();
        }
    } else {
        for (unsigned i = 0; i < outHeight && std::uint64_t(i) * f < stored.read; ++i) {
            if (std::uint64_t(i) * f < stored.present)
                adapter.ReadScanline();
            const auto [first, last] = span(f, outWidth);
            if (first < last)
                fillRow(rowFrom(*imageRows, topDown ? i : outHeight - 1 - i, first, last), first, last, f);
            if (f > 1 && i + 1 < outHeight && std::uint64_t(i + 1) * f < stored.present)
                adapter.SkipLines(f - 1);
            steps.NextStep();
        }
    }
    imageRows->Flush();
    if (previewRows)
        previewRows->Flush();
    if (!alpha) {
        const unsigned char opaque = 255;
        image.channelWriteOnly(Channel_Alpha).fillRect(image.rect(), &opaque);
        if (preview)
            preview->channelWriteOnly(Channel_Alpha).fillRect(preview->rect(), &opaque);
    }
    return alpha;
}

} // namespace Tavil::Document::FileFormat
