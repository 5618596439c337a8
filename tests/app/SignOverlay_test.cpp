// The signature picture: its size, its glow, the twelve placements and the
// blend into a pyramid, checked against a per-pixel reference.
#include "app/ArtSign.h"

#include "AppTestSupport.h"

#include "core/InterleavedAccess.h"
#include "core/PixelFormat.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

// Fonts need the application object.
class SignOverlay : public ::testing::Test
{
protected:
    void SetUp() override { AppTest::app(); }
};

// Default options, glow included, with a fixed font family and the given text.
ArtsignOption dejaVu(const char* text)
{
    ArtsignOption o;
    o.font.family = QStringLiteral("DejaVu Sans");
    o.textOption.text = QString::fromLatin1(text);
    return o;
}

// Reads the whole plane row by row without padding, so pixel (x, y) is at y * width + x.
std::vector<std::uint32_t> pixels(const PixelPlane& plane)
{
    std::vector<std::uint32_t> out(std::size_t(plane.size().width) * plane.size().height);
    getData(plane, plane.rect(), out.data(), static_cast<unsigned>(plane.size().width * 4), PixelFormat::qrgbaFormat());
    return out;
}

// The reverse of pixels(): argb must hold at least w * h values in the same order.
PixelPlane planeOf(int w, int h, const std::vector<std::uint32_t>& argb)
{
    PixelPlane plane(PixelFormat::qrgbaFormat(), SizeT<int>(w, h), nullptr);
    setData(plane, plane.rect(), argb.data(), static_cast<unsigned>(w * 4), PixelFormat::qrgbaFormat());
    return plane;
}

TEST_F(SignOverlay, DefaultsGivePixelSize64Margin32AndGlowRadius32Tenths)
{
    const ArtsignOption o;
    EXPECT_EQ(ArtSign::margin(2 * o.font.size), 32);
    EXPECT_FLOAT_EQ(ArtSign::glowRadius(o), 3.2f);
    // The margin is half the pixel size, cut down to an even number: 22 gives 11 and then 10, 26
    // gives 13 and then 12, 201 gives 100.
    const struct {
        int pixelSize, margin;
    } cases[] = {{20, 10}, {22, 10}, {26, 12}, {200, 100}, {201, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(ArtSign::margin(c.pixelSize), c.margin) << c.pixelSize;
}

TEST_F(SignOverlay, BlankTextGivesATransparentPictureOfMarginAndBlankSize)
{
    ArtSign sign;
    const ArtsignOption o = dejaVu(" ");
    sign.signRemakeImage(o, nullptr);
    QFont font(o.font.family);
    // The picture is drawn at twice the option's size, here 2 * 32. Measuring with the same font
    // keeps the expected size right whichever font Qt picks for the family.
    font.setPixelSize(64);
    const QFontMetrics metrics(font);
    EXPECT_EQ(sign.image.size(), (SizeT<int>(metrics.horizontalAdvance(QStringLiteral(" ")) + 32, metrics.height() + 32)));
    for (std::uint32_t p : pixels(sign.image))
        ASSERT_EQ(qAlpha(p), 0);
}

TEST_F(SignOverlay, GlowWidensTheLettersAndTakesItsColour)
{
    struct Count {
        int opaque = 0, seen = 0, whiteish = 0;
    };
    auto count = [](const ArtsignOption& o) {
        ArtSign sign;
        sign.signRemakeImage(o, nullptr);
        Count c;
        for (std::uint32_t p : pixels(sign.image)) {
            if (qAlpha(p) == 0)
                continue;
            ++c.seen;
            c.opaque += qAlpha(p) == 255;
            c.whiteish += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
        }
        return c;
    };
    ArtsignOption plain = dejaVu("Signed");
    plain.textOption.glow = false;
    ArtsignOption noSize = dejaVu("Signed");
    // A glow of size 0 must cover the same number of pixels as no glow at all.
    noSize.textOption.glowSize = 0;
    const Count a = count(plain), b = count(noSize), glow = count(dejaVu("Signed"));
    // Guards against an almost empty picture, for which the comparisons below would say little.
    ASSERT_GT(a.seen, 100);
    // Without glow the letters are black with their own antialiased alpha.
    EXPECT_EQ(a.whiteish, 0);
    EXPECT_EQ(b.seen, a.seen);
    // The white glow spreads past the letters.
    EXPECT_GT(glow.seen, a.seen * 3 / 2);
    EXPECT_GT(glow.whiteish, 0);
}

// One expected placement. The tens of the code choose the edge: 1 top, 2 bottom, 3 left turned by
// 90, 4 right turned by -90. The units choose the place along it, where 3 is the middle: code 13
// starts at (800 - 200) / 2 = 300. The right and bottom of a rectangle lie just outside it.
struct Place {
    int code;
    RectT<int> target;
    int angle;
};

TEST_F(SignOverlay, TwelvePlacementsOfA200By40SignatureOnAn800By600Image)
{
    const Place cases[] = {
        {11, {0, 0, 200, 40}, 0},       {12, {600, 0, 800, 40}, 0},     {13, {300, 0, 500, 40}, 0},
        {21, {0, 560, 200, 600}, 0},    {22, {600, 560, 800, 600}, 0},  {23, {300, 560, 500, 600}, 0},
        {31, {0, 0, 40, 200}, 90},      {32, {0, 400, 40, 600}, 90},    {33, {0, 200, 40, 400}, 90},
        {41, {760, 400, 800, 600}, -90}, {42, {760, 0, 800, 200}, -90}, {43, {760, 200, 800, 400}, -90},
    };
    ArtSign sign;
    sign.image = PixelPlane(PixelFormat::qrgbaFormat(), SizeT<int>(200, 40), nullptr);
    sign.imageRect = RectT<int>(0, 0, 800, 600);
    // The same object serves all the codes, so each update must replace the placement before it.
    for (const Place& c : cases) {
        SCOPED_TRACE(c.code);
        ArtsignOption o;
        // Splits the code into the two options: 43 gives side 40 and alignment 3.
        o.side = c.code / 10 * 10;
        o.alignment = c.code % 10;
        sign.signUpdateDecor(o, true, false);
        EXPECT_EQ(sign.targetRect, c.target);
        EXPECT_EQ(sign.angle, c.angle);
        EXPECT_EQ(sign.visiblePart, RectT<int>(0, 0, 200, 40));
        const SignPlacement p = ArtSign::placement(c.code, 200, 40, 800, 600);
        if (c.code == 31) { // the centre of the turned picture
            EXPECT_TRUE(p.tx == 20 && p.ty == 100);
        }
    }
}

TEST_F(SignOverlay, SignatureLargerThanTheImageIsCutToIt)
{
    ArtSign sign;
    sign.image = PixelPlane(PixelFormat::qrgbaFormat(), SizeT<int>(200, 40), nullptr);
    sign.imageRect = RectT<int>(0, 0, 100, 30);
    ArtsignOption o; // bottom right
    sign.signUpdateDecor(o, true, false);
    EXPECT_EQ(sign.targetRect, RectT<int>(0, 0, 100, 30));
    // The signature stays anchored at the bottom right, so its left 100 columns and top 10 rows
    // fall outside the image and are cut off.
    EXPECT_EQ(sign.visiblePart, RectT<int>(100, 10, 200, 40));
}

// The blend of one 8-bit value: "over" with straight alphas, or the mix
// the engine uses over an opaque lower layer.
int blendReference(int x1, int a1, int x2, int a2)
{
    // The division truncates towards zero, also for a darker upper value: 200 under 100 with alpha
    // 128 gives 200 - 50 = 150.
    if (a1 == 255)
        return x1 + (x2 - x1) * a2 / 255;
    const int u = a1 + a2 - a1 * a2 / 255;
    // Both alphas are 0 here; returning early avoids the division by u below.
    if (u == 0)
        return x1;
    // Each product is cut to an integer on its own, and the test compares exactly, so the order of
    // steps matters. For x1 = 200, a1 = 100, x2 = 50, a2 = 200: u = 222, p = 78, q = 16, s = 39,
    // and the result is 55 * 255 / 222 = 63.
    const int p = x1 * a1 / 255;
    const int q = (255 - a2) * p / 255;
    const int s = x2 * a2 / 255;
    return (q + s) * 255 / u;
}

TEST_F(SignOverlay, BlendEqualsThePerPixelFormula)
{
    // Odd sizes check that the turned picture lands where the footprint is.
    const int sw = 51, sh = 20, iw = 130, ih = 90;
    std::vector<std::uint32_t> signPixels(std::size_t(sw) * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            signPixels[std::size_t(y) * sw + x] = qRgba((x * 5) % 256, (y * 13) % 256, (x * y) % 256, (x * 7 + y * 3) % 256);

    for (const bool withAlpha : {true, false})
        for (const int code : {22, 11, 13, 31, 33, 41, 42}) {
            SCOPED_TRACE(code * 10 + withAlpha);
            std::vector<std::uint32_t> base(std::size_t(iw) * ih);
            // The alpha stays within 1 to 254, so with an alpha channel the reference takes its
            // general branch and never the one for an opaque lower layer.
            for (int y = 0; y < ih; ++y)
                for (int x = 0; x < iw; ++x)
                    base[std::size_t(y) * iw + x] = qRgba((x * 3) % 256, (y * 2) % 256, (x + y) % 256, 1 + (x * 11 + y * 5) % 254);
            const ChannelSet channels = ChannelSet::standardChannels(ColorSpace_RGB, withAlpha);
            DataPyramid pyramid(channels, Type_8bit, SizeT<int>(iw, ih), nullptr);
            setData(pyramid, pyramid.rect(), base.data(), static_cast<unsigned>(iw * 4), PixelFormat::qrgbaFormat());

            ArtSign sign;
            sign.image = planeOf(sw, sh, signPixels);
            sign.imageRect = pyramid.rect();
            ArtsignOption o;
            o.side = code / 10 * 10;
            o.alignment = code % 10;
            // Works out the placement from image, imageRect and the options, so it has to come
            // after them and before signApplyTo.
            sign.signUpdateDecor(o, true, false);
            sign.signApplyTo(pyramid);

            std::vector<std::uint32_t> got(base.size());
            getData(pyramid, pyramid.rect(), got.data(), static_cast<unsigned>(iw * 4), PixelFormat::qrgbaFormat());
            const SignPlacement p = ArtSign::placement(code, sw, sh, iw, ih);
            for (int Y = 0; Y < ih; ++Y)
                for (int X = 0; X < iw; ++X) {
                    const std::uint32_t before = base[std::size_t(Y) * iw + X];
                    // The signature pixel over (X, Y), if any.
                    // Turned pictures: their point (x, y) lies at the centre
                    // (tx, ty) plus (sh/2 - y, x - sw/2) for 90 and
                    // (y - sh/2, sw/2 - x) for -90.
                    int sx = X - p.tx, sy = Y - p.ty;
                    // Goes back from the image to the signature. The -1 turns a pixel's edge into
                    // its index: with tx = 10 and sh = 20, X = 0 reads row 19 and X = 19 reads row
                    // 0.
                    if (p.angle == 90) {
                        sx = Y - p.ty + sw / 2;
                        sy = p.tx + sh / 2 - 1 - X;
                    } else if (p.angle == -90) {
                        // With the odd width 51, sw / 2 is 25, so this turn covers Y from ty - 26
                        // to ty + 24, while the other covers ty - 25 to ty + 25.
                        sx = p.ty + sw / 2 - 1 - Y;
                        sy = X - p.tx + sh / 2;
                    }
                    std::uint32_t expected = before;
                    const int a1 = withAlpha ? qAlpha(before) : 255;
                    if (sx >= 0 && sx < sw && sy >= 0 && sy < sh) {
                        const std::uint32_t s = signPixels[std::size_t(sy) * sw + sx];
                        const int a2 = qAlpha(s);
                        const int alpha = withAlpha ? a1 + a2 - a1 * a2 / 255 : 255;
                        expected = qRgba(blendReference(qRed(before), a1, qRed(s), a2),
                                         blendReference(qGreen(before), a1, qGreen(s), a2),
                                         blendReference(qBlue(before), a1, qBlue(s), a2), alpha);
                    } else if (!withAlpha) {
                        // Without an alpha channel the base's alpha is lost and reads back as 255,
                        // even where no signature lies.
                        expected = (before & 0xFFFFFFu) | 0xFF000000u;
                    }
                    ASSERT_EQ(got[std::size_t(Y) * iw + X], expected) << X << "," << Y;
                }
        }
}

TEST_F(SignOverlay, NothingIsBlendedWithoutAnImageRectangle)
{
    ArtSign sign;
    // Opaque black over white, so that any blended pixel would show. imageRect is left as
    // constructed, and signApplyTo must then change nothing.
    sign.image = planeOf(4, 4, std::vector<std::uint32_t>(16, 0xFF000000u));
    DataPyramid pyramid(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, SizeT<int>(8, 8), nullptr);
    std::vector<std::uint32_t> white(64, 0xFFFFFFFFu), got(64);
    setData(pyramid, pyramid.rect(), white.data(), 32, PixelFormat::qrgbaFormat());
    sign.signUpdateDecor(ArtsignOption(), true, false);
    sign.signApplyTo(pyramid);
    getData(pyramid, pyramid.rect(), got.data(), 32, PixelFormat::qrgbaFormat());
    EXPECT_EQ(got, white);
}

} // namespace
