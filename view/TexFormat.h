#pragma once
// The eight texel formats of the view's textures and their OpenGL triples.

namespace Tavil::GPU {

enum eTexFormat : int {
    TexFmt_A8 = 0,
    TexFmt_L8 = 1,
    TexFmt_L8A8 = 2,
    TexFmt_RGB565 = 3,
    TexFmt_BGRA5551 = 4,
    TexFmt_BGRA4444 = 5,
    /// B, G, R and a byte that carries nothing; uploaded as 7 with it at 255.
    TexFmt_BGRX8 = 6,
    /// B, G, R, A: the 32-bit word 0xAARRGGBB.
    TexFmt_BGRA8 = 7,
    TexFmt_None = 8,
};

enum eTexAddr : int {
    TexAddr_Repeat = 0,
    TexAddr_Clamp = 1,
};

enum eTexFilter : int {
    TexFilter_Nearest = 0,
    TexFilter_Linear = 1,
    TexFilter_LinearMip = 2,
    TexFilter_NotSet = 3,
};

/// Bytes per texel: 1 for 0 and 1, 2 for 2 to 5, 4 for 6 and 7, else 0.
int TexPixelSize(eTexFormat format);
/// True for 0, 2, 4, 5 and 7.
bool HasTextureAlpha(eTexFormat format);

namespace OGL {
/// The upload triple and pixel size of a format; a value above 7 logs
/// "unknown the texture format: %d\n" and leaves the outputs untouched.
void glGetColorFormat(eTexFormat format, int& internalFormat, unsigned& pixelFormat, unsigned& pixelType,
                      int& pixelSize);
/// The minification or magnification filter value of OpenGL for a filter.
int glMinFilterOf(eTexFilter filter, bool mipmapped);
int glMagFilterOf(eTexFilter filter);
} // namespace OGL

} // namespace Tavil::GPU
