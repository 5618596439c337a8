#include "view/Context.h"

#include "view/GLSurface.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <vector>

namespace Tavil::GPU::OGL {

QSurfaceFormat surfaceFormatOf(const sDisplayMode& mode)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(mode.depthBits > 0 ? mode.depthBits : 0);
    format.setStencilBufferSize(mode.stencilBits > 0 ? mode.stencilBits : 0);
    format.setSwapInterval(mode.swapInterval());
    return format;
}

// ---- context stack ----------------------------------------------------

namespace {
std::vector<sContextInfo>& contextStack()
{
    static std::vector<sContextInfo> stack;
    return stack;
}
} // namespace

void PushContext(cContext* context)
{
    auto& stack = contextStack();
    if (!stack.empty()) {
        if (stack.back().context == context) {
            context->DoCurrentContext();
            ++stack.back().count;
            return;
        }
        stack.back().context->DoneCurrent();
    }
    if (context) {
        context->DoCurrentContext();
        stack.push_back({context, 1});
    }
}

void PopContext()
{
    auto& stack = contextStack();
    if (stack.empty())
        return;
    if (stack.back().count > 1) {
        --stack.back().count;
    } else {
        stack.back().context->DoDefaultContext();
        stack.pop_back();
    }
    if (!stack.empty())
        stack.back().context->DoCurrentContext();
}

cContext* GetActiveContext()
{
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back().context;
}

// ---- context ----------------------------------------------------------

cContext::cContext(const sDisplayMode& mode, GPUWidget* widget) : m_widget(widget), m_mode(mode) {}

cContext::~cContext()
{
    if (!m_monotoneCache.IsEmpty()) {
        qCritical("MonotoneCache has texture object\n");
        // Delete the names in this context, never in whichever is current.
        if (hasHandle()) {
            m_surface->makeCurrent();
            m_monotoneCache.Clear();
            m_surface->doneCurrent();
        }
    }
    // A context destroyed while on the stack leaves it entirely.
    auto& stack = contextStack();
    for (auto it = stack.begin(); it != stack.end();)
        it = it->context == this ? stack.erase(it) : it + 1;
    delete m_surface;
    if (!stack.empty())
        stack.back().context->DoCurrentContext();
}

bool cContext::Create(cContext* /*previous*/)
{
    tGPUCaps& caps = getGPUCaps();
    if (caps.state <= 0) {
        SetAndPrintError(QStringLiteral("OGL::Create: OGL Extentions don't initialized"), true);
        return false;
    }
    if (m_mode.colorBits < 16)
        m_mode.colorBits = 16;
    CheckDepthStencil(m_mode);
    m_surface = new GLSurface(this, m_widget);
    m_surface->setFormat(surfaceFormatOf(m_mode));
    m_surface->setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    m_surface->setGeometry(m_widget->rect());
    m_surface->show();
    return true;
}

bool cContext::hasHandle() const
{
    return m_surface && m_surface->context() && m_surface->isValid();
}

bool cContext::hasDepthBuffer() const
{
    return hasHandle() && m_surface->format().depthBufferSize() > 0;
}

bool cContext::MakeCurrent()
{
    PushContext(this);
    return true;
}

void cContext::DoneCurrent()
{
    if (GetActiveContext() == this)
        PopContext();
}

void cContext::DoCurrentContext()
{
    if (hasHandle() && QOpenGLContext::currentContext() != m_surface->context())
        m_surface->makeCurrent();
}

void cContext::DoDefaultContext()
{
    // Inside the toolkit's own GL callback the context must stay current.
    if (inSurfaceCallback == 0 && hasHandle() && QOpenGLContext::currentContext() == m_surface->context())
        m_surface->doneCurrent();
}

bool cContext::BeginScene()
{
    if (!hasHandle())
        return false;
    m_inScene = true;
    return true;
}

void cContext::EndScene()
{
    if (hasHandle() && m_inScene)
        m_inScene = false;
}

void cContext::ChangeBackBufferSize(int width, int height)
{
    m_mode.width = width;
    m_mode.height = height;
}

void cContext::OnCleanupGPU(bool keep)
{
    if (!keep)
        m_monotoneCache.Clear();
}

tGPUCaps& cContext::getGPUCaps() const
{
    return m_widget->getGPUCaps();
}

void cContext::SetAndPrintError(const QString& text, bool skipAGL) const
{
    OGL::SetAndPrintError(getGPUCaps(), text, skipAGL);
}

// ---- temporary context ------------------------------------------------

cTempContext::cTempContext(int screen) : m_screen(screen)
{
    tGPUCaps& caps = tGPUCaps::Get(screen);
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(surfaceFormatOf(sDisplayMode()));
    m_surface->create();
    if (!m_surface->isValid()) {
        SetAndPrintError(caps, QStringLiteral("Can't OGL::TempContext->aglChoosePixelFormat"), false);
        return;
    }
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(surfaceFormatOf(sDisplayMode()));
    if (!m_context->create() || !m_context->makeCurrent(m_surface.get())) {
        SetAndPrintError(caps, QStringLiteral("Can't OGL::TempContext->aglCreateContext"), false);
        return;
    }
    m_valid = true;
}

cTempContext::~cTempContext()
{
    if (m_context && QOpenGLContext::currentContext() == m_context.get())
        m_context->doneCurrent();
    m_context.reset();
    m_surface.reset();
    if (cContext* active = GetActiveContext())
        active->DoCurrentContext();
}

// ---- error report -----------------------------------------------------

void SetAndPrintError(tGPUCaps& caps, const QString& text, bool /*skipAGL*/)
{
    QString message;
    if (caps.state != 1) {
        message = QStringLiteral("ERROR: %1%2\n").arg(text, QString());
        // Kept for a widget that ends up without any context: it shows it.
        caps.errorText = message;
    } else {
        message = QStringLiteral("ERROR: %1%2\nVideocard: %3 ( %4 : %5 )\n")
                      .arg(text, QString(), caps.glVendor, caps.glRenderer, caps.glVersion);
        caps.errorText = message;
    }
    qCritical("%s", qPrintable(message));
}

// ---- surface ----------------------------------------------------------

GLSurface::GLSurface(cContext* context, GPUWidget* parent) : QOpenGLWidget(parent), m_context(context)
{
    // Input belongs to the GPU widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void GLSurface::initializeGL()
{
    GPUWidget* owner = m_context->widget();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, owner, [owner] { owner->surfaceContextLost(); },
            Qt::DirectConnection);
}

void GLSurface::resizeGL(int width, int height)
{
    ++m_context->inSurfaceCallback;
    m_context->widget()->surfaceResized(width, height);
    --m_context->inSurfaceCallback;
}

void GLSurface::paintGL()
{
    ++m_context->inSurfaceCallback;
    m_context->widget()->UpdateGPU();
    --m_context->inSurfaceCallback;
}

} // namespace Tavil::GPU::OGL
