/*
 * Paints small flags in code, looked up by language code. languageFlag fills the image with the
 * rim's grey and hands a painter to the function found in its map; that function covers kField,
 * the 17 x 11 pixels inside, so the rim is whatever it leaves untouched. Flags made of stripes
 * share two helpers, the others have functions of their own. Straight edges sit on whole pixels,
 * and antialiasing is turned on just for diagonals and discs.
 */
#include "FlagPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace Pictures {

namespace {

constexpr int kWidth = 19, kHeight = 13;
// The field inside the rim.
const QRect kField(1, 1, kWidth - 2, kHeight - 2);

// The middle stripe takes what the outer two leave of the 11 rows: 4, 3, 4 by default, or 3, 5, 3
// with outer = 3.
void stripesAcross(QPainter& p, const QColor& a, const QColor& b, const QColor& c, int outer = 4)
{
    const int middle = kField.height() - 2 * outer;
    p.fillRect(QRect(kField.left(), kField.top(), kField.width(), outer), a);
    p.fillRect(QRect(kField.left(), kField.top() + outer, kField.width(), middle), b);
    p.fillRect(QRect(kField.left(), kField.top() + outer + middle, kField.width(), outer), c);
}

// The widths 6, 5 and 6 add up to the field's 17 columns; a change to kWidth needs new ones here.
void stripesDown(QPainter& p, const QColor& a, const QColor& b, const QColor& c)
{
    p.fillRect(QRect(kField.left(), kField.top(), 6, kField.height()), a);
    p.fillRect(QRect(kField.left() + 6, kField.top(), 5, kField.height()), b);
    p.fillRect(QRect(kField.left() + 11, kField.top(), 6, kField.height()), c);
}

void unionFlag(QPainter& p)
{
    const QColor blue(1, 33, 105), red(200, 16, 46);
    p.fillRect(kField, blue);
    p.save();
    // Without the clip the ends of the thick diagonals would spill onto the rim. The restore below
    // also ends antialiasing, so the upright cross gets sharp edges.
    p.setClipRect(kField);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF topLeft(kField.left(), kField.top());
    // Added up from left and width, because QRect::right() and bottom() name the last pixel, one
    // short of the edge.
    const QPointF bottomRight(kField.left() + kField.width(), kField.top() + kField.height());
    const QPointF topRight(bottomRight.x(), topLeft.y()), bottomLeft(topLeft.x(), bottomRight.y());
    p.setPen(QPen(Qt::white, 2.6));
    p.drawLine(topLeft, bottomRight);
    p.drawLine(topRight, bottomLeft);
    p.setPen(QPen(red, 1.0));
    p.drawLine(topLeft, bottomRight);
    p.drawLine(topRight, bottomLeft);
    p.restore();
    // The field's odd size has a true middle pixel, here (9, 6). The white bar covers columns 7 to
    // 11 and the red one 8 to 10, which leaves one white pixel on either side. The cross is
    // painted last so that it covers the diagonals.
    const int cx = kField.left() + kField.width() / 2, cy = kField.top() + kField.height() / 2;
    p.fillRect(QRect(cx - 2, kField.top(), 5, kField.height()), Qt::white);
    p.fillRect(QRect(kField.left(), cy - 2, kField.width(), 5), Qt::white);
    p.fillRect(QRect(cx - 1, kField.top(), 3, kField.height()), red);
    p.fillRect(QRect(kField.left(), cy - 1, kField.width(), 3), red);
}

void spain(QPainter& p)
{
    // With outer = 3 the yellow fills rows 4 to 8, so the block on rows 5 to 7 keeps a yellow row
    // above and below it.
    stripesAcross(p, QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27), 3);
    // The arms, a small dark-red block in the yellow, left of the middle.
    p.fillRect(QRect(kField.left() + 4, kField.top() + 4, 2, 3), QColor(150, 30, 30));
}

void portugal(QPainter& p)
{
    p.fillRect(QRect(kField.left(), kField.top(), 7, kField.height()), QColor(0, 102, 0));
    p.fillRect(QRect(kField.left() + 7, kField.top(), kField.width() - 7, kField.height()), QColor(255, 0, 0));
    p.setRenderHint(QPainter::Antialiasing);
    // The centre lies on the seam between green and red, at (8, 6.5). The white disc goes over the
    // yellow one and leaves a ring 1.6 wide.
    const QPointF centre(kField.left() + 7, kField.top() + kField.height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 221, 0));
    p.drawEllipse(centre, 3.0, 3.0);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(centre, 1.4, 1.4);
}

void japan(QPainter& p)
{
    p.fillRect(kField, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(188, 0, 45));
    // Dividing by 2.0 keeps the half: the centre (9.5, 6.5) is the middle of a pixel, so the disc
    // comes out symmetrical.
    p.drawEllipse(QPointF(kField.left() + kField.width() / 2.0, kField.top() + kField.height() / 2.0), 3.4, 3.4);
}

} // namespace

const QStringList& flagCodes()
{
    // Each code listed here needs an entry in the map of languageFlag, or its flag comes back as a
    // null image.
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                      QStringLiteral("es"), QStringLiteral("ru"), QStringLiteral("it"),
                                      QStringLiteral("pt"), QStringLiteral("jp")};
    return codes;
}

QImage languageFlag(const QString& code)
{
    static const std::map<QString, std::function<void(QPainter&)>> flags = {
        {QStringLiteral("en"), unionFlag},
        {QStringLiteral("de"),
         [](QPainter& p) { stripesAcross(p, QColor(0, 0, 0), QColor(221, 0, 0), QColor(255, 206, 0)); }},
        {QStringLiteral("fr"),
         [](QPainter& p) { stripesDown(p, QColor(0, 85, 164), QColor(255, 255, 255), QColor(239, 65, 53)); }},
        {QStringLiteral("es"), spain},
        {QStringLiteral("ru"),
         [](QPainter& p) { stripesAcross(p, QColor(255, 255, 255), QColor(0, 57, 166), QColor(213, 43, 30)); }},
        {QStringLiteral("it"),
         [](QPainter& p) { stripesDown(p, QColor(0, 146, 70), QColor(255, 255, 255), QColor(206, 43, 55)); }},
        {QStringLiteral("pt"), portugal},
        {QStringLiteral("jp"), japan},
    };
    const auto flag = flags.find(code);
    if (flag == flags.end())
        return {};
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // This grey remains visible as the one-pixel rim, so a flag function has to fill the whole of
    // kField and stay within it.
    image.fill(QColor(90, 90, 90));
    QPainter p(&image);
    flag->second(p);
    return image;
}

} // namespace Pictures
