#pragma once
// The OpenGL context of one GPU widget, the process-wide stack of current
// contexts, the temporary context of the capability measurement and the
// one error report every GL failure goes through.
//
// The context draws into a native window of its own (`GLSurface`) that
// covers the GPU widget inside a container taking no input. Each draw cycle
// shows only what the frame drew and keeps the back buffer for the next one
// where the driver allows (`FramePresenter`); the top-level window is never
// composed again for a frame. GUI thread only.

#include "view/DisplayMode.h"
#include "view/FramePresenter.h"
#include "view/MonotoneTextureCache.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;
class QSurfaceFormat;
class QWidget;

namespace Tavil::GPU {

class GPUWidget;
class tGPUCaps;

namespace OGL {

class GLSurface;

/// The toolkit's surface format for a display mode: compatibility profile,
/// double-buffered, the mode's depth and stencil bits and swap interval.
QSurfaceFormat surfaceFormatOf(const sDisplayMode& mode);

class cContext {
public:
    cContext(const sDisplayMode& mode, GPUWidget* widget);
    /// Logs "MonotoneCache has texture object\n" when the monotone cache
    /// still holds textures, releases and destroys the surface.
    ~cContext();
    cContext(const cContext&) = delete;
    cContext& operator=(const cContext&) = delete;

    /// Builds the GL context and its window over the widget. The new
    /// context shares no objects with `previous` or any other. False when
    /// the screen's capabilities were not accepted or no context was made.
    bool Create(cContext* previous);
    /// Pushes this context on the stack (nesting by count); true.
    bool MakeCurrent();
    /// Pops the stack once when this context is the active one.
    void DoneCurrent();
    void DoCurrentContext();
    void DoDefaultContext();

    bool BeginScene();
    /// Ends the scene: the draw cycle shows the frame once the paint returns.
    void EndScene();
    /// Marks a part of the frame (widget pixels, top-left origin) as drawn
    /// in this cycle; the cycle shows only the marked parts (each grown by
    /// a pixel), or the whole frame when none is marked.
    void MarkDrawn(const QRect& part);
    /// The back buffer still holds the last frame shown, so a frame may
    /// redraw only what changed. False for a new, exposed or resized window
    /// and after a swap.
    bool keepsLastFrame() const { return m_keepsFrame; }

    /// Asks for one draw cycle (coalesced, posted like a widget's update).
    void RequestFrame();
    /// Runs a draw cycle now: the widget's UpdateGPU, then the frame is
    /// shown. With `grab`, also while the window is not exposed, and the
    /// frame is returned (device pixels, opaque); else a null image.
    QImage RenderFrame(bool grab);
    /// The frame on screen is gone (expose, resize): the next is drawn whole.
    void FrameLost() { m_keepsFrame = false; }
    /// The window took a new size: the widget's resize runs with the
    /// context current and a whole frame follows.
    void SurfaceResized(int width, int height);

    /// A GL context exists on the surface.
    bool hasHandle() const;
    bool hasDepthBuffer() const;
    /// Stores the size and asks for a re-placement at the next make-current.
    void ChangeBackBufferSize(int width, int height);
    void OnCleanupGPU(bool keep);
    tGPUCaps& getGPUCaps() const;
    void SetAndPrintError(const QString& text, bool skipAGL) const;

    const sDisplayMode& displayMode() const { return m_mode; }
    GPUWidget* widget() const { return m_widget; }
    /// The window the frames are shown in, and the widget that holds it.
    GLSurface* surface() const { return m_surface; }
    QWidget* container() const { return m_container; }
    QOpenGLContext* glContext() const { return m_gl.get(); }
    cMonotoneCache& monotoneCache() { return m_monotoneCache; }
    /// 2 for a new context, 0 once OnInitializeGPU ran.
    int initState = 2;
    /// Set while a draw cycle runs: the context then stays current when
    /// the view lets go of it, because the cycle still reads and shows the
    /// frame afterwards.
    int inSurfaceCallback = 0;

private:
    QImage readFrame(const QSize& device, qreal ratio) const;

    GPUWidget* m_widget;
    std::unique_ptr<QOpenGLContext> m_gl;
    GLSurface* m_surface = nullptr;
    QWidget* m_container = nullptr;
    FramePresenter m_presenter;
    sDisplayMode m_mode;
    bool m_inScene = false;
    bool m_sceneEnded = false;
    bool m_keepsFrame = false;
    bool m_framePending = false;
    std::vector<QRect> m_drawn;
    cMonotoneCache m_monotoneCache;
};

struct sContextInfo {
    cContext* context;
    int count;
};

/// The process-wide stack of current contexts: GUI thread only (every GL
/// call is made there), unlocked.
void PushContext(cContext* context);
void PopContext();
/// The top of the stack, or null.
cContext* GetActiveContext();

/// A throw-away context, current while it lives (for measuring the card
/// before any widget has a context). On failure the error is reported into
/// the screen's capability record.
class cTempContext {
public:
    explicit cTempContext(int screen);
    ~cTempContext();
    cTempContext(const cTempContext&) = delete;
    cTempContext& operator=(const cTempContext&) = delete;
    bool isValid() const { return m_valid; }

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    int m_screen;
    bool m_valid = false;
};

/// Writes "ERROR: <text>\n" as a critical line; once the record is
/// measured and accepted, with the card's vendor, renderer and version on a
/// second line, and that message becomes the record's error text. This
/// platform has no window-system error code to add, so `skipAGL` changes
/// nothing.
void SetAndPrintError(tGPUCaps& caps, const QString& text, bool skipAGL);

} // namespace OGL
} // namespace Tavil::GPU
