#pragma once
// OpenGL extensions: the flag bits the view asks for, the search of the
// extension string, and the loaders that fill the process-wide entry points.
//
// GUI thread only. Entry points stay null until their extension's loader
// has run with a context current (the capability measurement does it).

#include <QFlags>
#include <QtGlobal>

#include <qopengl.h>

namespace Tavil::GPU::OGL {

enum eExtensions : quint32 {
    Ext_NV_blend_square = 0x1,
    Ext_EXT_blend_color = 0x2,
    Ext_EXT_blend_minmax = 0x4,
    Ext_EXT_blend_subtract = 0x8,
    Ext_EXT_secondary_color = 0x10,
    Ext_EXT_bgra = 0x20,
    Ext_EXT_abgr = 0x40,
    Ext_ARB_multitexture = 0x80,
    Ext_ARB_texture_compression = 0x100,
    Ext_ARB_texture_border_clamp = 0x200,
    Ext_SGIS_generate_mipmap = 0x400,
    Ext_EXT_texture_filter_anisotropic = 0x800,
    Ext_EXT_texture_env_add = 0x1000,
    Ext_EXT_texture_env_dot3 = 0x2000,
    Ext_ARB_texture_env_dot3 = 0x4000,
    Ext_ARB_texture_env_combine = 0x8000,
    Ext_EXT_texture_env_combine = 0x10000,
    Ext_ATI_texture_env_combine3 = 0x20000,
    Ext_NV_texture_env_combine4 = 0x40000,
    Ext_NV_register_combiners = 0x80000,
    /// Not an extension: asks uploads for the cached-storage hint. Never
    /// probed; a no-op on this platform (the hint is Apple's).
    Ext_StorageHint = 0x2000000,
};
Q_DECLARE_FLAGS(Extensions, eExtensions)
Q_DECLARE_OPERATORS_FOR_FLAGS(Extensions)

/// Whether `name` is one whole blank-separated token of `extensionString`
/// (exact, case-sensitive). A miss writes "OGL extention '<name>' not
/// found\n" as a critical line unless `quiet`.
bool HasExtention(const char* name, const char* extensionString, bool quiet);

/// The entry point of the current context named `name`; null without a
/// current context or when the driver lacks it.
void* oglGetProcAddress(const char* name);

/// One loader: the extension bit, its name and whether it loaded. Each
/// loader checks the name against the extension string (logging a miss
/// unless quiet), then looks up its entry points in order; the first
/// missing one ends it with false.
using Loader = bool (*)(const char* extensionString, bool quiet);
struct sExtensionLoader {
    eExtensions bit;
    const char* name;
    Loader load;
};
/// The loader of a bit; null for bits without one (Ext_StorageHint).
const sExtensionLoader* loaderOf(eExtensions bit);

// Process-wide entry points used by the view.
using PFN_ActiveTexture = void(APIENTRY*)(GLenum);
using PFN_MultiTexCoord2f = void(APIENTRY*)(GLenum, GLfloat, GLfloat);
extern PFN_ActiveTexture glActiveTextureARB;
extern PFN_ActiveTexture glClientActiveTextureARB;
extern PFN_MultiTexCoord2f glMultiTexCoord2fARB;

} // namespace Tavil::GPU::OGL
