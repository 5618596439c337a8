#pragma once
// The adapters that turn one PNG pixel of any colour type and bit depth
// into 8- or 16-bit Gray or RGB samples with an optional alpha sample.
// Each holds one raw row as libpng delivers it (16-bit samples already
// swapped to the host's order). They are final and call their bases'
// Load by name, so the row loops make no virtual call per pixel.

#include "codecs/PngFileStruct.h"
#include "codecs/SampleAdapters.h"

#include <array>
#include <limits>
#include <vector>

namespace Tavil::Document::FileFormat {

namespace PngDetail {

/// Elements of T needed for a raw row of `rowBytes`.
inline unsigned ElementsFor(std::size_t rowBytes, std::size_t elementSize)
{
    return static_cast<unsigned>((rowBytes + elementSize - 1) / elementSize);
}

/// What a gray pixel needs of the tRNS and bKGD chunks.
struct GrayTransparency {
    bool palette = false;      // a gray-ramp palette image
    bool alphaSample = false;  // gray with alpha (8 and 16 bits)
    bool trns = false;
    unsigned trnsGray = 0;
    unsigned trnsCount = 0;
    std::array<unsigned char, 256> trnsAlpha{};
    bool bkgd = false;
    unsigned bkgdGray = 0;     // raw, scaled by the caller
};
GrayTransparency ReadGrayTransparency(const PngFileStruct& file);

/// What an RGB pixel needs of the tRNS and bKGD chunks (raw sample values).
struct ColorTransparency {
    bool trns = false;
    unsigned red = 0, green = 0, blue = 0;
    bool bkgd = false;
    unsigned bkgdRed = 0, bkgdGreen = 0, bkgdBlue = 0;
};
ColorTransparency ReadColorTransparency(const PngFileStruct& file);

/// The palette as RGBA, 256 entries; entries the file lacks are opaque black.
struct Rgba8 {
    unsigned char red = 0, green = 0, blue = 0, alpha = 255;
};
std::array<Rgba8, 256> ReadPaletteTable(const PngFileStruct& file);

} // namespace PngDetail

/// Gray samples of 1 to 16 bits; `Scale` maps a raw sample to the output
/// range (255, 85, 17, 1 for 1, 2, 4, 8 bits; 1 for 16).
template <class Base, class T, unsigned Scale>
class PngGrayAdapter : public Base {
public:
    PngGrayAdapter(std::size_t rowBytes, const PngFileStruct& file, unsigned outSamples)
        : Base(PngDetail::ElementsFor(rowBytes, sizeof(typename Base::value_type))),
          m_alphaOut(outSamples == 2), m_transparency(PngDetail::ReadGrayTransparency(file)),
          m_bkgdGray(static_cast<T>(m_transparency.bkgdGray * Scale))
    {
    }

    /// Whether a run of pixels is the raw row itself (whole samples, no
    /// transparency to resolve), so rows can be copied as they are.
    bool CopiesRaw() const
    {
        return Scale == 1 && sizeof(typename Base::value_type) == sizeof(T) && !m_transparency.palette &&
               !m_transparency.trns && (m_alphaOut == m_transparency.alphaSample);
    }

    void LoadPixel(T* out, int outPos, int inIndex) const
    {
        constexpr unsigned kMax = std::numeric_limits<T>::max();
        const unsigned v = Base::Load(static_cast<unsigned>(inIndex));
        T gray = static_cast<T>(v * Scale);
        if (m_alphaOut) {
            unsigned alpha = kMax;
            if (m_transparency.alphaSample) {
                alpha = Base::Load(static_cast<unsigned>(inIndex) + 1);
            } else if (m_transparency.palette) {
                if (v < m_transparency.trnsCount)
                    alpha = m_transparency.trnsAlpha[v];
            } else if (m_transparency.trns && v == m_transparency.trnsGray) {
                // With a background the transparent gray shows as it, opaque.
                if (m_transparency.bkgd)
                    gray = m_bkgdGray;
                else
                    alpha = 0;
            }
            out[outPos + 1] = static_cast<T>(alpha);
        }
        out[outPos] = gray;
    }

private:
    bool m_alphaOut;
    PngDetail::GrayTransparency m_transparency;
    T m_bkgdGray;
};

/// RGB and RGB with alpha, 8 or 16 bits.
template <class Base, class T>
class PngColorAdapter : public Base {
public:
    PngColorAdapter(std::size_t rowBytes, const PngFileStruct& file, unsigned outSamples)
        : Base(PngDetail::ElementsFor(rowBytes, sizeof(T))), m_alphaOut(outSamples == 4),
          m_transparency(PngDetail::ReadColorTransparency(file))
    {
    }

    /// RGB and RGBA rows without tRNS are already what the plane takes.
    bool CopiesRaw() const { return !m_transparency.trns; }

    void LoadPixel(T* out, int outPos, int inIndex) const
    {
        constexpr unsigned kMax = std::numeric_limits<T>::max();
        const unsigned i = static_cast<unsigned>(inIndex);
        unsigned red = Base::Load(i), green = Base::Load(i + 1), blue = Base::Load(i + 2);
        if (m_alphaOut) {
            unsigned alpha = kMax;
            const auto& t = m_transparency;
            if (!t.trns) {
                alpha = Base::Load(i + 3);
            } else if (red == t.red && green == t.green && blue == t.blue) {
                if (t.bkgd) {
                    red = t.bkgdRed;
                    green = t.bkgdGreen;
                    blue = t.bkgdBlue;
                } else {
                    alpha = 0;
                }
            }
            out[outPos + 3] = static_cast<T>(alpha);
        }
        out[outPos] = static_cast<T>(red);
        out[outPos + 1] = static_cast<T>(green);
        out[outPos + 2] = static_cast<T>(blue);
    }

private:
    bool m_alphaOut;
    PngDetail::ColorTransparency m_transparency;
};

/// Colour palettes of 1 to 8 bits; the alpha sample comes from tRNS.
template <class Base>
class PngPaletteAdapter : public Base {
public:
    PngPaletteAdapter(std::size_t rowBytes, const PngFileStruct& file, unsigned outSamples)
        : Base(PngDetail::ElementsFor(rowBytes, 1)), m_alphaOut(outSamples == 4),
          m_table(PngDetail::ReadPaletteTable(file))
    {
    }

    void LoadPixel(unsigned char* out, int outPos, int inIndex) const
    {
        const PngDetail::Rgba8& entry = m_table[Base::Load(static_cast<unsigned>(inIndex)) & 0xFFu];
        out[outPos] = entry.red;
        out[outPos + 1] = entry.green;
        out[outPos + 2] = entry.blue;
        if (m_alphaOut)
            out[outPos + 3] = entry.alpha;
    }

private:
    bool m_alphaOut;
    std::array<PngDetail::Rgba8, 256> m_table;
};

class PNGArray1Gray final : public PngGrayAdapter<Array1palette, unsigned char, 255> {
public:
    using PngGrayAdapter::PngGrayAdapter;
};
class PNGArray2Gray final : public PngGrayAdapter<Array2palette, unsigned char, 85> {
public:
    using PngGrayAdapter::PngGrayAdapter;
};
class PNGArray4Gray final : public PngGrayAdapter<Array4palette, unsigned char, 17> {
public:
    using PngGrayAdapter::PngGrayAdapter;
};
class PNGArray8Gray final : public PngGrayAdapter<ConvertingArray<unsigned char>, unsigned char, 1> {
public:
    using PngGrayAdapter::PngGrayAdapter;
};
class PNGArray16Gray final : public PngGrayAdapter<ConvertingArray<unsigned short>, unsigned short, 1> {
public:
    using PngGrayAdapter::PngGrayAdapter;
};
class PNGArray8 final : public PngColorAdapter<ConvertingArray<unsigned char>, unsigned char> {
public:
    using PngColorAdapter::PngColorAdapter;
};
class PNGArray16 final : public PngColorAdapter<ConvertingArray<unsigned short>, unsigned short> {
public:
    using PngColorAdapter::PngColorAdapter;
};
class PNGArray1 final : public PngPaletteAdapter<Array1palette> {
public:
    using PngPaletteAdapter::PngPaletteAdapter;
};
class PNGArray2 final : public PngPaletteAdapter<Array2palette> {
public:
    using PngPaletteAdapter::PngPaletteAdapter;
};
class PNGArray4 final : public PngPaletteAdapter<Array4palette> {
public:
    using PngPaletteAdapter::PngPaletteAdapter;
};
class PNGArray8palette final : public PngPaletteAdapter<ConvertingArray<unsigned char>> {
public:
    using PngPaletteAdapter::PngPaletteAdapter;
};

} // namespace Tavil::Document::FileFormat
