#pragma once
// The widget base of every OpenGL view: owns one context, made when the
// widget is shown and the card passes the view's capability test, routes
// painting and resizing into a few virtual operations, and paints the
// failure text when no context can be had.
//
// The GL surface is a native window covering this one (its container takes
// no input, so this widget gets it); this widget itself is plain and paints
// only the failure text, or the frame when it is rendered into a picture (a
// grab). GUI thread only: every GL entry
// point must be called between MakeCurrentGPU and DoneCurrentGPU or from the
// virtual operations, which run with the context current.

#include "view/Context.h"
#include "view/DisplayMode.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace Tavil::GPU {

class tGPUCaps;

class GPUWidget : public QWidget {
    Q_OBJECT

public:
    explicit GPUWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    /// Destroys the context without OnCleanupGPU: subclasses release their
    /// GL resources in their own destructors.
    ~GPUWidget() override;

    int ScreenId() const;
    tGPUCaps& getGPUCaps() const;
    sDisplayMode DisplayModeGPU() const;
    /// Stores a different request and rebuilds an existing context from it.
    void SetDisplayModeGPU(const sDisplayMode& mode);

    /// Makes the context current (nesting); false from another thread
    /// ("Attempt call GPU function from other thread\n") or without one.
    bool MakeCurrentGPU();
    bool DoneCurrentGPU();
    bool BeginScene();
    void EndScene();
    void PushModelMatrix();
    void PopModelMatrix();
    /// Sixteen floats in OpenGL's column order.
    void LoadModelMatrix(const float* matrix);
    void RefreshContextCliping() {}
    bool IsValidGPU() const;

    /// The context and capability record between MakeCurrentGPU and
    /// DoneCurrentGPU; null otherwise.
    OGL::cContext* currentContext() const { return m_currentContext; }
    tGPUCaps* currentCaps() const { return m_currentCaps; }
    OGL::cContext* context() const { return m_context.get(); }

    /// Asks for a paint: a draw cycle of the GL surface, or of the failure
    /// text.
    void RequestPaintGPU();
    /// The GL surface's frame, rendering one first; null without a context.
    QImage GrabFrameGPU();

    /// The draw cycle's paint (run by the surface's draw cycle with the
    /// context current): initialises a new context, then OnPaintGPU.
    virtual void UpdateGPU();
    /// The capability test of the view; runs before a context is made.
    virtual bool DoTestDrawCaps() = 0;
    /// The default GL state; subclasses call it first.
    virtual void OnInitializeGPU(bool keep);
    virtual void OnCleanupGPU(bool keep);
    virtual void OnResizeGPU(int width, int height);
    virtual void OnPaintGPU();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class OGL::cContext;

    void surfaceResized(int width, int height);
    void initialiseIfNew();
    void completeRequest(sDisplayMode& mode) const;
    void SetContext(std::unique_ptr<OGL::cContext> context);
    void DestroyContext();

    std::unique_ptr<OGL::cContext> m_context;
    sDisplayMode m_request;
    OGL::cContext* m_currentContext = nullptr;
    tGPUCaps* m_currentCaps = nullptr;
};

} // namespace Tavil::GPU
