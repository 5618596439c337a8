/*
 * Turns a pixel-format code into the pair of adapter functions that a converter side calls later,
 * one for a single pixel and one for a run. Each constructor derives a layout tag from the code,
 * picks the sample type from the bytes field, and lets a switch over the tag return the matching
 * template member. The choice is made once, at construction, so that Unpack, Pack and their run
 * forms only call through the stored pointers. Those calls do not test the pointers, so a side
 * whose code has no adapter must not be used for conversion.
 */
#include "colorconv/ConverterSides.h"

#include <QtGlobal>

#include <type_traits>

namespace Tavil::DataStorage::ConvDetail {

namespace {

// The tag travels as a type, so each layout is its own instantiation. tInputConv and tOutputConv
// name the same adapters, which keeps the run-time and compile-time sides alike in their bytes.
template <class T, int Tag>
using Unpacker = CMM::cProcessing::tAdapter<T, sInputConv, Int2Type<Tag>>;
template <class T, int Tag>
using Packer = CMM::cProcessing::tAdapter<T, sOutputConv, Int2Type<Tag>>;

/// The run member of an adapter where `Run`, else the single-pixel one.
template <class Adapter, bool Run>
constexpr auto unpackMember()
{
    // The two members have different function types, so an ordinary if would give the deduced
    // return type two conflicting answers; if constexpr discards the branch not taken. packMember
    // relies on the same rule.
    if constexpr (Run)
        return &Adapter::UnpackRun;
    else
        return &Adapter::Unpack;
}
template <class Adapter, bool Run>
constexpr auto packMember()
{
    if constexpr (Run)
        return &Adapter::PackRun;
    else
        return &Adapter::Pack;
}

template <class T, bool Run = false, class Function = std::conditional_t<Run, UnpackRunFunction, UnpackFunction>>
Function unpackerOf(int tag)
{
    // A template argument must be a constant, so the switch maps the run-time tag to one. The
    // twelve cases are what unpackTag can yield: four order combinations, each plain, with
    // OneColor or with Lab.
    switch (tag) {
    case 0: return unpackMember<Unpacker<T, 0>, Run>();
    case LayoutTag::Reverse: return unpackMember<Unpacker<T, LayoutTag::Reverse>, Run>();
    case LayoutTag::Rotate: return unpackMember<Unpacker<T, LayoutTag::Rotate>, Run>();
    case LayoutTag::Order: return unpackMember<Unpacker<T, LayoutTag::Order>, Run>();
    case LayoutTag::OneColor: return unpackMember<Unpacker<T, LayoutTag::OneColor>, Run>();
    case LayoutTag::OneColor | LayoutTag::Reverse:
        return unpackMember<Unpacker<T, LayoutTag::OneColor | LayoutTag::Reverse>, Run>();
    // A single colour after its extras (gray with alpha first) needs its
    // own member too: the plain one would leave the colour among the extras.
    case LayoutTag::OneColor | LayoutTag::Rotate:
        return unpackMember<Unpacker<T, LayoutTag::OneColor | LayoutTag::Rotate>, Run>();
    case LayoutTag::OneColor | LayoutTag::Order:
        return unpackMember<Unpacker<T, LayoutTag::OneColor | LayoutTag::Order>, Run>();
    // unpackTag tests for Lab before it counts the colours, so Lab and OneColor never occur
    // together and need no joint case.
    case LayoutTag::Lab: return unpackMember<Unpacker<T, LayoutTag::Lab>, Run>();
    case LayoutTag::Lab | LayoutTag::Reverse:
        return unpackMember<Unpacker<T, LayoutTag::Lab | LayoutTag::Reverse>, Run>();
    case LayoutTag::Lab | LayoutTag::Rotate:
        return unpackMember<Unpacker<T, LayoutTag::Lab | LayoutTag::Rotate>, Run>();
    case LayoutTag::Lab | LayoutTag::Order: return unpackMember<Unpacker<T, LayoutTag::Lab | LayoutTag::Order>, Run>();
    default: return nullptr;
    }
}

template <class T, bool Run = false, class Function = std::conditional_t<Run, PackRunFunction, PackFunction>>
Function packerOf(int tag)
{
    // Eight cases are enough here because packTag never sets OneColor. A single gray colour
    // without order bits unpacks with tag OneColor but packs with tag 0.
    switch (tag) {
    case 0: return packMember<Packer<T, 0>, Run>();
    case LayoutTag::Reverse: return packMember<Packer<T, LayoutTag::Reverse>, Run>();
    case LayoutTag::Rotate: return packMember<Packer<T, LayoutTag::Rotate>, Run>();
    case LayoutTag::Order: return packMember<Packer<T, LayoutTag::Order>, Run>();
    case LayoutTag::Lab: return packMember<Packer<T, LayoutTag::Lab>, Run>();
    case LayoutTag::Lab | LayoutTag::Reverse: return packMember<Packer<T, LayoutTag::Lab | LayoutTag::Reverse>, Run>();
    case LayoutTag::Lab | LayoutTag::Rotate: return packMember<Packer<T, LayoutTag::Lab | LayoutTag::Rotate>, Run>();
    case LayoutTag::Lab | LayoutTag::Order: return packMember<Packer<T, LayoutTag::Lab | LayoutTag::Order>, Run>();
    default: return nullptr;
    }
}

/// The adapter of a code's sample type; null, with the critical line, for a
/// bytes field that names none.
template <class Function, class Pick8, class Pick16, class PickFloat>
Function bySampleType(CMM::CMM_PF code, Pick8 pick8, Pick16 pick16, PickFloat pickFloat)
{
    // The picks are callables so that only the one for the matching sample type runs. Function
    // appears only as the return type and cannot be deduced, so callers have to name it.
    switch (CMM::PF::bytesField(code)) {
    case CMM::PF::Bytes8: return pick8();
    case CMM::PF::Bytes16: return pick16();
    case CMM::PF::BytesFloat: return pickFloat();
    default:
        qCritical("Unsupported bytes size: %d\n", static_cast<int>(CMM::PF::bytesField(code)));
        return nullptr;
    }
}

} // namespace

sInputConv::sInputConv(CMM::CMM_PF code) : sCommonConv(code)
{
    const int tag = unpackTag(code);
    unpack = bySampleType<UnpackFunction>(
        code, [tag] { return unpackerOf<std::uint8_t>(tag); }, [tag] { return unpackerOf<std::uint16_t>(tag); },
        [tag] { return unpackerOf<float>(tag); });
    // The chain below has no branch for an unknown bytes field and would take it for float, so it
    // runs only once the checked choice above has succeeded. Both pointers are then set from the
    // same tag and sample type, and otherwise both stay null.
    if (unpack)
        unpackRun = CMM::PF::bytesField(code) == CMM::PF::Bytes8    ? unpackerOf<std::uint8_t, true>(tag)
                    : CMM::PF::bytesField(code) == CMM::PF::Bytes16 ? unpackerOf<std::uint16_t, true>(tag)
                                                                    : unpackerOf<float, true>(tag);
}

sOutputConv::sOutputConv(CMM::CMM_PF code) : sCommonConv(code)
{
    const int tag = packTag(code);
    pack = bySampleType<PackFunction>(
        code, [tag] { return packerOf<std::uint8_t>(tag); }, [tag] { return packerOf<std::uint16_t>(tag); },
        [tag] { return packerOf<float>(tag); });
    // The same guard as on the input side: a bytes field of 3 has already been reported and must
    // not end up with the float run member.
    if (pack)
        packRun = CMM::PF::bytesField(code) == CMM::PF::Bytes8    ? packerOf<std::uint8_t, true>(tag)
                  : CMM::PF::bytesField(code) == CMM::PF::Bytes16 ? packerOf<std::uint16_t, true>(tag)
                                                                  : packerOf<float, true>(tag);
}

} // namespace Tavil::DataStorage::ConvDetail
