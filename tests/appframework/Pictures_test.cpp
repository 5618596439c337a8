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
    for (int size : Pictures::kApplicationIconSizes) {
        SCOPED_TRACE(size);
        const QImage file = committed(QStringLiteral("resources/") + Pictures::applicationIconFile(size));
        EXPECT_EQ(file.size(), QSize(size, size));
        EXPECT_TRUE(file == Pictures::applicationIcon(size).convertToFormat(QImage::Format_ARGB32))
            << "regenerate resources/ with make_pictures";
    }
    for (auto look : Pictures::kButtonLooks) {
        const QString path = Pictures::aboutButtonFile(look);
        SCOPED_TRACE(path.toStdString());
        const QImage file = committed(QStringLiteral("resources/") + path);
        EXPECT_FALSE(file.isNull());
        EXPECT_TRUE(file == Pictures::aboutButton(look).convertToFormat(QImage::Format_ARGB32));
        // Wide enough for the 11-pixel caps the About box slices off each side.
        EXPECT_GE(file.width(), 23);
    }
    for (auto brush : {Pictures::DualSliderBrush::Blue, Pictures::DualSliderBrush::Grey,
                       Pictures::DualSliderBrush::Left, Pictures::DualSliderBrush::Right,
                       Pictures::DualSliderBrush::Slider}) {
        const QString file = Pictures::dualSliderBrushFile(brush);
        SCOPED_TRACE(file.toStdString());
        const QImage picture = Pictures::dualSliderBrush(brush).convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(committed(QStringLiteral("resources/product/png/") + file) == picture);
        // The product bundle carries the same picture.
        EXPECT_TRUE(committed(QStringLiteral(":/png/Resources/") + file) == picture);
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
