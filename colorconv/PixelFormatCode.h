#pragma once
// The colour engine's 32-bit pixel-format code (CMM_PF): its fields, and the
// translation between codes and the storage's PixelFormat / ChannelSet /
// ColorSpace.
//
// Header-only on purpose: storage (core) reads codes of the transforms it is
// handed without linking the conversion library. Every function is a pure
// computation and may run on any thread; two of them write a critical line
// on bad input.
//
// Code layout:
//   bits  0-2   bytes per sample: 1 = 8-bit, 2 = 16-bit, 0 = float (3-7 invalid)
//   bits  3-6   colour count (1 Gray, 3 RGB, 3 Lab, 4 CMYK)
//   bits  7-9   extras count (alpha, mask, user channels), 0 to 7
//   bit  10     reverse: the whole pixel stands in reverse order
//   bit  11     rotate: the last sample of the canonical order moves to the
//               front (applied before reverse)
//   bit  12     never built; converter selection rejects it
//   bit  13     flavour: never built; rejected
//   bits 16-20  engine colour space: 4 Lab, 5 Gray, 6 RGB, 8 CMYK, 0 unspecified
//   others      reserved, 0
//
// Canonical order: the colour samples in their space's standard order, then
// the extras. For three colours and one extra:
//   0x60099 R G B A    0x60899 A R G B (rotate)
//   0x60499 A B G R    0x60C99 B G R A (rotate + reverse; Qt's ARGB32 word)

#include "cmm/IccSignatures.h"
#include "core/Channel.h"
#include "core/ChannelSet.h"
#include "core/PixelFormat.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>

namespace Tavil::CMM {

using CMM_PF = std::uint32_t;

namespace PF {

inline constexpr CMM_PF BytesMask = 0x7u;
inline constexpr int BytesShift = 0;
inline constexpr CMM_PF ColorsMask = 0x78u;
inline constexpr int ColorsShift = 3;
inline constexpr CMM_PF ExtrasMask = 0x380u;
inline constexpr int ExtrasShift = 7;
inline constexpr CMM_PF ReverseBit = 0x400u;
inline constexpr CMM_PF RotateBit = 0x800u;
inline constexpr CMM_PF Bit12 = 0x1000u;
inline constexpr CMM_PF FlavorBit = 0x2000u;
inline constexpr CMM_PF ColorSpaceMask = 0x1F0000u;
inline constexpr int ColorSpaceShift = 16;
inline constexpr CMM_PF ReservedMask = 0xFFE0C000u;

/// Colour-space field values of the codes this system builds.
inline constexpr unsigned SpaceLab = 4;
inline constexpr unsigned SpaceGray = 5;
inline constexpr unsigned SpaceRGB = 6;
inline constexpr unsigned SpaceCMYK = 8;

/// Bytes-per-sample field values.
inline constexpr unsigned BytesFloat = 0;
inline constexpr unsigned Bytes8 = 1;
inline constexpr unsigned Bytes16 = 2;

inline constexpr unsigned MaxExtras = ExtrasMask >> ExtrasShift;

// The codes of the static converters: each colour space with 8-bit, 16-bit
// or float samples, colours in standard order, then no extra or one.
inline constexpr CMM_PF Lab8 = 0x40019;
inline constexpr CMM_PF Lab16 = 0x4001A;
inline constexpr CMM_PF LabFloat = 0x40018;
inline constexpr CMM_PF LabExtra8 = 0x40099;
inline constexpr CMM_PF LabExtra16 = 0x4009A;
inline constexpr CMM_PF LabExtraFloat = 0x40098;
inline constexpr CMM_PF Gray8 = 0x50009;
inline constexpr CMM_PF Gray16 = 0x5000A;
inline constexpr CMM_PF GrayFloat = 0x50008;
inline constexpr CMM_PF GrayExtra8 = 0x50089;
inline constexpr CMM_PF GrayExtra16 = 0x5008A;
inline constexpr CMM_PF GrayExtraFloat = 0x50088;
inline constexpr CMM_PF RGB8 = 0x60019;
inline constexpr CMM_PF RGB16 = 0x6001A;
inline constexpr CMM_PF RGBFloat = 0x60018;
inline constexpr CMM_PF RGBExtra8 = 0x60099;
inline constexpr CMM_PF RGBExtra16 = 0x6009A;
inline constexpr CMM_PF RGBExtraFloat = 0x60098;
inline constexpr CMM_PF CMYK8 = 0x80021;
inline constexpr CMM_PF CMYK16 = 0x80022;
inline constexpr CMM_PF CMYKFloat = 0x80020;
inline constexpr CMM_PF CMYKExtra8 = 0x800A1;
inline constexpr CMM_PF CMYKExtra16 = 0x800A2;
inline constexpr CMM_PF CMYKExtraFloat = 0x800A0;
// The image view's texture layouts: B G R, and B G R A (the toolkit's
// 32-bit ARGB word on a little-endian machine).
inline constexpr CMM_PF BGR8 = 0x60419;
inline constexpr CMM_PF BGRA8 = 0x60C99;

constexpr unsigned bytesField(CMM_PF code) { return (code & BytesMask) >> BytesShift; }
constexpr unsigned colorCount(CMM_PF code) { return (code & ColorsMask) >> ColorsShift; }
constexpr unsigned extrasCount(CMM_PF code) { return (code & ExtrasMask) >> ExtrasShift; }
constexpr unsigned colorSpaceField(CMM_PF code) { return (code & ColorSpaceMask) >> ColorSpaceShift; }
constexpr bool isReversed(CMM_PF code) { return (code & ReverseBit) != 0; }
constexpr bool isRotated(CMM_PF code) { return (code & RotateBit) != 0; }
constexpr bool hasFlavor(CMM_PF code) { return (code & FlavorBit) != 0; }

/// Bytes of one sample: the bytes field, with 0 meaning 4 (float).
constexpr int bytesPerSample(CMM_PF code)
{
    const unsigned b = bytesField(code);
    return b == 0 ? 4 : static_cast<int>(b);
}
/// Samples per pixel: colours plus extras.
constexpr int samplesOf(CMM_PF code) { return static_cast<int>(colorCount(code) + extrasCount(code)); }
/// Bytes per pixel.
constexpr int pixelSizeOf(CMM_PF code) { return bytesPerSample(code) * samplesOf(code); }

/// A code from its fields; each value is masked to its field.
constexpr CMM_PF makeCode(unsigned colorSpace, unsigned colors, unsigned extras, unsigned bytes,
                          bool reverse = false, bool rotate = false)
{
    return ((colorSpace << ColorSpaceShift) & ColorSpaceMask) | ((colors << ColorsShift) & ColorsMask)
           | ((extras << ExtrasShift) & ExtrasMask) | ((bytes << BytesShift) & BytesMask)
           | (reverse ? ReverseBit : 0u) | (rotate ? RotateBit : 0u);
}
constexpr CMM_PF withExtras(CMM_PF code, unsigned extras)
{
    return (code & ~ExtrasMask) | ((extras << ExtrasShift) & ExtrasMask);
}

} // namespace PF

/// One side's pixel-format code, read through its fields. A plain value;
/// the converters' per-side format records derive from it.
class cColorFormat {
public:
    constexpr explicit cColorFormat(CMM_PF code = 0) : m_code(code) {}

    constexpr CMM_PF Code() const { return m_code; }
    /// Colour count plus extras count.
    constexpr int Samples() const { return PF::samplesOf(m_code); }

protected:
    CMM_PF m_code;
};

/// The compile-time counterpart of cColorFormat: one code's fields as
/// constants, for the converters whose layouts are fixed when compiling.
template <CMM_PF Code>
struct tColorFormat {
    static constexpr CMM_PF code = Code;
    static constexpr unsigned bytes = PF::bytesField(Code);
    static constexpr unsigned colorSpace = PF::colorSpaceField(Code);
    static constexpr int colors = static_cast<int>(PF::colorCount(Code));
    static constexpr int extras = static_cast<int>(PF::extrasCount(Code));
    static constexpr int samples = PF::samplesOf(Code);
    static constexpr int pixelSize = PF::pixelSizeOf(Code);
    static constexpr bool reversed = PF::isReversed(Code);
    static constexpr bool rotated = PF::isRotated(Code);

    static constexpr int Samples() { return samples; }
};

} // namespace Tavil::CMM

namespace Tavil::DataStorage {

/// Colour space of an ICC colour-space signature: 'GRAY', 'RGB ', 'CMYK'
/// and 'Lab '; every other signature gives None.
inline ColorSpace ColorSpaceCMM2Tavil(icColorSpaceSignature signature)
{
    switch (signature) {
    case icSigGrayData:
        return ColorSpace_Gray;
    case icSigRgbData:
        return ColorSpace_RGB;
    case icSigCmykData:
        return ColorSpace_CMYK;
    case icSigLabData:
        return ColorSpace_Lab;
    default:
        return ColorSpace_None;
    }
}

/// Colour space of the code's colour-space field: 5 Gray, 6 RGB, 8 CMYK,
/// 4 Lab, anything else None.
inline ColorSpace CMM_PF2ColorSpace(unsigned code)
{
    switch (CMM::PF::colorSpaceField(code)) {
    case CMM::PF::SpaceGray:
        return ColorSpace_Gray;
    case CMM::PF::SpaceRGB:
        return ColorSpace_RGB;
    case CMM::PF::SpaceCMYK:
        return ColorSpace_CMYK;
    case CMM::PF::SpaceLab:
        return ColorSpace_Lab;
    default:
        return ColorSpace_None;
    }
}

/// Code of a colour space's standard channels without extras or layout bits;
/// 0 for None, Indexed, and sample types other than 8-bit, 16-bit and float.
inline unsigned ColorSpace2CMM_PF(ColorSpace space, ChannelType type)
{
    unsigned bytes = 0;
    switch (type) {
    case Type_8bit:
        bytes = CMM::PF::Bytes8;
        break;
    case Type_16bit:
        bytes = CMM::PF::Bytes16;
        break;
    case Type_float:
        bytes = CMM::PF::BytesFloat;
        break;
    default:
        return 0;
    }
    switch (space) {
    case ColorSpace_Gray:
        return CMM::PF::makeCode(CMM::PF::SpaceGray, 1, 0, bytes);
    case ColorSpace_RGB:
        return CMM::PF::makeCode(CMM::PF::SpaceRGB, 3, 0, bytes);
    case ColorSpace_CMYK:
        return CMM::PF::makeCode(CMM::PF::SpaceCMYK, 4, 0, bytes);
    case ColorSpace_Lab:
        return CMM::PF::makeCode(CMM::PF::SpaceLab, 3, 0, bytes);
    default:
        return 0;
    }
}

/// Channels a code names: its space's standard channels, with Alpha when
/// it has exactly one extra; empty for an unknown colour-space field.
/// Two or more extras are not named by a code: only the colours come back.
inline ChannelSet CMM_PF2ChannelSet(unsigned code)
{
    const ColorSpace space = CMM_PF2ColorSpace(code);
    if (space == ColorSpace_None)
        return ChannelSet();
    return ChannelSet::standardChannels(space, CMM::PF::extrasCount(code) == 1);
}

/// The PixelFormat a code describes; empty for an invalid sample size (no
/// diagnostic) or the flavour bit (critical line). The colour space alone
/// decides the colour channels; the colour count, bit 12 and the reserved
/// bits are not read.
///
/// A code with two or more extras gives an empty format too: it does not
/// say which channels they are, and a format without them would be
/// narrower than the pixels a converter of that code reads and writes.
inline PixelFormat CMM_PF2PixelFormat(unsigned code)
{
    if (CMM::PF::hasFlavor(code)) {
        qCritical("CMM Flavor in color format not supported\n");
        return PixelFormat();
    }
    if (CMM::PF::extrasCount(code) > 1)
        return PixelFormat();
    ChannelType type;
    switch (CMM::PF::bytesField(code)) {
    case CMM::PF::Bytes8:
        type = Type_8bit;
        break;
    case CMM::PF::Bytes16:
        type = Type_16bit;
        break;
    case CMM::PF::BytesFloat:
        type = Type_float;
        break;
    default:
        return PixelFormat();
    }

    // Ascending ids: the canonical order, Alpha last.
    PixelFormat format(CMM_PF2ChannelSet(code), type);
    const int n = format.count();
    if (n > 0 && (CMM::PF::isReversed(code) || CMM::PF::isRotated(code))) {
        ChannelDescriptor list[PixelFormat::kMaxEntries + 1];
        for (int i = 0; i < n; ++i)
            list[i] = format.entry(i);
        if (CMM::PF::isRotated(code))
            std::rotate(list, list + n - 1, list + n);
        if (CMM::PF::isReversed(code))
            std::reverse(list, list + n);
        list[n] = ChannelDescriptor{kChannelListEnd, ChannelType(0)};
        format.setChannels(list);
    }
    return format;
}

/// The code of an interleaved format, or 0 when it has none: mixed sample
/// types (critical line), no complete colour space of Gray, RGB, CMYK or
/// Lab, colour channels that are not consecutive in ascending or descending
/// order, extras on both sides of the colours, double samples, a channel id
/// (skip entries included) that stands more than once, or two or more
/// extras. The last two would give a code whose pixel size or sample order
/// differs from the format's: a code counts distinct ids, and its layout
/// bits can set only one extra apart from the colours.
inline unsigned PixelFormat2CMM_PF(const PixelFormat& format)
{
    // An empty format has no common type either, but nothing is mixed in it.
    if (format.count() == 0)
        return 0;
    if (format.commonType() == 0) {
        qCritical("Not identical pixel type in Tavil pixel format not supported\n");
        return 0;
    }
    const ChannelSet ids = format.channels();
    const ColorSpace space = ids.colorSpace();

    // Positions of the colour channels must run consecutively, one way or
    // the other.
    auto consecutive = [&](Channel first, Channel last, int step) {
        for (int id = first; id < last; ++id)
            if (format.position(static_cast<Channel>(id + 1)) != format.position(static_cast<Channel>(id)) + step)
                return false;
        return true;
    };
    bool reversed = false;
    switch (space) {
    case ColorSpace_Gray:
        break;
    case ColorSpace_RGB:
    case ColorSpace_CMYK:
    case ColorSpace_Lab: {
        const Channel first = space == ColorSpace_RGB ? Channel_Red : space == ColorSpace_CMYK ? Channel_Cyan : Channel_L;
        const Channel last = space == ColorSpace_RGB ? Channel_Blue : space == ColorSpace_CMYK ? Channel_Black : Channel_B;
        if (consecutive(first, last, -1))
            reversed = true;
        else if (!consecutive(first, last, +1))
            return 0;
        break;
    }
    default:
        return 0;
    }

    unsigned code = ColorSpace2CMM_PF(space, format.commonType());
    if (code == 0)
        return 0;
    if (reversed)
        code |= CMM::PF::ReverseBit;

    const int count = format.count();
    if (count != ids.count())
        return 0;
    const int colors = static_cast<int>(CMM::PF::colorCount(code));
    const int extras = count - colors;
    if (extras == 0)
        return code;
    if (extras > 1)
        return 0;

    // The one extra stands after the colours or before them; the rotate bit
    // says which it is when the colours run the other way.
    code = CMM::PF::withExtras(code, 1);
    if (!isColorChannel(format.id(count - 1))) {
        if (reversed)
            code |= CMM::PF::RotateBit;
    } else if (!isColorChannel(format.id(0))) {
        if (!reversed)
            code |= CMM::PF::RotateBit;
    } else {
        return 0;
    }
    return code;
}

} // namespace Tavil::DataStorage
