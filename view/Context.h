#pragma once
// The OpenGL context of one GPU widget, the process-wide stack of current
// contexts, the temporary context of the capability measurement and the
// one error report every GL failure goes through.
//
// The context is a QOpenGLWidget child of the GPU widget (compatibility
// profile, PartialUpdate so that frames may redraw only what changed); the
// toolkit swaps its buffers after each paint. GUI thread only.

#include "view/DisplayMode.h"
#include "view/MonotoneTextureCache.h"

#include <QString>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLWidget;
class QSurfaceFormat;

namespace Tavil::GPU {

class GPUWidget;
class tGPUCaps;

namespace OGL {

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

    /// Builds the GL surface over the widget. The new context shares no
    /// objects with `previous` or any other. False when the screen's
    /// capabilities were not accepted.
    bool Create(cContext* previous);
    /// Pushes this context on the stack (nesting by count); true.
    bool MakeCurrent();
    /// Pops the stack once when this context is the active one.
    void DoneCurrent();
    void DoCurrentContext();
    void DoDefaultContext();

    bool BeginScene();
    /// Ends the scene; the toolkit swaps after the paint returns.
    void EndScene();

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
    QOpenGLWidget* surface() const { return m_surface; }
    cMonotoneCache& monotoneCache() { return m_monotoneCache; }
    /// 2 for a new context, 0 once OnInitializeGPU ran.
    int initState = 2;
    /// Set while the toolkit runs one of the surface's GL callbacks: the
    /// context then stays current when the view lets go of it, because the
    /// toolkit still needs it after the callback.
    int inSurfaceCallback = 0;

private:
    GPUWidget* m_widget;
    QOpenGLWidget* m_surface = nullptr;
    sDisplayMode m_mode;
    bool m_inScene = false;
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
