#include "drawing/SurfaceInputCache.h"

#include "core/PyramidLevel.h"

#include <cstring>
#include <utility>

namespace {

bool samePhoto(const Tavil::DataStorage::DataPyramid& a, const Tavil::DataStorage::DataPyramid& b)
{
    if (a.size() != b.size() || a.palette().get() != b.palette().get() || a.levelCount() != b.levelCount())
        return false;
    return a.levelCount() == 0 || a.Level(0).fastIsClone(b.Level(0));
}

bool sameBlur(const BluringOption& a, const BluringOption& b)
{
    // Bit for bit: a NaN radius must not make a key unequal to itself.
    return a.kind == b.kind && a.order == b.order && a.method == b.method && a.gray == b.gray
           && std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 && a.motionAngle == b.motionAngle
           && a.motionDistance == b.motionDistance && a.radialAmount == b.radialAmount
           && a.radialMode == b.radialMode;
}

} // namespace

bool SurfaceInputKey::sameAs(const SurfaceInputKey& other) const
{
    return masksUsed == other.masksUsed && maskReady == other.maskReady && liveStateId == other.liveStateId
           && maskStateId == other.maskStateId && sameBlur(blur, other.blur)
           && std::memcmp(&coloration, &other.coloration, sizeof coloration) == 0
           && colorStrokes == other.colorStrokes && samePhoto(photo, other.photo)
           && mask.size() == other.mask.size() && mask.fastIsClone(other.mask) && drawing.size() == other.drawing.size()
           && drawing.fastIsClone(other.drawing) && background.size() == other.background.size()
           && background.fastIsClone(other.background);
}

const std::vector<unsigned char>* SurfaceInputCache::find(const SurfaceInputKey& key) const
{
    return m_filled && m_key.sameAs(key) ? &m_picture : nullptr;
}

const std::vector<unsigned char>& SurfaceInputCache::store(SurfaceInputKey key, std::vector<unsigned char> picture,
                                                           int blurStateId)
{
    m_key = std::move(key);
    m_picture = std::move(picture);
    m_blurStateId = blurStateId;
    m_filled = true;
    return m_picture;
}

void SurfaceInputCache::clear()
{
    *this = SurfaceInputCache();
}
