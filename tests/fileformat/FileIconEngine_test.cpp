// The icon engine's paint against expected images: the picture chosen for
// each size, fitting without enlarging, centring, the chequer behind
// thumbnails and the grey frame.

#include "FileFormatTestSupport.h"

#include "fileformat/FileIconEngine.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

// No picture uses this colour, so a pixel painted outside the rectangle, or one left unpainted
// inside it, differs from the expected image.
const QRgb kBackground = qRgb(0x10, 0x20, 0x30);
const QRgb kGrey = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
// Each source has its own colour, so a mismatch reported by firstDifference also tells which
// picture the engine took.
const QRgb kDefault = qRgb(0, 0xA0, 0);
const QRgb kSmall = qRgb(0, 0, 0xFF);
const QRgb kLarge = qRgb(0xFF, 0, 0);
// Where the rectangle sits in the painted image: anything outside it must stay.
const QPoint kOffset(3, 5);

/// Opaque `colour` in the left half, transparent in the right, so the
/// chequer shows through.
QPixmap halfTransparent(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < size.width() / 2 ? colour : qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(image);
}

// Takes image coordinates, not coordinates inside the rectangle: the pattern is anchored at the
// image's corner and does not move with kOffset. (0, 0) and (2, 2) are grey. At (2, 0) the x test
// is false and the y test true, which gives white.
QRgb chequerAt(int x, int y)
{
    return ((x % 4 < 2) == (y % 4 < 2)) ? kGrey : kWhite;
}

// The outcome of one paint, worked out by hand in the tables below. StretchedDefault ignores size
// and place, because the icon then covers the whole rectangle.
struct Expected {
    enum Picture { StretchedDefault, Default, Small, Large } picture;
    QSize size;   // of the picture as drawn
    QPoint place; // its top left inside the rectangle
};

/// The image the engine should paint for `rect` (in image coordinates).
QImage expectedImage(QSize imageSize, QRect rect, const Expected& want)
{
    QImage image(imageSize, QImage::Format_RGB32);
    image.fill(kBackground);
    // This case returns before the frame is drawn, since small icons have none. QRect's right()
    // and bottom() are the last pixel inside, hence the inclusive loops here and below.
    if (want.picture == Expected::StretchedDefault) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                image.setPixel(x, y, kDefault);
        return image;
    }
    // Moves the place from rectangle to image coordinates: {0, 16} in a rectangle at (3, 5) starts
    // at (3, 21).
    const QRect place(rect.topLeft() + want.place, want.size);
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            // The split follows the drawn width, not the thumbnail's own. A 256 wide thumbnail
            // drawn 200 wide is opaque in columns 0 to 99. Pixels are compared exactly, so a
            // colour blended at the split would fail.
            const bool opaque = x - place.left() < want.size.width() / 2;
            switch (want.picture) {
            case Expected::Default: image.setPixel(x, y, kDefault); break;
            case Expected::Small: image.setPixel(x, y, opaque ? kSmall : chequerAt(x, y)); break;
            case Expected::Large: image.setPixel(x, y, opaque ? kLarge : chequerAt(x, y)); break;
            default: break;
            }
        }
    // The frame follows the rectangle, not the picture, and goes on last: a picture as wide as the
    // rectangle loses its outer columns to grey.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        image.setPixel(x, rect.top(), kGrey);
        image.setPixel(x, rect.bottom(), kGrey);
    }
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        image.setPixel(rect.left(), y, kGrey);
        image.setPixel(rect.right(), y, kGrey);
    }
    return image;
}

/// The first differing pixel, for the failure message.
std::string firstDifference(const QImage& got, const QImage& want)
{
    // Walks the size of `want`, so both images must have the same size; the callers build `want`
    // from the painted image's size.
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QStringLiteral("(%1, %2): got #%3, want #%4")
                    .arg(x).arg(y)
                    .arg(got.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(want.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .toStdString();
    // An empty string means the images match, which is what the tests compare against.
    return {};
}

// Builds a request as if its thumbnails had been loaded. Nothing is created at the path: the
// pictures come from the pixmaps made here, and an absent size leaves its flag as constructed.
PIconPropertyes request(std::optional<QSize> small, std::optional<QSize> large)
{
    QPixmap icon(16, 16);
    icon.fill(QColor(kDefault));
    auto r = std::make_shared<IconPropertyes>(QFileInfo(QStringLiteral("/tmp/picture.png")), QIcon(icon));
    if (small) {
        r->smallThumbnail = halfTransparent(*small, kSmall);
        r->hasSmall = true;
    }
    if (large) {
        r->largeThumbnail = halfTransparent(*large, kLarge);
        r->hasLarge = true;
    }
    return r;
}

QImage painted(FileIconEngine& engine, QSize rectSize)
{
    // With kOffset the extra 10 pixels leave a margin of 3 on the left, 7 on the right and 5 above
    // and below, so painting outside the rectangle shows on any side.
    QImage image(rectSize + QSize(10, 10), QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    engine.paint(&painter, QRect(kOffset, rectSize), QIcon::Normal, QIcon::Off);
    return image;
}

TEST(FileIconEngine, PaintsTheBestPictureFittedCentredAndFramed)
{
    // QPixmap needs a running application object, so this precedes the first request.
    app();
    using E = Expected;
    const QSize none(0, 0);
    struct Case {
        const char* name;
        QSize rect;
        std::optional<QSize> small, large;
        Expected want;
    };
    // Fitted sizes and centring offsets both round down. For 256 × 171 in 200 × 200 the height is
    // 171 * 200 / 256 = 133.6, so 133, and the top is (200 - 133) / 2 = 33. Unscaled in 300 × 300,
    // the top is (300 - 171) / 2 = 64.
    const Case cases[] = {
        {"small icons are the toolkit's, stretched, without a frame", {16, 16}, QSize(96, 64), QSize(256, 171),
         {E::StretchedDefault, none, {}}},
        {"48 pixels are still small", {48, 40}, QSize(96, 64), std::nullopt, {E::StretchedDefault, none, {}}},
        {"96: the small thumbnail at its size", {96, 96}, QSize(96, 64), QSize(256, 171), {E::Small, {96, 64}, {0, 16}}},
        {"96: only the large one, fitted", {96, 96}, std::nullopt, QSize(256, 171), {E::Large, {96, 64}, {0, 16}}},
        {"96: a large one already small enough", {96, 96}, std::nullopt, QSize(80, 50), {E::Large, {80, 50}, {8, 23}}},
        {"96: nothing loaded draws the default icon framed", {96, 96}, std::nullopt, std::nullopt,
         {E::Default, {16, 16}, {40, 40}}},
        {"200: only the small one, not enlarged", {200, 200}, QSize(96, 64), std::nullopt,
         {E::Small, {96, 64}, {52, 68}}},
        {"200: the large one fitted", {200, 200}, QSize(96, 64), QSize(256, 171), {E::Large, {200, 133}, {0, 33}}},
        {"300: the large one never enlarged", {300, 300}, std::nullopt, QSize(256, 171),
         {E::Large, {256, 171}, {22, 64}}},
        {"a wide rectangle fits to its larger side", {120, 100}, std::nullopt, QSize(256, 171),
         {E::Large, {120, 80}, {0, 10}}},
        {"200: nothing loaded", {200, 200}, std::nullopt, std::nullopt, {E::Default, {16, 16}, {92, 92}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileIconEngine engine(request(c.small, c.large));
        const QImage got = painted(engine, c.rect);
        const QImage want = expectedImage(got.size(), QRect(kOffset, c.rect), c.want);
        EXPECT_EQ(firstDifference(got, want), std::string());
    }
}

TEST(FileIconEngine, AThumbnailArrivingLaterShowsOnTheNextPaint)
{
    app();
    const PIconPropertyes shared = request(QSize(96, 64), std::nullopt);
    // QIcon takes ownership of the engine, while the request stays shared with this test.
    QIcon icon(new FileIconEngine(shared));
    const QRect rect(kOffset, QSize(200, 200));
    QImage first(210, 210, QImage::Format_RGB32);
    first.fill(kBackground);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&first);
        icon.paint(&painter, rect);
    }
    EXPECT_EQ(firstDifference(first, expectedImage(first.size(), rect, {Expected::Small, {96, 64}, {52, 68}})), "");

    // Changes the shared request and leaves the icon alone, so an engine that kept its first
    // choice would draw the small thumbnail again.
    shared->largeThumbnail = halfTransparent(QSize(256, 171), kLarge);
    shared->hasLarge = true;
    QImage second(210, 210, QImage::Format_RGB32);
    second.fill(kBackground);
    {
        QPainter painter(&second);
        icon.paint(&painter, rect);
    }
    EXPECT_EQ(firstDifference(second, expectedImage(second.size(), rect, {Expected::Large, {200, 133}, {0, 33}})),
              "");
}

TEST(FileIconEngine, PixmapIsAlwaysTheDefaultIcon)
{
    app();
    FileIconEngine engine(request(QSize(96, 64), QSize(256, 171)));
    // Both thumbnails are loaded here, yet the 16 pixel default icon comes back even for 256: it
    // is not enlarged either.
    for (const QSize size : {QSize(16, 16), QSize(96, 96), QSize(256, 256)}) {
        SCOPED_TRACE(size.width());
        const QImage image = engine.pixmap(size, QIcon::Normal, QIcon::Off).toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), kDefault);
        EXPECT_LE(image.width(), 16);
    }
    std::unique_ptr<QIconEngine> copy(engine.clone());
    // The copy holds the same request object, not an equal one, so a thumbnail that arrives later
    // reaches both engines.
    EXPECT_EQ(static_cast<FileIconEngine*>(copy.get())->Request(), engine.Request());
}

TEST(FileIconEngine, TheChequerIsTwoPixelSquaresOfGreyAndWhite)
{
    app();
    // Eight pixels are two full periods of the pattern in each direction. The test also ties
    // chequerAt, on which the expected images rest, to the real brush.
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter(&image).fillRect(image.rect(), ChequerBrush());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.pixel(x, y), chequerAt(x, y)) << x << "," << y;
}

} // namespace
