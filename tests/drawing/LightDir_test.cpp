/*
 * Drives a round light picker widget through its public functions, synthetic mouse events and
 * offscreen painting. The fixture makes the application object before any widget exists, and watch
 * collects the emitted values so that a case can check both the stored point and the number of
 * signals. Rendering cases paint into a transparent image and compare single pixels with shades
 * worked out by hand. Sizes are set before anything else is asked, because geometry, mouse mapping
 * and drawing all follow from the widget's size.
 */
#include "drawing/LightDir.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMetaMethod>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Widgets need an application object. It is made once, on the offscreen
// platform so that no display is needed, and deliberately never destroyed:
// Qt allows one per process, and destroying it among the static destructors
// would race Qt's own globals.
void ensureApplication()
{
    if (QApplication::instance())
        return;
    // This has to precede the constructor below, which picks the platform plugin from the
    // environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static and not locals of this call.
    static int argc = 1;
    static char name[] = "test_drawing";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class LightDirTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    // Records every valueChanged emission of the picker.
    void watch(LightDir& picker)
    {
        // The lambda writes into the fixture, which outlives the pickers because they are locals
        // of the test bodies. Calling this twice on one picker would record each signal twice.
        QObject::connect(&picker, &LightDir::valueChanged, [this](const QPointF& p) { emitted.push_back(p); });
    }

    std::vector<QPointF> emitted;
};

// As Qt defines it, button is the one that caused the event and held is the set still down
// afterwards, so a move passes NoButton and its buttons in held. sendEvent delivers at once, and
// the result can be checked right after the call.
void sendMouse(LightDir& picker, QEvent::Type type, const QPointF& position, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, position, picker.mapToGlobal(position), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&picker, &event);
}

void pressLeft(LightDir& picker, const QPointF& position)
{
    sendMouse(picker, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);
}

// Paints the widget alone, without window background, so that pixels the
// picker leaves transparent stay transparent.
QImage paint(LightDir& picker)
{
    QImage image(picker.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without the fill the checks for transparency would
    // read garbage.
    image.fill(Qt::transparent);
    picker.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

void expectNear(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-12);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-12);
}

TEST_F(LightDirTest, GeometryFollowsTheSmallerSide)
{
    // The expected numbers follow from outer = (smaller side - 1) / 2, cross = outer / 12 rounded
    // and at least 3, and sphere = outer - cross - 2. For 96 x 96 that is 47.5, then 3.96 rounded
    // to 4, then 41.5.
    struct Case {
        int width, height;
        double outer, cross, sphere;
    };
    const Case cases[] = {
        {96, 96, 47.5, 4, 41.5},
        {200, 85, 42, 4, 36},   // cross 3.5 rounds up to 4
        {109, 120, 54, 5, 47},  // cross 4.5 rounds up, not to even
        {97, 60, 29.5, 3, 24.5}, // cross 2.46 rounds to 2, raised to 3
        {11, 11, 5, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        LightDir picker;
        picker.resize(c.width, c.height);
        // Starting from -1, which is no possible radius, reveals an output that was left
        // unwritten.
        double outer = -1, cross = -1, sphere = -1;
        picker.getRadius(&outer, &cross, &sphere);
        EXPECT_EQ(outer, c.outer);
        EXPECT_EQ(cross, c.cross);
        EXPECT_EQ(sphere, c.sphere);
    }
}

TEST_F(LightDirTest, GetRadiusSkipsNullOutputs)
{
    LightDir picker;
    picker.resize(96, 96);
    double cross = 0;
    picker.getRadius(nullptr, &cross, nullptr);
    EXPECT_EQ(cross, 4);
}

TEST_F(LightDirTest, SetValueKeepsThePointInsideTheUnitDisc)
{
    // A point beyond the circle keeps one coordinate and shortens the other: for (0.6, 0.9) y
    // stays and x becomes sqrt(1 - 0.81), about 0.436. A coordinate beyond 1 is not clamped to 1.
    // It is either pulled onto the circle by a valid change of the other one, or dropped.
    struct Case {
        const char* what;
        QPointF start, requested, expected;
        bool emits;
    };
    const Case cases[] = {
        {"inside the disc", {0, 0}, {0.5, -0.25}, {0.5, -0.25}, true},
        {"y wins over x beyond the circle", {0, 0}, {0.6, 0.9}, {std::sqrt(0.19), 0.9}, true},
        {"negative signs are kept", {0, 0}, {-0.6, -0.9}, {-std::sqrt(0.19), -0.9}, true},
        {"x out of range, y pulls x onto the circle", {0, 0}, {2, 0.5}, {std::sqrt(0.75), 0.5}, true},
        {"y out of range, x pulls y onto the circle", {0, 0}, {0.5, 2}, {0.5, std::sqrt(0.75)}, true},
        {"x out of range, y unchanged", {0, 0}, {2, 0}, {0, 0}, false},
        {"same value", {0.2, 0.3}, {0.2, 0.3}, {0.2, 0.3}, false},
        {"both out of range", {0.2, 0.3}, {-1.5, 3}, {0.2, 0.3}, false},
        {"NaN x is ignored", {0, 0}, {kNaN, 0.3}, {0, 0.3}, true},
        {"NaN both is ignored", {0.1, 0.1}, {kNaN, kNaN}, {0.1, 0.1}, false},
        {"unchanged y beyond the circle", {0, 0.95}, {0.6, 0.95}, {std::sqrt(1 - 0.95 * 0.95), 0.95}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightDir picker;
        // The start value is set before watching begins, so its own signal is not counted. The
        // clear removes what the previous case recorded.
        picker.setValue(c.start);
        emitted.clear();
        watch(picker);
        picker.setValue(c.requested);
        expectNear(picker.currentValue(), c.expected);
        // This must stop the test on a mismatch, since front() on an empty vector is undefined.
        ASSERT_EQ(emitted.size(), c.emits ? 1u : 0u);
        if (c.emits)
            expectNear(emitted.front(), c.expected);
    }
}

TEST_F(LightDirTest, SetValueRepaintsOnlyWhenTheValueChanges)
{
    class PaintCounter : public LightDir {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            ++paints;
            LightDir::paintEvent(event);
        }
    };
    PaintCounter picker;
    picker.resize(40, 40);
    picker.show();
    // Showing the widget only queues its first paint, and the event loop has to run before there
    // is a count to start from.
    QCoreApplication::processEvents();
    ASSERT_GT(picker.paints, 0);

    // The number of paints on showing depends on the platform, so later counts are taken relative
    // to it.
    const int shown = picker.paints;
    // The picker starts at (0, 0), so this sets the value it already has.
    picker.setValue(QPointF(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(picker.paints, shown);

    picker.setValue(QPointF(0.5, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(picker.paints, shown + 1);
}

TEST_F(LightDirTest, LeftPressMapsTheMouseOntoTheSphere)
{
    // 96 x 96: centre (47.5, 47.5), sphere radius 41.5.
    struct Case {
        const char* what;
        QPointF offset, expected;
    };
    const Case cases[] = {
        {"inside", {20.75, -10.375}, {0.5, -0.25}},
        {"on the rim", {0, 41.5}, {0, 1}},
        {"outside lands on the rim", {-60, 80}, {-0.6, 0.8}},
        {"far right", {83, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightDir picker;
        picker.resize(96, 96);
        emitted.clear();
        watch(picker);
        pressLeft(picker, QPointF(47.5, 47.5) + c.offset);
        expectNear(picker.currentValue(), c.expected);
        // Both coordinates may change in one press, yet listeners hear of it once, with the final
        // point.
        EXPECT_EQ(emitted.size(), 1u);
    }
}

TEST_F(LightDirTest, OnlyTheLeftButtonMovesTheLight)
{
    LightDir picker;
    picker.resize(96, 96);
    watch(picker);
    // Half a sphere radius to the right of the centre, which would give (0.5, 0) if the event were
    // accepted.
    const QPointF right(47.5 + 20.75, 47.5);

    sendMouse(picker, QEvent::MouseButtonPress, right, Qt::RightButton, Qt::RightButton);
    sendMouse(picker, QEvent::MouseMove, right, Qt::NoButton, Qt::RightButton);
    sendMouse(picker, QEvent::MouseMove, right, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(emitted.empty());
    expectNear(picker.currentValue(), {0, 0});

    pressLeft(picker, right);
    expectNear(picker.currentValue(), {0.5, 0});
    // The right button is held as well, so the picker has to look for the left button among those
    // held and not compare the whole set with it.
    sendMouse(picker, QEvent::MouseMove, QPointF(47.5, 47.5 - 20.75), Qt::NoButton,
              Qt::LeftButton | Qt::RightButton);
    expectNear(picker.currentValue(), {0, -0.5});
    EXPECT_EQ(emitted.size(), 2u);
}

TEST_F(LightDirTest, PressAtTheCentreOfATooSmallWidgetIsIgnored)
{
    // 11 x 11 leaves a sphere of radius 0 centred on pixel (5, 5).
    LightDir picker;
    picker.resize(11, 11);
    picker.setValue(QPointF(0.5, 0.5));
    watch(picker);
    // With the mouse exactly on the centre there is no direction to push the point out to the rim,
    // and dividing by the zero radius would store NaN.
    pressLeft(picker, QPointF(5, 5));
    EXPECT_TRUE(emitted.empty());
    expectNear(picker.currentValue(), {0.5, 0.5});
    // Three pixels to the right there is a direction, so even a sphere without size yields a point
    // on the rim.
    pressLeft(picker, QPointF(8, 5));
    expectNear(picker.currentValue(), {1, 0});
}

TEST_F(LightDirTest, EnteringSendsTheHint)
{
    LightDir picker;
    std::vector<QString> sent;
    QObject::connect(&picker, &LightDir::doCalc, [&sent](const QString& text) { sent.push_back(text); });
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));

    // No hint has been set yet, and the signal is still expected, carrying an empty text.
    QCoreApplication::sendEvent(&picker, &enter);
    picker.setHint(QStringLiteral("Where the light comes from"));
    QCoreApplication::sendEvent(&picker, &enter);

    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].isEmpty());
    EXPECT_EQ(sent[1], QStringLiteral("Where the light comes from"));
}

TEST_F(LightDirTest, SignalsAndSlotKeepTheirMetaObjectOrder)
{
    const QMetaObject& meta = LightDir::staticMetaObject;
    // methodOffset skips the methods inherited from QWidget, so the indices count the picker's
    // own. Signals come before slots in declaration order, which means that reordering, renaming
    // or adding one breaks this test.
    const int first = meta.methodOffset();
    ASSERT_EQ(meta.methodCount() - first, 3);
    EXPECT_EQ(meta.method(first).methodSignature(), "valueChanged(QPointF)");
    EXPECT_EQ(meta.method(first).parameterNames(), QList<QByteArray>{"val"});
    EXPECT_EQ(meta.method(first + 1).methodSignature(), "doCalc(QString)");
    EXPECT_EQ(meta.method(first + 2).methodSignature(), "setValue(QPointF)");
    EXPECT_EQ(meta.method(first + 2).methodType(), QMetaMethod::Slot);
}

TEST_F(LightDirTest, ShadeFollowsTheAngleToTheLight)
{
    // The shade is (max(0, n . l) * 0.8 + 0.2) * 255, truncated, where n is the point (x, y)
    // raised onto the unit sphere. On the rim the height is 0, so light from above leaves only 0.2
    // * 255 = 51. A point outside gives -1, which no real shade can be.
    struct Case {
        float x, y, lx, ly, lz;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 255},       // facing the light
        {1, 0, 0, 0, 1, 51},        // rim, light from above
        {0.5f, 0, 1, 0, 0, 153},    // (0.4 + 0.2) * 255
        {-0.5f, 0, 1, 0, 0, 51},    // turned away keeps a fifth
        {0, -0.6f, 0, -1, 0, 173},  // (0.48 + 0.2) * 255 truncated
        {0.8f, 0.8f, 0, 0, 1, -1},  // outside the disc
        {0, 1.0001f, 0, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") lit from (" << c.lx << ", " << c.ly
                                        << ", " << c.lz << ")");
        EXPECT_EQ(LightDir::shadeHemispherePixel(c.x, c.y, c.lx, c.ly, c.lz), c.expected);
    }
}

// 97 x 97: centre (48, 48), cross arms 4, sphere radius 42, so pixel
// (48 + 21, 48) sits at u = 0.5 and pixel (90, 48) exactly on the rim.
constexpr int kSide = 97;
constexpr int kCentre = 48;
constexpr int kRadius = 42;

// Sphere pixels have equal red, green and blue, so red stands for the shade. This is meaningful
// only where the pixel is opaque.
int gray(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

TEST_F(LightDirTest, LightFromAboveShadesTheCentreFullyAndDarkensOutwards)
{
    LightDir picker;
    picker.resize(kSide, kSide);
    const QImage image = paint(picker);

    // The cross covers the centre; the shade is checked along the right arm.
    const int centreShade = LightDir::shadeHemispherePixel(0, 0, 0, 0, 1);
    EXPECT_EQ(centreShade, 255);
    int previous = centreShade;
    // The walk begins 6 pixels out, past the arm of 4 and its round cap, and ends at offset 39,
    // before the antialiased rim.
    for (int x = kCentre + 6; x < kCentre + kRadius * 0.95; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(qAlpha(image.pixel(x, kCentre)), 255);
        // Neighbouring pixels may truncate to the same shade, so equality is allowed.
        EXPECT_LE(gray(image, x, kCentre), previous);
        previous = gray(image, x, kCentre);
    }
    // (sqrt(0.75) * 0.8 + 0.2) * 255 = 227.7 at u = 0.5; 126.7 at u = 39 / 42.
    EXPECT_EQ(gray(image, kCentre + kRadius / 2, kCentre), 227);
    EXPECT_EQ(gray(image, kCentre, kCentre - kRadius / 2), 227);
    EXPECT_EQ(previous, 126);
    EXPECT_EQ(image.pixel(kCentre + 1, kCentre + 1), qRgb(50, 50, 50));
}

TEST_F(LightDirTest, RimIsAntialiasedAndTheOutsideTransparent)
{
    LightDir picker;
    picker.resize(kSide, kSide);
    const QImage image = paint(picker);

    // Exactly on the rim 11 of the 25 samples fall inside: the centre sample
    // and the two columns towards the centre.
    EXPECT_EQ(qAlpha(image.pixel(kCentre + kRadius, kCentre)), 11 * 255 / 25);
    EXPECT_EQ(qAlpha(image.pixel(kCentre, kCentre - kRadius)), 11 * 255 / 25);
    // Inside the outer limit but with every sample beyond the circle.
    EXPECT_EQ(qAlpha(image.pixel(kCentre + 44, kCentre)), 0);
    EXPECT_EQ(qAlpha(image.pixel(kCentre + 45, kCentre)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(kSide - 1, kSide - 1)), 0);
}

TEST_F(LightDirTest, LightFromTheRightDrawsTheCrossOnTheRim)
{
    LightDir picker;
    picker.resize(kSide, kSide);
    picker.setValue(QPointF(1, 0));
    const QImage image = paint(picker);

    // With the light lying flat to the right, the dot product is simply u: 0.5 gives 0.6 * 255 =
    // 153, and -0.5 is cut to 0 and leaves 51.
    EXPECT_EQ(image.pixel(kCentre + kRadius / 2, kCentre), qRgb(153, 153, 153));
    EXPECT_EQ(image.pixel(kCentre - kRadius / 2, kCentre), qRgb(51, 51, 51));
    // Arms of 4 around (90, 48), three pixels wide with round caps; aliased
    // lines on integer ends fill the pixels up and left of each coordinate.
    const QRgb cross = qRgb(50, 50, 50);
    // Ten pixels in a row: eight for the two arms and one more at each end for the caps, shifted
    // by one towards the top left.
    for (int d = -5; d <= 4; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(image.pixel(kCentre + kRadius + d, kCentre), cross);
        EXPECT_EQ(image.pixel(kCentre + kRadius, kCentre + d), cross);
    }
    // The first pixels past either cap, which fix the length of the arms from outside.
    for (int d : {-6, 5}) {
        SCOPED_TRACE(d);
        EXPECT_NE(image.pixel(kCentre + kRadius + d, kCentre), cross);
        EXPECT_NE(image.pixel(kCentre + kRadius, kCentre + d), cross);
    }
    EXPECT_EQ(image.pixel(kCentre + kRadius - 1, kCentre - 1), cross);
    EXPECT_NE(image.pixel(kCentre + kRadius - 3, kCentre - 3), cross);
    // The centre no longer carries the cross.
    EXPECT_NE(image.pixel(kCentre, kCentre), cross);
}

TEST_F(LightDirTest, SphereIsBrightestTowardsTheLight)
{
    const QPointF lights[] = {{-0.55, -0.55}, {0.3, 0}, {0, 0.9}, {-0.7, 0.7}, {0.1, -0.2}};
    for (const QPointF& light : lights) {
        SCOPED_TRACE(testing::Message() << light.x() << ", " << light.y());
        LightDir picker;
        picker.resize(kSide, kSide);
        picker.setValue(light);
        const QImage image = paint(picker);

        // Half a radius from the centre, towards and away from the light.
        const double length = std::hypot(light.x(), light.y());
        const QPointF step = light / length * (kRadius / 2.0);
        const QPoint towards = (QPointF(kCentre, kCentre) + step).toPoint();
        const QPoint away = (QPointF(kCentre, kCentre) - step).toPoint();
        // The two shades differ by length * 0.8 * 255 for the weakest light, (0.1, -0.2): its
        // length of 0.224 gives about 46, well over the margin of 20.
        EXPECT_GT(gray(image, towards.x(), towards.y()), gray(image, away.x(), away.y()) + 20);
    }
}

TEST_F(LightDirTest, WidgetTooSmallForASphereShowsOnlyTheCross)
{
    // 21 x 11: sphere radius 0 around (10, 5); row 5 and column 10 would
    // divide zero by zero.
    LightDir picker;
    picker.resize(21, 11);
    const QImage image = paint(picker);
    EXPECT_EQ(image.pixel(10, 5), qRgb(50, 50, 50));
    // NaN fails every ordered comparison, so on this row a pixel could slip past a check for being
    // outside the sphere and be painted.
    EXPECT_EQ(qAlpha(image.pixel(0, 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST_F(LightDirTest, WideWidgetDrawsTheSphereAroundTheWidgetCentre)
{
    // 150 x 97: the image is the 97 x 97 top-left square, the centre (74.5, 48).
    LightDir picker;
    picker.resize(150, 97);
    const QImage image = paint(picker);
    EXPECT_EQ(image.pixel(74, 48), qRgb(50, 50, 50));
    // Column 100 is 25.5 pixels from the centre and so within the sphere's radius of 42, but the
    // image ends at column 96.
    EXPECT_EQ(qAlpha(image.pixel(100, 48)), 0);
    // The last column of the image: (21.5, -18) from the centre is a distance of 28, inside the
    // sphere, so it is fully opaque.
    EXPECT_EQ(qAlpha(image.pixel(96, 30)), 255);
}

} // namespace
