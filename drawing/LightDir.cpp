#include "drawing/LightDir.h"

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Beyond this distance from the centre (in sphere radii) a pixel cannot touch
// the disc; inside the lower one it lies wholly within it. Between the two the
// edge is antialiased by supersampling.
constexpr double kOutsideRim = 1.05;
constexpr double kInsideRim = 0.95;
constexpr int kRimSamplesPerAxis = 5;

constexpr QRgb opaqueGray(int g)
{
    return 0xFF000000u | static_cast<QRgb>(g) * 0x010101u;
}

// sqrt(1 - v²) with the sign of s, + for s >= 0 (and for -0).
double circleCoordinate(double v, double s)
{
    const double magnitude = std::sqrt(1.0 - v * v);
    return s >= 0.0 ? magnitude : -magnitude;
}

} // namespace

LightDir::LightDir(QWidget* parent)
    : QFrame(parent)
{
}

LightDir::Geometry LightDir::geometry() const
{
    const int wd = width();
    const int ht = height();
    Geometry g;
    g.centre = QPointF((wd - 1) / 2.0, (ht - 1) / 2.0);
    g.outerRadius = std::min(wd - 1, ht - 1) / 2.0;
    g.crossSize = std::floor(g.outerRadius / 6 / 2 + 0.5);
    if (g.crossSize <= 2)
        g.crossSize = 3;
    g.sphereRadius = g.outerRadius - (g.crossSize + 2);
    return g;
}

void LightDir::getRadius(double* outerRadius, double* crossSize, double* sphereRadius) const
{
    const Geometry g = geometry();
    if (outerRadius)
        *outerRadius = g.outerRadius;
    if (crossSize)
        *crossSize = g.crossSize;
    if (sphereRadius)
        *sphereRadius = g.sphereRadius;
}

void LightDir::setValue(const QPointF& v)
{
    // Two steps, x first: each takes one coordinate as given and, when the
    // pair lies beyond the unit circle, moves the other onto the circle. The
    // second step wins, so the result always ends inside the disc. The range
    // tests also turn away NaN.
    bool changed = false;
    const double outside = v.x() * v.x() + v.y() * v.y();
    if (v.x() != value.x() && v.x() >= -1.0 && v.x() <= 1.0) {
        value.setX(v.x());
        if (outside > 1.0)
            value.setY(circleCoordinate(v.x(), v.y()));
        changed = true;
    }
    if (v.y() != value.y() && v.y() >= -1.0 && v.y() <= 1.0) {
        value.setY(v.y());
        if (outside > 1.0)
            value.setX(circleCoordinate(v.y(), v.x()));
        changed = true;
    }
    if (!changed)
        return;
    valueSet = true;
    emit valueChanged(value);
    update();
}

void LightDir::moveTowardsMouse(const QPointF& position)
{
    const Geometry g = geometry();
    const double dx = position.x() - g.centre.x();
    const double dy = position.y() - g.centre.y();
    const double r = std::sqrt(dx * dx + dy * dy);
    // Points outside the sphere are divided by their own distance and so land
    // on the rim.
    const double scale = std::max(g.sphereRadius, r);
    // Zero only at the exact centre of a widget too small for a sphere: there
    // is no direction to take.
    if (!(scale > 0.0))
        return;
    setValue(QPointF(dx / scale, dy / scale));
}

void LightDir::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    moveTowardsMouse(event->position());
}

void LightDir::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    moveTowardsMouse(event->position());
}

void LightDir::enterEvent(QEnterEvent* /*event*/)
{
    emit doCalc(hint);
}

int LightDir::shadeHemispherePixel(float x, float y, float lx, float ly, float lz)
{
    const float s = x * x + y * y;
    if (s > 1)
        return -1;
    const float height = static_cast<float>(std::sqrt(static_cast<double>(1 - s)));
    const float d = (lx * x + ly * y + height * lz) * 0.8f;
    // The side away from the light keeps a fifth of full brightness.
    const float v = d >= 0 ? (d + 0.2f) * 255 : 51.0f;
    return std::clamp(static_cast<int>(v), 0, 255);
}

QImage LightDir::shadedHemisphere(const Geometry& g) const
{
    const int n = std::min(width(), height());
    QImage image(n, n, QImage::Format_ARGB32);
    image.fill(0);

    const double radius = g.sphereRadius;
    const double lightHeightSquared = value.x() * value.x() + value.y() * value.y();
    const float lx = static_cast<float>(value.x());
    const float ly = static_cast<float>(value.y());
    const float lz = lightHeightSquared > 1.0 ? 0.0f : static_cast<float>(std::sqrt(1.0 - lightHeightSquared));
    const double step = (1.0 / radius) / kRimSamplesPerAxis;
    constexpr int half = kRimSamplesPerAxis / 2;
    constexpr int sampleCount = kRimSamplesPerAxis * kRimSamplesPerAxis;

    for (int j = 0; j < n; ++j) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(j));
        const float w = static_cast<float>((j - g.centre.y()) / radius);
        for (int i = 0; i < n; ++i) {
            const float u = static_cast<float>((i - g.centre.x()) / radius);
            const float rho = std::sqrt(u * u + w * w);
            if (rho > kOutsideRim)
                continue;
            if (rho < kInsideRim) {
                row[i] = opaqueGray(shadeHemispherePixel(u, w, lx, ly, lz));
                continue;
            }
            int inside = 0;
            int shadeSum = 0;
            for (int p = -half; p <= half; ++p) {
                for (int q = -half; q <= half; ++q) {
                    const int shade = shadeHemispherePixel(static_cast<float>(u + p * step),
                                                           static_cast<float>(w + q * step), lx, ly, lz);
                    if (shade >= 0) {
                        ++inside;
                        shadeSum += shade;
                    }
                }
            }
            if (inside > 0) {
                const int gray = shadeSum / inside;
                row[i] = qRgba(gray, gray, gray, inside * 255 / sampleCount);
            }
        }
    }
    return image;
}

void LightDir::paintEvent(QPaintEvent* /*event*/)
{
    // Until someone sets a value the light comes from straight above.
    if (!valueSet) {
        value = QPointF(0.0, 0.0);
        valueSet = true;
    }
    const Geometry g = geometry();
    QPainter painter(this);
    if (g.sphereRadius > 0)
        painter.drawImage(0, 0, shadedHemisphere(g));

    painter.setPen(QPen(QColor(50, 50, 50, 255), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double lightX = g.centre.x() + g.sphereRadius * value.x();
    const double lightY = g.centre.y() + g.sphereRadius * value.y();
    const double k = g.crossSize;
    painter.drawLine(static_cast<int>(lightX - k), static_cast<int>(lightY),
                     static_cast<int>(lightX + k), static_cast<int>(lightY));
    painter.drawLine(static_cast<int>(lightX), static_cast<int>(lightY - k),
                     static_cast<int>(lightX), static_cast<int>(lightY + k));
}
