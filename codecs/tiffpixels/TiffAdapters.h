#pragma once
// The TIFF sample adapters: one stored row (or tile row) of any TIFF depth
// and photometric treatment, read and written one sample at a time.
//
// Packed depths (1 to 14 bits) are one most-significant-bit-first stream
// per row, read in file byte order. Fields of up to 8 bits are taken from
// a 16-bit window (the field's byte and the next), wider ones from a 24-bit
// window; the buffers of ConvertingArray hold one element more than the row
// (at least one byte, two for the 16-bit element types), so the window of
// the row's last field stays inside them.
//
// Min-is-white adapters invert colour (sample 0) only: alpha and extra
// samples are stored the same way whatever the photometric.

#include "codecs/SampleAdapters.h"

#include <cstdint>
#include <cstring>

namespace Tavil::Document::FileFormat {

namespace TiffDetail {

/// Field `index` of `Bits` bits from a most-significant-bit-first stream.
template <unsigned Bits>
inline unsigned PackedField(const unsigned char* bytes, unsigned index)
{
    const std::uint64_t bit = std::uint64_t(index) * Bits;
    const unsigned char* p = bytes + (bit >> 3);
    const unsigned shift = unsigned(bit & 7);
    if constexpr (Bits <= 8) {
        const unsigned window = (unsigned(p[0]) << 8) | p[1];
        return (window >> (16 - shift - Bits)) & ((1u << Bits) - 1);
    } else {
        const unsigned window = (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
        return (window >> (24 - shift - Bits)) & ((1u << Bits) - 1);
    }
}

enum class Packing { Pixel, Inverted, Palette };

} // namespace TiffDetail

/// Packed samples of 1, 2, 4, 6 (8-bit results) or 10, 12, 14 bits (16-bit
/// results): scaled to the full range, inverted (sample 0) or raw indices.
template <unsigned Bits, TiffDetail::Packing Kind>
class PackedArray : public ConvertingArray<std::conditional_t<(Bits > 8), unsigned short, unsigned char>> {
    using Base = ConvertingArray<std::conditional_t<(Bits > 8), unsigned short, unsigned char>>;

public:
    static constexpr unsigned kMax = (1u << Bits) - 1;
    static constexpr unsigned kFull = Bits > 8 ? 65535u : 255u;

    explicit PackedArray(unsigned n) : Base(n) {}

    unsigned Load(unsigned index) const override { return Convert(Raw(index), 0); }
    unsigned Load(unsigned index, unsigned sample) const override { return Convert(Raw(index), sample); }

private:
    unsigned Raw(unsigned index) const { return TiffDetail::PackedField<Bits>(this->bytes(), index); }
    static unsigned Convert(unsigned v, unsigned sample)
    {
        if constexpr (Kind == TiffDetail::Packing::Palette)
            return v;
        if (Kind == TiffDetail::Packing::Inverted && sample == 0)
            v = kMax - v;
        return v * kFull / kMax;
    }
};

using Array1pixel = PackedArray<1, TiffDetail::Packing::Pixel>;
using Array1pixelInv = PackedArray<1, TiffDetail::Packing::Inverted>;
using Array2pixel = PackedArray<2, TiffDetail::Packing::Pixel>;
using Array2pixelInv = PackedArray<2, TiffDetail::Packing::Inverted>;
using Array4pixel = PackedArray<4, TiffDetail::Packing::Pixel>;
using Array4pixelInv = PackedArray<4, TiffDetail::Packing::Inverted>;
using Array6pixel = PackedArray<6, TiffDetail::Packing::Pixel>;
using Array6pixelInv = PackedArray<6, TiffDetail::Packing::Inverted>;
using Array6palette = PackedArray<6, TiffDetail::Packing::Palette>;
using Array10pixel = PackedArray<10, TiffDetail::Packing::Pixel>;
using Array10pixelInv = PackedArray<10, TiffDetail::Packing::Inverted>;
using Array10palette = PackedArray<10, TiffDetail::Packing::Palette>;
using Array12pixel = PackedArray<12, TiffDetail::Packing::Pixel>;
using Array12pixelInv = PackedArray<12, TiffDetail::Packing::Inverted>;
using Array12palette = PackedArray<12, TiffDetail::Packing::Palette>;
using Array14pixel = PackedArray<14, TiffDetail::Packing::Pixel>;
using Array14pixelInv = PackedArray<14, TiffDetail::Packing::Inverted>;
using Array14palette = PackedArray<14, TiffDetail::Packing::Palette>;

/// Min-is-white bytes: colour inverted in both directions.
class InvertedArray8 : public ConvertingArray<unsigned char> {
public:
    using ConvertingArray::ConvertingArray;
    unsigned Load(unsigned index) const override { return 255u - m_data[index]; }
    unsigned Load(unsigned index, unsigned sample) const override
    {
        return sample == 0 ? 255u - m_data[index] : m_data[index];
    }
    unsigned Save(unsigned index) const override { return 255u - m_data[index]; }
    unsigned Save(unsigned index, unsigned sample) const override { return Load(index, sample); }
};

class InvertedArray16 : public ConvertingArray<unsigned short> {
public:
    using ConvertingArray::ConvertingArray;
    unsigned Load(unsigned index) const override { return 65535u - m_data[index]; }
    unsigned Load(unsigned index, unsigned sample) const override
    {
        return sample == 0 ? 65535u - m_data[index] : m_data[index];
    }
    unsigned Save(unsigned index) const override { return 65535u - m_data[index]; }
    unsigned Save(unsigned index, unsigned sample) const override { return Load(index, sample); }
};

/// CIE L*a*b*: a* and b* (samples 1 and 2) are signed in the file and
/// offset by half the range in the image, where the colour engine's neutral
/// is 128 (32768): a stored 0 is neutral and every value maps one to one,
/// so a load and a save give back the file's bytes.
class Array8Lab : public ConvertingArray<unsigned char> {
public:
    using ConvertingArray::ConvertingArray;
    unsigned Load(unsigned index, unsigned sample) const override
    {
        if (sample == 0 || sample > 2)
            return m_data[index];
        return unsigned(static_cast<signed char>(m_data[index]) + 128);
    }
    unsigned Save(unsigned index, unsigned sample) const override
    {
        if (sample == 0 || sample > 2)
            return m_data[index];
        return static_cast<unsigned char>(static_cast<signed char>(int(m_data[index]) - 128));
    }
};

class Array16Lab : public ConvertingArray<unsigned short> {
public:
    using ConvertingArray::ConvertingArray;
    unsigned Load(unsigned index, unsigned sample) const override
    {
        if (sample == 0 || sample > 2)
            return m_data[index];
        return unsigned(static_cast<short>(m_data[index]) + 32768);
    }
    unsigned Save(unsigned index, unsigned sample) const override
    {
        if (sample == 0 || sample > 2)
            return m_data[index];
        return static_cast<unsigned short>(static_cast<short>(int(m_data[index]) - 32768));
    }
};

namespace TiffDetail {

/// A machine-order value of type V at element `index` of a byte buffer.
template <class V>
inline V Element(const unsigned char* bytes, unsigned index)
{
    V v;
    std::memcpy(&v, bytes + std::size_t(index) * sizeof(V), sizeof(V));
    return v;
}

inline std::uint32_t Element24(const unsigned char* bytes, unsigned index)
{
    const unsigned char* p = bytes + std::size_t(index) * 3;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}

} // namespace TiffDetail

/// 24-bit unsigned samples (least significant byte first) as 0 .. 1.
template <bool Inverted>
class Array24T : public ConvertingArray<float> {
public:
    using ConvertingArray::ConvertingArray;
    float Load(unsigned index, unsigned sample) const override
    {
        std::uint32_t v = TiffDetail::Element24(bytes(), index);
        if (Inverted && sample == 0)
            v = 16777215u - v;
        return float(v) / 16777215.0f;
    }
};
using Array24 = Array24T<false>;
using Array24Inv = Array24T<true>;

/// 32-bit unsigned samples as 0 .. 1 (times 2^-32, in single precision).
template <bool Inverted>
class Array32T : public ConvertingArray<float> {
public:
    using ConvertingArray::ConvertingArray;
    float Load(unsigned index, unsigned sample) const override
    {
        std::uint32_t v = TiffDetail::Element<std::uint32_t>(bytes(), index);
        if (Inverted && sample == 0)
            v = 4294967295u - v;
        return (float(v >> 16) * 65536.0f + float(v & 0xFFFFu)) * (1.0f / 4294967296.0f);
    }
};
using Array32 = Array32T<false>;
using Array32Inv = Array32T<true>;

/// IEEE single-precision samples, unchanged both ways.
class ArrayFloat : public ConvertingArray<float> {
public:
    using ConvertingArray::ConvertingArray;
};

/// IEEE double-precision samples, scaled by 1/1024.
class ArrayDbl : public ConvertingArray<double> {
public:
    using ConvertingArray::ConvertingArray;
    double Load(unsigned index, unsigned) const override
    {
        return TiffDetail::Element<double>(bytes(), index) * 0.0009765625;
    }
};

} // namespace Tavil::Document::FileFormat
