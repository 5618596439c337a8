/*
 * Turns a glyph into the looks of a tool button. The glyph is painted once on a transparent
 * square; the normal look returns it as it is, the disabled look recolours its pixels, and the
 * other two draw it over a face. An unknown prefix gives a null image at the glyph stage, which is
 * passed on before any look is applied.
 */
#include "ToolButtonPictures.h"

#include "ToolGlyphs.h"

#include <QLinearGradient>
#include <QPainter>

namespace Pictures {

namespace {

constexpr int kSize = 24;

QImage blank()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The face behind the glyph: raised and light under the mouse, sunk and
// darker while pressed or checked.
void paintFace(QPainter& p, ToolLook look)
{
    QColor top, bottom, rim;
    if (look == ToolLook::Hot) {
        top = QColor(255, 255, 255);
        bottom = QColor(214, 228, 248);
        rim = QColor(104, 144, 206);
    } else {
        top = QColor(170, 186, 210);
        bottom = QColor(214, 224, 238);
        rim = QColor(64, 96, 150);
    }
    // The gradient runs from top to bottom, so a light top reads as raised and a dark top as sunk.
    QLinearGradient fill(0, 0, 0, kSize);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 4, 4);
}

// Grey and faint, as a button that cannot be used.
QImage greyed(const QImage& glyph)
{
    // Colours must be read and written without premultiplied alpha here, as the new grey may
    // exceed the new alpha. Opaque white becomes grey 110 + 127 = 237 with alpha 255 * 45 / 100 =
    // 114.
    QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 110 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 45 / 100);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

const std::vector<ToolButtonSet>& toolButtonSets()
{
    // Built on the first call and kept, so the returned reference stays valid. Each prefix needs
    // an entry in paintToolGlyph(), or its pictures are null.
    static const std::vector<ToolButtonSet> sets = {
        {"3", false},        {"6", true},        {"7", true},         {"8", true},       {"9", true},
        {"15", false},       {"load-file", false}, {"save-file", false}, {"printer", false}, {"move", false},
        {"blue_pen", false}, {"red_pen", false}, {"green_pen", false}, {"erase", true},    {"undo", true},
        {"redo", true},      {"strokes_pen", false},
    };
    return sets;
}

QImage toolGlyph(const QString& prefix)
{
    QImage image = blank();
    QPainter p(&image);
    if (!paintToolGlyph(p, prefix))
        return {};
    return image;
}

QImage toolButton(const QString& prefix, ToolLook look)
{
    const QImage glyph = toolGlyph(prefix);
    if (glyph.isNull())
        return {};
    switch (look) {
    case ToolLook::Normal:
        return glyph;
    case ToolLook::Disabled:
        return greyed(glyph);
    case ToolLook::Hot:
    case ToolLook::Pressed:
        break;
    }
    QImage image = blank();
    QPainter p(&image);
    paintFace(p, look);
    // Pressed in: the glyph moves a pixel down and to the right.
    const int shift = look == ToolLook::Pressed ? 1 : 0;
    p.drawImage(shift, shift, glyph);
    return image;
}

QString toolButtonFile(const QString& prefix, ToolLook look)
{
    // Must follow the order of ToolLook, whose value is the index.
    static const char* const suffixes[] = {"normal", "hot", "pressed", "disabled"};
    return QStringLiteral("%1-%2.png").arg(prefix, QLatin1String(suffixes[static_cast<int>(look)]));
}

} // namespace Pictures
