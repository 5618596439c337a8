#pragma once
// OpenGL 1.x of the current context, through the toolkit's compatibility
// function table, and the few enum values of extensions the system headers
// may lack. Every caller runs in the GUI thread with a view context current.

#include <QOpenGLFunctions_1_3>

namespace Tavil::GPU::OGL {

/// The GL 1.3 functions of the current context; null when no context is
/// current or it is not a compatibility context.
QOpenGLFunctions_1_3* gl();

// Extension enums (identical in the ARB and EXT forms of the combine
// extension, which is why one set serves both).
inline constexpr unsigned kMaxTextureUnitsARB = 0x84E2;
inline constexpr unsigned kMaxAnisotropyEXT = 0x84FF;
inline constexpr unsigned kTexture0ARB = 0x84C0;
inline constexpr unsigned kTexture1ARB = 0x84C1;
inline constexpr unsigned kCombine = 0x8570;
inline constexpr unsigned kCombineRGB = 0x8571;
inline constexpr unsigned kCombineAlpha = 0x8572;
inline constexpr unsigned kRGBScale = 0x8573;
inline constexpr unsigned kInterpolate = 0x8575;
inline constexpr unsigned kConstant = 0x8576;
inline constexpr unsigned kPrimaryColor = 0x8577;
inline constexpr unsigned kPrevious = 0x8578;
inline constexpr unsigned kSource0RGB = 0x8580;
inline constexpr unsigned kSource0Alpha = 0x8588;
inline constexpr unsigned kOperand0RGB = 0x8590;
inline constexpr unsigned kOperand0Alpha = 0x8598;
inline constexpr unsigned kGenerateMipmap = 0x8191;
inline constexpr unsigned kGenerateMipmapHint = 0x8192;

} // namespace Tavil::GPU::OGL
