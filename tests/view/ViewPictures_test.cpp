// The pictures of the view: present in the bundles, as the generator draws
// them, recognisable (never blank), and laid out on a contact sheet kept
// with the test artefacts.

#include "ViewTestSupport.h"

#include "ViewPictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A bundled picture's resource path, the same picture drawn afresh by the generator, and the size
// both must have.
struct Picture {
    QString resource;
    QImage drawn;
    QSize size;
};

// Gives twelve pictures: five view cursors, the move cursor, which alone is 32 pixels wide, and a
// plus and a minus button in three looks each.
std::vector<Picture> pictures()
{
    using namespace Pictures;
    std::vector<Picture> all;
    for (auto cursor : {ViewCursor::HandOpen, ViewCursor::HandClose, ViewCursor::ZoomIn, ViewCursor::ZoomOut,
                        ViewCursor::ZoomNone})
        all.push_back({QStringLiteral(":/cursors/") + viewCursorFile(cursor), viewCursor(cursor), QSize(16, 16)});
    all.push_back({QStringLiteral(":/cursors/Resources/move_select_16x16.png"), moveSelectCursor(), QSize(32, 32)});
    for (bool plus : {true, false})
        for (auto look : {ZoomButtonLook::Normal, ZoomButtonLook::Hot, ZoomButtonLook::Pressed})
            all.push_back({QStringLiteral(":/png/Resources/") + zoomButtonFile(plus, look), zoomButton(plus, look),
                           QSize(16, 16)});
    return all;
}

int opaquePixels(const QImage& image)
{
    int n = 0;
    // Each comparison adds 0 or 1, so a pixel counts only when its alpha is 129 or more.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 128;
    return n;
}

} // namespace

TEST(ViewPictures, BundledPicturesAreTheGeneratorsAndNeverBlank)
{
    ViewTest::app();
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.resource.toStdString());
        // QImage equality also looks at the pixel format, so both sides are brought to ARGB32 and
        // only the contents can differ.
        const QImage bundled = QImage(p.resource).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(bundled.isNull());
        EXPECT_EQ(bundled.size(), p.size);
        EXPECT_EQ(bundled, p.drawn.convertToFormat(QImage::Format_ARGB32)) << "regenerate with make_pictures";
        const int opaque = opaquePixels(bundled);
        // Together the two bounds demand a drawn shape on a partly transparent ground: a 16x16
        // picture needs from 11 to 255 opaque pixels.
        EXPECT_GT(opaque, 10);
        EXPECT_LT(opaque, bundled.width() * bundled.height());
    }
}

TEST(ViewPictures, MagnifiersDifferOnlyInTheirSign)
{
    using namespace Pictures;
    const QImage none = viewCursor(ViewCursor::ZoomNone);
    const QImage in = viewCursor(ViewCursor::ZoomIn);
    const QImage out = viewCursor(ViewCursor::ZoomOut);
    // The lens centre, the hot spot, is clear without a sign and inked with one.
    EXPECT_EQ(none.pixel(6, 6), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qGray(in.pixel(6, 6)), 0);
    EXPECT_EQ(qGray(out.pixel(6, 6)), 0);
    // Plus has a vertical bar, minus has not.
    EXPECT_EQ(qGray(in.pixel(6, 4)), 0);
    // The pixel two rows above the centre tells the signs apart: the plus inks it and the minus
    // leaves the lens white.
    EXPECT_EQ(out.pixel(6, 4), qRgba(255, 255, 255, 255));
}

TEST(ViewPictures, ContactSheet)
{
    ViewTest::app();
    // A cell is 4 * 32 + 8 = 136 pixels, which holds the largest picture with a margin of 4 on
    // each side.
    const int scale = 4, cell = 32 * scale + 8;
    const auto all = pictures();
    // The row count is rounded up, so a last row that is not full still fits: twelve pictures need
    // (12 + 5) / 6 = 2 rows.
    QImage sheet(cell * 6, cell * ((int(all.size()) + 5) / 6), QImage::Format_RGB32);
    QPainter painter(&sheet);
    // A checkerboard shows the transparent parts.
    for (int y = 0; y < sheet.height(); y += 8)
        for (int x = 0; x < sheet.width(); x += 8)
            painter.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 170, 150));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QImage image(all[i].resource);
        // Pictures fill the sheet row by row: index 7 is column 1 of row 1, at (140, 140).
        const int x = int(i % 6) * cell + 4, y = int(i / 6) * cell + 4;
        painter.drawImage(QRect(x, y, image.width() * scale, image.height() * scale), image);
    }
    // Painting ends before the image is saved.
    painter.end();
    QDir().mkpath(QStringLiteral(LUMBRA_TEST_ARTEFACTS));
    EXPECT_TRUE(sheet.save(QStringLiteral(LUMBRA_TEST_ARTEFACTS "/view-pictures.png")));
}
