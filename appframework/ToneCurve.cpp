/*
 * Lets the user shape a curve by adding, dragging and deleting points, and turns the points into
 * lookup tables. m_points holds fractions of the width and height; rebuildCurve derives m_table
 * from it, one height per pixel column, which painting and the hit test read. Move and press
 * handlers first call updatePosition and then work with m_mouseX and m_mouseY. m_captured is an
 * index into m_points, so insertions and removals must keep it in step. A move sets m_nearCurve, a
 * left press relies on it to start a drag, and the release reports a change with ChangedByMouse.
 */
#include "ToneCurve.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tavil::GUI {

namespace {
// 256 curve pixels plus one frame pixel on each side, which resizeEvent takes off again.
constexpr int kSide = 258;
// Pixels per axis, exclusive: 14 columns away is near, 15 is not.
constexpr int kNearCurve = 15;
constexpr int kNearPoint = 5;
// A press this close in x takes the existing point whatever its height, so no new point is added
// within two columns of a neighbour.
constexpr int kCaptureColumns = 2;
} // namespace

ToneCurve::ToneCurve(QWidget* parent)
    : QFrame(parent), m_curvePen(Qt::black), m_gridPen(QColor(0xBB, 0xBB, 0xBB)), m_background(256, 256)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without tracking, moves arrive only while a button is held, and m_nearCurve and the cursor
    // could not follow a hovering pointer.
    setMouseTracking(true);
    m_background.fill(Qt::white);
    setFixedSize(kSide, kSide);
    // Pushes the one override cursor that the handlers later swap with changeOverrideCursor; the
    // destructor pops it. Push and pop must stay paired, because the override applies to the whole
    // application.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    rebuildCurve();
}

ToneCurve::~ToneCurve()
{
    QApplication::restoreOverrideCursor();
}

QSize ToneCurve::sizeHint() const
{
    return {kSide, kSide};
}

void ToneCurve::PaintBackground() {}

// Replaces all points, clamping both coordinates to 0..1, so 1.2 becomes 1. Points are not sorted:
// the searches over neighbouring pairs expect them in rising x. The old capture index is dropped,
// as it would refer to the previous list.
void ToneCurve::SetPoints(const std::vector<CurvePoint>& points)
{
    m_points.clear();
    m_captured = -1;
    // NaN (a damaged preset) clamps to 0 like anything below the range.
    auto unit = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
    for (const CurvePoint& p : points)
        m_points.emplace_back(unit(p.x), unit(p.y));
    rebuildCurve();
    update();
}

void ToneCurve::GetPoints(std::vector<CurvePoint>& points) const
{
    points = m_points;
}

// Logs and returns false for a size outside the range; the GetCurve overloads then leave the
// caller's table untouched.
bool ToneCurve::getCurveSizeOk(int N, int limit) const
{
    if (N > 0 && N <= limit)
        return true;
    qCritical("ToneCurve::GetCurve: table size %d is outside 1 to %d", N, limit);
    return false;
}

// Computes an integer table first and divides it by N, so entry 128 of a 256-step table becomes
// 0.5. The size limit is therefore that of the unsigned short overload. Like the other overloads
// it may add end points to m_points.
void ToneCurve::GetCurve(std::vector<float>& curve, int N)
{
    if (!getCurveSizeOk(N, 65536))
        return;
    NormalizePoints();
    if (curve.size() != static_cast<std::size_t>(N))
        curve.resize(static_cast<std::size_t>(N));
    std::vector<unsigned short> table;
    fillCurveTable(m_points, table, N, N);
    for (int i = 0; i < N; ++i)
        curve[static_cast<std::size_t>(i)] = static_cast<float>(table[static_cast<std::size_t>(i)]) / static_cast<float>(N);
}

void ToneCurve::GetCurve(std::vector<unsigned short>& curve, int N)
{
    if (!getCurveSizeOk(N, 65536))
        return;
    NormalizePoints();
    fillCurveTable(m_points, curve, N, N);
}

void ToneCurve::GetCurve(std::vector<unsigned char>& curve, int N)
{
    if (!getCurveSizeOk(N, 256))
        return;
    NormalizePoints();
    if (curve.size() != static_cast<std::size_t>(N))
        curve.resize(static_cast<std::size_t>(N));
    // The callback captures nothing, so the vector travels through the context pointer and the
    // cast must name its exact type. Entries are written by index, which is why the vector is
    // sized beforehand.
    computeCurveTable(
        m_points, N, N,
        [](void* context, int index, int value) {
            (*static_cast<std::vector<unsigned char>*>(context))[static_cast<std::size_t>(index)] =
                static_cast<unsigned char>(value);
        },
        &curve);
}

// Swaps the tables, so on success the caller's vector holds the previous one. The size must equal
// the column count. The new table lasts until the next rebuildCurve that runs with m_active set.
bool ToneCurve::SetCurve(std::vector<unsigned int>& curve)
{
    if (curve.size() != static_cast<std::size_t>(std::max(m_width, 0)))
        return false;
    m_table.swap(curve);
    return true;
}

// Makes the list start at x = 0 and end at x = 1: a lone point (0.5, 0.7) gets (0, 0) before it
// and (1, 1) after it, and an empty list becomes the diagonal. Dragging the first point inwards
// thus leaves a new corner point behind it.
void ToneCurve::NormalizePoints()
{
    if (m_points.empty()) {
        m_points = {{0.0f, 0.0f}, {1.0f, 1.0f}};
        m_captured = -1;
        return;
    }
    if (m_points.front().x != 0.0f) {
        m_points.insert(m_points.begin(), CurvePoint(0.0f, 0.0f));
        if (m_captured >= 0)
            ++m_captured; // the capture follows the dragged point
    }
    if (m_points.back().x != 1.0f)
        m_points.emplace_back(1.0f, 1.0f);
}

void ToneCurve::rebuildCurve()
{
    if (!m_active)
        return;
    NormalizePoints();
    const int columns = std::max(m_width, 0);
    m_table.assign(static_cast<std::size_t>(columns), 0u);
    computeCurveTable(
        m_points, columns, m_height,
        [](void* context, int index, int value) {
            (*static_cast<std::vector<unsigned int>*>(context))[static_cast<std::size_t>(index)] =
                static_cast<unsigned int>(value);
        },
        &m_table);
}

void ToneCurve::updatePosition(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int x = p.x();
    // Flips y so that it grows upwards like the curve: at height 256, widget row 1 becomes 256 and
    // row 256 becomes 1. isInside accepts exactly the range 1 to 256.
    const int y = m_height - p.y() + 1;
    if (x != m_mouseX || y != m_mouseY) {
        m_mouseX = x;
        m_mouseY = y;
        emit MousePosChanged(QPoint(x, y));
    }
}

bool ToneCurve::isInside() const
{
    return m_mouseX > 0 && m_mouseX < m_width + 1 && m_mouseY > 0 && m_mouseY < m_height + 1;
}

bool ToneCurve::isNearCurve() const
{
    // Searches all columns and not just the pointer's own, so a steep stretch is also found from
    // the side.
    for (int i = 0; i < static_cast<int>(m_table.size()); ++i) {
        if (std::abs(i - m_mouseX) < kNearCurve &&
            std::abs(static_cast<int>(m_table[static_cast<std::size_t>(i)]) - m_mouseY) < kNearCurve)
            return true;
    }
    return false;
}

int ToneCurve::pointDistance(const CurvePoint& p) const
{
    const int dx = static_cast<int>(std::fabs(static_cast<float>(m_mouseX) - static_cast<float>(m_width) * p.x));
    const int dy = std::abs(static_cast<int>(static_cast<float>(m_mouseY) - static_cast<float>(m_height) * p.y));
    // The fractions are cut off, which widens the reach a little: offsets of 4 and 4 give 5.66,
    // count as 5 and still pass kNearPoint.
    return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// Also stores the nearer end of the segment in m_captured, even when it then returns false. The
// index may be used only after a true result or while a drag is running.
bool ToneCurve::IsNearPoint()
{
    const float w = static_cast<float>(m_width);
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const CurvePoint& p = m_points[i];
        const CurvePoint& q = m_points[i + 1];
        // Each segment is widened by about 3 columns, so a pointer slightly outside the first or
        // last point can still hit it.
        if (!(static_cast<int>(w * p.x - 3) < m_mouseX && m_mouseX < static_cast<int>(w * q.x + 3)))
            continue;
        const float dp = std::fabs(static_cast<float>(m_mouseX) - w * p.x);
        const float dq = std::fabs(static_cast<float>(m_mouseX) - w * q.x);
        m_captured = static_cast<int>(dp < dq ? i : i + 1);
        if (pointDistance(m_points[static_cast<std::size_t>(m_captured)]) <= kNearPoint)
            return true;
    }
    return false;
}

// Returns true only when a point was added; an existing point that was grabbed gives false with
// m_captured set, and no matching segment gives -1. With points (0, 0) and (1, 1) on 256 x 256
// pixels, a press at (128, 140) is far from both ends and inserts (0.5, 0.547) at index 1.
bool ToneCurve::CapturePoint()
{
    const float w = static_cast<float>(m_width);
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const CurvePoint& p = m_points[i];
        const CurvePoint& q = m_points[i + 1];
        if (!(static_cast<int>(w * p.x) <= m_mouseX && m_mouseX <= static_cast<int>(w * q.x)))
            continue;
        const float dp = std::fabs(static_cast<float>(m_mouseX) - w * p.x);
        const float dq = std::fabs(static_cast<float>(m_mouseX) - w * q.x);
        const std::size_t nearer = dp < dq ? i : i + 1;
        const float dx = std::min(dp, dq);
        if (dx <= kCaptureColumns || pointDistance(m_points[nearer]) <= kNearPoint) {
            m_captured = static_cast<int>(nearer);
            return false;
        }
        const CurvePoint added(static_cast<float>(m_mouseX) / w,
                               static_cast<float>(m_mouseY) / static_cast<float>(m_height));
        // Inserting between the segment's two ends keeps the points in rising x.
        m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(i + 1), added);
        m_captured = static_cast<int>(i + 1);
        return true;
    }
    m_captured = -1;
    return false;
}

void ToneCurve::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_active)
        return;
    updatePosition(event);
    if (m_dragging && m_captured >= 0 && m_captured < static_cast<int>(m_points.size())) {
        m_points[static_cast<std::size_t>(m_captured)] =
            CurvePoint(static_cast<float>(m_mouseX) / static_cast<float>(m_width),
                       static_cast<float>(m_mouseY) / static_cast<float>(m_height));
        m_changed = true;
        // May insert a point in front of the dragged one; NormalizePoints then moves m_captured
        // along.
        rebuildCurve();
        update();
    } else if (isInside() && isNearCurve()) {
        // The cursor tells what a left press will do: the four-way arrow over a point drags it,
        // the cross elsewhere on the curve adds one.
        QApplication::changeOverrideCursor(QCursor(IsNearPoint() ? Qt::SizeAllCursor : Qt::CrossCursor));
        m_nearCurve = true;
    } else {
        QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
        m_nearCurve = false;
    }
}

void ToneCurve::mousePressEvent(QMouseEvent* event)
{
    if (!m_active)
        return;
    updatePosition(event);
    m_changed = false;
    if (event->button() == Qt::LeftButton) {
        if (m_nearCurve) {
            // Grabbing an existing point leaves m_changed false, so a click without movement sends
            // no signal on release.
            m_changed = CapturePoint();
            m_dragging = m_captured >= 0;
        }
    } else if (event->button() == Qt::RightButton) {
        // Testing m_dragging first keeps IsNearPoint from overwriting the capture of a running
        // drag. The index tests protect the first and last point from deletion.
        if (!m_dragging && IsNearPoint() && m_captured > 0 &&
            m_captured < static_cast<int>(m_points.size()) - 1) {
            m_points.erase(m_points.begin() + m_captured);
            m_captured = -1;
            m_changed = true;
        }
    } else {
        return;
    }
    rebuildCurve();
    update();
}

void ToneCurve::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_active)
        return;
    if (event->button() == Qt::RightButton) {
        // The point was already erased on the press; the release only reports it.
        if (m_changed)
            emit ChangedByMouse();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    // A point dropped on or beyond a neighbour disappears.
    for (std::size_t i = 0; i + 1 < m_points.size() && m_captured >= 0; ++i) {
        const auto c = static_cast<std::size_t>(m_captured);
        // Checks the dropped point against its right and left neighbour. If the first point is
        // dragged to x = -0.1, NormalizePoints has put (0, 0) before it, and as 0 >= -0.1 the
        // dragged point is removed here.
        if ((c == i && m_points[i].x >= m_points[i + 1].x) || (c == i + 1 && m_points[i].x >= m_points[i + 1].x)) {
            m_points.erase(m_points.begin() + m_captured);
            m_captured = -1;
            m_changed = true;
        }
    }
    // The drag ends and the table is rebuilt before the signal, so its receivers find the final
    // curve.
    m_dragging = false;
    rebuildCurve();
    update();
    if (m_changed)
        emit ChangedByMouse();
}

void ToneCurve::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    // The override covers the whole application, so the arrow must return once the pointer leaves.
    // A drag in progress ends here without a signal.
    QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
    m_nearCurve = false;
    m_dragging = false;
}

void ToneCurve::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The points are fractions and survive a resize unchanged; only the column table has to be
    // computed again.
    m_width = width() - 2;
    m_height = height() - 2;
    m_clip = QRegion(0, -1, std::max(m_width, 0), std::max(m_height, 0));
    // At least 1 x 1, because a pixmap of zero size is null and cannot be filled.
    m_background = QPixmap(std::max(m_width, 1), std::max(m_height, 1));
    m_background.fill(Qt::white);
    rebuildCurve();
}

void ToneCurve::DrawGrid(QPainter& painter) const
{
    painter.setPen(m_gridPen);
    for (int k = 1;; ++k) {
        const double x = static_cast<double>(k) * m_width / m_gridColumns;
        // With 4 columns on 256 pixels the lines fall at 64, 128 and 192, and 256 ends the loop. A
        // column count of zero yields infinity, which ends it at once.
        if (!(x < m_width - 1))
            break;
        painter.drawLine(QPoint(static_cast<int>(x), 0), QPoint(static_cast<int>(x), m_height - 1));
    }
    for (int k = 1;; ++k) {
        const double y = static_cast<double>(k) * m_height / m_gridRows;
        if (!(y < m_height - 1))
            break;
        painter.drawLine(QPoint(0, static_cast<int>(y)), QPoint(m_width - 1, static_cast<int>(y)));
    }
    // The diagonal marks the curve that leaves values unchanged.
    painter.drawLine(QPoint(0, 0), QPoint(m_width - 1, m_height - 1));
}

void ToneCurve::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    PaintBackground();
    if (m_width <= 0 || m_height <= 0)
        return;
    QPainter painter(this);
    // Flips the axis so that table heights can be drawn directly: (x, y) lands at (x + 1, height -
    // y). The clip and background start at y = -1 so that they cover exactly the rows inside the
    // frame.
    painter.scale(1, -1);
    painter.translate(1, -m_height);
    painter.setClipRegion(m_clip);
    painter.drawPixmap(0, -1, m_background);
    DrawGrid(painter);
    painter.setPen(m_curvePen);
    if (!m_table.empty()) {
        painter.drawLine(QPoint(0, 0), QPoint(0, static_cast<int>(m_table[0])));
        for (std::size_t i = 1; i < m_table.size(); ++i)
            painter.drawLine(QPoint(static_cast<int>(i - 1), static_cast<int>(m_table[i - 1])),
                             QPoint(static_cast<int>(i), static_cast<int>(m_table[i])));
    }
    // Drawn last, on top of the curve; the shift by 2 centres the 4-pixel circle on its point.
    for (const CurvePoint& p : m_points)
        painter.drawEllipse(static_cast<int>(static_cast<float>(m_width) * p.x - 2),
                            static_cast<int>(static_cast<float>(m_height) * p.y - 2), 4, 4);
}

HistToneCurve::HistToneCurve(QWidget* parent) : ToneCurve(parent) {}

void HistToneCurve::PaintBackground() {}

} // namespace Tavil::GUI
