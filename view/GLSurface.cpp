/*
 * Turns the window's update, expose and resize events into calls on the context, which does the
 * drawing.
 */
#include "view/GLSurface.h"

#include "view/Context.h"
#include "view/GPUWidget.h"

#include <QResizeEvent>

namespace Tavil::GPU::OGL {

GLSurface::GLSurface(cContext* context) : m_context(context)
{
    setSurfaceType(QSurface::OpenGLSurface);
    // Input and focus belong to the GPU widget underneath.
    setFlags(flags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
}

QOpenGLContext* GLSurface::context() const
{
    return m_context->glContext();
}

bool GLSurface::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        m_context->RenderFrame(false);
        return true;
    }
    return QWindow::event(event);
}

void GLSurface::exposeEvent(QExposeEvent*)
{
    // Qt also sends this event when the window becomes hidden, and then there is nothing to show.
    if (!isExposed())
        return;
    // Must come before RenderFrame, or that cycle could still count on the old frame.
    m_context->FrameLost();
    m_context->RenderFrame(false);
}

void GLSurface::resizeEvent(QResizeEvent* event)
{
    m_context->FrameLost();
    m_context->SurfaceResized(event->size().width(), event->size().height());
}

} // namespace Tavil::GPU::OGL
