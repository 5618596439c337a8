/*
 * Decides whether a copy amounts to handing over a whole image, and if so replaces it with one
 * assignment or one FastUpdate call. Each function finishes its tests before it touches the
 * destination, so a false result leaves the caller free to copy piece by piece. The whole-image
 * forms into a pyramid share fitsPyramid and differ in the source type and channel set they pass
 * in; a lone channel has a shorter test of its own.
 */
#include "core/WholeImageCopy.h"

namespace Tavil::DataStorage {

using Detail::PointT;
using Detail::RectT;
using Detail::tRegion;

namespace {

// Levels and pyramids are asked for their channels with this filter, planes with the wider one
// below. A plane that holds a user channel therefore fails the set comparison and takes no
// shortcut.
const ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;
const ChannelFilter kEveryChannel = Filter_Color | Filter_Extra | Filter_User;

bool isOrigin(const PointT<int>& p)
{
    return p.x == 0 && p.y == 0;
}

/// The conditions every whole-image shortcut into a pyramid shares.
template <class Source>
bool fitsPyramid(const DataPyramid& dst, const Source& src, int sourceType, const ChannelSet& sourceSet,
                 const ChannelSet& set, const PointT<int>& offset)
{
    // Profiles are compared by object, so two equal but separate ones fail; palettes are compared
    // only for presence. Type 0 needs its own test, because two images of type 0 would otherwise
    // count as matching.
    return dst.size() == src.size() && isOrigin(offset) && sourceType != 0 && sourceType == dst.dataType() &&
           src.profile().get() == dst.profile().get() &&
           static_cast<bool>(src.palette()) == static_cast<bool>(dst.palette()) && set == sourceSet &&
           set == dst.channelSet(kColorAndExtra);
}

} // namespace

bool copyLevelToPlaneFast(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set, const RectT<int>& rect,
                          const PointT<int>& point)
{
    // Position counts as well as size: a level at (0, 0, 64, 64) does not fit a plane at (8, 8,
    // 72, 72).
    if (!(rect == src.rect()) || !(rect == dst.rect()) || !isOrigin(point))
        return false;
    if (src.channelType() == 0 || src.channelType() != dst.type())
        return false;
    if (src.profile().get() != dst.profile().get() || !src.palette() != !dst.palette())
        return false;
    if (!(set == src.channelSet(kColorAndExtra)) || !(set == dst.channelSet(kEveryChannel)))
        return false;
    // This replaces the whole plane, which loses no channel because set was just found to be
    // everything the plane holds.
    dst = src;
    return true;
}

bool copyLevelToPlaneFast(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set,
                          const tRegion<int>& region, const PointT<int>& offset)
{
    // The size test must come first, since an empty region has no region[0] to read.
    if (region.size() != 1 || !isOrigin(offset))
        return false;
    return copyLevelToPlaneFast(dst, src, set, region[0], PointT<int>(0, 0));
}

bool fastUpdateFromChannel(DataPyramid& dst, const DataChannel& src, Channel id, const tRegion<int>& region,
                           const PointT<int>& offset)
{
    // Profile, palette and channel set play no part for a lone channel.
    if (!(dst.size() == src.size()) || !isOrigin(offset) || src.type() != dst.channelType() || dst.dataType() == 0 ||
        !dst.hasChannel(id))
        return false;
    dst.FastUpdate(id, src, region);
    return true;
}

bool fastUpdateFromPlane(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& region,
                         const PointT<int>& offset)
{
    if (!fitsPyramid(dst, src, src.type(), src.channelSet(kEveryChannel), set, offset))
        return false;
    dst.FastUpdate(src, region);
    return true;
}

bool fastUpdateFromLevel(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& set,
                         const tRegion<int>& region, const PointT<int>& offset)
{
    if (!fitsPyramid(dst, src, src.channelType(), src.channelSet(kColorAndExtra), set, offset))
        return false;
    dst.FastUpdate(src, region);
    return true;
}

bool fastUpdateFromPyramid(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set,
                           const tRegion<int>& region, const PointT<int>& offset)
{
    if (!fitsPyramid(dst, src, src.channelType(), src.channelSet(kColorAndExtra), set, offset))
        return false;
    dst.FastUpdate(src, region);
    return true;
}

} // namespace Tavil::DataStorage
