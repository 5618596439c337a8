// The print dialog's and the sliders' pictures: committed as generated, in
// the library bundle, and telling their places apart.

#include "PrintPictures.h"

#include "AppRun.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// QImage equality also compares the pixel format, so both sides are brought to one format before
// their pixels are compared.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(PrintPictures, BundleHoldsWhatTheGeneratorDraws)
{
    AppRun run;
    // Positions 1, 5 and 9 stand in for the nine here; the others are only checked for presence
    // and difference in the next test.
    const struct
    {
        QString name;
        QImage generated;
        QSize size;
    } pictures[] = {
        {"print-album", Pictures::printOrientation(true), {24, 24}},
        {"print-portrait", Pictures::printOrientation(false), {24, 24}},
        {"print-1", Pictures::printPosition(1), {20, 20}},
        {"print-5", Pictures::printPosition(5), {20, 20}},
        {"print-9", Pictures::printPosition(9), {20, 20}},
        {"SliderThumb", Pictures::sliderThumb(false), {11, 16}},
        {"SliderThumbG", Pictures::sliderThumb(true), {11, 16}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name.toStdString());
        const QImage bundled(QStringLiteral(":/png/%1.png").arg(p.name));
        const QImage committed(QStringLiteral("resources/framework/png/%1.png").arg(p.name));
        // A picture that fails to load is null, and two null images compare equal, so the size
        // check is what rules out a match between missing pictures.
        EXPECT_EQ(bundled.size(), p.size);
        EXPECT_TRUE(argb(bundled) == argb(p.generated)) << "regenerate resources/ with make_pictures";
        EXPECT_TRUE(argb(committed) == argb(bundled));
    }
}

TEST(PrintPictures, NinePlacesAndTwoOrientationsDiffer)
{
    AppRun run;
    for (int a = 1; a <= 9; ++a) {
        const QImage place(QStringLiteral(":/png/print-%1.png").arg(a));
        // A missing picture would differ from a loaded one and pass the comparison below, so
        // loading is asserted first. For 9 the inner loop is empty and this is the only check
        // made.
        ASSERT_FALSE(place.isNull()) << a;
        for (int b = a + 1; b <= 9; ++b)
            EXPECT_FALSE(place == QImage(QStringLiteral(":/png/print-%1.png").arg(b))) << a << " " << b;
    }
    EXPECT_FALSE(QImage(":/png/print-album.png") == QImage(":/png/print-portrait.png"));
    EXPECT_FALSE(QImage(":/png/SliderThumb.png") == QImage(":/png/SliderThumbG.png"));
}

} // namespace
