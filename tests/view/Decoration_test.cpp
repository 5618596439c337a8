/*
 * Builds small decorations and checks their bounds, hit tests, updates by id and dirty regions,
 * first on their own and then as pixels on a shown viewport. Shapes are added inside build(),
 * which wraps them in one construct pass, and collect() stands in for the step that precedes a
 * paint. The viewport tests connect a decoration, take a frame and compare single pixels with the
 * grey ground. They disconnect it before it goes out of scope, except for the last test, which
 * destroys it while it is still connected.
 */
#include "tests/support/CriticalLog.h"
#include "ShownViewport.h"
#include "TestImages.h"

#include "core/InterleavedAccess.h"
#include "core/PixelFormat.h"
#include "core/PixelPlane.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/Shapes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

using namespace Tavil;
using namespace Tavil::GPU;
using Tavil::Detail::RectT;

namespace {

const auto kPriority = Decoration::ePriority(2);
// What a frame shows where no decoration is drawn, so a grey pixel in the viewport tests means
// untouched or properly restored ground.
const QColor kGrey(136, 136, 136);
const QColor kWhite(255, 255, 255);

// A decoration holding one shape made by `add`, built and ended.
template <class Add>
void build(Decoration& d, Add add, DataView::DrawEffect effect = DataView::DrawEffect_Overlay)
{
    d.BeginConstruct(effect, 1.0f, true, kPriority);
    // Set before the shapes are added; the update test reads this white back from each area it has
    // not recoloured.
    d.SetLineColor(kWhite);
    add(d);
    d.EndConstruct();
}

// Runs the dirty collection as the viewport does before a paint.
Detail::tRegion<int> collect(Decoration& d, const RectT<int>& view = RectT<int>(0, 0, 400, 300))
{
    // A fresh region for each call holds only what this collection adds. The rectangle of the
    // previous collection is kept by the decoration itself, which is why two calls in a row can
    // report an old and a new place.
    Detail::tRegion<int> region;
    d.AddDirtyBackgroundGPU(nullptr, region, view);
    return region;
}

} // namespace

TEST(DecorationShapes, AreaCoversItsInclusiveCornersAndRectMatches)
{
    Decoration area, rect;
    // DrawArea takes the last column and row, DrawRect the edge one past them: 29 and 39 here name
    // the same box as 30 and 40 below.
    build(area, [](Decoration& d) { d.DrawArea(10, 20, 29, 39, false, true, 1); });
    build(rect, [](Decoration& d) { d.DrawRect(RectT<double>(10, 20, 30, 40), false, true, 1); });
    EXPECT_EQ(area.LocalBounds(), RectT<double>(10, 20, 30, 40));
    EXPECT_EQ(rect.LocalBounds(), area.LocalBounds());
    collect(area);
    const auto* shape = dynamic_cast<const cShapeArea*>(area.FindShape(5, 1));
    // The lookup goes by shape type and id, and the cast confirms the type: 5 finds an area here,
    // while later tests use 6 for a pie and 7 for an image.
    ASSERT_NE(shape, nullptr);
    // The outline is pulled inside onto the last column and row.
    const Detail::PointT<float> expected[5] = {{10, 20}, {29, 20}, {29, 39}, {10, 39}, {10, 20}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shape->screen()[i], expected[i]) << i;
}

TEST(DecorationShapes, PieSegmentsFollowTheRootOfTheRadius)
{
    struct Case {
        double radius;
        int vertices;
    };
    // From radius 10 to 600 the root grows about 7.7 times and the count goes from 33 to 251.
    // Radius 1000 still gives 251, so the count has an upper limit.
    for (const Case c : {Case{10, 33}, Case{0.1, 7}, Case{600, 251}, Case{1000, 251}}) {
        SCOPED_TRACE(c.radius);
        Decoration d;
        build(d, [&](Decoration& dd) { dd.DrawCircle(Detail::PointT<double>(50, 50), c.radius, false, true, 1); });
        collect(d);
        const auto* pie = dynamic_cast<const cShapePie*>(d.FindShape(6, 1));
        ASSERT_NE(pie, nullptr);
        EXPECT_EQ(pie->vertexCount(), c.vertices);
    }
}

TEST(DecorationShapes, HitTestTable)
{
    Decoration d;
    build(d, [](Decoration& dd) {
        dd.DrawArea(10, 20, 29, 39, false, true, -1);
        dd.DrawArea(10, 20, 29, 39, false, true, 4); // positive ids are never hit
        dd.DrawLine(100, 100, 110, 100, true, -2);
        dd.DrawCircle(Detail::PointT<double>(200, 200), 10, false, true, -3);
    });
    struct Case {
        double x, y;
        int type;
        std::vector<int> ids;
    };
    // Type 0 accepts points inside a shape, type 1 only points near its outline. The area spans 10
    // to 30 by 20 to 40 with the far edges excluded, so 29.5, 39.5 hits and x = 30 misses. For the
    // line only the distance to its endless extension counts: 1 pixel off at x = 150 hits, 4
    // pixels off at x = 105 misses.
    const Case cases[] = {
        {29.5, 39.5, 0, {-1}},
        {30, 39, 0, {}},
        {10, 20, 0, {-1}},
        {20, 30, 1, {}},      // well inside: not on the outline
        {10, 30, 1, {-1}},    // on the left edge
        {150, 101, 0, {-2}},  // beyond the segment, on the line's extension
        {105, 104, 0, {}},    // too far off the line
        {205, 200, 0, {-3}},  // inside the circle
        {209, 200, 1, {-3}},  // near its rim
        {205, 200, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " type " << c.type);
        EXPECT_EQ(d.HitTest(Detail::PointT<double>(c.x, c.y), Decoration::eHitTestType(c.type)), c.ids);
    }
}

TEST(DecorationShapes, DegenerateShapesHaveNoBoundsAndAreNeverHit)
{
    const Detail::PointT<double> none[1] = {{5, 5}};
    struct Case {
        const char* name;
        std::function<void(Decoration&)> add;
    };
    // Each entry is a shape with nothing to draw: a zero count, a null array despite a count of 5,
    // coinciding ends, a right column (8) left of the left one (10), no radius, or a reversed
    // angle range. Such calls must leave the decoration usable, with empty bounds.
    const Case cases[] = {
        {"no points", [&](Decoration& d) { d.DrawPolyline(none, 0, true, -1); }},
        {"null points", [&](Decoration& d) { d.DrawDots(nullptr, 5, true, -1); }},
        {"equal end points", [](Decoration& d) { d.DrawLine(5, 5, 5, 5, true, -1); }},
        {"empty area", [](Decoration& d) { d.DrawArea(10, 10, 8, 20, false, true, -1); }},
        {"radius 0", [](Decoration& d) { d.DrawCircle(Detail::PointT<double>(5, 5), 0, true, true, -1); }},
        {"start after end", [](Decoration& d) { d.DrawPie(Detail::PointT<double>(5, 5), 4, 1, 2, 1, true, true, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration d;
        build(d, c.add);
        EXPECT_TRUE(d.LocalBounds().isEmpty());
        collect(d);
        // The probe lies exactly on the line's end points and on the centres of the circle and the
        // pie, where a tolerance for near misses would otherwise report a hit.
        EXPECT_TRUE(d.HitTest(Detail::PointT<double>(5, 5), Decoration::HitInside).empty());
        EXPECT_TRUE(d.HitTest(Detail::PointT<double>(5, 5), Decoration::HitOutline).empty());
    }
}

TEST(DecorationShapes, UpdatesByIdReachOnlyTheFirstMatchingShapeOfThatType)
{
    Decoration d;
    build(d, [](Decoration& dd) {
        dd.DrawArea(0, 0, 9, 9, false, true, 0);
        dd.DrawArea(0, 0, 9, 9, false, true, 7);
        dd.DrawArea(0, 0, 9, 9, false, true, 7);
        dd.DrawLine(0, 0, 5, 5, true, 8);
    });
    // Id 0 addresses no shape, even though the first area was added with it, so its colour stays
    // white.
    d.UpdateLineColor(0, QColor(1, 2, 3));
    EXPECT_EQ(d.Shapes()[0]->lineColor, kWhite);
    // Two areas carry id 7; the search stops at the first, and the second keeps its colour.
    d.UpdateLineColor(7, QColor(1, 2, 3));
    EXPECT_EQ(d.Shapes()[1]->lineColor, QColor(1, 2, 3));
    EXPECT_EQ(d.Shapes()[2]->lineColor, kWhite);
    // Had the type been ignored, the bounds checked below would reach 100 instead of 10.
    d.UpdateArea(8, 0, 0, 99, 99, true); // a line, not an area: nothing
    d.EndUpdate();
    // The diagonal line's box is widened by half its width.
    EXPECT_EQ(d.LocalBounds(), RectT<double>(-0.5, -0.5, 10, 10));
    // A negative width does not get through: the width reads back as 1. An unknown id is answered
    // with fixed values instead of a failure, namely width 1, a solid line, the overlay effect and
    // not visible.
    d.UpdateLineWidth(7, -3);
    EXPECT_EQ(d.LineWidth(7), 1.0);
    EXPECT_EQ(d.LineWidth(99), 1.0);
    EXPECT_EQ(d.LineStyle(99), DataView::kSolidLine);
    EXPECT_EQ(d.DrawEffect(99), DataView::DrawEffect_Overlay);
    EXPECT_FALSE(d.IsVisible(99));
}

TEST(DecorationShapes, TransactionNumbersSkipZero)
{
    // Starting from -2, the counter steps to -1, then passes over 0 to 1, then 2.
    cShapeImage::SetTransactionCounter(-2);
    EXPECT_EQ(cShapeImage::NextTransactionId(), -1);
    EXPECT_EQ(cShapeImage::NextTransactionId(), 1);
    EXPECT_EQ(cShapeImage::NextTransactionId(), 2);
}

TEST(DecorationShapes, PictureTakesTheSourceRectOrSharesTheWholePlane)
{
    auto source = ViewTest::makePyramid(10, 10, [](int x, int y) { return QColor(x * 20, y * 20, 0); });
    const DataStorage::PixelPlane plane(*source);
    Decoration d;
    build(d, [&](Decoration& dd) {
        // The rectangle reaches outside the 10 x 10 plane and is cut to it. The point then becomes
        // the origin of the picture, so its bounds run from 0 - 5 = -5 to 10 - 5 = 5.
        dd.DrawImage(plane, RectT<int>(-5, -5, 20, 20), Detail::PointT<double>(5, 5), true, -1);
        dd.DrawImage(plane, plane.rect(), Detail::PointT<double>(0, 0), true, -2);
        // Columns 2 to 5 and rows 3 to 4 are taken, which gives the 4 x 2 picture expected below.
        dd.DrawImage(plane, RectT<int>(2, 3, 6, 5), Detail::PointT<double>(0, 0), true, -3);
    });
    const auto* cut = dynamic_cast<const cShapeImage*>(d.FindShape(7, -1));
    const auto* whole = dynamic_cast<const cShapeImage*>(d.FindShape(7, -2));
    const auto* part = dynamic_cast<const cShapeImage*>(d.FindShape(7, -3));
    // One missing shape ends the test here, before the pointers are used.
    ASSERT_TRUE(cut && whole && part);
    EXPECT_EQ(cut->pyramid().rect(), RectT<int>(0, 0, 10, 10));
    EXPECT_EQ(cut->bounds(), RectT<double>(-5, -5, 5, 5));
    EXPECT_EQ(part->pyramid().rect(), RectT<int>(0, 0, 4, 2));
    EXPECT_EQ(whole->pyramid().Level(0).channelReadOnly(DataStorage::Channel_Red).tile(0),
              plane.channel(DataStorage::Channel_Red)->tile(0));
}

TEST(DecorationShapes, DirtyAreaCoversOldAndNewPlaceAlignedTo8)
{
    Decoration d;
    build(d, [](Decoration& dd) { dd.DrawArea(10, 20, 29, 39, false, true, 1); });
    // The bottom edge, 40, is already a multiple of 8, yet 48 is expected: the box is widened
    // before it is rounded outwards. With a margin of one pixel, 9, 19, 31 and 41 become 8, 16, 32
    // and 48.
    EXPECT_EQ(collect(d).BoundsBox(), RectT<int>(8, 16, 32, 48));
    tAffineTransform<double> moved;
    moved.translate(100, 0);
    d.SetTransform(moved);
    // The second collection reports the place left behind as well as the new one. Shifted by 100,
    // the right edge 131 rounds up to 136, so the joint box runs from 8 to 136.
    const Detail::tRegion<int> both = collect(d);
    EXPECT_TRUE(both.intersects(RectT<int>(8, 16, 32, 48)));
    EXPECT_TRUE(both.intersects(RectT<int>(108, 16, 132, 48)));
    EXPECT_EQ(both.BoundsBox(), RectT<int>(8, 16, 136, 48));
    // Hidden: nothing is added and the last rectangle is forgotten.
    d.SetVisible(false);
    EXPECT_TRUE(collect(d).isEmpty());
    EXPECT_TRUE(d.LastDirtyRect().isEmpty());
}

// ---- on a viewport ---------------------------------------------------------------

class DecorationView : public ViewTest::ShownViewportTest {};

TEST_F(DecorationView, AreaOutlineLiesOnItsFirstAndLastColumns)
{
    Decoration d;
    build(d, [](Decoration& dd) { dd.DrawArea(10, 20, 29, 39, false, true, 1); });
    m_view->Connect(&d);
    const QImage shot = frame();
    ASSERT_FALSE(shot.isNull());
    // Columns 10 and 29 are the outline; their outer neighbours 9 and 30 must stay grey, which
    // catches a line drawn half a pixel off or two pixels wide.
    for (int y : {20, 30, 39}) {
        EXPECT_EQ(shot.pixelColor(10, y), kWhite) << y;
        EXPECT_EQ(shot.pixelColor(29, y), kWhite) << y;
        EXPECT_EQ(shot.pixelColor(9, y), kGrey) << y;
        EXPECT_EQ(shot.pixelColor(30, y), kGrey) << y;
    }
    EXPECT_EQ(shot.pixelColor(20, 20), kWhite);
    EXPECT_EQ(shot.pixelColor(20, 39), kWhite);
    EXPECT_EQ(shot.pixelColor(20, 40), kGrey);
    EXPECT_EQ(shot.pixelColor(20, 30), kGrey);
    // Must come before d goes out of scope, because destroying a connected decoration logs a
    // critical message.
    m_view->Disconnect(&d);
}

TEST_F(DecorationView, EndUpdateAsksFullFirstThenPartial)
{
    Decoration d;
    build(d, [](Decoration& dd) { dd.DrawArea(10, 20, 29, 39, true, true, 1); });
    m_view->Connect(&d);
    QSignalSpy spy(&d, &Decoration::Repaint);
    d.BeginUpdate();
    d.EndUpdate();
    // Nothing has been painted since the connection, so the signal's argument asks for a full
    // repaint. Once frame() has drawn the decoration, the same update asks for a partial one.
    // takeFirst() empties the spy, so each count starts from zero again.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.takeFirst().at(0).toBool());
    frame();
    d.BeginUpdate();
    d.EndUpdate();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.takeFirst().at(0).toBool());
    d.SetVisible(true); // already visible: nothing
    EXPECT_EQ(spy.count(), 0);
    m_view->Disconnect(&d);
}

TEST_F(DecorationView, MovedOverlayRepaintsItsOldAndNewPlace)
{
    Decoration d;
    build(d, [](Decoration& dd) { dd.DrawArea(10, 20, 29, 39, true, true, 1); });
    m_view->Connect(&d);
    QImage shot = frame();
    EXPECT_EQ(shot.pixelColor(15, 25), kWhite);
    tAffineTransform<double> moved;
    moved.translate(100, 50);
    d.SetTransform(moved);
    shot = frame();
    // The old place is grey again although no full repaint is pending: the dirty region has to
    // include the area the decoration moved away from.
    EXPECT_EQ(shot.pixelColor(15, 25), kGrey);
    EXPECT_EQ(shot.pixelColor(115, 75), kWhite);
    EXPECT_FALSE(m_view->FullRepaintPending());
    m_view->Disconnect(&d);
}

TEST_F(DecorationView, PictureShowsItsPixels)
{
    auto source = ViewTest::makePyramid(40, 30, [](int x, int) { return x < 20 ? QColor(255, 0, 0) : QColor(0, 0, 255); });
    const DataStorage::PixelPlane plane(*source);
    Decoration d;
    build(d, [&](Decoration& dd) { dd.DrawImage(plane, plane.rect(), Detail::PointT<double>(0, 0), true, 2); });
    tAffineTransform<double> at;
    at.translate(50, 60);
    d.SetTransform(at);
    m_view->Connect(&d);
    const QImage shot = frame();
    // The picture starts at 50, 60, so its red half covers columns 50 to 69 and the blue half 70
    // to 89. Column 49 is the last one outside it.
    EXPECT_EQ(shot.pixelColor(55, 65), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(85, 85), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(49, 65), kGrey);
    m_view->Disconnect(&d);
}

TEST_F(DecorationView, TranslucentPictureBlendsOverWhatIsBelow)
{
    // Near-white at several coverages, as a glow's edge is.
    const int alphas[] = {4, 30, 64, 128, 200, 255};
    const int n = int(std::size(alphas));
    std::vector<quint32> pixels(std::size_t(n) * 10 * 10);
    // A strip of six blocks, 10 x 10 pixels each, one per alpha value. The colour is not
    // multiplied by alpha: it stays near white even at alpha 4.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10 * n; ++x)
            pixels[std::size_t(y) * 10 * n + x] = qRgba(254, 255, 255, alphas[x / 10]);
    const DataStorage::PixelFormat format = DataStorage::PixelFormat::qrgbaFormat();
    DataStorage::PixelPlane plane(format, Detail::SizeT<int>(10 * n, 10), nullptr);
    DataStorage::setData(plane, plane.rect(), pixels.data(), unsigned(4 * 10 * n), format);
    Decoration d;
    build(d, [&](Decoration& dd) { dd.DrawImage(plane, plane.rect(), Detail::PointT<double>(0, 0), true, 2); });
    tAffineTransform<double> at;
    at.translate(20, 20);
    // The scale applies to the picture first and the shift after it, so source column x lands at
    // 20 + 0.6x.
    at.scale(0.6, 0.6);
    d.SetTransform(at);
    m_view->Connect(&d);
    // The frame as drawn and the widget as the toolkit renders it (a grab):
    // the second reads the frame's alpha, which must stay opaque.
    const QImage shots[] = {frame(), m_view->grab().toImage()};
    for (const QImage& shot : shots)
        for (int i = 0; i < n; ++i) {
            // Samples the middle of each block: source columns 5, 15 and 55 land on 23, 29 and 53.
            // Row 23 is halfway down the 6 pixel high result.
            const QColor c = shot.pixelColor(20 + int(0.6 * (5 + 10 * i)), 23);
            const double a = alphas[i] / 255.0;
            // Ordinary source-over blending: alpha 128 gives 136 * 0.498 + 255 * 0.502, about 196.
            // The tolerance of 3 also takes in the source's red of 254 and rounding.
            const double expected = kGrey.red() * (1 - a) + 255 * a;
            EXPECT_NEAR(c.red(), expected, 3) << alphas[i];
            EXPECT_NEAR(c.green(), expected, 3) << alphas[i];
            EXPECT_NEAR(c.blue(), expected, 3) << alphas[i];
        }
    m_view->Disconnect(&d);
}

TEST_F(DecorationView, MisuseIsLoggedAndRefused)
{
    TestSupport::CriticalLog log;
    FastViewport other;
    auto d = std::make_unique<Decoration>();
    build(*d, [](Decoration& dd) { dd.DrawArea(10, 20, 29, 39, true, true, -1); });
    m_view->Connect(d.get());
    // The second viewport refuses the decoration and the first connection stays as it was.
    other.Connect(d.get());
    EXPECT_TRUE(log.contains("Attempt connect decoration twice\n"));
    EXPECT_FALSE(other.IsConnected(d.get()));
    EXPECT_TRUE(m_view->IsConnected(d.get()));
    ASSERT_EQ(m_view->HitTest(DPoint(15, 25), 0).size(), 1u);
    // The dying decoration takes itself off the viewport's list, so the frame below does not reach
    // a deleted object.
    d.reset();
    EXPECT_TRUE(log.contains("Decoration destroyed before disconnect from viewport\n"));
    EXPECT_TRUE(m_view->Decorations().empty());
    frame(); // paints without it
}
