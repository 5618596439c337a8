/*
 * Keeps one finished picture with the inputs it was made from, and returns it when those inputs
 * match again. Matching goes by shared tiles and plain values, without comparing pixels. store
 * also enters the picture's start address under a new number in a process-wide table, where
 * keptNumber looks it up under a mutex. An entry leaves the table before the bytes it points to
 * are released.
 */
#include "drawing/SurfaceInputCache.h"

#include "core/PyramidLevel.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace {

bool samePhoto(const Tavil::DataStorage::DataPyramid& a, const Tavil::DataStorage::DataPyramid& b)
{
    // Palettes compare by pointer, so an equal palette in another object counts as a different
    // photo and costs only a miss.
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

// The kept pictures of all caches, by where their bytes start.
struct KeptPictures {
    // Guards both entries and last, since caches on different threads share this one table.
    std::mutex mutex;
    std::vector<std::pair<const unsigned char*, std::uint64_t>> entries;
    std::uint64_t last = 0;
};

KeptPictures& keptPictures()
{
    static KeptPictures kept;
    return kept;
}

std::uint64_t registerKept(const unsigned char* data)
{
    KeptPictures& kept = keptPictures();
    const std::lock_guard lock(kept.mutex);
    // The count rises before use, so the first number is 1 and 0 stays free to mean "none".
    kept.entries.emplace_back(data, ++kept.last);
    return kept.last;
}

void unregisterKept(std::uint64_t number)
{
    if (number == 0)
        return;
    KeptPictures& kept = keptPictures();
    const std::lock_guard lock(kept.mutex);
    // Removal goes by number, not by address, because an address can be used again by a later
    // picture while a number is not.
    std::erase_if(kept.entries, [number](const auto& entry) { return entry.second == number; });
}

} // namespace

bool SurfaceInputKey::sameAs(const SurfaceInputKey& other) const
{
    // The plain values come first, so most of the tile comparisons are skipped when one differs.
    // Comparing coloration by its bytes lets a NaN match itself; 0.0f and -0.0f then differ, which
    // only causes a miss.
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
    // The pointer refers to the member itself, so the next store or clear ends its use.
    return m_filled && m_key.sameAs(key) ? &m_picture : nullptr;
}

SurfaceInputCache::~SurfaceInputCache()
{
    // The body runs before the members are destroyed, so the entry is gone before the bytes are
    // freed.
    unregisterKept(m_number);
}

std::uint64_t SurfaceInputCache::keptNumber(const unsigned char* data)
{
    KeptPictures& kept = keptPictures();
    const std::lock_guard lock(kept.mutex);
    // Only addresses are compared; data is not read through.
    for (const auto& [start, number] : kept.entries)
        if (start == data)
            return number;
    return 0;
}

const std::vector<unsigned char>& SurfaceInputCache::store(SurfaceInputKey key, std::vector<unsigned char> picture,
                                                           int blurStateId)
{
    // Must come before m_picture is replaced: otherwise keptNumber, on another thread, could give
    // the old number for a new buffer at the same address.
    unregisterKept(m_number);
    m_number = 0;
    m_key = std::move(key);
    m_picture = std::move(picture);
    m_blurStateId = blurStateId;
    m_filled = true;
    // An empty picture has no bytes of its own to be known by.
    if (!m_picture.empty())
        m_number = registerKept(m_picture.data());
    return m_picture;
}

void SurfaceInputCache::clear()
{
    unregisterKept(m_number);
    m_number = 0;
    m_filled = false;
    m_key = SurfaceInputKey();
    // Assigning a new vector gives the memory back, whereas clear() on the vector would keep its
    // capacity.
    m_picture = std::vector<unsigned char>();
    m_blurStateId = 0;
}
