#pragma once
// Texture-environment combine set-ups of the fixed-function pipeline. The
// ARB and EXT forms of the extension share every value, so one form serves
// both; which one the card named does not change what is sent.
//
// GUI thread, with a view context current.

#include <qopengl.h>

namespace Tavil::GPU::OGL {

/// One argument: its source (GL_TEXTURE, kConstant, kPrimaryColor,
/// kPrevious) and operand (GL_SRC_COLOR ... GL_ONE_MINUS_SRC_ALPHA).
struct sTecArgument {
    GLenum source;
    GLenum operand;
};

/// One function: operator (GL_REPLACE, GL_MODULATE, kInterpolate ...) and
/// its arguments. Alpha operands are written in colour terms and mapped.
struct sTecState {
    GLenum op;
    sTecArgument arg0;
    sTecArgument arg1 = {0x8578, GL_SRC_COLOR};
    sTecArgument arg2 = {0x8578, GL_SRC_COLOR};
};

/// Sets the active unit's environment to COMBINE with the two functions.
void applyCombine(const sTecState& rgb, const sTecState& alpha);

} // namespace Tavil::GPU::OGL
