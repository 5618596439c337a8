#pragma once
// The two sides of a converter: the pixel-format code of the pixels read
// (input) or written (output), and the sample adapter that code takes.
//
// sInputConv / sOutputConv choose their adapter at run time (the generic
// converter); tInputConv<code> / tOutputConv<code> fix it when compiling
// (the static kernels). Both pick the same adapter for the same code, so
// the two kinds of converter give the same bytes.
//
// Adapter choice from a code:
//   bytes field 1, 2, 0      8-bit, 16-bit, float members
//   Lab colour space (4)     the Lab member of the code's order bits
//   otherwise                the member of the order bits, plus the
//                            one-colour member when unpacking one colour
//
// Thread safety: the sides are values fixed at construction.

#include "colorconv/PixelFormatCode.h"
#include "colorconv/SampleAdapters.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace Tavil::DataStorage::ConvDetail {

/// Marker of the input side: unpacking stored pixels.
struct InputConvDo {};
/// Marker of the output side: packing stored pixels.
struct OutputConvDo {};

using UnpackFunction = const void* (*)(const void* source, std::uint16_t* work, int n);
using PackFunction = void* (*)(const std::uint16_t* work, void* destination, int n);
/// The same over `count` pixels whose working pixels lie `stride` words
/// apart: one call per run instead of one per pixel.
using UnpackRunFunction = const void* (*)(const void* source, std::uint16_t* work, int stride, int count, int n);
using PackRunFunction = void* (*)(const std::uint16_t* work, int stride, void* destination, int count, int n);

/// Adapter tag of the input side of `code`.
constexpr int unpackTag(CMM::CMM_PF code)
{
    const int order = static_cast<int>(code & (CMM::PF::ReverseBit | CMM::PF::RotateBit));
    if (CMM::PF::colorSpaceField(code) == CMM::PF::SpaceLab)
        return order | LayoutTag::Lab;
    return CMM::PF::colorCount(code) == 1 ? order | LayoutTag::OneColor : order;
}
/// Adapter tag of the output side of `code`.
constexpr int packTag(CMM::CMM_PF code)
{
    const int order = static_cast<int>(code & (CMM::PF::ReverseBit | CMM::PF::RotateBit));
    return CMM::PF::colorSpaceField(code) == CMM::PF::SpaceLab ? order | LayoutTag::Lab : order;
}

/// Working positions of the colours of an unpacked pixel: a single colour
/// takes three, so that three-channel stages see a neutral colour.
constexpr int colorSlotsOf(CMM::CMM_PF code)
{
    return std::max(3, static_cast<int>(CMM::PF::colorCount(code)));
}

/// What both sides of one code share at run time.
struct sCommonConv : CMM::cColorFormat {
    explicit sCommonConv(CMM::CMM_PF code) : cColorFormat(code) {}

    int Colors() const { return static_cast<int>(CMM::PF::colorCount(m_code)); }
    int Extras() const { return static_cast<int>(CMM::PF::extrasCount(m_code)); }
};

/// The input side chosen at run time. A bytes field other than 0, 1 or 2
/// writes the critical line "Unsupported bytes size: %d\n" and leaves the
/// side without an adapter.
struct sInputConv : sCommonConv, InputConvDo {
    explicit sInputConv(CMM::CMM_PF code);

    const void* Unpack(const void* source, std::uint16_t* work) const { return unpack(source, work, Samples()); }
    const void* UnpackRun(const void* source, std::uint16_t* work, int stride, int count) const
    {
        return unpackRun(source, work, stride, count, Samples());
    }
    int ColorSlots() const { return colorSlotsOf(m_code); }

    UnpackFunction unpack = nullptr;
    UnpackRunFunction unpackRun = nullptr; ///< the same adapter over a run
};

/// The output side chosen at run time; failure as sInputConv.
struct sOutputConv : sCommonConv, OutputConvDo {
    explicit sOutputConv(CMM::CMM_PF code);

    void* Pack(const std::uint16_t* work, void* destination) const { return pack(work, destination, Samples()); }
    void* PackRun(const std::uint16_t* work, int stride, void* destination, int count) const
    {
        return packRun(work, stride, destination, count, Samples());
    }

    PackFunction pack = nullptr;
    PackRunFunction packRun = nullptr;
};

/// What both sides of one code share when compiling.
template <CMM::CMM_PF Code>
struct tCommonConv : CMM::tColorFormat<Code> {
    static_assert(CMM::PF::bytesField(Code) <= CMM::PF::Bytes16, "no sample type for this bytes field");
    using Sample = std::conditional_t<CMM::PF::bytesField(Code) == CMM::PF::Bytes8, std::uint8_t,
                                      std::conditional_t<CMM::PF::bytesField(Code) == CMM::PF::Bytes16,
                                                         std::uint16_t, float>>;

    static constexpr int Colors() { return CMM::tColorFormat<Code>::colors; }
    static constexpr int Extras() { return CMM::tColorFormat<Code>::extras; }
};

/// The input side fixed when compiling.
template <CMM::CMM_PF Code>
struct tInputConv : tCommonConv<Code>, InputConvDo {
    using Adapter = CMM::cProcessing::tAdapter<typename tCommonConv<Code>::Sample, sInputConv,
                                               Int2Type<unpackTag(Code)>>;

    static const void* Unpack(const void* source, std::uint16_t* work)
    {
        return Adapter::Unpack(source, work, tCommonConv<Code>::samples);
    }
    static const void* UnpackRun(const void* source, std::uint16_t* work, int stride, int count)
    {
        return Adapter::UnpackRun(source, work, stride, count, tCommonConv<Code>::samples);
    }
    static constexpr int ColorSlots() { return colorSlotsOf(Code); }
};

/// The output side fixed when compiling.
template <CMM::CMM_PF Code>
struct tOutputConv : tCommonConv<Code>, OutputConvDo {
    using Adapter = CMM::cProcessing::tAdapter<typename tCommonConv<Code>::Sample, sOutputConv,
                                               Int2Type<packTag(Code)>>;

    static void* Pack(const std::uint16_t* work, void* destination)
    {
        return Adapter::Pack(work, destination, tCommonConv<Code>::samples);
    }
    static void* PackRun(const std::uint16_t* work, int stride, void* destination, int count)
    {
        return Adapter::PackRun(work, stride, destination, count, tCommonConv<Code>::samples);
    }
};

} // namespace Tavil::DataStorage::ConvDetail
