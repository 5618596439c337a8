#pragma once
// The row adapters of the BMP reader, one per storage layout, and the row
// loop over them. Each adapter holds one stored row and gives the colour of
// any pixel of it; the loop is a template over the adapter, so no pixel
// goes through a virtual call. Included by the BMP reader only.

#include "codecs/BmpFileStruct.h"
#include "codecs/ProgressIsolation.h"
#include "codecs/RowStrips.h"
#include "codecs/SampleAdapters.h"
#include "core/InterleavedAccess.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ProgressHelper.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>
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
class RLEArray8 final : public BmpPaletteRows<Array8> {
public:
    RLEArray8(unsigned rowBytes, BmpFileStruct& file, unsigned paletteCount)
        : BmpPaletteRows(rowBytes, file, paletteCount), m_width(file.width)
    {
    }
    void ReadScanline() { m_file.ReadRLE8(data(), m_width); }
    void SkipLines(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            ReadScanline();
    }

private:
    int m_width;
};

class RLEArray4palette final : public BmpPaletteRows<Array4palette> {
public:
    RLEArray4palette(unsigned rowBytes, BmpFileStruct& file, unsigned paletteCount)
        : BmpPaletteRows(rowBytes, file, paletteCount), m_width(file.width)
    {
    }
    void ReadScanline() { m_file.ReadRLE4(data(), m_width); }
    void SkipLines(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            ReadScanline();
    }

private:
    int m_width;
};

class BMPArray24 final : public BmpPlainRows<Array8> {
public:
    BMPArray24(unsigned rowBytes, BmpFileStruct& file, unsigned) : BmpPlainRows(rowBytes, file, rowBytes) {}
    BmpColor operator[](unsigned x) const
    {
        const unsigned char* p = m_data.data() + 3 * std::size_t(x);
        return {p[2], p[1], p[0], 255};
    }
    bool HasAlpha() const { return false; }
    /// Pixels 0, step, 2 step, ... as red, green, blue: the hot path of
    /// photographs, a plain byte swap the compiler can vectorise.
    void FillRow(unsigned char* out, unsigned count, unsigned step) const
    {
        const unsigned char* in = m_data.data();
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
    using Rect = Detail::RectT<int>;
    const unsigned f = factor ? factor : 1;
    const unsigned w = unsigned(width);
    const unsigned h = unsigned(height < 0 ? -qint64(height) : qint64(height));
    const bool topDown = height < 0;
    const bool reduced = preview == nullptr;
    const unsigned paletteCount = bitCount <= 8 ? (clrUsed ? clrUsed : 1u << bitCount) : 0;
    const unsigned rowBytes = unsigned(RowBytes(bitCount, w));

    Adapter adapter(rowBytes, *this, paletteCount);
    const bool alpha = adapter.HasAlpha();
    const unsigned p = alpha ? 4 : 3;
    const PixelFormat format(ChannelSet::standardChannels(ColorSpace_RGB, alpha), Type_8bit);
    const ChannelSet channels = ChannelSet::standardChannels(ColorSpace_RGB, true);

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
    RowStrips<unsigned char> imageRows(image, format, outWidth, p);
    std::optional<RowStrips<unsigned char>> previewRows;
    if (preview)
        previewRows.emplace(*preview, format, previewWidth, p);
    auto put = [&](unsigned char* to, const BmpColor& c) {
        to[0] = c.red;
        to[1] = c.green;
        to[2] = c.blue;
        if (alpha)
            to[3] = c.alpha;
    };

    auto fillRow = [&](unsigned char* row, unsigned count, unsigned step) {
        if constexpr (requires { adapter.FillRow(row, count, step); }) {
            adapter.FillRow(row, count, step);
        } else {
            for (unsigned x = 0; x < count; ++x)
                put(row + std::size_t(x) * p, adapter[x * step]);
        }
    };

    ProgressHelper steps(progress);
    ProgressIsolation isolation(progress, int(outHeight));
    SeekOrFail(offBits);
    if (!reduced) {
        for (unsigned s = 0; s < h; ++s) {
            const unsigned y = topDown ? s : h - 1 - s;
            adapter.ReadScanline();
            unsigned char* row = imageRows.Row(y);
            fillRow(row, w, 1);
            // The preview takes image rows and columns 0, f, 2f, ...
            if (y % f == 0) {
                unsigned char* small = previewRows->Row(y / f);
                for (unsigned x = 0; x < previewWidth; ++x)
                    std::memcpy(small + std::size_t(x) * p, row + std::size_t(x) * f * p, p);
            }
            steps.NextStep();
        }
    } else {
        for (unsigned i = 0; i < outHeight; ++i) {
            adapter.ReadScanline();
            fillRow(imageRows.Row(topDown ? i : outHeight - 1 - i), outWidth, f);
            if (f > 1 && i + 1 < outHeight)
                adapter.SkipLines(f - 1);
            steps.NextStep();
        }
    }
    imageRows.Flush();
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
