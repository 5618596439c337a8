#pragma once
// Sample adapters: a buffer holding one stored row (strip, tile) of raw
// samples, read and written one sample at a time. The BMP, PNG and TIFF
// codecs unpack their rows through these and the adapters derived from them.
//
// The buffer has one element more than asked for, zeroed, so that decoders
// that run one element long stay inside it. Indexing past it is the
// caller's error; the adapters do not check.

#include <cstddef>
#include <type_traits>
#include <vector>

namespace Tavil::Document::FileFormat {

template <class T>
class ConvertingArray {
public:
    using value_type = T;
    /// What Load and Save return: whole numbers as unsigned, floating
    /// samples in their own type.
    using Value = std::conditional_t<std::is_floating_point_v<T>, T, unsigned>;

    explicit ConvertingArray(unsigned n) : m_data(std::size_t(n) + 1, T(0)) {}
    virtual ~ConvertingArray() = default;
    ConvertingArray(const ConvertingArray&) = delete;
    ConvertingArray& operator=(const ConvertingArray&) = delete;

    /// Element `index` as the plane wants it.
    virtual Value Load(unsigned index) const { return m_data[index]; }
    /// The same for adapters whose conversion depends on the sample's
    /// position in its pixel.
    virtual Value Load(unsigned index, unsigned /*sample*/) const { return m_data[index]; }
    /// Element `index` (a plane sample put there by the caller) as the file wants it.
    virtual Value Save(unsigned index) const { return m_data[index]; }
    virtual Value Save(unsigned index, unsigned /*sample*/) const { return m_data[index]; }

    /// The first element, for bulk reads and copies.
    T* data() { return m_data.data(); }
    const T* data() const { return m_data.data(); }
    /// Elements held, the extra one included.
    std::size_t size() const { return m_data.size(); }
    /// The buffer as the bytes a decoder filled, whatever T is.
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(m_data.data()); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(m_data.data()); }

protected:
    std::vector<T> m_data;
};

/// Bytes as they are.
class Array8 : public ConvertingArray<unsigned char> {
public:
    using ConvertingArray::ConvertingArray;
};

/// 16-bit elements as they are.
class Array16 : public ConvertingArray<unsigned short> {
public:
    using ConvertingArray::ConvertingArray;
};

/// 1-bit indices, most significant bit first; the byte count is given.
class Array1palette : public ConvertingArray<unsigned char> {
public:
    using ConvertingArray::ConvertingArray;
    unsigned Load(unsigned index) const override { return (m_data[index >> 3] >> (7 - (index & 7))) & 1u; }
    unsigned Load(unsigned index, unsigned) const override { return Array1palette::Load(index); }
};

/// 2-bit indices, the first in the two most significant bits.
class Array2palette : public ConvertingArray<unsigned char> {
public:
    using ConvertingArray::ConvertingArray;
    unsigned Load(unsigned index) const override { return (m_data[index >> 2] >> (6 - 2 * (index & 3))) & 3u; }
    unsigned Load(unsigned index, unsigned) const override { return Array2palette::Load(index); }
};

/// 4-bit indices, high nibble first.
class Array4palette : public ConvertingArray<unsigned char> {
public:
    using ConvertingArray::ConvertingArray;
    unsigned Load(unsigned index) const override
    {
        const unsigned byte = m_data[index >> 1];
        return (index & 1) ? (byte & 0x0Fu) : (byte >> 4);
    }
    unsigned Load(unsigned index, unsigned) const override { return Array4palette::Load(index); }
};

} // namespace Tavil::Document::FileFormat
