// Rendering the signature text with its glow into ArtSign::image.
#include "app/ArtSign.h"

#include "colorconv/LabConversion.h"
#include "core/InterleavedAccess.h"
#include "core/PixelFormat.h"
#include "drawing/GaussianBlur.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <vector>

namespace {

QColor labColor(const Tavil::CMM::sCIELab& lab, const Tavil::SmartPtr<Tavil::CMM::cProfile>& profile)
{
    QColor color; // stays invalid, reading as black, without a converter
    Tavil::DataStorage::CIELabToQColor(lab, color, profile);
    return color;
}

QFont signFont(const ArtsignOption& option, int pixelSize)
{
    QFont font(option.font.family, -1, -1, false);
    font.setWeight(option.font.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(option.font.italic);
    font.setUnderline(option.font.underline);
    font.setStretch(option.font.stretch);
    // A size in pixels keeps the picture independent of the screen's resolution, which a point
    // size would not.
    font.setPixelSize(pixelSize);
    return font;
}

// Glow colour behind the letters, weighted by the blurred coverage.
void addGlow(QImage& picture, const QColor& text, const QColor& glow, float radius)
{
    // The sharp alpha of the letters is copied out and blurred into a glow mask, then each pixel
    // is composed as text over glow. The picture keeps its sharp alpha until the second loop, so
    // both values are available there.
    const int w = picture.width();
    const int h = picture.height();
    std::vector<unsigned char> coverage(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x)
            coverage[std::size_t(y) * w + x] = static_cast<unsigned char>(qAlpha(row[x]));
    }
    std::vector<float> work(coverage.size());
    const bool enabled[1] = {true};
    Bluring_fast<unsigned char, unsigned char, 1>(w, h, coverage.data(), w, coverage.data(), w, enabled, work.data(),
                                                  radius);
    const std::int64_t tc[3] = {text.red(), text.green(), text.blue()};
    const std::int64_t gc[3] = {glow.red(), glow.green(), glow.blue()};
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::int64_t g = coverage[std::size_t(y) * w + x];
            // Besides saving work, this keeps d from being 0 in the division below, which would
            // happen where both g and a are 0.
            if (g == 0)
                continue;
            const std::int64_t a = qAlpha(row[x]);
            // d is 255 times the resulting alpha. With a = 100 and g = 200, d = 25500 + 200 * 155
            // = 56500, giving alpha 221; a black text over a white glow then becomes 31000 * 255 /
            // 56500 = 139.
            const std::int64_t d = 255 * a + g * (255 - a);
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = static_cast<int>((255 * a * tc[i] + g * (255 - a) * gc[i]) / d);
            row[x] = qRgba(c[0], c[1], c[2], static_cast<int>(d / 255));
        }
    }
}

// Only the colour is replaced. The alpha stays, so the smoothed edges of the letters survive.
void fillText(QImage& picture, const QColor& text)
{
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(row[x]) > 0)
                row[x] = qRgba(text.red(), text.green(), text.blue(), qAlpha(row[x]));
    }
}

} // namespace

int ArtSign::margin(int pixelSize)
{
    // Clearing the lowest bit lets the caller split the border into equal halves: 64 gives 32, and
    // 66 gives 33, then 32. The cast keeps only the low 16 bits.
    return static_cast<std::uint16_t>((pixelSize >> 1) & ~1);
}

float ArtSign::glowRadius(const ArtsignOption& option)
{
    // The defaults, size 32 and glowSize 5, give 64 / 10 * 0.5 = 3.2.
    const float p = static_cast<float>(2 * option.font.size);
    return (p / 10.0f) * (static_cast<float>(option.textOption.glowSize) / 10.0f);
}

void ArtSign::signRemakeImage(const ArtsignOption& option, Tavil::SmartPtr<Tavil::CMM::cProfile> profile)
{
    // The doubled font size must agree with the one in glowRadius, or the glow would no longer
    // scale with the letters.
    const int p = 2 * option.font.size;
    const QFont font = signFont(option, p);
    // A blank keeps the picture's height and a little width when there is no text.
    QString text = option.textOption.text.simplified();
    // simplified() has already turned line breaks and runs of spaces into single spaces, so the
    // text is one line and a text of spaces alone ends up here as well.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const int m = margin(p);

    // This format holds colours not multiplied by alpha, which is what addGlow and fillText write
    // with qRgba.
    QImage picture(w + m, h + m, QImage::Format_ARGB32);
    // A new QImage has undefined contents, and leftover alpha would show up as text.
    picture.fill(0);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setOpacity(1.0);
        painter.setFont(font);
        // The pen's colour is temporary: the later steps read just the alpha and set the colours
        // themselves.
        painter.setPen(QColor(255, 255, 255));
        // The y value is the baseline. Placing it at h leaves the m rows below it for descenders
        // and glow.
        painter.drawText(m / 2, h, text);
    }

    const QColor textColor = labColor(option.textOption.textColor, profile);
    const QColor glowColor = labColor(option.textOption.glowColor, profile);
    const float radius = glowRadius(option);
    if (radius != 0.0f && option.textOption.glow)
        addGlow(picture, textColor, glowColor, radius);
    else
        fillText(picture, textColor);

    using namespace Tavil::DataStorage;
    const PixelFormat format = PixelFormat::qrgbaFormat();
    image = PixelPlane(format, Tavil::Detail::SizeT<int>(picture.width(), picture.height()), profile);
    // The stride comes from the QImage, which may pad its rows. If the new picture leaves
    // visiblePart unchanged, the overlay keeps the old pixels until signUpdateDecor is called with
    // force.
    setData(image, image.rect(), picture.constBits(), static_cast<unsigned>(picture.bytesPerLine()), format);
}
