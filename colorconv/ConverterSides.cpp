#include "colorconv/ConverterSides.h"

#include <QtGlobal>

namespace Tavil::DataStorage::ConvDetail {

namespace {

template <class T, int Tag>
using Unpacker = CMM::cProcessing::tAdapter<T, sInputConv, Int2Type<Tag>>;
template <class T, int Tag>
using Packer = CMM::cProcessing::tAdapter<T, sOutputConv, Int2Type<Tag>>;

template <class T>
UnpackFunction unpackerOf(int tag)
{
    switch (tag) {
    case 0: return &Unpacker<T, 0>::Unpack;
    case LayoutTag::Reverse: return &Unpacker<T, LayoutTag::Reverse>::Unpack;
    case LayoutTag::Rotate: return &Unpacker<T, LayoutTag::Rotate>::Unpack;
    case LayoutTag::Order: return &Unpacker<T, LayoutTag::Order>::Unpack;
    case LayoutTag::OneColor: return &Unpacker<T, LayoutTag::OneColor>::Unpack;
    case LayoutTag::OneColor | LayoutTag::Reverse:
        return &Unpacker<T, LayoutTag::OneColor | LayoutTag::Reverse>::Unpack;
    // A single colour after its extras (gray with alpha first) needs its
    // own member too: the plain one would leave the colour among the extras.
    case LayoutTag::OneColor | LayoutTag::Rotate:
        return &Unpacker<T, LayoutTag::OneColor | LayoutTag::Rotate>::Unpack;
    case LayoutTag::OneColor | LayoutTag::Order:
        return &Unpacker<T, LayoutTag::OneColor | LayoutTag::Order>::Unpack;
    case LayoutTag::Lab: return &Unpacker<T, LayoutTag::Lab>::Unpack;
    case LayoutTag::Lab | LayoutTag::Reverse: return &Unpacker<T, LayoutTag::Lab | LayoutTag::Reverse>::Unpack;
    case LayoutTag::Lab | LayoutTag::Rotate: return &Unpacker<T, LayoutTag::Lab | LayoutTag::Rotate>::Unpack;
    case LayoutTag::Lab | LayoutTag::Order: return &Unpacker<T, LayoutTag::Lab | LayoutTag::Order>::Unpack;
    default: return nullptr;
    }
}

template <class T>
PackFunction packerOf(int tag)
{
    switch (tag) {
    case 0: return &Packer<T, 0>::Pack;
    case LayoutTag::Reverse: return &Packer<T, LayoutTag::Reverse>::Pack;
    case LayoutTag::Rotate: return &Packer<T, LayoutTag::Rotate>::Pack;
    case LayoutTag::Order: return &Packer<T, LayoutTag::Order>::Pack;
    case LayoutTag::Lab: return &Packer<T, LayoutTag::Lab>::Pack;
    case LayoutTag::Lab | LayoutTag::Reverse: return &Packer<T, LayoutTag::Lab | LayoutTag::Reverse>::Pack;
    case LayoutTag::Lab | LayoutTag::Rotate: return &Packer<T, LayoutTag::Lab | LayoutTag::Rotate>::Pack;
    case LayoutTag::Lab | LayoutTag::Order: return &Packer<T, LayoutTag::Lab | LayoutTag::Order>::Pack;
    default: return nullptr;
    }
}

/// The adapter of a code's sample type; null, with the critical line, for a
/// bytes field that names none.
template <class Function, class Pick8, class Pick16, class PickFloat>
Function bySampleType(CMM::CMM_PF code, Pick8 pick8, Pick16 pick16, PickFloat pickFloat)
{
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
}

sOutputConv::sOutputConv(CMM::CMM_PF code) : sCommonConv(code)
{
    const int tag = packTag(code);
    pack = bySampleType<PackFunction>(
        code, [tag] { return packerOf<std::uint8_t>(tag); }, [tag] { return packerOf<std::uint16_t>(tag); },
        [tag] { return packerOf<float>(tag); });
}

} // namespace Tavil::DataStorage::ConvDetail
