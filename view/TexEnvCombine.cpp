/*
 * Sends one combine function for colour and one for alpha to the active texture unit. Each call
 * writes both operators, all three arguments and both scales, because this state stays in the unit
 * and values of an earlier set-up would otherwise remain. When gl() gives null, nothing is sent.
 */
#include "view/TexEnvCombine.h"

#include "view/GL.h"

namespace Tavil::GPU::OGL {

namespace {

GLenum alphaOperand(GLenum operand)
{
    // The alpha combiner accepts only alpha operands, so the colour ones are replaced by their
    // alpha counterparts and the rest pass through.
    if (operand == GL_SRC_COLOR)
        return GL_SRC_ALPHA;
    if (operand == GL_ONE_MINUS_SRC_COLOR)
        return GL_ONE_MINUS_SRC_ALPHA;
    return operand;
}

} // namespace

void applyCombine(const sTecState& rgb, const sTecState& alpha)
{
    QOpenGLFunctions_1_3* f = gl();
    if (!f)
        return;
    f->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, kCombine);
    const sTecArgument rgbArgs[3] = {rgb.arg0, rgb.arg1, rgb.arg2};
    const sTecArgument alphaArgs[3] = {alpha.arg0, alpha.arg1, alpha.arg2};
    f->glTexEnvi(GL_TEXTURE_ENV, kCombineRGB, static_cast<GLint>(rgb.op));
    for (unsigned i = 0; i < 3; ++i) {
        // The GL values for sources 0 to 2 are consecutive, as are those for the operands, so
        // adding i selects the argument.
        f->glTexEnvi(GL_TEXTURE_ENV, kSource0RGB + i, static_cast<GLint>(rgbArgs[i].source));
        f->glTexEnvi(GL_TEXTURE_ENV, kOperand0RGB + i, static_cast<GLint>(rgbArgs[i].operand));
    }
    f->glTexEnvf(GL_TEXTURE_ENV, kRGBScale, 1.0f);
    f->glTexEnvi(GL_TEXTURE_ENV, kCombineAlpha, static_cast<GLint>(alpha.op));
    for (unsigned i = 0; i < 3; ++i) {
        f->glTexEnvi(GL_TEXTURE_ENV, kSource0Alpha + i, static_cast<GLint>(alphaArgs[i].source));
        f->glTexEnvi(GL_TEXTURE_ENV, kOperand0Alpha + i, static_cast<GLint>(alphaOperand(alphaArgs[i].operand)));
    }
    f->glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
}

} // namespace Tavil::GPU::OGL
