// The committed pictures are what the generator in tools/pictures draws.

#include "Pictures.h"

#include "AppRun.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage committed(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Pictures without text are compared pixel for pixel; text depends on the
// fonts installed where the generator ran, so those are checked by size.
TEST(Pictures, CommittedPicturesMatchTheGenerator)
{
    AppRun run;
    for (int size : {16, 24, 32, 48, 64, 96, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage file = committed(QStringLiteral("resources/framework/tavilicon/tavil_icon_%1x%1.png").arg(size));
        EXPECT_EQ(file.size(), QSize(size, size));
        EXPECT_TRUE(file == Pictures::applicationIcon(size).convertToFormat(QImage::Format_ARGB32))
            << "regenerate resources/ with make_pictures";
    }
    const struct
    {
        Pictures::ButtonLook look;
        const char* suffix;
    } buttons[] = {{Pictures::ButtonLook::Normal, ""},
                   {Pictures::ButtonLook::Disabled, "_disabled"},
                   {Pictures::ButtonLook::Hover, "_hover"},
                   {Pictures::ButtonLook::Pressed, "_clicked"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.suffix);
        const QImage file =
            committed(QStringLiteral("resources/framework/about/about_push_button%1.png").arg(QLatin1String(b.suffix)));
        EXPECT_TRUE(file == Pictures::aboutButton(b.look).convertToFormat(QImage::Format_ARGB32));
        // Wide enough for the 11-pixel caps the About box slices off each side.
        EXPECT_GE(file.width(), 23);
    }
    EXPECT_EQ(committed(QStringLiteral("resources/product/images/product_splash.png")).size(), QSize(594, 202));
    EXPECT_EQ(committed(QStringLiteral("resources/product/images/product_name.png")).size(), QSize(235, 25));
}

TEST(Pictures, IconStaysLegibleAtSixteenPixels)
{
    AppRun run;
    // The pencil's body, its lead and the drawn line each keep their own
    // colour at the smallest size instead of blurring into the background.
    const QImage icon = Pictures::applicationIcon(16).convertToFormat(QImage::Format_ARGB32);
    int body = 0, dark = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) {
            const QColor c = icon.pixelColor(x, y);
            body += c.red() > 200 && c.green() > 130 && c.blue() < 110;
            dark += c.lightness() < 80;
        }
    EXPECT_GE(body, 10);
    EXPECT_GE(dark, 5);
}

} // namespace
