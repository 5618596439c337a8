/*
 * Looks up, once per context, the GLX calls that copy rectangles from the back buffer to the
 * window, and shows frames with them or by a swap. Init decides which: m_copy is set only when
 * both entry points and the extension were found, and Present tests that one pointer. A presenter
 * that was never initialised therefore swaps.
 */
#include "view/FramePresenter.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtGui/qopenglcontext_platform.h>

#include <cstring>

namespace Tavil::GPU::OGL {

namespace {

bool partCopiesAllowed = true;

#if QT_CONFIG(xcb_glx_plugin)
// GLX_SCREEN, the attribute of glXQueryContext that names the context's screen.
constexpr int kGlxScreen = 0x800C;

// A bare strstr would also accept a longer name that merely contains the word, so both neighbours
// must be a space or an end of the list. At the list's start the first test short-circuits, so
// at[-1] is never read there. A null list gives false.
bool hasWord(const char* list, const char* word)
{
    const std::size_t length = std::strlen(word);
    for (const char* at = list; at && (at = std::strstr(at, word)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}
#endif

} // namespace

void FramePresenter::AllowPartCopies(bool allow)
{
    partCopiesAllowed = allow;
}

void FramePresenter::Init(QOpenGLContext* context)
{
    // Cleared first, so that each early return below leaves the swap in force, even when Init runs
    // again for another context.
    m_display = nullptr;
    m_copy = nullptr;
    m_currentDrawable = nullptr;
    if (!partCopiesAllowed)
        return;
#if QT_CONFIG(xcb_glx_plugin)
    auto* glx = context ? context->nativeInterface<QNativeInterface::QGLXContext>() : nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!glx || !x11 || !x11->display())
        return;
    using QueryContext = int (*)(Display*, GLXContext, int, int*);
    using QueryExtensions = const char* (*)(Display*, int);
    const auto query = reinterpret_cast<QueryContext>(context->getProcAddress("glXQueryContext"));
    const auto extensions = reinterpret_cast<QueryExtensions>(context->getProcAddress("glXQueryExtensionsString"));
    int screen = 0;
    // glXQueryContext returns 0 on success.
    if (!query || !extensions || query(x11->display(), glx->nativeContext(), kGlxScreen, &screen) != 0)
        return;
    // The entry point may exist for a screen whose driver lacks the copy.
    if (!hasWord(extensions(x11->display(), screen), "GLX_MESA_copy_sub_buffer"))
        return;
    m_copy = reinterpret_cast<CopySubBuffer>(context->getProcAddress("glXCopySubBufferMESA"));
    m_currentDrawable = reinterpret_cast<CurrentDrawable>(context->getProcAddress("glXGetCurrentDrawable"));
    // Present needs the drawable for each copy, so one entry point without the other is of no use.
    if (!m_currentDrawable)
        m_copy = nullptr;
    m_display = x11->display();
#else
    Q_UNUSED(context);
#endif
}

bool FramePresenter::Present(QOpenGLContext* context, QWindow* window, const std::vector<QRect>& parts) const
{
    if (!m_copy) {
        context->swapBuffers(window);
        return false;
    }
    const unsigned long drawable = m_currentDrawable();
    // Parts are in device pixels but the window's height is logical. At height 600 and ratio 1.5
    // this gives 900, and a part with y 100 and height 50 is copied from row 900 - 100 - 50 = 750.
    const int height = qRound(window->height() * window->devicePixelRatio());
    // The copy counts rows from the bottom, as GL does.
    for (const QRect& part : parts)
        m_copy(m_display, drawable, part.x(), height - part.y() - part.height(), part.width(), part.height());
    return true;
}

} // namespace Tavil::GPU::OGL
