#pragma once
// A slider drawn by the program: a bar filled with a gradient between two
// colours and a thumb picture. It lies vertically when narrower than high,
// and a click puts the value directly under the mouse. Tracking is off: a drag
// reports once, at the release. GUI thread only.

#include <QAbstractSlider>
#include <QBrush>
#include <QColor>

namespace Tavil::GUI {

class GeneralSlider : public QAbstractSlider
{
    Q_OBJECT
public:
    explicit GeneralSlider(QWidget* parent = nullptr);

    /// One colour for the whole bar; takes effect at the next resize.
    void SetColor(const QColor& color);
    /// A gradient from `start` to `end`; takes effect at the next resize.
    void SetColors(const QColor& start, const QColor& end);
    /// A left press on the slider whose drag is still going on.
    bool isPressed() const { return m_pressed; }

signals:
    /// The value changed by the program, at the end of a drag, or during a
    /// drag when tracking is on.
    void ValueChanged(int value);

public slots:
    virtual void DrawThumb(int value);
    virtual void DrawBackground();
    virtual void SetBackgroundBrush();
    void OnValueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setValueFromMouse(const QMouseEvent* event);

    QBrush m_background;
    bool m_pressed = false;
    QColor m_start = Qt::black;
    QColor m_end = Qt::white;
    class QPainter* m_painter = nullptr; // valid only inside paintEvent
};

} // namespace Tavil::GUI
