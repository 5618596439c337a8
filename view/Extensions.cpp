/*
 * Finds out which OpenGL extensions the current context offers and fetches their entry points. A
 * caller takes the loader for a flag bit from loaderOf() and runs it with the extension string;
 * the loader first looks for its name in that string and then, if it has entry points, resolves
 * them through oglGetProcAddress(). Results go to process-wide slots: three named pointers for
 * multitexturing and the g_unused array for the rest. A context must be current while a loader
 * with entry points runs, otherwise its first lookup returns null and the loader reports false.
 */
#include "view/Extensions.h"

#include <QOpenGLContext>
#include <QString>

#include <cstring>

namespace Tavil::GPU::OGL {

// These three are filled by init_GL_ARB_multitexture() in table order, so a load that fails
// partway can leave some set and others null. If glMultiTexCoord1fARB were missing, the first two
// would hold addresses and glMultiTexCoord2fARB would stay null. Go by the loader's result, not by
// one non-null pointer.
PFN_ActiveTexture glActiveTextureARB = nullptr;
PFN_ActiveTexture glClientActiveTextureARB = nullptr;
PFN_MultiTexCoord2f glMultiTexCoord2fARB = nullptr;

// Walks the string token by token instead of using a substring search, because extension names can
// be prefixes of one another. Searching for "GL_EXT_texture" (14 characters) in
// "GL_EXT_texture_env_add" (22) must fail, and a plain strstr would report a hit. A null name or
// string skips the walk and counts as a miss.
bool HasExtention(const char* name, const char* extensionString, bool quiet)
{
    if (extensionString && name) {
        const std::size_t nameLength = std::strlen(name);
        const char* p = extensionString;
        while (*p) {
            // Runs of blanks are skipped, so leading and doubled separators do no harm. After a
            // trailing blank the token comes out with length 0, which the comparison below
            // rejects; without that test an empty name would match there.
            while (*p == ' ')
                ++p;
            const char* start = p;
            while (*p && *p != ' ')
                ++p;
            const std::size_t length = static_cast<std::size_t>(p - start);
            // Lengths are compared first, so memcmp reads exactly one token and never runs past
            // its end.
            if (length != 0 && length == nameLength && std::memcmp(start, name, length) == 0)
                return true;
        }
    }
    if (!quiet)
        qCritical("%s", qPrintable(QStringLiteral("OGL extention '%1' not found\n").arg(QString::fromLatin1(name))));
    return false;
}

void* oglGetProcAddress(const char* name)
{
    // Addresses are looked up in whichever context is current on the calling thread, and on some
    // platforms they are valid for that context only.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

namespace {

// Looks up each name in order into its pointer; false at the first miss
// (pointers stored before it keep their values).
struct sEntry {
    const char* name;
    // Address of the slot to fill. Typed function pointers are passed through a cast to void**, so
    // one table type serves all signatures.
    void** pointer;
};

// N is deduced from the table, so a row can be added to an entry list without changing a count
// anywhere.
template <std::size_t N>
bool loadEntries(const sEntry (&entries)[N])
{
    for (const sEntry& entry : entries) {
        void* address = oglGetProcAddress(entry.name);
        if (!address)
            return false;
        *entry.pointer = address;
    }
    return true;
}

// Entry points the view loads but never calls keep their own slots here, so
// that a loader fails exactly when the driver lacks one of them.
void* g_unused[64] = {};

// The name is a template argument, which turns each instantiation into a plain function that fits
// the Loader pointer type. It serves extensions that add only enums or behaviour and have no
// functions to resolve.
template <const char* Name>
bool loadNameOnly(const char* extensionString, bool quiet)
{
    return HasExtention(Name, extensionString, quiet);
}

// A string literal cannot be a template argument, so each name gets an array of its own:
// GL_EXT_bgra becomes k_GL_EXT_bgra holding "GL_EXT_bgra". The argument is used only with # and
// ##, which keep it from being macro-expanded. GL headers commonly define such names as 1, so
// passing it through another macro layer first would produce k_1 and "1".
#define LUMBRA_EXT_NAME(id) constexpr char k_##id[] = #id;
LUMBRA_EXT_NAME(GL_NV_blend_square)
LUMBRA_EXT_NAME(GL_EXT_blend_color)
LUMBRA_EXT_NAME(GL_EXT_blend_minmax)
LUMBRA_EXT_NAME(GL_EXT_blend_subtract)
LUMBRA_EXT_NAME(GL_EXT_secondary_color)
LUMBRA_EXT_NAME(GL_EXT_bgra)
LUMBRA_EXT_NAME(GL_EXT_abgr)
LUMBRA_EXT_NAME(GL_ARB_multitexture)
LUMBRA_EXT_NAME(GL_ARB_texture_compression)
LUMBRA_EXT_NAME(GL_ARB_texture_border_clamp)
LUMBRA_EXT_NAME(GL_SGIS_generate_mipmap)
LUMBRA_EXT_NAME(GL_EXT_texture_filter_anisotropic)
LUMBRA_EXT_NAME(GL_EXT_texture_env_add)
LUMBRA_EXT_NAME(GL_EXT_texture_env_dot3)
LUMBRA_EXT_NAME(GL_ARB_texture_env_dot3)
LUMBRA_EXT_NAME(GL_ARB_texture_env_combine)
LUMBRA_EXT_NAME(GL_EXT_texture_env_combine)
LUMBRA_EXT_NAME(GL_ATI_texture_env_combine3)
LUMBRA_EXT_NAME(GL_NV_texture_env_combine4)
LUMBRA_EXT_NAME(GL_NV_register_combiners)
#undef LUMBRA_EXT_NAME

bool init_GL_EXT_blend_color(const char* extensions, bool quiet)
{
    // The name check has to come before the lookup, since a driver may return a non-null address
    // for a function whose extension it does not support.
    if (!HasExtention(k_GL_EXT_blend_color, extensions, quiet))
        return false;
    const sEntry entries[] = {{"glBlendColorEXT", &g_unused[0]}};
    return loadEntries(entries);
}

bool init_GL_EXT_blend_minmax(const char* extensions, bool quiet)
{
    if (!HasExtention(k_GL_EXT_blend_minmax, extensions, quiet))
        return false;
    const sEntry entries[] = {{"glBlendEquationEXT", &g_unused[1]}};
    return loadEntries(entries);
}

// All three functions must resolve. A driver that advertises the name but lacks one of them makes
// the loader return false.
bool init_GL_EXT_secondary_color(const char* extensions, bool quiet)
{
    if (!HasExtention(k_GL_EXT_secondary_color, extensions, quiet))
        return false;
    const sEntry entries[] = {{"glSecondaryColorPointerEXT", &g_unused[2]},
                              {"glSecondaryColor3fEXT", &g_unused[3]},
                              {"glSecondaryColor3fvEXT", &g_unused[4]}};
    return loadEntries(entries);
}

bool init_GL_ARB_multitexture(const char* extensions, bool quiet)
{
    if (!HasExtention(k_GL_ARB_multitexture, extensions, quiet))
        return false;
    // The three pointers the view uses go to their typed globals, the other seven to g_unused
    // slots 5 to 11. Keep slot numbers distinct across loaders, or one would overwrite the address
    // stored by another.
    const sEntry entries[] = {{"glActiveTextureARB", reinterpret_cast<void**>(&glActiveTextureARB)},
                              {"glClientActiveTextureARB", reinterpret_cast<void**>(&glClientActiveTextureARB)},
                              {"glMultiTexCoord1fARB", &g_unused[5]},
                              {"glMultiTexCoord1fvARB", &g_unused[6]},
                              {"glMultiTexCoord2fARB", reinterpret_cast<void**>(&glMultiTexCoord2fARB)},
                              {"glMultiTexCoord2fvARB", &g_unused[7]},
                              {"glMultiTexCoord3fARB", &g_unused[8]},
                              {"glMultiTexCoord3fvARB", &g_unused[9]},
                              {"glMultiTexCoord4fARB", &g_unused[10]},
                              {"glMultiTexCoord4fvARB", &g_unused[11]}};
    return loadEntries(entries);
}

bool init_GL_ARB_texture_compression(const char* extensions, bool quiet)
{
    if (!HasExtention(k_GL_ARB_texture_compression, extensions, quiet))
        return false;
    const sEntry entries[] = {{"glCompressedTexImage3DARB", &g_unused[12]},
                              {"glCompressedTexImage2DARB", &g_unused[13]},
                              {"glCompressedTexImage1DARB", &g_unused[14]},
                              {"glCompressedTexSubImage3DARB", &g_unused[15]},
                              {"glCompressedTexSubImage2DARB", &g_unused[16]},
                              {"glCompressedTexSubImage1DARB", &g_unused[17]},
                              {"glGetCompressedTexImageARB", &g_unused[18]}};
    return loadEntries(entries);
}

bool init_GL_NV_register_combiners(const char* extensions, bool quiet)
{
    if (!HasExtention(k_GL_NV_register_combiners, extensions, quiet))
        return false;
    const sEntry entries[] = {{"glCombinerParameterfvNV", &g_unused[20]},
                              {"glCombinerParameterivNV", &g_unused[21]},
                              {"glCombinerParameterfNV", &g_unused[22]},
                              {"glCombinerParameteriNV", &g_unused[23]},
                              {"glCombinerInputNV", &g_unused[24]},
                              {"glCombinerOutputNV", &g_unused[25]},
                              {"glFinalCombinerInputNV", &g_unused[26]},
                              {"glGetCombinerInputParameterfvNV", &g_unused[27]},
                              {"glGetCombinerInputParameterivNV", &g_unused[28]},
                              {"glGetCombinerOutputParameterfvNV", &g_unused[29]},
                              {"glGetCombinerOutputParameterivNV", &g_unused[30]},
                              {"glGetFinalCombinerInputParameterfvNV", &g_unused[31]},
                              {"glGetFinalCombinerInputParameterivNV", &g_unused[32]}};
    return loadEntries(entries);
}

// Ties each flag bit to its name and loader. Row order has no effect because loaderOf() searches
// by bit, but the name in a row must be the one its loader checks, as nothing compares the two.
const sExtensionLoader kLoaders[] = {
    {Ext_NV_blend_square, k_GL_NV_blend_square, &loadNameOnly<k_GL_NV_blend_square>},
    {Ext_EXT_blend_color, k_GL_EXT_blend_color, &init_GL_EXT_blend_color},
    {Ext_EXT_blend_minmax, k_GL_EXT_blend_minmax, &init_GL_EXT_blend_minmax},
    {Ext_EXT_blend_subtract, k_GL_EXT_blend_subtract, &loadNameOnly<k_GL_EXT_blend_subtract>},
    {Ext_EXT_secondary_color, k_GL_EXT_secondary_color, &init_GL_EXT_secondary_color},
    {Ext_EXT_bgra, k_GL_EXT_bgra, &loadNameOnly<k_GL_EXT_bgra>},
    {Ext_EXT_abgr, k_GL_EXT_abgr, &loadNameOnly<k_GL_EXT_abgr>},
    {Ext_ARB_multitexture, k_GL_ARB_multitexture, &init_GL_ARB_multitexture},
    {Ext_ARB_texture_compression, k_GL_ARB_texture_compression, &init_GL_ARB_texture_compression},
    {Ext_ARB_texture_border_clamp, k_GL_ARB_texture_border_clamp, &loadNameOnly<k_GL_ARB_texture_border_clamp>},
    {Ext_SGIS_generate_mipmap, k_GL_SGIS_generate_mipmap, &loadNameOnly<k_GL_SGIS_generate_mipmap>},
    {Ext_EXT_texture_filter_anisotropic, k_GL_EXT_texture_filter_anisotropic,
     &loadNameOnly<k_GL_EXT_texture_filter_anisotropic>},
    {Ext_EXT_texture_env_add, k_GL_EXT_texture_env_add, &loadNameOnly<k_GL_EXT_texture_env_add>},
    {Ext_EXT_texture_env_dot3, k_GL_EXT_texture_env_dot3, &loadNameOnly<k_GL_EXT_texture_env_dot3>},
    {Ext_ARB_texture_env_dot3, k_GL_ARB_texture_env_dot3, &loadNameOnly<k_GL_ARB_texture_env_dot3>},
    {Ext_ARB_texture_env_combine, k_GL_ARB_texture_env_combine, &loadNameOnly<k_GL_ARB_texture_env_combine>},
    {Ext_EXT_texture_env_combine, k_GL_EXT_texture_env_combine, &loadNameOnly<k_GL_EXT_texture_env_combine>},
    {Ext_ATI_texture_env_combine3, k_GL_ATI_texture_env_combine3, &loadNameOnly<k_GL_ATI_texture_env_combine3>},
    {Ext_NV_texture_env_combine4, k_GL_NV_texture_env_combine4, &loadNameOnly<k_GL_NV_texture_env_combine4>},
    {Ext_NV_register_combiners, k_GL_NV_register_combiners, &init_GL_NV_register_combiners},
};

} // namespace

// Matches the whole value, so pass exactly one flag. A combination such as 0x3 (blend_square and
// blend_color) equals no row and yields null. The returned pointer refers to the static table and
// is not to be freed.
const sExtensionLoader* loaderOf(eExtensions bit)
{
    for (const sExtensionLoader& loader : kLoaders)
        if (loader.bit == bit)
            return &loader;
    return nullptr;
}

} // namespace Tavil::GPU::OGL
