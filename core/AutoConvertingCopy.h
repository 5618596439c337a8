#pragma once
// The converter between two images' colour formats, and the copies that
// pick it themselves.
//
// These are the storage functions that need the converter selection of
// lumbra_colorconv (GetProcessingCMM). They are templates and inline
// functions on purpose: they are compiled only where they are called, so
// lumbra_core never needs the colour libraries' object code; code that
// calls them links lumbra_colorconv.

#include "cmm/Profile.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/Processing.h"
#include "core/ConvertingCopy.h"
#include "core/Copy.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"

#include <QtGlobal>

#include <concepts>
#include <stdexcept>

namespace Tavil::DataStorage {

/// The image kinds that carry a profile: a DataPyramid stands for level 0.
template <class T>
concept ProfiledImage = std::same_as<T, PixelPlane> || std::same_as<T, PyramidLevel> || std::same_as<T, DataPyramid>;

/// The converter from the colour channels of `source` in `sourceProfile`
/// to those of `target` in `targetProfile` (null: the default profile of
/// the image's colour space), with the transform cache's default intents
/// and flags. Null when the two share profile and colour space (only sample
/// types may differ) or when no converter can be made for their formats.
/// Alpha, mask and user channels never pass through it.
template <ProfiledImage Dst, ProfiledImage Src>
SmartPtr<CMM::cProcessing> tGetProcessingCMM(const Src& source, SmartPtr<CMM::cProfile> sourceProfile,
                                             const Dst& target, SmartPtr<CMM::cProfile> targetProfile)
{
    return GetProcessingCMM(source.pixelFormat(Filter_Color), std::move(sourceProfile),
                            target.pixelFormat(Filter_Color), std::move(targetProfile));
}

/// The same with each image's own profile.
template <ProfiledImage Dst, ProfiledImage Src>
SmartPtr<CMM::cProcessing> tGetProcessingCMM(const Src& source, const Dst& target)
{
    return tGetProcessingCMM<Dst, Src>(source, source.profile(), target, target.profile());
}

namespace ConvDetail {

/// Every channel a copy without conversion takes: a plane's user channels
/// too, a level's or pyramid's colour, alpha and mask channels.
inline ChannelSet copiedChannels(const PixelPlane& image)
{
    return image.channelSet(Filter_Color | Filter_Extra | Filter_User);
}
template <class Image>
ChannelSet copiedChannels(const Image& image)
{
    return image.channelSet(Filter_Color | Filter_Extra);
}

/// The converter of an automatic-conversion copy. Between two colour spaces
/// a plain channel copy would leave the target's colour channels unwritten
/// (a grey source gives black RGB), so a source whose profile cannot start
/// a conversion (a grey plane tagged with an RGB profile) is read through
/// its space's default profile, then the target's too; when even that makes
/// no converter the copy fails with std::runtime_error and a critical line.
template <class D, class S>
SmartPtr<CMM::cProcessing> autoConverter(const S& src, const D& dst)
{
    SmartPtr<CMM::cProcessing> converter = tGetProcessingCMM<D, S>(src, dst);
    if (converter)
        return converter;
    const ColorSpace from = src.channelSet(Filter_Color).colorSpace();
    const ColorSpace to = dst.channelSet(Filter_Color).colorSpace();
    if (from == to || from == ColorSpace_None || to == ColorSpace_None)
        return converter;
    converter = tGetProcessingCMM<D, S>(src, nullptr, dst, dst.profile());
    if (!converter)
        converter = tGetProcessingCMM<D, S>(src, nullptr, dst, nullptr);
    if (!converter) {
        qCritical("copy() : no colour conversion from colour space %d to %d\n", int(from), int(to));
        throw std::runtime_error("copy: no colour conversion between the images' colour spaces");
    }
    return converter;
}

/// The automatic-conversion copy of one area form (rect and point, or
/// source region and offset): colour channels through the converter of the
/// two images, the other channels by a channel-set copy; without a
/// converter (same colour space), every channel by the channel-set copy
/// (with its whole-image shortcuts), changing sample types only.
template <class D, class S, class Area, class Place>
void copyConvertingColors(D& dst, const S& src, const Area& area, const Place& place)
{
    const SmartPtr<CMM::cProcessing> converter = autoConverter<D, S>(src, dst);
    if (!converter) {
        copy(dst, src, copiedChannels(src), area, place);
        return;
    }
    copy(dst, src, converter.get(), area, place);
    const ChannelSet others = src.channelSet(Filter_Extra | Filter_User);
    if (!others.isEmpty())
        copy(dst, src, others, area, place);
}

} // namespace ConvDetail

// Copies that convert colours between the images' formats and profiles by
// themselves: the pixels of rect move to point, or each rect of the source
// region moves by offset; the rest as the copies of core/Copy.h and
// core/ConvertingCopy.h. Nothing is reported; between colour spaces that no
// converter joins they throw (see autoConverter). Thread safety: as those.

inline void copy(PixelPlane& dst, const PixelPlane& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(PixelPlane& dst, const PixelPlane& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}
inline void copy(PixelPlane& dst, const PyramidLevel& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(PixelPlane& dst, const PyramidLevel& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}
inline void copy(PixelPlane& dst, const DataPyramid& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(PixelPlane& dst, const DataPyramid& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}

inline void copy(PyramidLevel& dst, const PixelPlane& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(PyramidLevel& dst, const PixelPlane& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}
inline void copy(PyramidLevel& dst, const PyramidLevel& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(PyramidLevel& dst, const PyramidLevel& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}

inline void copy(DataPyramid& dst, const PixelPlane& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(DataPyramid& dst, const PixelPlane& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}
inline void copy(DataPyramid& dst, const PyramidLevel& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(DataPyramid& dst, const PyramidLevel& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}
inline void copy(DataPyramid& dst, const DataPyramid& src, const Detail::RectT<int>& rect,
                 const Detail::PointT<int>& point)
{
    ConvDetail::copyConvertingColors(dst, src, rect, point);
}
inline void copy(DataPyramid& dst, const DataPyramid& src, const Detail::tRegion<int>& srcRegion,
                 const Detail::PointT<int>& offset)
{
    ConvDetail::copyConvertingColors(dst, src, srcRegion, offset);
}

} // namespace Tavil::DataStorage
