#pragma once
// The native window that shows a GPU widget's frames. It lies over its
// widget in a container that takes no input (the widget underneath gets
// it) and shows each frame itself, from its own back buffer: a frame never
// makes the toolkit compose the top-level window again. A posted update
// request runs one draw cycle; an expose or a resize loses the frame on
// screen, so the next cycle draws it whole.

#include <QWindow>

class QOpenGLContext;

namespace Tavil::GPU::OGL {

class cContext;

class GLSurface : public QWindow {
public:
    explicit GLSurface(cContext* context);

    /// The GL context that draws into this window.
    QOpenGLContext* context() const;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    cContext* m_context;
};

} // namespace Tavil::GPU::OGL
