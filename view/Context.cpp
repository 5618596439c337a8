/*
 * Creates a widget's OpenGL context with its window, decides which context is current, and runs
 * the draw cycles. RequestFrame merely posts an event, while RenderFrame lets the widget draw,
 * optionally reads the picture back and then presents it. During that cycle BeginScene, EndScene
 * and MarkDrawn leave their results in members that RenderFrame evaluates. A shared stack of
 * counted entries names the active context; RenderFrame and the temporary context switch the
 * current one without an entry and afterwards hand control back to the top of the stack. Create
 * has to succeed first, since most operations do nothing without a handle.
 */
#include "view/Context.h"

#include "view/GLSurface.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QWidget>

#include <vector>

namespace Tavil::GPU::OGL {

QSurfaceFormat surfaceFormatOf(const sDisplayMode& mode)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // Qt takes a negative size as unspecified, so a mode value that is not positive is passed on
    // as 0.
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
        // The context is made current again although it is on top, because code that bypasses the
        // stack may have switched it in the meantime.
        if (stack.back().context == context) {
            context->DoCurrentContext();
            ++stack.back().count;
            return;
        }
        stack.back().context->DoneCurrent();
    }
    // Null is not pushed, so the entries reached through back() can be used without a test.
    if (context) {
        context->DoCurrentContext();
        stack.push_back({context, 1});
    }
}

// Undoes one push. After two pushes of the same context the first pop lowers the count to 1 and
// keeps it current; the second releases it, removes the entry and makes the one below current, if
// there is one.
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
        if (hasHandle() && m_gl->makeCurrent(m_surface)) {
            m_monotoneCache.Clear();
            m_gl->doneCurrent();
        }
    }
    // A context destroyed while on the stack leaves it entirely.
    auto& stack = contextStack();
    // Entries go whatever their count, so a later pop cannot reach the destroyed object.
    for (auto it = stack.begin(); it != stack.end();)
        it = it->context == this ? stack.erase(it) : it + 1;
    // The context lets go of the window before the container, and the window with it, is deleted.
    if (m_gl && QOpenGLContext::currentContext() == m_gl.get())
        m_gl->doneCurrent();
    // The container owns the window.
    delete m_container;
    m_gl.reset();
    if (!stack.empty())
        stack.back().context->DoCurrentContext();
}

// Needs a capability record with a state above 0. On failure m_gl stays null, hasHandle() is
// false, and drawing calls return without effect.
bool cContext::Create(cContext* /*previous*/)
{
    tGPUCaps& caps = getGPUCaps();
    if (caps.state <= 0) {
        SetAndPrintError(QStringLiteral("OGL::Create: OGL Extentions don't initialized"), true);
        return false;
    }
    if (m_mode.colorBits < 16)
        m_mode.colorBits = 16;
    // Runs before surfaceFormatOf, so that the format is built from the depth and stencil bits as
    // this check leaves them.
    CheckDepthStencil(m_mode);
    const QSurfaceFormat format = surfaceFormatOf(m_mode);
    m_gl = std::make_unique<QOpenGLContext>();
    m_gl->setFormat(format);
    if (!m_gl->create()) {
        m_gl.reset();
        SetAndPrintError(QStringLiteral("Can't OGL::CreateContext->aglCreateContext"), true);
        return false;
    }
    m_presenter.Init(m_gl.get());
    m_surface = new GLSurface(this);
    // The window gets the same format as the context, because Qt needs the two to be compatible
    // for makeCurrent.
    m_surface->setFormat(format);
    // The container takes ownership of the window, so m_surface must not be deleted separately.
    m_container = QWidget::createWindowContainer(m_surface, m_widget);
    // The widget underneath takes the input, as it would without a window.
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setGeometry(m_widget->rect());
    m_surface->create();
    m_container->show();
    // Native widgets laid over the view (a progress bar) stay above it.
    m_surface->lower();
    return true;
}

bool cContext::hasHandle() const
{
    return m_gl && m_gl->isValid() && m_surface;
}

bool cContext::hasDepthBuffer() const
{
    return hasHandle() && m_gl->format().depthBufferSize() > 0;
}

bool cContext::MakeCurrent()
{
    PushContext(this);
    return true;
}

// When another context is on top this does nothing, so an unmatched call cannot take away that
// context's entry.
void cContext::DoneCurrent()
{
    if (GetActiveContext() == this)
        PopContext();
}

// Leaves the stack alone. A context that is already current is not activated again, which saves a
// costly switch.
void cContext::DoCurrentContext()
{
    if (hasHandle() && QOpenGLContext::currentContext() != m_gl.get() && !m_gl->makeCurrent(m_surface))
        SetAndPrintError(QStringLiteral("Can't OGL::DoCurrentContext->aglSetCurrentContext"), true);
}

void cContext::DoDefaultContext()
{
    // Inside a draw cycle the context must stay current.
    if (inSurfaceCallback == 0 && hasHandle() && QOpenGLContext::currentContext() == m_gl.get())
        m_gl->doneCurrent();
}

bool cContext::BeginScene()
{
    if (!hasHandle())
        return false;
    m_inScene = true;
    return true;
}

// Without a preceding BeginScene the ended flag is not set, and RenderFrame then presents nothing.
void cContext::EndScene()
{
    if (hasHandle() && m_inScene) {
        m_inScene = false;
        m_sceneEnded = true;
    }
}

void cContext::MarkDrawn(const QRect& part)
{
    if (!part.isEmpty())
        m_drawn.push_back(part);
}

void cContext::RequestFrame()
{
    if (!m_surface || m_framePending)
        return;
    m_framePending = true;
    // Posted as the toolkit posts a widget's update, so that a frame asked
    // for arrives with the next round of events.
    QCoreApplication::postEvent(m_surface, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

QImage cContext::RenderFrame(bool grab)
{
    // Cleared ahead of the early returns and of the drawing. A hidden window thus does not block
    // later requests, and a request made while drawing posts a new event.
    m_framePending = false;
    if (!hasHandle() || (!grab && !m_surface->isExposed()))
        return QImage();
    if (!m_gl->makeCurrent(m_surface)) {
        SetAndPrintError(QStringLiteral("Can't OGL::DoCurrentContext->aglSetCurrentContext"), true);
        return QImage();
    }
    const qreal ratio = m_surface->devicePixelRatio();
    // Window sizes are in logical pixels, GL works in device pixels: 801 by 600 at a ratio of 1.5
    // becomes 1202 by 900.
    const QSize device(qRound(m_surface->width() * ratio), qRound(m_surface->height() * ratio));
    m_gl->functions()->glViewport(0, 0, device.width(), device.height());
    // Marks and the ended flag must come from this cycle alone, so both are reset before the
    // widget draws.
    m_drawn.clear();
    m_sceneEnded = false;
    // Stays raised until after Present. Otherwise a pop inside UpdateGPU would release the context
    // that reading and presenting still need.
    ++inSurfaceCallback;
    m_widget->UpdateGPU();
    QImage frame;
    // Read before presenting, because the back buffer's content is undefined after a swap.
    if (grab)
        frame = readFrame(device, ratio);
    if (m_sceneEnded) {
        std::vector<QRect> parts;
        const QRect whole(QPoint(0, 0), device);
        if (m_drawn.empty())
            parts.push_back(whole);
        for (const QRect& part : m_drawn) {
            // A pixel more on each side takes in the edges of lines drawn
            // along the part.
            const QRectF grown = QRectF(part).adjusted(-1, -1, 1, 1);
            // A part at 10, 10 of 20 by 20 grows to 9, 9 of 22 by 22. At ratio 1.5 that spans 13.5
            // to 46.5, and rounding outwards gives 13 to 47.
            const QRectF scaled(grown.x() * ratio, grown.y() * ratio, grown.width() * ratio, grown.height() * ratio);
            const QRect onDevice = scaled.toAlignedRect() & whole;
            if (!onDevice.isEmpty())
                parts.push_back(onDevice);
        }
        m_keepsFrame = m_presenter.Present(m_gl.get(), m_surface, parts);
    }
    m_drawn.clear();
    --inSurfaceCallback;
    // This cycle made its context current without a push, so the stack's active context is put
    // back here.
    if (cContext* active = GetActiveContext(); active && active != this)
        active->DoCurrentContext();
    return frame;
}

QImage cContext::readFrame(const QSize& device, qreal ratio) const
{
    QImage image(device, QImage::Format_RGB32);
    QOpenGLFunctions* f = m_gl->functions();
    // Rows of 32-bit pixels are multiples of 4 bytes, so GL adds no padding and the rows fit the
    // image's scan lines.
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Packed in the machine's order as 0xAARRGGBB, the layout of the image.
    f->glReadPixels(0, 0, device.width(), device.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    // The alpha read back can be anything, while Format_RGB32 expects 0xff there: 0x00123456
    // becomes 0xff123456.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xff000000u;
    }
    // GL counts rows from the bottom.
    image = image.mirrored();
    image.setDevicePixelRatio(ratio);
    return image;
}

void cContext::SurfaceResized(int width, int height)
{
    m_widget->surfaceResized(width, height);
    RequestFrame();
}

void cContext::ChangeBackBufferSize(int width, int height)
{
    m_mode.width = width;
    m_mode.height = height;
}

// GL deletes texture names in whichever context is current, so this one must be current when keep
// is false.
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
    // The second test runs only if creation succeeded. Either failure leaves m_valid false.
    if (!m_context->create() || !m_context->makeCurrent(m_surface.get())) {
        SetAndPrintError(caps, QStringLiteral("Can't OGL::TempContext->aglCreateContext"), false);
        return;
    }
    m_valid = true;
}

// The context is released and destroyed before its surface, then the active context of the stack
// becomes current again, since this one displaced it without an entry.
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
        // This form of arg() fills all places in one pass, so a percent sign with a digit inside
        // the text or a card string is not replaced in turn.
        message = QStringLiteral("ERROR: %1%2\nVideocard: %3 ( %4 : %5 )\n")
                      .arg(text, QString(), caps.glVendor, caps.glRenderer, caps.glVersion);
        caps.errorText = message;
    }
    // The message is passed as an argument, so percent signs in it are not read as format
    // directives.
    qCritical("%s", qPrintable(message));
}

} // namespace Tavil::GPU::OGL
