#pragma once
// The picture a full run hands to the paper-surface stage, kept with what
// it was made from, so that a rerun changing only the surface (the light,
// for one) starts at that stage. Equal keys make equal pictures: the key
// holds every input of the stages before the surface.

#include "core/DataChannel.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "drawing/FilterOptions.h"

#include <cstdint>
#include <vector>

/// What the stages before the surface read. Planes, channels and the photo
/// are kept as copies sharing their tiles and compare by tile identity: a
/// written tile is a new record, so equal records mean equal contents.
struct SurfaceInputKey {
    Tavil::DataStorage::DataPyramid photo;
    Tavil::DataStorage::DataChannel mask;
    Tavil::DataStorage::PixelPlane drawing;     ///< the filter's cached drawing
    Tavil::DataStorage::PixelPlane background;  ///< the blurred background
    bool masksUsed = false;
    bool maskReady = false;
    int liveStateId = 0;
    int maskStateId = 0;
    BluringOption blur;
    float coloration = 0.0f;
    bool colorStrokes = false;

    bool sameAs(const SurfaceInputKey& other) const;
};

/// At most one picture (RGBA8, rows packed) with its key.
///
/// Every stored picture gets a number no other picture of any cache in the
/// process ever gets, and keeps it while it is kept: a kept picture never
/// changes. So the surface stage can tell that the picture it is handed is
/// the very one it was handed before (keptNumber) and reuse what it made
/// from it.
///
/// Threads: the worker's own; used by one thread at a time. keptNumber may
/// be called from any thread.
class SurfaceInputCache {
public:
    SurfaceInputCache() = default;
    ~SurfaceInputCache();
    SurfaceInputCache(const SurfaceInputCache&) = delete;
    SurfaceInputCache& operator=(const SurfaceInputCache&) = delete;

    /// The number of the kept picture whose bytes start at `data`, or 0
    /// when no cache keeps a picture there.
    static std::uint64_t keptNumber(const unsigned char* data);

    /// The picture of an equal key, or null.
    const std::vector<unsigned char>* find(const SurfaceInputKey& key) const;
    /// Replaces what was kept and returns the kept picture. `blurStateId`
    /// is the worker state the run that made the picture left, restored by
    /// a run that reuses it.
    const std::vector<unsigned char>& store(SurfaceInputKey key, std::vector<unsigned char> picture, int blurStateId);
    int blurStateId() const { return m_blurStateId; }
    /// Releases the picture and the key's tiles.
    void clear();

private:
    bool m_filled = false;
    SurfaceInputKey m_key;
    std::vector<unsigned char> m_picture;
    int m_blurStateId = 0;
    std::uint64_t m_number = 0;
};
