/*
 * Looks up the byte size, alpha presence and OpenGL upload values of a texel format, and turns
 * filter settings into GL filter values. Nothing here calls OpenGL, so no context is needed. The
 * size switch, the alpha mask and the triple table all depend on the numeric values of eTexFormat
 * and must change together with it.
 */
#include "view/TexFormat.h"

#include <QtGlobal>

#include <qopengl.h>

namespace Tavil::GPU {

int TexPixelSize(eTexFormat format)
{
    switch (format) {
    case TexFmt_A8:
    case TexFmt_L8: return 1;
    case TexFmt_L8A8:
    case TexFmt_RGB565:
    case TexFmt_BGRA5551:
    case TexFmt_BGRA4444: return 2;
    case TexFmt_BGRX8:
    case TexFmt_BGRA8: return 4;
    default: return 0;
    }
}

bool HasTextureAlpha(eTexFormat format)
{
    // Bit n of the mask stands for format n: 0xB5 >> 5 is 5, whose low bit is 1, so format 5 has
    // alpha; 0xB5 >> 6 is 2, so format 6 has none.
    return format >= 0 && format < 8 && ((0xB5u >> format) & 1u) != 0;
}

namespace OGL {

void glGetColorFormat(eTexFormat format, int& internalFormat, unsigned& pixelFormat, unsigned& pixelType,
                      int& pixelSize)
{
    struct sTriple {
        int internal;
        unsigned format;
        unsigned type;
    };
    // Indexed by the format value, so the rows must keep the enum's order.
    static const sTriple kTriples[8] = {
        {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE},
        {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
        {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
        {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
        {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
        {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
        {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    };
    // Because the outputs stay as they were, cTexture2D::upload presets pixelSize to 0 and takes a
    // remaining 0 as failure.
    if (format < 0 || format > 7) {
        qCritical("unknown the texture format: %d\n", static_cast<int>(format));
        return;
    }
    internalFormat = kTriples[format].internal;
    pixelFormat = kTriples[format].format;
    pixelType = kTriples[format].type;
    pixelSize = TexPixelSize(format);
}

int glMinFilterOf(eTexFilter filter, bool mipmapped)
{
    switch (filter) {
    case TexFilter_Linear: return mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    case TexFilter_LinearMip: return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    // TexFilter_NotSet also ends here and acts as nearest.
    default: return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    }
}

int glMagFilterOf(eTexFilter filter)
{
    return filter == TexFilter_Linear || filter == TexFilter_LinearMip ? GL_LINEAR : GL_NEAREST;
}

} // namespace OGL
} // namespace Tavil::GPU
