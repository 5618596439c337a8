/*
 * Builds small images in memory: hand cursors from character maps, magnifiers from distances to a
 * centre, the move cursor and zoom buttons with QPainter. Each drawing first clears its new ARGB
 * image, because QImage leaves fresh pixels uninitialised; whatever is not painted afterwards
 * stays transparent. One switch maps a cursor to its picture and another maps it to its file name,
 * so a new cursor needs a case in both. Calls share nothing but constant colours and the static
 * row tables.
 */
#include "ViewPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Pictures {

namespace {

const QRgb kInk = qRgba(0, 0, 0, 255);
const QRgb kPaper = qRgba(255, 255, 255, 255);

// Pixel art: '#' ink, '.' paper, anything else transparent.
QImage fromRows(const char* const rows[16])
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The string's terminating NUL also ends the inner loop, so a row shorter than 16 characters
    // leaves its remaining pixels transparent.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && rows[y][x]; ++x) {
            if (rows[y][x] == '#')
                image.setPixel(x, y, kInk);
            else if (rows[y][x] == '.')
                image.setPixel(x, y, kPaper);
        }
    return image;
}

QImage handOpen()
{
    // fromRows() reads exactly 16 rows, so the table must keep that many; the first character of
    // the first row is pixel (0, 0).
    static const char* const rows[16] = {
        "       ##       ",
        "   ## #..###    ",
        "  #..##..#..#   ",
        "  #..##..#..# # ",
        "   #..#..#..##.#",
        "   #..#..#..#..#",
        " ## #........#.#",
        "#..##..........#",
        "#...#.........# ",
        " #............# ",
        "  #...........# ",
        "  #..........#  ",
        "   #.........#  ",
        "    #.......#   ",
        "     #......#   ",
        "     ########   ",
    };
    return fromRows(rows);
}

QImage handClose()
{
    // The last two rows equal those of handOpen(), so the wrist stays in place if both cursors use
    // the same hot spot.
    static const char* const rows[16] = {
        "                ",
        "                ",
        "                ",
        "    ## ## ##    ",
        "   #..#..#..##  ",
        "   #........#.# ",
        "    #.........# ",
        "   ##.........# ",
        "  #...........# ",
        "  #...........# ",
        "   #..........# ",
        "   #.........#  ",
        "    #........#  ",
        "     #......#   ",
        "     #......#   ",
        "     ########   ",
    };
    return fromRows(rows);
}

// A positive sign draws a plus in the lens, a negative one a minus, and zero leaves the lens
// empty.
QImage magnifier(int sign)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The distance from (6, 6) picks the colour: (6, 2) is 4 away and becomes paper, (6,
            // 1) is 5 away and becomes ink, (6, 0) is 6 away and stays transparent.
            const double d = std::hypot(x - 6.0, y - 6.0);
            if (d < 4.6)
                image.setPixel(x, y, kPaper);
            else if (d < 5.8)
                image.setPixel(x, y, kInk);
        }
    // The handle, two pixels thick, down and to the right.
    for (int i = 10; i <= 14; ++i) {
        // The handle starts on the ring, since (10, 10) is about 5.66 from the centre. Each step
        // adds the right and lower neighbours of the diagonal pixel; at i = 14 they reach 15, the
        // last column and row.
        image.setPixel(i, i, kInk);
        image.setPixel(i + 1 <= 15 ? i + 1 : i, i, kInk);
        image.setPixel(i, i + 1 <= 15 ? i + 1 : i, kInk);
    }
    // The strokes run from 3 to 9, seven pixels, so their ends are 3 from the centre and stay
    // inside the paper disc.
    for (int i = -3; i <= 3; ++i) {
        if (sign != 0)
            image.setPixel(6 + i, 6, kInk);
        if (sign > 0)
            image.setPixel(6, 6 + i, kInk);
    }
    return image;
}

} // namespace

QImage viewCursor(ViewCursor cursor)
{
    switch (cursor) {
    case ViewCursor::HandOpen: return handOpen();
    case ViewCursor::HandClose: return handClose();
    case ViewCursor::ZoomIn: return magnifier(1);
    case ViewCursor::ZoomOut: return magnifier(-1);
    case ViewCursor::ZoomNone: return magnifier(0);
    }
    // Reached only for a value outside the enumerators; the result is then a null image.
    return {};
}

QString viewCursorFile(ViewCursor cursor)
{
    switch (cursor) {
    case ViewCursor::HandOpen: return QStringLiteral("HandOpen.png");
    case ViewCursor::HandClose: return QStringLiteral("HandClose.png");
    case ViewCursor::ZoomIn: return QStringLiteral("ZoomIn.png");
    case ViewCursor::ZoomOut: return QStringLiteral("ZoomOut.png");
    case ViewCursor::ZoomNone: return QStringLiteral("ZoomNone.png");
    }
    return {};
}

QImage moveSelectCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(kInk), 1));
    p.setBrush(QColor(kPaper));
    // The pointer, its tip on the hot spot.
    const QPointF arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
    p.drawPolygon(arrow, 7);
    // The move cross below and to the right.
    QPainterPath cross;
    // The cross spans 14.5 to 30.5 both ways, which clears the arrow's right edge at 11 and fits
    // the 32-pixel image. The half in c centres it on the middle of pixel 22.
    const double c = 22.5, arm = 8, head = 3.5, shaft = 1.5;
    // The outline runs clockwise from the top tip: (22.5, 14.5), (26, 18), (24, 18), (24, 21),
    // then on to the right arm. Points must stay in this order or the outline crosses itself.
    cross.moveTo(c, c - arm);
    cross.lineTo(c + head, c - arm + head);
    cross.lineTo(c + shaft, c - arm + head);
    cross.lineTo(c + shaft, c - shaft);
    cross.lineTo(c + arm - head, c - shaft);
    cross.lineTo(c + arm - head, c - head);
    cross.lineTo(c + arm, c);
    cross.lineTo(c + arm - head, c + head);
    cross.lineTo(c + arm - head, c + shaft);
    cross.lineTo(c + shaft, c + shaft);
    cross.lineTo(c + shaft, c + arm - head);
    cross.lineTo(c + head, c + arm - head);
    cross.lineTo(c, c + arm);
    cross.lineTo(c - head, c + arm - head);
    cross.lineTo(c - shaft, c + arm - head);
    cross.lineTo(c - shaft, c + shaft);
    cross.lineTo(c - arm + head, c + shaft);
    cross.lineTo(c - arm + head, c + head);
    cross.lineTo(c - arm, c);
    cross.lineTo(c - arm + head, c - head);
    cross.lineTo(c - arm + head, c - shaft);
    cross.lineTo(c - shaft, c - shaft);
    cross.lineTo(c - shaft, c - arm + head);
    cross.lineTo(c - head, c - arm + head);
    cross.closeSubpath();
    p.drawPath(cross);
    return image;
}

QImage zoomButton(bool plus, ZoomButtonLook look)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The sign colour set here is the one Normal keeps; Hot and Pressed replace it.
    QColor face, edge, sign(60, 60, 60);
    switch (look) {
    case ZoomButtonLook::Normal: face = QColor(236, 236, 236); edge = QColor(160, 160, 160); break;
    case ZoomButtonLook::Hot: face = QColor(255, 255, 255); edge = QColor(90, 130, 200); sign = QColor(30, 70, 150); break;
    case ZoomButtonLook::Pressed: face = QColor(200, 200, 200); edge = QColor(110, 110, 110); sign = QColor(20, 20, 20); break;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(edge);
    p.setBrush(face);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so the antialiased
    // straight edges stay sharp and only the corners blend.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A pressed button moves its sign one pixel right and down while the face stays put. The bar
    // then covers x 5 to 12 instead of 4 to 11.
    const int shift = look == ZoomButtonLook::Pressed ? 1 : 0;
    p.fillRect(4 + shift, 7 + shift, 8, 2, sign);
    if (plus)
        p.fillRect(7 + shift, 4 + shift, 2, 8, sign);
    return image;
}

QString zoomButtonFile(bool plus, ZoomButtonLook look)
{
    // Any look other than Normal and Hot ends up as "pressed"; plus with Hot gives "plus-hot.png".
    const char* suffix = look == ZoomButtonLook::Normal ? "normal" : look == ZoomButtonLook::Hot ? "hot" : "pressed";
    return QStringLiteral("%1-%2.png").arg(QLatin1String(plus ? "plus" : "minus"), QLatin1String(suffix));
}

} // namespace Pictures
