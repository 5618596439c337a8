#pragma once
// The surface page's texture button: shows the chosen paper texture and
// reports a new texture and a double click. The texture library and the
// user's texture files fill it.

#include <QToolButton>

class TexturePrew : public QToolButton
{
    Q_OBJECT

public:
    explicit TexturePrew(QWidget* parent = nullptr);

signals:
    void imageChanged();
    void mouseDblClickEvent();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
