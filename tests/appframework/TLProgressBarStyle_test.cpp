#include "appframework/TLProgressBarStyle.h"

#include "AppRun.h"

#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionProgressBar>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGreen = 0xFF64D864; // the chunk's middle row
constexpr int kInner = 120;

// Paints the bar through the style alone, on a magenta background.
QImage paintBar(int progress, int minimum, int maximum, int height = 20)
{
    TLProgressBarStyle style;
    QStyleOptionProgressBar option;
    option.rect = QRect(0, 0, kInner + 14, height);
    option.minimum = minimum;
    option.maximum = maximum;
    option.progress = progress;
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_ProgressBar, &option, &painter);
    return image;
}

bool isGreen(QRgb c)
{
    return qGreen(c) > qRed(c) + 20 && qGreen(c) > qBlue(c) + 20;
}

int greenColumns(const QImage& image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += isGreen(image.pixel(x, y));
    return count;
}

TEST(TLProgressBarStyle, GrooveChunksAndCaps)
{
    AppRun run;
    const int w = kInner + 14;
    const int middle = 9; // row 10 of the pictures
    const struct
    {
        int progress;
        int greenColumns;
        std::vector<int> greenAt, whiteAt;
    } cases[] = {
        // Nothing done: the 2-pixel sliver at 5..6 lies under the left cap.
        {0, 0, {}, {7, 8, 60, kInner + 6}},
        // Half: five chunks of 10 on a 12 pitch, then a sliver at 65..66.
        {5000, 5 * 10 + 2, {7, 16, 19, 64, 65, 66}, {17, 18, 67, kInner + 6}},
        // Done: the last piece ends at inner + 6, next to the right cap.
        {10000, 10 * 10 + 2, {7, 16, 124, 125, 126}, {17, 18, 113, 114}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        const QImage image = paintBar(c.progress, 0, 10000);
        EXPECT_EQ(greenColumns(image, middle), c.greenColumns);
        for (int x : c.greenAt)
            EXPECT_EQ(image.pixel(x, middle), kGreen) << x;
        for (int x : c.whiteAt)
            EXPECT_EQ(image.pixel(x, middle), kWhite) << x;
        // Caps: the left one's outer columns, the right one turned round.
        EXPECT_EQ(image.pixel(2, 0), 0xFFECECECu);
        EXPECT_EQ(image.pixel(3, middle), 0xFFA1A1A1u);
        EXPECT_EQ(image.pixel(w - 3, 19), 0xFFECECECu);
        EXPECT_EQ(image.pixel(w - 4, middle), 0xFFA1A1A1u);
        EXPECT_EQ(image.pixel(w - 3, 0), 0xFFE9E9E9u);
        // Outside x = 2 .. w − 3 nothing is painted.
        EXPECT_EQ(image.pixel(1, middle), 0xFFFF00FFu);
        EXPECT_EQ(image.pixel(w - 2, middle), 0xFFFF00FFu);
    }
}

TEST(TLProgressBarStyle, LowBarIsClippedAboveAndBelow)
{
    AppRun run;
    // h = 17: top = −1, so row 2 of the pictures is the first shown.
    const QImage image = paintBar(10000, 0, 10000, 17);
    EXPECT_EQ(image.pixel(60, 0), 0xFF969696u);  // groove gap, row 2
    EXPECT_EQ(image.pixel(8, 0), 0xFF969696u);   // chunk, row 2
    EXPECT_EQ(image.pixel(8, 8), kGreen);        // chunk, row 10
    EXPECT_EQ(image.pixel(8, 16), 0xFFECE9ECu);  // chunk, row 18
    EXPECT_EQ(image.pixel(18, 16), 0xFFE8E8E8u); // groove, row 18
}

TEST(TLProgressBarStyle, DegenerateRangesPaintNoChunk)
{
    AppRun run;
    const struct
    {
        int progress, minimum, maximum;
    } cases[] = {{0, 0, 0}, {5, 5, 5}, {-1, 0, 0}, {INT_MAX, 0, 1}, {INT_MIN, INT_MIN, INT_MAX}, {7, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        const QImage image = paintBar(c.progress, c.minimum, c.maximum);
        if (c.minimum == c.maximum) {
            EXPECT_EQ(greenColumns(image, 9), 0);
        }
        // Groove and caps still show.
        EXPECT_EQ(image.pixel(2, 0), 0xFFECECECu);
        EXPECT_EQ(image.pixel(kInner + 11, 19), 0xFFECECECu);
        EXPECT_EQ(image.pixel(60, 0), 0xFF686868u);
    }
    // Too narrow for a groove: caps only, no crash.
    TLProgressBarStyle style;
    QStyleOptionProgressBar option;
    option.minimum = 0;
    option.maximum = 100;
    option.progress = 100;
    for (int width : {0, 1, 5, 13}) {
        option.rect = QRect(0, 0, width, 20);
        QImage image(20, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_ProgressBar, &option, &painter);
    }
}

TEST(TLProgressBarStyle, ProgressBarWidgetShowsNoTextOtherControlsKeepTheirLook)
{
    AppRun run;
    TLProgressBarStyle style;
    QProgressBar bar;
    bar.setStyle(&style);
    bar.setRange(0, 10000);
    bar.setValue(5000);
    bar.setTextVisible(true);
    bar.resize(kInner + 14, 20);
    const QImage barImage = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(greenColumns(barImage, 9), 5 * 10 + 2);
    for (int y = 0; y < 20; ++y)
        for (int x = 7; x < kInner + 7; ++x)
            ASSERT_GT(qGray(barImage.pixel(x, y)), 90) << x << "," << y; // no dark text

    QPushButton plain(QStringLiteral("Go"));
    QPushButton styled(QStringLiteral("Go"));
    styled.setStyle(&style);
    plain.resize(80, 24);
    styled.resize(80, 24);
    EXPECT_TRUE(plain.grab().toImage() == styled.grab().toImage());
}

} // namespace
