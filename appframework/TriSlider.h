#pragma once
// A horizontal slider with three pointers on one range (shadows, midtones,
// highlights), kept in order with a gap of 3 while dragged. It paints only the
// pointers and, while one is dragged, its value; the owner paints what lies
// behind. Positions map linearly with the minimum taken as 0. GUI thread only.

#include <QImage>
#include <QWidget>

#include <array>

namespace Tavil::GUI {

class TriSlider : public QWidget
{
    Q_OBJECT
public:
    explicit TriSlider(QWidget* parent = nullptr);

    /// Stores the range and clamps each value into it; the gaps are not restored.
    void setRange(int minimum, int maximum);
    /// The three values, left to right, for the owner to read after a drag.
    std::array<int, 3> values() const { return {m_first, m_second, m_third}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void GetPos(QMouseEvent* event);
    void DrawPointer(QPainter& painter, int value);
    float pixelOf(int value) const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_first = 25;
    int m_second = 50;
    int m_third = 75;
    int m_mouseX = 0;
    int m_active = 0; // 0 none, 1 to 3 the dragged pointer
    QImage m_pointer;
};

} // namespace Tavil::GUI
