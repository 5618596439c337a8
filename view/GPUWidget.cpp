/*
 * Ties the life of an OpenGL context to the widget's visibility: a Show event creates it once the
 * capability test passes, and a Hide event runs the cleanup and destroys it. Creation does not set
 * any GL state; whichever of UpdateGPU and surfaceResized first finds initState non-zero calls
 * OnInitializeGPU and clears it. m_request holds the wanted display mode between contexts, and
 * while it is windowed its size follows the widget. MakeCurrentGPU publishes the context and
 * capability pointers and DoneCurrentGPU withdraws them, so GL work belongs between the two.
 */
#include "view/GPUWidget.h"

#include "view/Extensions.h"
#include "view/GL.h"
#include "view/GLSurface.h"
#include "view/GPUCaps.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>

namespace Tavil::GPU {

GPUWidget::GPUWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // The failure text is white on blue.
    setAutoFillBackground(true);
    // The two roles and the two palette entries belong together: paintEvent takes its pen through
    // foregroundRole(), so changing one half alone changes the text colour.
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Qt::blue);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

GPUWidget::~GPUWidget()
{
    // The subclass part is already destroyed at this point, so a virtual OnCleanupGPU call would
    // reach only this class's version.
    DestroyContext();
}

int GPUWidget::ScreenId() const
{
    const auto screens = QGuiApplication::screens();
    // With one screen the primary is taken without asking the widget. indexOf gives -1 for a
    // screen missing from the list, and that becomes 0, so the result can always serve as an
    // index.
    const QScreen* shown = screens.size() == 1 ? QGuiApplication::primaryScreen() : screen();
    const int index = static_cast<int>(screens.indexOf(const_cast<QScreen*>(shown)));
    return index < 0 ? 0 : index;
}

tGPUCaps& GPUWidget::getGPUCaps() const
{
    return tGPUCaps::Get(ScreenId());
}

sDisplayMode GPUWidget::DisplayModeGPU() const
{
    return m_context ? m_context->displayMode() : m_request;
}

// A negative width, height or colour depth asks for the screen's own mode, and then all seven
// values are replaced, including those that were given. A windowed request takes the widget's size
// last: 800 x -1 on a 1920 x 1080 screen in a 400 x 300 widget ends as 400 x 300 with the screen's
// colour bits.
void GPUWidget::completeRequest(sDisplayMode& mode) const
{
    if (mode.width < 0 || mode.height < 0 || mode.colorBits < 0) {
        const sVideoMode video = tGPUCaps::VideoMode(ScreenId());
        mode.width = video.width;
        mode.height = video.height;
        mode.colorBits = video.colorBits;
        mode.redBits = video.redBits;
        mode.greenBits = video.greenBits;
        mode.blueBits = video.blueBits;
        mode.alphaBits = video.alphaBits;
    }
    if (mode.windowed) {
        mode.width = width();
        mode.height = height();
    }
}

void GPUWidget::SetDisplayModeGPU(const sDisplayMode& mode)
{
    if (mode.sameRequest(m_request))
        return;
    m_request = mode;
    completeRequest(m_request);
    // Without a context the request is only stored, and the next Show event builds from it.
    if (m_context)
        SetContext(std::make_unique<OGL::cContext>(m_request, this));
}

bool GPUWidget::MakeCurrentGPU()
{
    // This returns before any member is touched, since the GUI thread may be using them at the
    // same moment.
    if (QThread::currentThread() != thread()) {
        qCritical("Attempt call GPU function from other thread\n");
        return false;
    }
    if (!IsValidGPU()) {
        m_currentContext = nullptr;
        m_currentCaps = nullptr;
        return false;
    }
    m_context->MakeCurrent();
    m_currentContext = m_context.get();
    // Looked up on every call because the record depends on the screen, and the widget may have
    // been moved to another one since the last call.
    m_currentCaps = &getGPUCaps();
    return true;
}

bool GPUWidget::DoneCurrentGPU()
{
    if (!m_context)
        return false;
    m_context->DoneCurrent();
    // Nested make-current calls keep these until the outermost release.
    if (OGL::GetActiveContext() != m_context.get()) {
        m_currentContext = nullptr;
        m_currentCaps = nullptr;
    }
    return true;
}

bool GPUWidget::BeginScene()
{
    return m_context && m_context->BeginScene();
}

void GPUWidget::EndScene()
{
    if (m_context)
        m_context->EndScene();
}

// The three matrix calls act on whichever stack glMatrixMode last selected; OnInitializeGPU leaves
// the model-view stack selected. Without a valid context or a function table they do nothing.
void GPUWidget::PushModelMatrix()
{
    if (auto* f = IsValidGPU() ? OGL::gl() : nullptr)
        f->glPushMatrix();
}

void GPUWidget::PopModelMatrix()
{
    if (auto* f = IsValidGPU() ? OGL::gl() : nullptr)
        f->glPopMatrix();
}

void GPUWidget::LoadModelMatrix(const float* matrix)
{
    if (auto* f = IsValidGPU() ? OGL::gl() : nullptr)
        f->glLoadMatrixf(matrix);
}

bool GPUWidget::IsValidGPU() const
{
    return m_context && m_context->hasHandle();
}

void GPUWidget::RequestPaintGPU()
{
    if (m_context && m_context->surface())
        m_context->RequestFrame();
    else
        update();
}

QImage GPUWidget::GrabFrameGPU()
{
    if (!m_context || !m_context->surface())
        return QImage();
    return m_context->RenderFrame(true);
}

void GPUWidget::initialiseIfNew()
{
    // A fresh context has had no resize either, so OnResizeGPU runs here with the widget's size
    // before the first paint. The flag is cleared between the two calls, so initialisation is not
    // repeated on the next cycle.
    if (m_context->initState != 0) {
        OnInitializeGPU(false);
        m_context->initState = 0;
        OnResizeGPU(width(), height());
    }
}

void GPUWidget::UpdateGPU()
{
    if (!updatesEnabled() || !IsValidGPU())
        return;
    // Brings the back buffer to the widget's size before drawing. After an ordinary resizeEvent
    // the stored size already matches and this is skipped.
    if (m_request.windowed && (m_request.width != width() || m_request.height != height())) {
        m_request.width = width();
        m_request.height = height();
        m_context->ChangeBackBufferSize(width(), height());
    }
    if (MakeCurrentGPU()) {
        initialiseIfNew();
        OnPaintGPU();
    }
    DoneCurrentGPU();
}

void GPUWidget::surfaceResized(int width, int height)
{
    if (MakeCurrentGPU()) {
        // Repeats the first half of initialiseIfNew instead of calling it: that method would also
        // run OnResizeGPU with the widget's size, just before the call below with the surface's
        // size.
        if (m_context->initState != 0) {
            OnInitializeGPU(false);
            m_context->initState = 0;
        }
        OnResizeGPU(width, height);
    }
    DoneCurrentGPU();
}

void GPUWidget::OnInitializeGPU(bool)
{
    QOpenGLFunctions_1_3* f = OGL::gl();
    if (!f)
        return;
    f->glClearDepth(1.0);
    f->glClearStencil(0);
    f->glDisable(GL_CULL_FACE);
    f->glShadeModel(GL_FLAT);
    f->glDisable(GL_COLOR_MATERIAL);
    f->glDisable(GL_LIGHTING);
    f->glPolygonMode(GL_FRONT, GL_FILL);
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    f->glDisable(GL_STENCIL_TEST);
    f->glDisable(GL_DEPTH_TEST);
    f->glDepthMask(GL_FALSE);
    f->glDepthFunc(GL_LEQUAL);
    f->glDisable(GL_ALPHA_TEST);
    f->glAlphaFunc(GL_ALWAYS, 0.0f);
    f->glDisable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ZERO);
    f->glMatrixMode(GL_PROJECTION);
    f->glLoadIdentity();
    f->glMatrixMode(GL_MODELVIEW);
    f->glLoadIdentity();
    f->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const int units = getGPUCaps().maxTextureUnits;
    // Texture enable, environment, coordinate generation and the texture matrix are kept per unit,
    // so each unit is selected and reset in turn. If the multitexture entry point is null the loop
    // body does not run.
    for (int unit = 0; unit < units && OGL::glActiveTextureARB; ++unit) {
        OGL::glActiveTextureARB(OGL::kTexture0ARB + static_cast<unsigned>(unit));
        f->glDisable(GL_TEXTURE_2D);
        f->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        f->glMatrixMode(GL_TEXTURE);
        f->glLoadIdentity();
        f->glDisable(GL_TEXTURE_GEN_S);
        f->glDisable(GL_TEXTURE_GEN_T);
        f->glDisable(GL_TEXTURE_GEN_R);
        f->glDisable(GL_TEXTURE_GEN_Q);
    }
    // The loop ends on the last unit; selecting unit 0 again gives subclasses a known starting
    // point.
    if (OGL::glActiveTextureARB)
        OGL::glActiveTextureARB(OGL::kTexture0ARB);
    f->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The loop left the texture matrix selected, and later matrix calls expect model-view.
    f->glMatrixMode(GL_MODELVIEW);
}

void GPUWidget::OnCleanupGPU(bool keep)
{
    if (m_context)
        m_context->OnCleanupGPU(keep);
}

void GPUWidget::OnResizeGPU(int, int) {}

void GPUWidget::OnPaintGPU() {}

bool GPUWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !m_context) {
        if (DoTestDrawCaps()) {
            // The request is completed on a copy, so m_request is unchanged and the next Show
            // works the values out again for the screen the widget is on then.
            sDisplayMode mode = m_request;
            completeRequest(mode);
            SetContext(std::make_unique<OGL::cContext>(mode, this));
        }
    } else if (event->type() == QEvent::Hide && m_context) {
        // OnCleanupGPU needs the context current, so it runs before the context is destroyed. If
        // the context cannot be made current, it is destroyed without that cleanup.
        if (MakeCurrentGPU()) {
            OnCleanupGPU(false);
            DoneCurrentGPU();
        }
        DestroyContext();
    }
    return QWidget::event(event);
}

void GPUWidget::paintEvent(QPaintEvent*)
{
    if (m_context && m_context->surface()) {
        // On screen the GL window covers this widget. A grab renders the
        // widget into a picture of its own instead: the frame goes there.
        const QPaintDevice* target = redirected(nullptr);
        QBackingStore* store = backingStore();
        // In an ordinary repaint the target is the backing store's device, and nothing is drawn
        // here.
        if (target && !(store && target == store->paintDevice())) {
            const QImage frame = GrabFrameGPU();
            QPainter painter(this);
            painter.drawImage(rect(), frame);
        }
        return;
    }
    if (IsValidGPU())
        return;
    // A viewport with this name stays blank instead of showing the failure text.
    if (objectName() == QLatin1String("NavigatorViewport"))
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect().translated(1, 1), Qt::AlignLeft | Qt::TextWordWrap, getGPUCaps().InitsErrorText());
}

void GPUWidget::resizeEvent(QResizeEvent* event)
{
    // Storing the size here keeps UpdateGPU from seeing a difference and changing the back buffer
    // a second time.
    if (m_request.windowed && event->size() != event->oldSize()) {
        m_request.width = width();
        m_request.height = height();
    }
    if (!m_context)
        return;
    m_context->ChangeBackBufferSize(width(), height());
    // The surface follows; its own resize runs OnResizeGPU with the
    // context current.
    if (QWidget* container = m_context->container())
        container->setGeometry(rect());
}

// Replaces the context, which must not be null. The old one is cleaned up while current, then kept
// alive until Create returns because Create is handed a pointer to it. If creation fails the
// widget is left without a context, and the update at the end brings up the failure text.
void GPUWidget::SetContext(std::unique_ptr<OGL::cContext> context)
{
    if (m_context) {
        if (MakeCurrentGPU()) {
            OnCleanupGPU(false);
            DoneCurrentGPU();
        }
    }
    std::unique_ptr<OGL::cContext> old = std::move(m_context);
    m_context = std::move(context);
    const bool created = m_context->Create(old.get());
    old.reset();
    if (!created)
        m_context.reset();
    update();
}

void GPUWidget::DestroyContext()
{
    if (!m_context)
        return;
    m_context.reset();
    // Cleared together with the context, so that currentContext() cannot return a dangling
    // pointer.
    m_currentContext = nullptr;
    m_currentCaps = nullptr;
}

} // namespace Tavil::GPU
