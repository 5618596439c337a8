#include "view/GL.h"

#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>

namespace Tavil::GPU::OGL {

QOpenGLFunctions_1_3* gl()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    // The factory keeps one table per context, so this is a lookup.
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_3>(context);
}

} // namespace Tavil::GPU::OGL
