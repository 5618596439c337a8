#pragma once
// The light-direction picker of the paper-surface page: a hemisphere shaded
// from the current light point with a cross on that point. Clicking or
// dragging inside it moves the point.

#include <QFrame>
#include <QPointF>
#include <QString>

class QEnterEvent;
class QImage;
class QMouseEvent;
class QPaintEvent;

/// Picks the light point of the paper relief: a point of the unit disc, x to
/// the right, y downwards, (0, 0) meaning light from straight above.
///
/// The sphere fills the widget's top-left square; its centre is the centre of
/// the widget. A press or drag with the left button maps the mouse position
/// onto the sphere; positions outside it land on its rim.
///
/// GUI thread only, like every widget.
class LightDir : public QFrame {
    Q_OBJECT

public:
    explicit LightDir(QWidget* parent = nullptr);

    /// Writes, for the current size, the outer radius, the half-length of the
    /// cross arms and the radius of the sphere (all in pixels). Any pointer may
    /// be null. The sphere radius is not positive below 12 pixels; such a
    /// widget shows no sphere.
    void getRadius(double* outerRadius, double* crossSize, double* sphereRadius) const;

    /// The light point; always inside the unit disc.
    QPointF currentValue() const { return value; }

    /// Text that doCalc carries when the mouse enters the widget.
    void setHint(const QString& text) { hint = text; }

    /// Shade of the unit hemisphere at (x, y) lit from (lx, ly, lz): 0 … 255,
    /// at least 51 on the side turned away from the light, and -1 outside the
    /// unit disc. Single precision except for the height sqrt(1 - x² - y²).
    static int shadeHemispherePixel(float x, float y, float lx, float ly, float lz);

signals:
    /// The light point changed through setValue or the mouse.
    void valueChanged(const QPointF& val);
    /// Sent with the hint when the mouse enters the widget.
    void doCalc(const QString& text);

public slots:
    /// Moves the light point towards v: a coordinate outside [-1, 1] (or NaN)
    /// is ignored, and a point beyond the unit circle is pulled onto it while
    /// keeping the coordinate that was just set. Emits valueChanged and
    /// repaints when anything changed, otherwise does nothing.
    void setValue(const QPointF& v);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Geometry {
        QPointF centre;
        double outerRadius;
        double crossSize;
        double sphereRadius;
    };

    Geometry geometry() const;
    void moveTowardsMouse(const QPointF& position);
    QImage shadedHemisphere(const Geometry& g) const;

    bool valueSet = false;
    QPointF value{0.0, 0.0};
    QString hint;
};
