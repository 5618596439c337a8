/*
 * Draws each tool glyph with vector shapes on a 24 x 24 grid. The entry point looks the prefix up
 * in a table and runs the matching painter between save and restore, so pens, brushes and
 * transforms do not leak to the caller. The painters share a few helpers for rimmed shapes and
 * lines, and build a glyph from back to front. Helpers leave their own pen and brush set, so a
 * painter must choose new ones before drawing anything else directly.
 */
#include "ToolGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace Pictures {

namespace {

const QColor kOutline(40, 40, 44);

// A factor of 170 divides the brightness by 1.7, so each rim keeps the hue of its fill; white
// gives a mid grey.
QColor darker(const QColor& c) { return c.darker(170); }

// A filled shape with a dark rim.
void fillOutlined(QPainter& p, const QPainterPath& shape, const QColor& fill, qreal rim = 1.1)
{
    p.setPen(QPen(darker(fill), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
}

// A line drawn twice, dark and wide under light and narrow, so it reads on any face.
void strokeOutlined(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width)
{
    p.setBrush(Qt::NoBrush);
    // The extra 1.8 leaves a dark border of 0.9 on either side of the light line.
    p.setPen(QPen(darker(colour), width + 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath disc(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

void paintRun(QPainter& p)
{
    QPainterPath play;
    play.moveTo(7.5, 4.5);
    play.lineTo(20, 12);
    play.lineTo(7.5, 19.5);
    play.closeSubpath();
    fillOutlined(p, play, QColor(67, 160, 71), 1.4);
}

void paintInfo(QPainter& p)
{
    // Radius 9.5 around (12, 12) spans 2.5 to 21.5, which leaves room for the rim inside the 24
    // units.
    fillOutlined(p, disc(12, 12, 9.5), QColor(30, 110, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7.2), 1.8, 1.8);
    p.drawRoundedRect(QRectF(10.6, 10.2, 2.8, 8.3), 1.0, 1.0);
}

void paintQuit(QPainter& p)
{
    fillOutlined(p, disc(12, 12, 9.5), QColor(211, 47, 47));
    p.setPen(QPen(Qt::white, 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void paintHelp(QPainter& p)
{
    fillOutlined(p, disc(12, 12, 9.5), QColor(0, 137, 123));
    QPainterPath mark;
    // The first curve forms the hook's arch and the second bends back to the middle, ending at y =
    // 14.2 so that a gap remains above the dot.
    mark.moveTo(8.6, 9.2);
    mark.cubicTo(8.6, 5.2, 15.4, 5.2, 15.4, 9.0);
    mark.cubicTo(15.4, 11.4, 12, 11.6, 12, 14.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 17.6), 1.55, 1.55);
}

void paintApply(QPainter& p)
{
    QPainterPath tick;
    tick.moveTo(4.5, 12.5);
    tick.lineTo(9.8, 17.8);
    tick.lineTo(19.5, 6.0);
    strokeOutlined(p, tick, QColor(76, 175, 80), 3.4);
}

void paintLanguage(QPainter& p)
{
    const QColor sea(100, 170, 230);
    fillOutlined(p, disc(12, 12, 9.5), sea);
    const QColor grid = darker(sea);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grid, 1.0));
    p.drawEllipse(QPointF(12, 12), 4.2, 9.5);
    p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    // Five units from the centre the disc is about 8.1 wide to each side, from 3.9 to 20.1, so
    // these lines end close to the rim without crossing it.
    p.drawLine(QPointF(4.2, 7.0), QPointF(19.8, 7.0));
    p.drawLine(QPointF(4.2, 17.0), QPointF(19.8, 17.0));
}

void paintOpen(QPainter& p)
{
    const QColor back(226, 170, 50), front(250, 206, 96);
    QPainterPath folder;
    folder.moveTo(2.5, 19.5);
    folder.lineTo(2.5, 5.0);
    folder.lineTo(8.5, 5.0);
    folder.lineTo(10.0, 7.0);
    folder.lineTo(18.5, 7.0);
    folder.lineTo(18.5, 19.5);
    folder.closeSubpath();
    fillOutlined(p, folder, back);
    // The flap shares the folder's bottom corners and is painted second, so it hides the lower
    // part of the back and looks like the front.
    QPainterPath flap;
    flap.moveTo(2.5, 19.5);
    flap.lineTo(6.0, 11.0);
    flap.lineTo(22.0, 11.0);
    flap.lineTo(18.5, 19.5);
    flap.closeSubpath();
    fillOutlined(p, flap, front);
}

void paintSave(QPainter& p)
{
    QPainterPath body;
    body.moveTo(3.5, 3.5);
    body.lineTo(17.5, 3.5);
    body.lineTo(20.5, 6.5);
    body.lineTo(20.5, 20.5);
    body.lineTo(3.5, 20.5);
    body.closeSubpath();
    fillOutlined(p, body, QColor(52, 88, 160));
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(QColor(215, 220, 228));
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.setPen(Qt::NoPen);
    // Filled with the body's colour, this strip looks like an opening in the light plate beneath
    // it.
    p.setBrush(QColor(52, 88, 160));
    p.drawRect(QRectF(13, 4.5, 2.2, 4));
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 12.5, 11, 8));
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    p.drawLine(QPointF(8.5, 15.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
}

void paintPrinter(QPainter& p)
{
    p.setPen(QPen(QColor(90, 90, 90), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));
    // The body starts at y = 8.5 and covers the lowest two units of the sheet above, which then
    // seems to stick in the printer. The second sheet is painted after the body and so appears to
    // come out in front.
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    fillOutlined(p, body, QColor(150, 156, 164));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 200, 90));
    p.drawEllipse(QPointF(18.5, 11.5), 1.2, 1.2);
    p.setPen(QPen(QColor(90, 90, 90), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
    p.drawLine(QPointF(8.5, 19.2), QPointF(13.5, 19.2));
}

void paintMove(QPainter& p)
{
    const double c = 12, arm = 10, head = 4.2, shaft = 1.5;
    QPainterPath cross;
    // One arm's outline, turned four times.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double a = quarter * M_PI / 2;
        // Maps a distance along the arm and one across it to picture coordinates for the current
        // turn. In quarter 0 at(arm, 0) is (22, 12), in quarter 1 it is (12, 22), as y grows
        // downwards.
        auto at = [&](double along, double across) {
            return QPointF(c + along * std::cos(a) - across * std::sin(a), c + along * std::sin(a) + across * std::cos(a));
        };
        // Only the first arm starts the path. Each arm ends on the inner corner where the next one
        // begins, (13.5, 13.5) after quarter 0, so the four join into one outline; a moveTo for
        // each would split it.
        if (quarter == 0)
            cross.moveTo(at(shaft, -shaft));
        cross.lineTo(at(arm - head, -shaft));
        cross.lineTo(at(arm - head, -head));
        cross.lineTo(at(arm, 0));
        cross.lineTo(at(arm - head, head));
        cross.lineTo(at(arm - head, shaft));
        cross.lineTo(at(shaft, shaft));
    }
    cross.closeSubpath();
    fillOutlined(p, cross, QColor(70, 90, 120));
}

// A pencil lying from the bottom left (tip) to the top right, and the mark it made.
void paintPen(QPainter& p, const QColor& colour)
{
    // The mark is drawn before the transform because its points are in picture coordinates, while
    // the pencil's are in its own.
    QPainterPath mark;
    mark.moveTo(2.5, 21.0);
    mark.cubicTo(6.0, 17.5, 8.0, 23.5, 12.0, 20.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(mark);

    p.save();
    // From here x runs along the pencil, with negative values towards the tip. The tip at (-10.3,
    // 0) lands near (5.2, 18.8), just above the mark.
    p.translate(12.5, 11.5);
    p.rotate(-45);
    const qreal half = 2.9;
    QPainterPath body;
    body.addRect(QRectF(-4.5, -half, 13.0, 2 * half));
    fillOutlined(p, body, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.lighter(140));
    p.drawRect(QRectF(-4.0, -half + 0.6, 12.0, 1.5));
    QPainterPath wood;
    wood.moveTo(-4.5, -half);
    wood.lineTo(-10.0, 0);
    wood.lineTo(-4.5, half);
    wood.closeSubpath();
    fillOutlined(p, wood, QColor(236, 204, 156));
    QPainterPath lead;
    // At x = -7.6 the wood is about 1.26 wide to each side, so the lead's 1.25 continues its
    // slope. Its point reaches 0.3 beyond the wood's to cover the rim there, so it must be painted
    // after the wood.
    lead.moveTo(-7.6, -1.25);
    lead.lineTo(-10.3, 0);
    lead.lineTo(-7.6, 1.25);
    lead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(darker(colour));
    p.drawPath(lead);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(190, 190, 196));
    p.drawRect(QRectF(8.5, -half, 2.0, 2 * half));
    p.restore();
}

void paintEraser(QPainter& p)
{
    p.setPen(QPen(QColor(120, 120, 120), 1.0, Qt::DashLine));
    p.drawLine(QPointF(2.5, 21.5), QPointF(21.5, 21.5));
    p.save();
    p.translate(12.5, 11);
    // Turned this way, the negative x end with the rubber points to the bottom left, towards the
    // dashed line.
    p.rotate(-45);
    QPainterPath rubber;
    rubber.addRoundedRect(QRectF(-9.0, -4.0, 8.5, 8.0), 1.5, 1.5);
    fillOutlined(p, rubber, QColor(240, 128, 150));
    QPainterPath sleeve;
    // The sleeve begins at -1.0 and the rubber ends at -0.5; painted last, the sleeve hides the
    // rubber's rounded end.
    sleeve.addRoundedRect(QRectF(-1.0, -4.0, 10.0, 8.0), 1.5, 1.5);
    fillOutlined(p, sleeve, QColor(70, 120, 200));
    p.restore();
}

// A bent arrow that turns back to the left; redo is its mirror image.
void paintUndoArrow(QPainter& p)
{
    const QColor colour(40, 100, 190);
    const QRectF circle(5.5, 6.5, 13, 13);
    QPainterPath arc;
    // arcTo() first draws a line from the current point, so without this move a stray line would
    // come from the origin. Angles are in degrees, counter-clockwise from the right: starting at
    // -60 and sweeping 215 ends at 155, on the left.
    arc.arcMoveTo(circle, -60);
    arc.arcTo(circle, -60, 215);
    strokeOutlined(p, arc, colour, 2.6);
    // The head at the arc's end, pointing along its way.
    const double end = 155 * M_PI / 180;
    const QPointF tip(circle.center().x() + 6.5 * std::cos(end), circle.center().y() - 6.5 * std::sin(end));
    // The direction of travel at that angle is about (-0.42, 0.91), mostly downwards. The head's
    // base lies one unit back along it, so the head overlaps the end of the arc.
    const QPointF along(-std::sin(end), -std::cos(end));
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(tip + along * 4.2);
    head.lineTo(tip - along * 1.0 + across * 4.2);
    head.lineTo(tip - along * 1.0 - across * 4.2);
    head.closeSubpath();
    fillOutlined(p, head, colour);
}

void paintRedoArrow(QPainter& p)
{
    p.save();
    // Together the two steps map x to 24 - x, so the mirrored arrow stays in the picture. Scaling
    // first would move it out to negative x.
    p.translate(24, 0);
    p.scale(-1, 1);
    paintUndoArrow(p);
    p.restore();
}

// An eye over a blue and a red pencil mark: the marks shown or hidden.
void paintShowStrokes(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    QPainterPath blue;
    blue.moveTo(3.0, 17.0);
    blue.cubicTo(6.0, 14.0, 8.0, 20.0, 12.0, 16.5);
    p.setPen(QPen(QColor(30, 80, 220), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(blue);
    QPainterPath red;
    red.moveTo(11.0, 21.0);
    red.cubicTo(14.0, 18.0, 17.0, 23.5, 21.0, 19.5);
    p.setPen(QPen(QColor(220, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(red);

    QPainterPath eye;
    eye.moveTo(2.5, 8.0);
    // A quadratic curve goes only halfway to its control point, so the lids reach y = 3.25 and
    // 12.75, and the iris, from 4.6 to 11.4, fits between them.
    eye.quadTo(12, -1.5, 21.5, 8.0);
    eye.quadTo(12, 17.5, 2.5, 8.0);
    eye.closeSubpath();
    fillOutlined(p, eye, Qt::white);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::NoBrush);
    // The rim derived from white is only a mid grey, so the outline is drawn again in the dark
    // colour.
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 120, 180));
    p.drawEllipse(QPointF(12, 8), 3.4, 3.4);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(12, 8), 1.6, 1.6);
}

} // namespace

bool paintToolGlyph(QPainter& p, const QString& prefix)
{
    // Built once, on the first call. The pens share one painter and differ only in the colour
    // their lambdas pass. Keys must match exactly, including case.
    static const std::map<QString, std::function<void(QPainter&)>> glyphs = {
        {QStringLiteral("3"), paintRun},
        {QStringLiteral("6"), paintInfo},
        {QStringLiteral("7"), paintQuit},
        {QStringLiteral("8"), paintHelp},
        {QStringLiteral("9"), paintApply},
        {QStringLiteral("15"), paintLanguage},
        {QStringLiteral("load-file"), paintOpen},
        {QStringLiteral("save-file"), paintSave},
        {QStringLiteral("printer"), paintPrinter},
        {QStringLiteral("move"), paintMove},
        {QStringLiteral("blue_pen"), [](QPainter& q) { paintPen(q, QColor(30, 80, 220)); }},
        {QStringLiteral("red_pen"), [](QPainter& q) { paintPen(q, QColor(220, 40, 40)); }},
        {QStringLiteral("green_pen"), [](QPainter& q) { paintPen(q, QColor(30, 160, 50)); }},
        {QStringLiteral("erase"), paintEraser},
        {QStringLiteral("undo"), paintUndoArrow},
        {QStringLiteral("redo"), paintRedoArrow},
        {QStringLiteral("strokes_pen"), paintShowStrokes},
    };
    const auto glyph = glyphs.find(prefix);
    // Returns before the painter is touched, and toolGlyph() turns the false into a null image.
    if (glyph == glyphs.end())
        return false;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    glyph->second(p);
    p.restore();
    return true;
}

} // namespace Pictures
