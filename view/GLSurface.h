#pragma once
// The toolkit widget that holds a GPU widget's OpenGL context. It covers
// its parent, takes no input (the parent gets it) and hands its GL
// callbacks to the parent's draw cycle.

#include <QOpenGLWidget>

namespace Tavil::GPU {

class GPUWidget;

namespace OGL {

class cContext;

class GLSurface : public QOpenGLWidget {
public:
    GLSurface(cContext* context, GPUWidget* parent);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    cContext* m_context;
};

} // namespace OGL
} // namespace Tavil::GPU
