/*
 * Collapses uniform tiles by visiting channels one at a time: the two templates look up each id of
 * a set and hand the area to that channel's own markMonotones. The plain overloads only choose the
 * set, through fullChannelSet, and forward. Samples are compared in the channel, not here.
 */
#include "core/MarkMonotones.h"

#include "core/ImageAccess.h"

namespace Tavil::DataStorage {

using Detail::RectT;
using Detail::tRegion;

namespace {

const ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;
const ChannelFilter kEveryChannel = Filter_Color | Filter_Extra | Filter_User;

// For a PixelPlane overload resolution prefers this non-template over the equally exact template
// below, so only planes get Filter_User added.
ChannelSet fullChannelSet(const PixelPlane& image)
{
    return image.channelSet(kEveryChannel);
}
template <class T>
ChannelSet fullChannelSet(const T& image)
{
    return image.channelSet(kColorAndExtra);
}

} // namespace

template <class T>
void tMarkMonotones(const T& image, const ChannelSet& set, const RectT<int>& rect)
{
    // The lookup must come first, as it receives the area a level has to build before its tiles
    // are examined. Ids without a channel give null and are skipped.
    for (const Channel id : set)
        if (const DataChannel* channel = ImageAccess<T>::readChannel(image, id, rect))
            channel->markMonotones(rect);
}

template <class T>
void tMarkMonotones(const T& image, const ChannelSet& set, const tRegion<int>& region)
{
    // The lookup is repeated per rectangle so that each is prepared before marking; an empty
    // region does nothing.
    for (const Channel id : set)
        for (const RectT<int>& rect : region)
            if (const DataChannel* channel = ImageAccess<T>::readChannel(image, id, rect))
                channel->markMonotones(rect);
}

// The template bodies are visible only here, so another image type needs its own pair of
// instantiations to link.
template void tMarkMonotones(const PixelPlane&, const ChannelSet&, const RectT<int>&);
template void tMarkMonotones(const PyramidLevel&, const ChannelSet&, const RectT<int>&);
template void tMarkMonotones(const DataPyramid&, const ChannelSet&, const RectT<int>&);
template void tMarkMonotones(const PixelPlane&, const ChannelSet&, const tRegion<int>&);
template void tMarkMonotones(const PyramidLevel&, const ChannelSet&, const tRegion<int>&);
template void tMarkMonotones(const DataPyramid&, const ChannelSet&, const tRegion<int>&);

void markMonotones(const PixelPlane& image, const RectT<int>& rect)
{
    tMarkMonotones(image, fullChannelSet(image), rect);
}
void markMonotones(const PyramidLevel& image, const RectT<int>& rect)
{
    tMarkMonotones(image, fullChannelSet(image), rect);
}
void markMonotones(const DataPyramid& image, const RectT<int>& rect)
{
    tMarkMonotones(image, fullChannelSet(image), rect);
}
void markMonotones(const PixelPlane& image, const tRegion<int>& region)
{
    tMarkMonotones(image, fullChannelSet(image), region);
}
void markMonotones(const PyramidLevel& image, const tRegion<int>& region)
{
    tMarkMonotones(image, fullChannelSet(image), region);
}
void markMonotones(const DataPyramid& image, const tRegion<int>& region)
{
    tMarkMonotones(image, fullChannelSet(image), region);
}

} // namespace Tavil::DataStorage
