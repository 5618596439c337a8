// The pictures say what their buttons do: the looks of a button differ as
// the user expects, pens carry their mark's colour, flags their colours and
// placement buttons mark the place they stand for.

#include "GuiApp.h"

#include "FlagPictures.h"
#include "SignaturePictures.h"
#include "ToolButtonPictures.h"

#include <QColor>
#include <QImage>
#include <QPointF>

#include <gtest/gtest.h>

using namespace Pictures;

namespace {

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

qint64 alphaSum(const QImage& image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

bool saturated(QRgb c)
{
    const QColor colour = QColor::fromRgba(c);
    return qAlpha(c) > 200 && colour.hsvSaturation() > 150 && colour.value() > 120;
}

} // namespace

TEST(ToolButtonPictures, LooksDifferAsAButtonsStatesDo)
{
    ensureGuiApp();
    for (const ToolButtonSet& set : toolButtonSets()) {
        const QString prefix = QLatin1String(set.prefix);
        SCOPED_TRACE(set.prefix);
        const QImage normal = argb(toolButton(prefix, ToolLook::Normal));
        const QImage hot = argb(toolButton(prefix, ToolLook::Hot));
        const QImage pressed = argb(toolButton(prefix, ToolLook::Pressed));
        const QImage disabled = argb(toolButton(prefix, ToolLook::Disabled));
        for (const QImage* look : {&normal, &hot, &pressed, &disabled})
            ASSERT_EQ(look->size(), QSize(24, 24));
        // Normal shows the glyph alone; hot and pressed (also the checked
        // look) put it on a face, so the corner next to the rim is covered.
        EXPECT_EQ(qAlpha(normal.pixel(2, 2)), 0);
        EXPECT_EQ(qAlpha(hot.pixel(2, 2)), 255);
        EXPECT_EQ(qAlpha(pressed.pixel(2, 2)), 255);
        // A checked button must not look like a hovered one.
        EXPECT_GT(qGray(hot.pixel(2, 2)) - qGray(pressed.pixel(2, 2)), 30);
        // Disabled is fainter than normal and has no colour left.
        EXPECT_LT(alphaSum(disabled), alphaSum(normal));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_FALSE(saturated(disabled.pixel(x, y))) << x << "," << y;
    }
}

TEST(ToolButtonPictures, EveryButtonHasItsOwnGlyph)
{
    ensureGuiApp();
    const auto& sets = toolButtonSets();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const QImage a = argb(toolGlyph(QLatin1String(sets[i].prefix)));
        ASSERT_FALSE(a.isNull()) << sets[i].prefix;
        // Something to see, yet not a filled square.
        const qint64 cover = alphaSum(a) / 255;
        EXPECT_GT(cover, 24 * 24 / 8) << sets[i].prefix;
        EXPECT_LT(cover, 24 * 24 * 3 / 4) << sets[i].prefix;
        for (std::size_t j = i + 1; j < sets.size(); ++j)
            EXPECT_FALSE(a == argb(toolGlyph(QLatin1String(sets[j].prefix)))) << sets[i].prefix << " " << sets[j].prefix;
    }
    EXPECT_TRUE(toolGlyph(QStringLiteral("no-such-button")).isNull());
}

TEST(ToolButtonPictures, PensCarryTheColourOfTheirMarks)
{
    ensureGuiApp();
    // The marks are painted blue (included), red (excluded) and, with the
    // blur kind that blurs, green.
    const struct
    {
        const char* prefix;
        int hue;
    } pens[] = {{"blue_pen", 225}, {"red_pen", 0}, {"green_pen", 125}};
    for (const auto& pen : pens) {
        SCOPED_TRACE(pen.prefix);
        const QImage glyph = argb(toolGlyph(QLatin1String(pen.prefix)));
        int matching = 0, other = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                if (!saturated(glyph.pixel(x, y)))
                    continue;
                const int hue = QColor::fromRgb(glyph.pixel(x, y)).hsvHue();
                const int distance = std::min(std::abs(hue - pen.hue), 360 - std::abs(hue - pen.hue));
                (distance < 30 ? matching : other)++;
            }
        EXPECT_GT(matching, 20);
        EXPECT_GT(matching, 3 * other);
    }
}

TEST(LanguageFlags, ShowTheirCountrysColours)
{
    ensureGuiApp();
    const struct
    {
        const char* code;
        QPoint at;
        QColor colour;
    } samples[] = {
        {"de", {9, 2}, QColor(0, 0, 0)},        {"de", {9, 6}, QColor(221, 0, 0)},
        {"de", {9, 10}, QColor(255, 206, 0)},   {"fr", {3, 6}, QColor(0, 85, 164)},
        {"fr", {9, 6}, QColor(255, 255, 255)},  {"fr", {15, 6}, QColor(239, 65, 53)},
        {"it", {3, 6}, QColor(0, 146, 70)},     {"it", {15, 6}, QColor(206, 43, 55)},
        {"ru", {9, 2}, QColor(255, 255, 255)},  {"ru", {9, 6}, QColor(0, 57, 166)},
        {"ru", {9, 10}, QColor(213, 43, 30)},   {"es", {9, 2}, QColor(170, 21, 27)},
        {"es", {12, 6}, QColor(241, 191, 0)},   {"pt", {2, 6}, QColor(0, 102, 0)},
        {"pt", {15, 6}, QColor(255, 0, 0)},     {"jp", {9, 6}, QColor(188, 0, 45)},
        {"jp", {2, 2}, QColor(255, 255, 255)},  {"en", {9, 6}, QColor(200, 16, 46)},
        {"en", {9, 2}, QColor(200, 16, 46)},    {"en", {5, 1}, QColor(1, 33, 105)},     {"en", {13, 11}, QColor(1, 33, 105)},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(std::string(s.code) + " at " + std::to_string(s.at.x()) + "," + std::to_string(s.at.y()));
        const QImage flag = argb(languageFlag(QLatin1String(s.code)));
        ASSERT_EQ(flag.size(), QSize(19, 13));
        // Near, not equal: the crosses of the Union flag are smoothed.
        const QColor c = flag.pixelColor(s.at);
        EXPECT_LT(std::abs(c.red() - s.colour.red()) + std::abs(c.green() - s.colour.green())
                      + std::abs(c.blue() - s.colour.blue()),
                  60)
            << c.name().toStdString() << " instead of " << s.colour.name().toStdString();
    }
    // A rim keeps white fields apart from a white menu.
    for (const QString& code : flagCodes()) {
        const QImage flag = argb(languageFlag(code));
        for (QPoint corner : {QPoint(0, 0), QPoint(18, 12), QPoint(9, 0), QPoint(0, 6)})
            EXPECT_LT(qGray(flag.pixel(corner)), 128) << code.toStdString();
    }
    EXPECT_TRUE(languageFlag(QStringLiteral("sp")).isNull()) << "Spanish uses the flag named es";
}

TEST(SignaturePictures, PlacementButtonsMarkTheirPlace)
{
    ensureGuiApp();
    for (int place : {1, 2, 3, 4, 6, 7, 8, 9}) {
        SCOPED_TRACE(place);
        const QImage button = argb(placementButton(place));
        ASSERT_FALSE(button.isNull());
        // The centre of the marked (blue) pixels, against the picture's middle.
        QPointF sum;
        int n = 0;
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x) {
                const QColor c = button.pixelColor(x, y);
                if (c.alpha() == 255 && c.blue() > 150 && c.red() < 100) {
                    sum += QPointF(x, y);
                    ++n;
                }
            }
        ASSERT_GT(n, 0);
        const QPointF centre = sum / n - QPointF(button.width() / 2.0, button.height() / 2.0);
        const int column = (place - 1) % 3 - 1, row = (place - 1) / 3 - 1;
        auto side = [](double offset) { return offset < -3 ? -1 : offset > 3 ? 1 : 0; };
        EXPECT_EQ(side(centre.x()), column);
        EXPECT_EQ(side(centre.y()), row);
    }
    for (int none : {0, 5, 10})
        EXPECT_TRUE(placementButton(none).isNull()) << none;
}

TEST(SignaturePictures, StyleButtonsDifferAndUnderlineIsUnderlined)
{
    ensureGuiApp();
    const QImage bold = argb(fontStyleButton(FontStyle::Bold));
    const QImage italic = argb(fontStyleButton(FontStyle::Italic));
    const QImage underline = argb(fontStyleButton(FontStyle::Underline));
    EXPECT_FALSE(bold == italic);
    EXPECT_FALSE(italic == underline);
    // Bold is the heaviest letter.
    EXPECT_GT(alphaSum(bold), alphaSum(italic));
    // Only the underline reaches across the bottom rows.
    auto bottomRowCover = [](const QImage& image) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, 23)) > 128;
        return n;
    };
    EXPECT_GE(bottomRowCover(underline), 14);
    EXPECT_LT(bottomRowCover(bold), 8);
}
