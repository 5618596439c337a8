/*
 * Carries texel data from a temporary buffer into OpenGL textures, sharing one GL object among
 * textures of a single colour. Init fixes the shape, Lock hands out a buffer in the texture's own
 * format and picks the format to upload, and Unlock either takes a shared object from the
 * context's cMonotoneCache or passes the buffer to upload, which converts it and sends the levels.
 * GL names are reference counted through tex_surface, so a name lives as long as one handle points
 * at it. The cache fills its own textures through the same Lock and Unlock.
 */
#include "view/Texture.h"

#include "view/Context.h"
#include "view/GL.h"
#include "view/GPUCaps.h"
#include "view/GrowHeap.h"
#include "view/MonotoneTextureCache.h"

#include <algorithm>
#include <cstring>

namespace Tavil::GPU {

namespace {

tGPUCaps& activeCaps()
{
    OGL::cContext* active = OGL::GetActiveContext();
    return active ? active->getGPUCaps() : tGPUCaps::Get(-1);
}

int floorPowerOfTwo(int v)
{
    int p = 1;
    // Comparing with v / 2 keeps p from passing v or overflowing: for 1000 the last doubling is at
    // 256, giving 512. Values below 2 give 1.
    while (p <= v / 2)
        p *= 2;
    return p;
}

int log2Of(int v)
{
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

} // namespace

// ---- shared GL names --------------------------------------------------

namespace OGL {

void tex_surface::Release()
{
    // A surface starts with a count of 1 for the handle that created it, so a single unshared
    // handle brings it to 0 here.
    if (--refCount > 0)
        return;
    // Without a current context the name dies with its context.
    if (name != 0)
        if (QOpenGLFunctions_1_3* f = gl())
            f->glDeleteTextures(1, &name);
    delete this;
}

void tex_object::Bind()
{
    QOpenGLFunctions_1_3* f = gl();
    if (!f)
        return;
    if (!m_surface) {
        m_surface = new tex_surface;
        f->glGenTextures(1, &m_surface->name);
    }
    f->glBindTexture(GL_TEXTURE_2D, m_surface->name);
}

void tex_object::Assing(const tex_object& other)
{
    // The new reference is counted before the old one is dropped. When two handles already share a
    // surface with a count of 2, it goes to 3 and back to 2, and the surface survives.
    if (other.m_surface)
        ++other.m_surface->refCount;
    Release();
    m_surface = other.m_surface;
}

void tex_object::Release()
{
    if (m_surface) {
        tex_surface* surface = m_surface;
        // The handle is emptied first, so it never points at a surface that the next call may
        // delete.
        m_surface = nullptr;
        surface->Release();
    }
}

void tex_object::SetPrioritize(const float* priority)
{
    if (QOpenGLFunctions_1_3* f = gl()) {
        const GLuint id = name();
        f->glPrioritizeTextures(1, &id, priority);
    }
}

} // namespace OGL

// ---- texture ----------------------------------------------------------

bool cTexture2D::Init(int width, int height, eTexFormat format, eTexAddr addr, bool mipmaps, eTexFilter minFilter,
                      eTexFilter magFilter)
{
    const int limit = std::max(1, activeCaps().maxTextureSize);
    const int w = floorPowerOfTwo(std::clamp(width, 1, limit));
    const int h = floorPowerOfTwo(std::clamp(height, 1, limit));
    // A 512 x 64 texture has 10 levels, since the longer side needs nine halvings to reach 1.
    const int levels = mipmaps ? std::max(log2Of(w), log2Of(h)) + 1 : 1;
    if (m_object.exists()) {
        // With an unchanged shape the object and its texels stay, and the filters passed in are
        // not taken over; SetFilterMin and SetFilterMag change those.
        if (m_size == Detail::SizeT<int>(w, h) && m_format == format && m_levels == levels && m_addr == addr)
            return true;
        Release();
    }
    m_size = Detail::SizeT<int>(w, h);
    m_levels = levels;
    m_format = format;
    m_addr = addr;
    m_filterMin = minFilter;
    m_filterMag = magFilter;
    m_monotone = 0;
    return true;
}

bool cTexture2D::Lock(sTexLockInfo& lock, int check)
{
    // Clearing forgets bits without giving the buffer back, so a record still locked must go
    // through Unlock before it is used again.
    lock.clear();
    if (m_size.width == 0 || m_size.height == 0 || m_levels == 0) {
        qCritical("Texture not initialized\n");
        return false;
    }
    // A shared object, or one the check may turn shared, is never
    // overwritten: the upload makes a fresh one.
    if (m_object.exists() && (m_monotone != 0 || check != 0))
        Release();
    lock.rows = m_size.height;
    // The pitch follows the texture's own format even when lockCommon then picks another one for
    // the upload, because the caller fills the buffer in the own format.
    lock.pitch = m_size.width * TexPixelSize(m_format);
    lock.texture = this;
    lock.format = m_format;
    lock.monotone = check;
    return lockCommon(lock);
}

bool cTexture2D::Lock(sTexLockInfo& lock, const Detail::RectT<int>& rect, int check)
{
    lock.clear();
    if (!m_object.exists()) {
        qCritical("Updated texture don't created\n");
        return false;
    }
    const Detail::RectT<int> whole(0, 0, m_size.width, m_size.height);
    // A rectangle reaching past the edge is refused, not clipped: columns 60 to 70 of a texture 64
    // wide fail.
    if (rect.isEmpty() || (rect & whole) != rect) {
        qCritical("Invalid locked rectange\n");
        return false;
    }
    lock.lockedRect = rect;
    // The pointer leads into the record itself, so a copied sTexLockInfo would still point at the
    // original's rectangle.
    lock.rect = &lock.lockedRect;
    lock.rows = rect.height();
    lock.pitch = rect.width() * TexPixelSize(m_format);
    lock.texture = this;
    lock.format = m_format;
    // The single-colour check reads m_size texels, which the buffer holds only when the rectangle
    // covers the whole texture.
    lock.monotone = rect == whole ? check : 0;
    return lockCommon(lock);
}

// Chooses the upload format in lock.format, then allocates the buffer. An A8 texture the card does
// not support becomes L8A8 if that is supported, else BGRA8; the data itself is converted later,
// in Unlock or upload.
bool cTexture2D::lockCommon(sTexLockInfo& lock)
{
    const tGPUCaps& caps = activeCaps();
    if (!caps.textureFormatSupported[lock.format]) {
        switch (lock.format) {
        case TexFmt_A8:
        case TexFmt_L8: lock.format = caps.textureFormatSupported[TexFmt_L8A8] ? TexFmt_L8A8 : TexFmt_BGRA8; break;
        case TexFmt_L8A8:
        case TexFmt_BGRX8: lock.format = TexFmt_BGRA8; break;
        default:
            qCritical("Convertion not found for texture format: %d\n", int(lock.format));
            lock.format = TexFmt_BGRA8;
            // The lock succeeds here with bits still null, so a caller must test bits before
            // filling. Unlock recognises the mark and uses the transparent texture instead.
            lock.monotone = sTexLockInfo::kUnconvertible;
            return true;
        }
    }
    lock.bits = LockTmpBuffer(static_cast<std::size_t>(lock.pitch) * static_cast<std::size_t>(lock.rows));
    if (!lock.bits) {
        lock.clear();
        return false;
    }
    return true;
}

// Each way out returns the buffer, if there is one, and clears the record. The buffer goes back
// here when a shared texture is used; otherwise upload takes it over.
void cTexture2D::Unlock(sTexLockInfo& lock)
{
    OGL::cContext* context = OGL::GetActiveContext();
    if (lock.monotone == sTexLockInfo::kUnconvertible) {
        if (context)
            context->monotoneCache().Get(0, lock);
        if (lock.bits)
            UnlockTmpBuffer(lock.bits);
        lock.clear();
        return;
    }
    if (!lock.bits) {
        lock.clear();
        return;
    }
    const Detail::RectT<int> area = lock.rect ? *lock.rect : Detail::RectT<int>(0, 0, m_size.width, m_size.height);
    // Both formats take 4 bytes per texel, so the conversion can run in place, and upload must not
    // convert this pair again.
    if (m_format == TexFmt_BGRX8 && lock.format == TexFmt_BGRA8)
        ConvertTexture(lock.bits, TexFmt_BGRA8, lock.pitch, lock.bits, area.size(), TexFmt_BGRX8);
    if (lock.monotone != 0 && context) {
        std::uint32_t key = 0;
        const int result = CheckMonotone(key, lock.bits, m_size, m_format);
        // The result replaces the request, because the cache stores lock.monotone as the state of
        // the texture it creates.
        lock.monotone = result;
        if (result != 0) {
            context->monotoneCache().Get(key, lock);
            UnlockTmpBuffer(lock.bits);
            lock.clear();
            return;
        }
    }
    upload(lock, area);
}

void cTexture2D::upload(sTexLockInfo& lock, const Detail::RectT<int>& area)
{
    QOpenGLFunctions_1_3* f = OGL::gl();
    const tGPUCaps& caps = activeCaps();
    unsigned char* buffer = lock.bits;
    if (!f) {
        UnlockTmpBuffer(buffer);
        lock.clear();
        return;
    }
    // Without the extension that builds mip levels in the driver, the loop below makes and sends
    // each level itself.
    const bool softwareMips = m_levels > 1 && !caps.extensions.testFlag(OGL::Ext_SGIS_generate_mipmap);
    Detail::SizeT<int> size = area.size();
    if (lock.format != m_format && m_format != TexFmt_BGRX8) {
        // The pitch changes with the format: a row of 64 A8 texels grows from 64 to 128 bytes as
        // L8A8.
        const int pitch = size.width * TexPixelSize(lock.format);
        unsigned char* converted = LockTmpBuffer(static_cast<std::size_t>(pitch) * size.height);
        if (!converted) {
            UnlockTmpBuffer(buffer);
            lock.clear();
            return;
        }
        ConvertTexture(converted, lock.format, pitch, buffer, size, m_format);
        UnlockTmpBuffer(buffer);
        buffer = converted;
    }
    int internalFormat = 0;
    unsigned pixelFormat = 0;
    unsigned pixelType = 0;
    int pixelSize = 0;
    OGL::glGetColorFormat(lock.format, internalFormat, pixelFormat, pixelType, pixelSize);
    if (pixelSize == 0) {
        UnlockTmpBuffer(buffer);
        lock.clear();
        return;
    }
    m_object.Bind();
    const float priority = 0.9f;
    m_object.SetPrioritize(&priority);
    // The cached-storage hint (Ext_StorageHint) is Apple's: nothing to set here.
    const GLint wrap = m_addr == TexAddr_Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    m_glMinFilter = OGL::glMinFilterOf(m_filterMin, m_levels > 1);
    // Automatic generation has to be on before level 0 is sent, as the driver builds the other
    // levels when the base level changes.
    if (m_levels > 1 && !softwareMips) {
        f->glHint(OGL::kGenerateMipmapHint, GL_NICEST);
        f->glTexParameteri(GL_TEXTURE_2D, OGL::kGenerateMipmap, GL_TRUE);
    }
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_glMinFilter);
    m_glMinApplied = m_glMinFilter;
    m_glMagFilter = OGL::glMagFilterOf(m_filterMag);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_glMagFilter);
    m_glMagApplied = m_glMagFilter;
    // Rows are packed, so the alignment must not exceed the texel size: with GL's default of 4, a
    // row of two A8 texels would be read as 4 bytes instead of 2.
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, pixelSize);
    f->glPixelStorei(GL_PACK_ALIGNMENT, pixelSize);
    // Rows of a locked rectangle are packed; a GL default row length of 0
    // reads them so.
    f->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    Detail::RectT<int> r = area;
    Detail::SizeT<int> levelSize = m_size;
    if (!lock.rect) {
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // GL's default maximum level is far higher, and a mipmapped filter would then treat a
        // texture without all those levels as incomplete.
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, m_levels - 1);
    }
    for (int level = 0; level < m_levels; ++level) {
        if (lock.rect)
            f->glTexSubImage2D(GL_TEXTURE_2D, level, r.x0, r.y0, r.width(), r.height(), pixelFormat, pixelType,
                               buffer);
        else
            f->glTexImage2D(GL_TEXTURE_2D, level, internalFormat, levelSize.width, levelSize.height, 0, pixelFormat,
                            pixelType, buffer);
        // Driver-made or absent mip-maps need just level 0, so the loop goes on only for software
        // levels.
        if (!softwareMips || level + 1 >= m_levels)
            break;
        const Detail::SizeT<int> source = r.size();
        // Sides stop at 1: a whole 8 x 2 texture goes to 4 x 1, 2 x 1 and 1 x 1.
        r = Detail::RectT<int>(r.x0 / 2, r.y0 / 2, std::max(r.x1 / 2, 1), std::max(r.y1 / 2, 1));
        levelSize = Detail::SizeT<int>(std::max(levelSize.width / 2, 1), std::max(levelSize.height / 2, 1));
        const int pitch = r.width() * pixelSize;
        unsigned char* next = LockTmpBuffer(static_cast<std::size_t>(std::max(pitch, pixelSize)) *
                                            static_cast<std::size_t>(std::max(r.height(), 1)));
        // The buffer of the level just sent is still held at this point and is given back after
        // the loop.
        if (!next)
            break;
        GenMipMap(next, pitch, buffer, source, lock.format);
        // The smaller level was computed from this buffer, so it can be returned only now; one
        // buffer stays in hand for the next round.
        UnlockTmpBuffer(buffer);
        buffer = next;
    }
    UnlockTmpBuffer(buffer);
    m_monotone = 0;
    lock.clear();
}

void cTexture2D::Release()
{
    m_object.Release();
    m_monotone = 0;
}

void cTexture2D::Bind(OGL::cContext*, int) const
{
    if (!m_object.exists())
        return;
    QOpenGLFunctions_1_3* f = OGL::gl();
    if (!f)
        return;
    f->glBindTexture(GL_TEXTURE_2D, m_object.name());
    // The setters only record a new filter, because glTexParameteri acts on the bound texture; the
    // change is sent here, once, after binding.
    if (m_glMinFilter != m_glMinApplied) {
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_glMinFilter);
        m_glMinApplied = m_glMinFilter;
    }
    if (m_glMagFilter != m_glMagApplied) {
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_glMagFilter);
        m_glMagApplied = m_glMagFilter;
    }
}

void cTexture2D::SetFilterMin(eTexFilter filter)
{
    if (filter == m_filterMin)
        return;
    m_filterMin = filter;
    // The GL value depends on m_levels as well, so the same filter gives another value for a
    // mipmapped texture.
    m_glMinFilter = OGL::glMinFilterOf(filter, m_levels > 1);
}

void cTexture2D::SetFilterMag(eTexFilter filter)
{
    if (filter == m_filterMag)
        return;
    m_filterMag = filter;
    m_glMagFilter = OGL::glMagFilterOf(filter);
}

// ---- monotone cache ---------------------------------------------------

cMonotoneCache::~cMonotoneCache()
{
    // The context has gone: its names went with it.
    for (auto& entry : m_textures)
        delete entry.second;
}

// Gives lock.texture a shared object of the colour in key, creating it on the first request. The
// caller keeps ownership of lock.bits, which is only read here.
void cMonotoneCache::Get(std::uint32_t key, const sTexLockInfo& lock)
{
    cTexture2D* p = lock.texture;
    auto range = m_textures.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        const cTexture2D* t = it->second;
        // One colour can have several entries, differing in size, format, levels or addressing.
        // The format compared is the one chosen for upload, since cached textures are created in
        // it; filters are not compared.
        if (t->m_size == p->m_size && t->m_format == lock.format && t->m_levels == p->m_levels
            && t->m_addr == p->m_addr) {
            p->m_object.Assing(t->m_object);
            p->m_monotone = t->m_monotone;
            return;
        }
    }
    auto* t = new cTexture2D;
    t->Init(p->m_size.width, p->m_size.height, lock.format, p->m_addr, p->m_levels > 1, p->m_filterMin,
            TexFilter_Nearest);
    sTexLockInfo fill;
    // A check of 0 makes the Unlock below skip the single-colour test, so it uploads instead of
    // coming back to this cache.
    if (!t->Lock(fill, 0)) {
        delete t;
        return;
    }
    int state = lock.monotone;
    if (lock.monotone == sTexLockInfo::kUnconvertible) {
        std::memset(fill.bits, 0, static_cast<std::size_t>(fill.pitch) * fill.rows);
        // With no usable data the texture is filled with zeros and recorded as fully transparent.
        state = -2;
    } else if (p->m_format == lock.format || p->m_format == TexFmt_BGRX8) {
        // Format 6 data was already made format 7 in place.
        for (int y = 0; y < fill.rows; ++y)
            std::memcpy(fill.bits + static_cast<std::ptrdiff_t>(y) * fill.pitch,
                        lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch,
                        static_cast<std::size_t>(std::min(fill.pitch, lock.pitch)));
    } else {
        // The cached texture is already in the upload format, so its own Unlock has nothing left
        // to convert.
        ConvertTexture(fill.bits, lock.format, fill.pitch, lock.bits, p->m_size, p->m_format);
    }
    t->Unlock(fill);
    // Set after Unlock, because upload resets m_monotone to 0.
    t->m_monotone = state;
    p->m_object.Assing(t->m_object);
    p->m_monotone = state;
    m_textures.emplace(key, t);
}

void cMonotoneCache::Clear()
{
    for (auto& entry : m_textures) {
        // Textures that still share a surface keep it through their own reference; otherwise its
        // GL name is deleted here, which needs a current context.
        entry.second->Release();
        delete entry.second;
    }
    m_textures.clear();
}

} // namespace Tavil::GPU
