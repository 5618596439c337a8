#pragma once
// OpenGL 2-D textures of the view: shape, locking, conversion to a format
// the card takes, single-colour sharing and software mip-maps.
//
// Calling order: Init (cheap when nothing changes), Lock, fill `bits` row by
// row in the texture's own format, Unlock (which always gives the buffer
// back); Bind when drawing. GUI thread only, with a view context current.

#include "core/Point.h"
#include "core/Rect.h"
#include "view/TexFormat.h"

#include <cstdint>

namespace Tavil::GPU {

namespace OGL {
class cContext;

/// One OpenGL texture name shared by every texture object that points at it.
struct tex_surface {
    int refCount = 1;
    unsigned name = 0;
    /// Drops one reference; the last deletes the GL texture and itself.
    void Release();
};

/// A handle on a shared surface; null when no GL object exists.
class tex_object {
public:
    tex_object() = default;
    ~tex_object() { Release(); }
    tex_object(const tex_object&) = delete;
    tex_object& operator=(const tex_object&) = delete;

    bool exists() const { return m_surface != nullptr; }
    unsigned name() const { return m_surface ? m_surface->name : 0; }
    /// Creates the surface on first use, then binds it to GL_TEXTURE_2D.
    void Bind();
    /// Shares the other's surface (null allowed), letting go of its own.
    void Assing(const tex_object& other);
    void Release();
    void SetPrioritize(const float* priority);
    /// Whether two handles share one GL texture.
    bool sameSurface(const tex_object& other) const { return m_surface == other.m_surface; }

private:
    tex_surface* m_surface = nullptr;
};
} // namespace OGL

class cTexture2D;

/// A locked texture area (filled by Lock, emptied by Unlock).
struct sTexLockInfo {
    /// Marks a lock whose format cannot be converted: the texture becomes a
    /// shared transparent one.
    static constexpr int kUnconvertible = -666;

    int rows = 0;
    int pitch = 0;
    unsigned char* bits = nullptr;
    const Detail::RectT<int>* rect = nullptr;
    cTexture2D* texture = nullptr;
    eTexFormat format = TexFmt_None;
    /// In: non-zero asks for the single-colour check. Out: its result.
    int monotone = 0;
    Detail::RectT<int> lockedRect;
    void clear() { *this = sTexLockInfo(); }
};

/// Converts a block between formats (pairs 0->2, 1->2, 6->7, 0->7, 1->7,
/// 2->7; in place only 6->7). Source rows are packed; the destination has
/// `dstPitch`. Other pairs log "Unsupported convertion texture format
/// (source: %d, destination: %d)\n" and write nothing.
void ConvertTexture(void* dst, eTexFormat dstFormat, int dstPitch, const void* src, const Detail::SizeT<int>& size,
                    eTexFormat srcFormat);
/// 0 not uniform, 1 uniform, -1 uniform and fully transparent, -2 fully
/// transparent with texels of different colours; the key is a 0xAARRGGBB
/// colour. Formats 3 to 5 always give 0.
int CheckMonotone(std::uint32_t& key, const void* bits, const Detail::SizeT<int>& size, eTexFormat format);
/// Writes the next smaller mip level of a packed source of a power-of-two
/// size (byte channels averaged).
void GenMipMap(void* dst, int dstPitch, const void* src, const Detail::SizeT<int>& srcSize, eTexFormat format);

class cTexture2D {
public:
    cTexture2D() = default;
    ~cTexture2D() = default;
    cTexture2D(const cTexture2D&) = delete;
    cTexture2D& operator=(const cTexture2D&) = delete;

    /// Shapes the texture (sides clamped to the card's limit and rounded
    /// down to powers of two); no GL work. An existing object survives only
    /// an unchanged shape. Always true.
    bool Init(int width, int height, eTexFormat format, eTexAddr addr, bool mipmaps, eTexFilter minFilter,
              eTexFilter magFilter);
    /// Locks the whole texture for a complete upload.
    bool Lock(sTexLockInfo& lock, int check);
    /// Locks a rectangle of an existing object for a partial upload.
    bool Lock(sTexLockInfo& lock, const Detail::RectT<int>& rect, int check);
    /// Uploads (or shares a cached single-colour texture), gives the buffer
    /// back and empties the record.
    void Unlock(sTexLockInfo& lock);
    /// Drops the GL object; the shape stays, the next Lock re-creates it.
    void Release();
    /// Binds to the current unit, re-sending changed filters.
    void Bind(OGL::cContext* context = nullptr, int unit = 0) const;
    void SetFilterMin(eTexFilter filter);
    void SetFilterMag(eTexFilter filter);

    const Detail::SizeT<int>& size() const { return m_size; }
    int levels() const { return m_levels; }
    int monotone() const { return m_monotone; }
    eTexFormat format() const { return m_format; }
    eTexAddr addr() const { return m_addr; }
    eTexFilter filterMin() const { return m_filterMin; }
    eTexFilter filterMag() const { return m_filterMag; }
    bool hasObject() const { return m_object.exists(); }
    const OGL::tex_object& object() const { return m_object; }

private:
    friend class cMonotoneCache;
    bool lockCommon(sTexLockInfo& lock);
    void upload(sTexLockInfo& lock, const Detail::RectT<int>& area);

    Detail::SizeT<int> m_size;
    int m_levels = 0;
    int m_monotone = 0;
    OGL::tex_object m_object;
    eTexFormat m_format = TexFmt_None;
    eTexAddr m_addr = TexAddr_Clamp;
    eTexFilter m_filterMin = TexFilter_Nearest;
    eTexFilter m_filterMag = TexFilter_Nearest;
    int m_glMinFilter = 0;
    mutable int m_glMinApplied = 0;
    int m_glMagFilter = 0;
    mutable int m_glMagApplied = 0;
};

} // namespace Tavil::GPU
