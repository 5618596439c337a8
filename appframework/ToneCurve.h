#pragma once
// A square tone-curve editor: control points added, dragged and removed with
// the mouse, a natural cubic spline drawn through them over a grid, and the
// curve handed out as points or as 8-bit, 16-bit or float tables.
//
// While an editor exists it keeps one override cursor on the application's
// cursor stack (pushed by the constructor, popped by the destructor) and
// changes it as the mouse hovers the curve. GUI thread only.

#include "ToneCurveTable.h"

#include <QFrame>
#include <QPen>
#include <QPixmap>
#include <QRegion>

#include <vector>

namespace Tavil::GUI {

class ToneCurve : public QFrame
{
    Q_OBJECT
public:
    explicit ToneCurve(QWidget* parent = nullptr);
    ~ToneCurve() override;

    /// Replaces the control points (each coordinate clamped to [0, 1], order kept).
    void SetPoints(const std::vector<CurvePoint>& points);
    void GetPoints(std::vector<CurvePoint>& points) const;
    /// Entry i of an N-entry table, as entry / N. N from 1 to 65536; otherwise
    /// the output stays as it is and a critical line is written.
    void GetCurve(std::vector<float>& curve, int N);
    /// N from 1 to 65536, values 0 to N - 1.
    void GetCurve(std::vector<unsigned short>& curve, int N);
    /// N from 1 to 256, values 0 to N - 1.
    void GetCurve(std::vector<unsigned char>& curve, int N);
    /// Swaps `curve` with the display table when it has one entry per column.
    bool SetCurve(std::vector<unsigned int>& curve);

    QSize sizeHint() const override;

signals:
    void MousePosChanged(QPoint pos);
    void ChangedByMouse();

protected:
    /// Paints into the background picture before every repaint.
    virtual void PaintBackground();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

    QPixmap& background() { return m_background; }

private:
    void NormalizePoints();
    void rebuildCurve();
    void updatePosition(const QMouseEvent* event);
    bool isInside() const;
    bool isNearCurve() const;
    bool IsNearPoint();
    bool CapturePoint();
    int pointDistance(const CurvePoint& p) const;
    void DrawGrid(QPainter& painter) const;
    bool getCurveSizeOk(int N, int limit) const;

    std::vector<unsigned int> m_table;
    std::vector<CurvePoint> m_points;
    int m_captured = -1; // index into m_points
    bool m_dragging = false;
    bool m_changed = false;
    int m_width = 256;
    int m_height = 256;
    bool m_nearCurve = false;
    QRegion m_clip;
    QPen m_curvePen;
    QPen m_gridPen;
    int m_gridColumns = 4;
    int m_gridRows = 4;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_active = true;
    QPixmap m_background;
};

/// The editor with its own background hook (a histogram in a later design);
/// draws nothing more yet.
class HistToneCurve : public ToneCurve
{
    Q_OBJECT
public:
    explicit HistToneCurve(QWidget* parent = nullptr);

protected:
    void PaintBackground() override;
};

} // namespace Tavil::GUI
