/*
 * Shows a white page centred in the frame with a picture on it, and lets the mouse drag or resize
 * that picture. Two rectangles in widget pixels, m_page and m_image, carry the work; scale and
 * shift are kept beside them as fractions of the page. Set the page aspect and the image first,
 * then the scale, which needs both, then the shift, which needs the page. m_dragCode ties the
 * mouse handlers together: 0 when idle, 2 to 10 for the part held, kLocked when the outline is off
 * and the mouse is ignored.
 */
#include "TavilPagePreview.h"

#include "SaturatingInt.h"

#include <QMouseEvent>
#include <QPainter>

using Tavil::GUI::saturatingInt;

namespace {

constexpr int kMinimumSide = 5;

int roundHalfUp(double v)
{
    return saturatingInt(v + 0.5);
}

// A page of no width or height gives fraction 0 rather than infinity.
double fraction(int offset, int length)
{
    return length > 0 ? static_cast<double>(offset) / length : 0.0;
}

} // namespace

TavilPagePreview::TavilPagePreview(QWidget* parent) : QFrame(parent) {}

void TavilPagePreview::setAspect(double aspect)
{
    // NaN fails the comparison and infinity the second test; either one, like zero or less,
    // switches off the page and the mouse.
    if (aspect > 0 && std::isfinite(aspect)) {
        m_pageAspect = aspect;
        calcAspect();
        m_enabled = true;
    } else {
        m_pageAspect = 0.0;
        m_enabled = false;
    }
}

void TavilPagePreview::calcAspect()
{
    const QRect area = rect().adjusted(3, 3, -3, -3);
    if (area.width() <= 0 || area.height() <= 0) {
        m_page = QRect();
        return;
    }
    const double ratio = static_cast<double>(area.width()) / area.height();
    int w = area.width();
    int h = area.height();
    // The page takes the full width or the full height, whichever fits. An area of 200 by 100 with
    // aspect 1 gives 100 by 100; with aspect 4 it gives 200 by 50.
    if (ratio != m_pageAspect) {
        if (ratio > m_pageAspect)
            w = roundHalfUp(area.height() * m_pageAspect);
        else
            h = roundHalfUp(area.width() / m_pageAspect);
    }
    m_page = QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void TavilPagePreview::setImage(const QImage& image, double aspect)
{
    // Keeps the address, not a copy: the image must live as long as this widget may paint it, so
    // no temporary may be passed.
    m_picture = &image;
    m_imageAspect = aspect;
}

void TavilPagePreview::setImageScale(double scale)
{
    m_scale = scale;
    // Width is a fraction of the page's, height follows from the picture's aspect: page width 100,
    // scale 0.5 and aspect 2 give 50 by 25. The top left corner stays.
    const int w = roundHalfUp(scale * m_page.width());
    // An empty picture has no aspect: it keeps a square outline.
    const double aspect = m_imageAspect > 0 && std::isfinite(m_imageAspect) ? m_imageAspect : 1.0;
    const int h = roundHalfUp(w / aspect);
    m_image.setRight(m_image.left() + w - 1);
    m_image.setBottom(m_image.top() + h - 1);
}

void TavilPagePreview::setImageShift(double top, double left)
{
    m_top = top;
    m_left = left;
    m_image.moveTo(roundHalfUp(m_page.left() + left * m_page.width()),
                   roundHalfUp(m_page.top() + top * m_page.height()));
}

void TavilPagePreview::showBound(bool show)
{
    m_dragCode = show ? 0 : kLocked;
    update();
}

void TavilPagePreview::getModeValues(int mode, double& top, double& left) const
{
    const int freeWidth = m_page.width() - m_image.width();
    const int freeHeight = m_page.height() - m_image.height();
    // Modes 2 to 10 number a grid of three by three, row by row. Mode 7 gives column 2 and row 1:
    // right edge, half height. With a page 100 wide and a picture 40 wide, left is then 0.6.
    const int column = (mode - 2) % 3;
    const int row = (mode - 2) / 3;
    const double leftOffset = column == 0 ? 0.0 : column == 1 ? freeWidth * 0.5 : freeWidth;
    const double topOffset = row == 0 ? 0.0 : row == 1 ? freeHeight * 0.5 : freeHeight;
    top = m_page.height() > 0 ? topOffset / m_page.height() : 0.0;
    left = m_page.width() > 0 ? leftOffset / m_page.width() : 0.0;
}

int TavilPagePreview::calcEnter(const QPoint& p) const
{
    if (!m_page.contains(p) || !m_image.adjusted(-2, -2, 2, 2).contains(p))
        return 0;
    const int l = m_image.left(), t = m_image.top(), r = m_image.right(), b = m_image.bottom();
    auto square = [](int x, int y) { return QRect(QPoint(x - 2, y - 2), QPoint(x + 1, y + 1)); };
    const struct
    {
        QRect area;
        int code;
    } handles[] = {
        {square(l, t), 2},
        {square(r, t), 4},
        {square(l, b), 8},
        {square(r, b), 10},
        {QRect(QPoint(l + 2, t - 2), QPoint(r - 2, t + 1)), 3},
        {QRect(QPoint(l - 2, t + 2), QPoint(l + 1, b - 2)), 5},
        {QRect(QPoint(r - 2, t + 2), QPoint(r + 1, b - 2)), 7},
        {QRect(QPoint(l + 2, b - 2), QPoint(r - 2, b + 1)), 9},
        {m_image.adjusted(2, 2, -2, -2), 6},
    };
    // The first match wins. Areas share the column r - 2 and the row b - 2, and more in a tiny
    // picture, so corners stand before edges and edges before the inside.
    for (const auto& h : handles) {
        if (h.area.contains(p))
            return h.code;
    }
    return 0;
}

void TavilPagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkGray);
    if (m_enabled) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_page.adjusted(-1, -1, 0, 0));
        painter.fillRect(m_page, Qt::white);
    }
    if (m_picture && !m_picture->isNull() && m_scale > 0 && m_image.isValid()) {
        // The clip has to come before the window and viewport: it is read in the coordinates of
        // the moment, here still widget pixels. Afterwards picture pixels map onto m_image.
        painter.setClipRect(m_page);
        painter.setWindow(m_picture->rect());
        painter.setViewport(m_image);
        painter.drawImage(0, 0, *m_picture);
    }
    if (m_dragCode == kLocked || !m_enabled)
        return;
    // Back to widget pixels, or the outline and handles would be scaled like the picture.
    painter.setWindow(rect());
    painter.setViewport(rect());
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_image.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    for (const QPoint& corner : {m_image.topLeft(), m_image.topRight(), m_image.bottomLeft(), m_image.bottomRight()})
        painter.drawRect(QRect(corner.x() - 2, corner.y() - 2, 4, 4));
}

void TavilPagePreview::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled || m_pressed || m_dragCode == kLocked || !(event->buttons() & Qt::LeftButton) ||
        (event->modifiers() & Qt::ControlModifier))
        return;
    // Set even when nothing is hit, which keeps the hover cursor still until the button is
    // released.
    m_pressed = true;
    const QPoint pos = event->position().toPoint();
    const int hit = calcEnter(pos);
    if (hit != 0) {
        m_dragCode = hit;
        m_pressX = pos.x();
        m_pressY = pos.y();
        m_imageAtPress = m_image;
    }
}

void TavilPagePreview::updateHoverCursor(const QPoint& pos)
{
    const int hit = rect().adjusted(1, 1, -1, -1).contains(pos) ? calcEnter(pos) : 0;
    if (hit == m_hoverCode)
        return;
    m_hoverCode = hit;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (hit) {
    case 2:
    case 10:
        shape = Qt::SizeFDiagCursor;
        break;
    case 3:
    case 9:
        shape = Qt::SizeVerCursor;
        break;
    case 4:
    case 8:
        shape = Qt::SizeBDiagCursor;
        break;
    case 5:
    case 7:
        shape = Qt::SizeHorCursor;
        break;
    case 6:
        shape = Qt::SizeAllCursor;
        break;
    default:
        break;
    }
    setCursor(shape);
}

void TavilPagePreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_enabled || m_dragCode == kLocked)
        return;
    const QPoint pos = event->position().toPoint();
    if (!m_pressed) {
        if (m_dragCode == 0)
            updateHoverCursor(pos);
        return;
    }
    // Ctrl pressed during a drag pauses it; once it is let go, the picture catches up on the next
    // move, as dragTo measures from the press.
    if (m_dragCode >= 2 && m_dragCode <= 10 && (event->buttons() & Qt::LeftButton) &&
        !(event->modifiers() & Qt::ControlModifier))
        dragTo(pos);
}

void TavilPagePreview::updateFractions()
{
    m_top = fraction(m_image.top() - m_page.top(), m_page.height());
    m_left = fraction(m_image.left() - m_page.left(), m_page.width());
}

void TavilPagePreview::dragTo(const QPoint& pos)
{
    const int dx = pos.x() - m_pressX;
    const int dy = pos.y() - m_pressY;
    const int w0 = m_imageAtPress.width();
    const int h0 = m_imageAtPress.height();
    // An empty picture has no aspect: it resizes as a square.
    const double a = m_imageAspect > 0 && std::isfinite(m_imageAspect) ? m_imageAspect : 1.0;
    int dw = 0, dh = 0, mx = 0, my = 0;
    auto widthFromHeight = [&] { dw = roundHalfUp(a * (h0 + dh)) - w0; };
    auto heightFromWidth = [&] { dh = roundHalfUp((w0 + dw) / a) - h0; };
    // The side asking for the larger picture leads. At aspect 2, a 40 by 20 picture with dw = 10
    // and dh = 2 compares 10 with 4, so the width leads: 50 by 25.
    auto proportional = [&] {
        if (dw <= dh * a)
            widthFromHeight();
        else
            heightFromWidth();
    };
    // dw and dh are growth, mx and my the shift of the top left corner. Shifting by the negative
    // growth pins the opposite side: handle 2 keeps the bottom right corner in place, 4 the bottom
    // left, 8 the top right.
    switch (m_dragCode) {
    case 6:
        mx = dx;
        my = dy;
        break;
    case 2:
        dw = -dx, dh = -dy;
        proportional();
        mx = -dw, my = -dh;
        break;
    case 4:
        dw = dx, dh = -dy;
        proportional();
        my = -dh;
        break;
    case 8:
        dw = -dx, dh = dy;
        proportional();
        mx = -dw;
        break;
    case 10:
        dw = dx, dh = dy;
        proportional();
        break;
    case 3:
        dh = -dy;
        widthFromHeight();
        mx = -dw, my = -dh;
        break;
    case 5:
        dw = -dx;
        heightFromWidth();
        mx = -dw, my = -dh;
        break;
    case 7:
        dw = dx;
        heightFromWidth();
        break;
    case 9:
        dh = dy;
        widthFromHeight();
        break;
    default:
        return;
    }
    // Too small on either side: the width becomes 5 and the height follows, 3 at aspect 2. The
    // shifts were taken from the old growth, so they are worked out anew, or the pinned corner
    // would wander.
    if (m_dragCode != 6 && (w0 + dw < kMinimumSide || h0 + dh < kMinimumSide)) {
        dw = kMinimumSide - w0;
        dh = roundHalfUp(kMinimumSide / a) - h0;
        if (mx != 0)
            mx = -dw;
        if (my != 0)
            my = -dh;
    }
    // Placed from the press state every time, so that dragging back to the
    // start puts the picture back where it was.
    const QRect before = m_image;
    m_image = QRect(m_imageAtPress.topLeft() + QPoint(mx, my), QSize(w0 + dw, h0 + dh));
    const bool moved = m_image.topLeft() != before.topLeft();
    const bool resized = m_image.size() != before.size();
    if (moved)
        updateFractions();
    if (resized)
        m_scale = fraction(m_image.width(), m_page.width());
    if (!moved && !resized)
        return;
    update();
    if (moved)
        emit shiftChanged(m_top, m_left);
    if (resized)
        emit scaleChanged(m_scale);
    emit valueChanged();
}

void TavilPagePreview::mouseReleaseEvent(QMouseEvent*)
{
    if (m_enabled && m_pressed) {
        // A lock set by showBound during the drag survives the release.
        if (m_dragCode != kLocked)
            m_dragCode = 0;
        m_pressed = false;
    }
}
