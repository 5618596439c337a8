#pragma once
// The navigator's zoom slider: a wedge widening towards the larger zoom and a
// small marker, painted here rather than by the style. A left press jumps to
// the pointer. Expects a range from 0 to a positive maximum.

#include <QSlider>

class ViewSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ViewSlider(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
