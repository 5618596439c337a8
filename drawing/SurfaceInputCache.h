#pragma once
// The picture a full run hands to the paper-surface stage, kept with what
// it was made from, so that a rerun changing only the surface (the light,
// for one) starts at that stage. Equal keys make equal pictures: the key
// holds every input of the stages before the surface.

#include "core/DataChannel.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "drawing/FilterOptions.h"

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
/// Threads: the worker's own; used by one thread at a time.
class SurfaceInputCache {
public:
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
};
