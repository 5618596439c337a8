#pragma once
// Single-colour textures of one OpenGL context, shared by every texture of
// that colour, size, format, level count and addressing.
//
// GUI thread only, with the owning context current.

#include <cstdint>
#include <map>

namespace Tavil::GPU {

class cTexture2D;
struct sTexLockInfo;

class cMonotoneCache {
public:
    cMonotoneCache() = default;
    ~cMonotoneCache();
    cMonotoneCache(const cMonotoneCache&) = delete;
    cMonotoneCache& operator=(const cMonotoneCache&) = delete;

    /// Makes the locked texture share the cached texture of `key` with its
    /// shape and the lock's upload format, filling a new one from the lock's
    /// buffer (zeros for an unconvertible lock) when none exists.
    void Get(std::uint32_t key, const sTexLockInfo& lock);
    /// Releases every cached OpenGL object and forgets the textures.
    void Clear();
    bool IsEmpty() const { return m_textures.empty(); }
    std::size_t size() const { return m_textures.size(); }

private:
    std::multimap<std::uint32_t, cTexture2D*> m_textures;
};

} // namespace Tavil::GPU
