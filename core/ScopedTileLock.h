#pragma once
// Holds one lock of a tile record for a scope.

#include "core/TileDescriptor.h"

namespace Tavil::DataStorage {

/// Locks `tile` with `kind` on construction (which may throw, as
/// TileDescriptor::lock does; nothing is held then) and unlocks on
/// destruction. The lock keeps the record alive even when its last holder
/// drops it meanwhile.
class ScopedTileLock {
public:
    ScopedTileLock(const TileDescriptor* tile, TileDescriptor::TileLock kind) : m_tile(tile), m_kind(kind)
    {
        m_tile->lock(m_kind);
    }
    ~ScopedTileLock() { m_tile->unlock(m_kind); }

    ScopedTileLock(const ScopedTileLock&) = delete;
    ScopedTileLock& operator=(const ScopedTileLock&) = delete;

private:
    const TileDescriptor* m_tile;
    TileDescriptor::TileLock m_kind;
};

} // namespace Tavil::DataStorage
