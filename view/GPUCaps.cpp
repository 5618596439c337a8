/*
 * Keeps records of what the graphics card can do and fills them by querying a temporary GL
 * context. Get only creates a record and hands out a reference; the measuring is done by Init.
 * Init starts from the requested extensions, drops those whose probe fails, and reads the limits
 * tied to an extension only if its bit survived. The state is -1 from the start of Init and
 * becomes 1 only at its end, so every early return leaves a failed record.
 */
#include "view/GPUCaps.h"

#include "core/SmartPtr.h"
#include "view/Context.h"
#include "view/GL.h"

#include <QGuiApplication>
#include <QScreen>

#include <map>

namespace Tavil::GPU {

namespace {

// Every index resolves to the primary screen; only a wrong one is logged.
int resolveScreen(int screen)
{
    // With two screens, 0, 1 and -1 pass silently, while 2 or -2 is logged.
    const int count = static_cast<int>(QGuiApplication::screens().size());
    if (screen != -1 && (screen < 0 || screen > count - 1))
        qCritical("Invalid screen index: %d, switch to parimary screen\n", screen);
    // indexOf gives -1 when there is no primary screen; index 0 then stands in, so callers always
    // get a usable key.
    const int primary = static_cast<int>(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
    return primary < 0 ? 0 : primary;
}

std::map<int, SmartPtr<tGPUCaps>>& records()
{
    // Destroyed at exit; records are never replaced or removed before.
    static std::map<int, SmartPtr<tGPUCaps>> map;
    return map;
}

// Probes one extension bit when it is asked for; a failed probe clears it.
void probe(OGL::Extensions& flags, OGL::eExtensions bit, const char* extensionString, bool quiet)
{
    if (!flags.testFlag(bit))
        return;
    const OGL::sExtensionLoader* loader = OGL::loaderOf(bit);
    // A bit without a loader counts as unsupported, just like one whose loader fails.
    if (!loader || !loader->load(extensionString, quiet))
        flags &= ~OGL::Extensions(bit);
}

} // namespace

tGPUCaps& tGPUCaps::Get(int screen)
{
    // The key is the primary screen's index at the time of the call, so if that index changes, a
    // later call can return a different, still unmeasured record.
    const int index = resolveScreen(screen);
    auto& map = records();
    auto found = map.find(index);
    if (found == map.end())
        found = map.emplace(index, SmartPtr<tGPUCaps>(new tGPUCaps(index))).first;
    return *found->second;
}

sVideoMode tGPUCaps::VideoMode(int screen)
{
    // Called only for its log message; the mode is read from the primary screen in any case.
    resolveScreen(screen);
    sVideoMode mode;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return mode;
    const QRect geometry = primary->geometry();
    // QRect::right() is left + width - 1, hence the + 1: a screen 1920 wide at left 0 has right
    // 1919, and 1919 - 0 + 1 = 1920.
    mode.width = geometry.right() - geometry.left() + 1;
    mode.height = geometry.bottom() - geometry.top() + 1;
    mode.colorBits = primary->depth();
    channelBitsOfDepth(mode);
    return mode;
}

bool tGPUCaps::Init(OGL::Extensions requested)
{
    using namespace OGL;
    state = -1;
    glRenderer.clear();
    glVendor.clear();
    glVersion.clear();
    errorText.clear();
    for (bool& supported : textureFormatSupported)
        supported = false;

    // A local that has to outlive every query below, since they all need a current context; it is
    // destroyed on each way out.
    cTempContext temporary(screen);
    if (!temporary.isValid())
        return false;
    QOpenGLFunctions_1_3* f = gl();
    // A missing function table and a missing string both end up as null here, so one test covers
    // both.
    const char* extensionString = f ? reinterpret_cast<const char*>(f->glGetString(GL_EXTENSIONS)) : nullptr;
    if (!extensionString) {
        qCritical("Problems getting GL extension string using glGetString\n");
        return false;
    }
    glVersion = QString::fromLatin1(reinterpret_cast<const char*>(f->glGetString(GL_VERSION)));
    glVendor = QString::fromLatin1(reinterpret_cast<const char*>(f->glGetString(GL_VENDOR)));
    glRenderer = QString::fromLatin1(reinterpret_cast<const char*>(f->glGetString(GL_RENDERER)));

    // Narrowed in a local copy; the record's own extensions change only when the whole measurement
    // succeeds.
    Extensions flags = requested;
    for (eExtensions bit : {Ext_NV_blend_square, Ext_EXT_blend_color, Ext_EXT_blend_minmax, Ext_EXT_blend_subtract,
                            Ext_EXT_secondary_color, Ext_EXT_bgra, Ext_EXT_abgr})
        probe(flags, bit, extensionString, false);
    f->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // The value that stands without multitexture, as the query below is then skipped.
    maxTextureUnits = 1;
    probe(flags, Ext_ARB_multitexture, extensionString, false);
    if (flags.testFlag(Ext_ARB_multitexture))
        f->glGetIntegerv(kMaxTextureUnitsARB, &maxTextureUnits);
    for (eExtensions bit : {Ext_ARB_texture_compression, Ext_ARB_texture_border_clamp, Ext_SGIS_generate_mipmap})
        probe(flags, bit, extensionString, false);
    maxAnisotropy = 1;
    probe(flags, Ext_EXT_texture_filter_anisotropic, extensionString, false);
    if (flags.testFlag(Ext_EXT_texture_filter_anisotropic))
        f->glGetIntegerv(kMaxAnisotropyEXT, &maxAnisotropy);

    // Both wishes are noted before probing, because a failed probe clears its bit.
    const bool wantsArb = flags.testFlag(Ext_ARB_texture_env_combine);
    const bool wantsExt = flags.testFlag(Ext_EXT_texture_env_combine);
    if (wantsArb || wantsExt) {
        // When both forms are requested either one will do, so the single probes run with the
        // quiet flag and only the loss of both is reported here. When one is requested, its probe
        // runs without that flag.
        const bool both = wantsArb && wantsExt;
        probe(flags, Ext_EXT_texture_env_combine, extensionString, both);
        probe(flags, Ext_ARB_texture_env_combine, extensionString, both);
        if (both && !flags.testFlag(Ext_ARB_texture_env_combine) && !flags.testFlag(Ext_EXT_texture_env_combine))
            qCritical("OGL extention XXX_texture_env_combine not found\n");
    }
    for (eExtensions bit : {Ext_EXT_texture_env_add, Ext_EXT_texture_env_dot3, Ext_ARB_texture_env_dot3,
                            Ext_ATI_texture_env_combine3, Ext_NV_texture_env_combine4, Ext_NV_register_combiners})
        probe(flags, bit, extensionString, false);

    f->glGetFloatv(GL_LINE_WIDTH_RANGE, lineWidthRange);
    f->glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &lineWidthGranularity);

    // Format 6 is never probed: it is always uploaded as format 7.
    for (eTexFormat format : {TexFmt_A8, TexFmt_L8, TexFmt_L8A8, TexFmt_RGB565, TexFmt_BGRA5551, TexFmt_BGRA4444,
                              TexFmt_BGRA8}) {
        int internalFormat = 0;
        unsigned pixelFormat = 0;
        unsigned pixelType = 0;
        int pixelSize = 0;
        glGetColorFormat(format, internalFormat, pixelFormat, pixelType, pixelSize);
        // The proxy target allocates no texture and uploads nothing. It only tests whether the
        // driver would accept the format: the width read back is 16 if so and 0 if not.
        f->glTexImage2D(GL_PROXY_TEXTURE_2D, 0, internalFormat, 16, 16, 0, pixelFormat, pixelType, nullptr);
        GLint width = 0;
        f->glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        textureFormatSupported[format] = width != 0;
    }
    state = 1;
    extensions = flags;
    return true;
}

} // namespace Tavil::GPU
