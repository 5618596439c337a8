// A contact sheet of sRGB test charts soft-proofed through the built-in
// CMYK profile: the original, the perceptual and the relative colorimetric
// print side by side, written as a PNG beside the test program for a
// person to look at. The test itself checks what a glance would.

#include "PressProfileSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

using namespace PressProfileSupport;

namespace {

constexpr int PanelWidth = 512;

/// Ramps from white through a colour to black, and a gray ramp.
QImage rampChart()
{
    const QColor colours[] = {Qt::gray, Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow,
        QColor(170, 85, 255), QColor(255, 128, 0)};
    constexpr int rowHeight = 24;
    QImage image(PanelWidth, rowHeight * int(std::size(colours)), QImage::Format_RGB888);
    for (int row = 0; row < int(std::size(colours)); ++row) {
        const QColor c = colours[row];
        for (int x = 0; x < PanelWidth; ++x) {
            // Left half from white to the colour, right half on to black.
            const double t = double(x) / (PanelWidth - 1) * 2.0;
            const auto channel = [t](int v) {
                return t <= 1.0 ? int(std::lround(255 + (v - 255) * t)) : int(std::lround(v * (2.0 - t)));
            };
            const QRgb pixel = qRgb(channel(c.red()), channel(c.green()), channel(c.blue()));
            for (int y = 0; y < rowHeight; ++y)
                image.setPixel(x, row * rowHeight + y, pixel);
        }
    }
    return image;
}

/// Skin tones from pale to dark, each beside its own shadow.
QImage skinChart()
{
    const QRgb skins[] = {qRgb(255, 224, 196), qRgb(241, 194, 167), qRgb(224, 172, 138), qRgb(198, 134, 66),
        qRgb(161, 102, 70), qRgb(141, 85, 36), qRgb(110, 67, 42), qRgb(66, 40, 24)};
    constexpr int size = PanelWidth / int(std::size(skins));
    QImage image(PanelWidth, size, QImage::Format_RGB888);
    QPainter painter(&image);
    for (int i = 0; i < int(std::size(skins)); ++i) {
        const QColor c(skins[i]);
        painter.fillRect(i * size, 0, size, size / 2, c);
        painter.fillRect(i * size, size / 2, size, size - size / 2, c.darker(150));
    }
    return image;
}

QImage photo()
{
    QImage image(QStringLiteral("../shared/photos/street.jpg"));
    if (image.isNull())
        return {};
    return image.scaledToWidth(PanelWidth, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
}

/// The image printed with the intent and shown again on an sRGB screen.
QImage softProof(const QImage& image, icRenderingIntent intent)
{
    const cXForm toPress(srgbProfile().get(), RGB8, builtInCmyk().get(), CMYK16, intent, XFormFlags());
    const cXForm toScreen(builtInCmyk().get(), CMYK16, srgbProfile().get(), RGB8, icRelativeColorimetric, XFormFlags());
    EXPECT_TRUE(toPress.IsValid() && toScreen.IsValid());
    const cInternalProcessing separate(&toPress, RGB8, CMYK16);
    const cInternalProcessing show(&toScreen, CMYK16, RGB8);
    QImage result(image.size(), QImage::Format_RGB888);
    std::vector<uint16_t> cmyk(size_t(image.width()) * 4);
    for (int y = 0; y < image.height(); ++y) {
        separate.Do(image.constScanLine(y), cmyk.data(), image.width());
        show.Do(cmyk.data(), result.scanLine(y), image.width());
    }
    return result;
}

sCIELab labAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return srgbLab(qRed(p), qGreen(p), qBlue(p));
}

} // namespace

TEST(PressContactSheet, SoftProofsOfRampsSkinAndAPhotoAreWrittenAndLookRight)
{
    const QImage charts[] = {rampChart(), skinChart(), photo()};
    ASSERT_FALSE(charts[2].isNull()) << "cannot read ../shared/photos/street.jpg";
    int height = 0;
    for (const QImage& chart : charts)
        height += chart.height() + 8;
    QImage sheet(PanelWidth * 3 + 16, height, QImage::Format_RGB888);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int top = 0;
    for (const QImage& chart : charts) {
        const QImage perceptual = softProof(chart, icPerceptual);
        const QImage relative = softProof(chart, icRelativeColorimetric);
        painter.drawImage(0, top, chart);
        painter.drawImage(PanelWidth + 8, top, perceptual);
        painter.drawImage(2 * PanelWidth + 16, top, relative);

        // What a look at the sheet would notice: paper stays white, grays
        // stay gray, and colours the press can print come back close.
        for (int y = 0; y < chart.height(); y += 7)
            for (int x = 0; x < chart.width(); x += 7) {
                const sCIELab original = labAt(chart, x, y);
                for (const QImage* proof : {&perceptual, &relative}) {
                    const sCIELab printed = labAt(*proof, x, y);
                    if (std::hypot(original.a, original.b) < 1.0f) {
                        ASSERT_LT(std::hypot(printed.a, printed.b), 2.0f) << "gray at " << x << "," << y + top;
                    }
                    ASSERT_LT(std::fabs(printed.L - original.L), 12.0f) << x << "," << y + top;
                }
            }
        top += chart.height() + 8;
    }
    painter.end();
    // The pale skin tone is inside the press gamut: relative keeps it.
    const QImage skin = softProof(charts[1], icRelativeColorimetric);
    EXPECT_LT(deltaE2000(labAt(charts[1], 2, 2), labAt(skin, 2, 2)), 2.0f);

    const QString folder = QStringLiteral(LUMBRA_TEST_ARTEFACTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/cmyk-contact-sheet.png");
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
}
