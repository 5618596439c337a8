#pragma once
// Shows the parts of a frame that were drawn, from the back buffer of a GL
// window. Where the driver copies parts of the back buffer into the window
// (GLX with GLX_MESA_copy_sub_buffer: Mesa, also its software rasteriser),
// only those parts are copied and the back buffer, never swapped, keeps the
// whole frame for the next one. Elsewhere the buffers are swapped, after
// which the back buffer holds nothing usable. GUI thread only.

#include <QRect>

#include <vector>

class QOpenGLContext;
class QWindow;

namespace Tavil::GPU::OGL {

class FramePresenter {
public:
    /// Looks up the partial copy for `context` (created, any surface).
    void Init(QOpenGLContext* context);
    /// Whether presenters initialised from now on may copy parts (true by
    /// default); false gives every driver the swap, as tests of that path
    /// need.
    static void AllowPartCopies(bool allow);
    /// Parts of the back buffer can be shown without a swap.
    bool copiesParts() const { return m_copy != nullptr; }
    /// Shows `parts` (device pixels, top-left origin) of the frame in
    /// `window`, on which `context` is current. True when the back buffer
    /// still holds the frame afterwards.
    bool Present(QOpenGLContext* context, QWindow* window, const std::vector<QRect>& parts) const;

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using CurrentDrawable = unsigned long (*)();

    void* m_display = nullptr;
    CopySubBuffer m_copy = nullptr;
    CurrentDrawable m_currentDrawable = nullptr;
};

} // namespace Tavil::GPU::OGL
