// The brush: its size rules, its signals, the marks it paints through a real
// image window into a small strokes image, its undo states and its cursor.

#include "AppTestSupport.h"

#include "app/BrushTool.h"
#include "core/Channel.h"
#include "core/InterleavedAccess.h"
#include "core/RoundCast.h"
#include "drawing/DataUtils.h"
#include "tests/support/CriticalLog.h"
#include "tests/view/TestImages.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/Shapes.h"

#include <QDir>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Tavil;

// Width and height differ, so an exchange of x and y would show up in the marks.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Brush, edge and maximum in the order of setSizes and of the sizesChanged arguments. Expected
// values keep 1 <= brush <= edge <= max; an argument set may break that on purpose.
struct Sizes
{
    int brush = 0, edge = 0, max = 0;
};

bool operator==(const Sizes& a, const Sizes& b)
{
    return a.brush == b.brush && a.edge == b.edge && a.max == b.max;
}

// Lets GoogleTest print the three numbers when a comparison fails, instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const Sizes& s)
{
    return out << "{" << s.brush << ", " << s.edge << ", " << s.max << "}";
}

Sizes sizesOf(const BrushTool& tool)
{
    return {tool.brushSize(), tool.edgeSize(), tool.maxSize()};
}

// ---- sizes and meta-object: no window needed ----------------------------------

TEST(BrushToolSizes, OperationsKeepBrushWithinEdgeWithinMax)
{
    enum Op { Brush, Edge, Max, All };
    struct Case
    {
        const char* what;
        Sizes start;
        Op op;
        Sizes arg; // only .brush for single operations
        Sizes expected;
        bool emitted;
    };
    // A single setter moves the other sizes to fit: brush 500 is first limited to 300 by the
    // maximum, then lifts the edge from 100 to 300. Setting all three does not lift the edge: for
    // {20, 10, 0} the maximum becomes 300, the edge stays 10 and the brush drops to 10. That call
    // also emits when nothing changed, unlike the single setters.
    const Case cases[] = {
        {"brush 0 gives 1", {10, 100, 300}, Brush, {0}, {1, 100, 300}, true},
        {"brush above max raises edge", {10, 100, 300}, Brush, {500}, {300, 300, 300}, true},
        {"brush above edge raises edge", {10, 100, 300}, Brush, {150}, {150, 150, 300}, true},
        {"same brush emits nothing", {10, 100, 300}, Brush, {10}, {10, 100, 300}, false},
        {"edge below brush lowers brush", {10, 100, 300}, Edge, {5}, {5, 5, 300}, true},
        {"edge above max is clamped", {10, 100, 300}, Edge, {400}, {10, 300, 300}, true},
        {"edge -2 gives 1", {10, 100, 300}, Edge, {-2}, {1, 1, 300}, true},
        {"max 0 means 300: unchanged", {10, 100, 300}, Max, {0}, {10, 100, 300}, false},
        {"max -3 means 300: unchanged", {10, 100, 300}, Max, {-3}, {10, 100, 300}, false},
        {"max 50 lowers edge, then brush", {60, 100, 300}, Max, {50}, {50, 50, 50}, true},
        {"larger max keeps the sizes", {10, 100, 300}, Max, {500}, {10, 100, 500}, true},
        {"sizes: brush clamped to edge, max 0 is 300", {10, 100, 300}, All, {20, 10, 0}, {10, 10, 300}, true},
        {"sizes: emitted even when unchanged", {10, 100, 300}, All, {10, 100, 300}, {10, 100, 300}, true},
        {"sizes: all below 1", {10, 100, 300}, All, {0, -5, 7}, {1, 1, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrushTool tool;
        // Runs before the spy exists, so the signal for the starting sizes is not counted. The
        // start must itself be in order, or it would be adjusted here.
        tool.setSizes(c.start.brush, c.start.edge, c.start.max);
        QSignalSpy spy(&tool, &BrushTool::sizesChanged);
        switch (c.op) {
        case Brush: tool.setBrushSize(c.arg.brush); break;
        case Edge: tool.setEdgeSize(c.arg.brush); break;
        case Max: tool.setMaxSize(c.arg.brush); break;
        case All: tool.setSizes(c.arg.brush, c.arg.edge, c.arg.max); break;
        }
        EXPECT_EQ(sizesOf(tool), c.expected);
        // An assertion rather than an expectation, because the arguments of the first emission are
        // read next. A failure ends the whole test, so later cases do not run.
        ASSERT_EQ(spy.size(), c.emitted ? 1 : 0);
        if (c.emitted) {
            const Sizes sent{spy[0][0].toInt(), spy[0][1].toInt(), spy[0][2].toInt()};
            EXPECT_EQ(sent, c.expected);
        }
    }
}

TEST(BrushToolSizes, StartsWithOneSmallBrushAndNoWindow)
{
    BrushTool tool;
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(sizesOf(tool), (Sizes{10, 100, 300}));
    EXPECT_TRUE(tool.isSingleMode());
    EXPECT_FALSE(tool.isDrawing());
    EXPECT_EQ(tool.Window(), nullptr);
    EXPECT_EQ(tool.parent(), nullptr);
    EXPECT_FALSE(tool.cursorDecoration().IsVisible());
    // The shapes are hidden one by one as well, not just through the decoration as a whole.
    for (int id : {BrushTool::kCrosshair, BrushTool::kInnerCircle, BrushTool::kOuterCircle})
        EXPECT_FALSE(tool.cursorDecoration().IsVisible(id)) << id;
    EXPECT_EQ(tool.cursorDecoration().DrawEffect(BrushTool::kCrosshair), DataView::DrawEffect_Contrast);
}

TEST(BrushToolSizes, SignalsSlotsAndCastsAsTheToolkitSeesThem)
{
    const QMetaObject& meta = BrushTool::staticMetaObject;
    QStringList methods;
    // Starting at methodOffset leaves out what the base classes declare.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods.append(QString::fromLatin1(meta.method(i).methodSignature()));
    // Qt lists signals before slots, each in order of declaration, so reordering the class changes
    // this list. String-based connections depend on these exact spellings, including the namespace
    // of the point type.
    const QStringList expected{"strokeBegin(Tavil::DPoint,float,float)",
                               "strokeDraw(Tavil::DPoint,Tavil::DPoint,float,float)",
                               "strokeEnd(Tavil::DPoint,float,float)",
                               "sizesChanged(int,int,int)",
                               "setBrushSize(int)",
                               "setEdgeSize(int)",
                               "setMaxSize(int)"};
    EXPECT_EQ(methods, expected);

    BrushTool tool;
    QObject* object = &tool;
    EXPECT_EQ(qobject_cast<BrushTool*>(object), &tool);
    EXPECT_EQ(tool.qt_metacast("BrushTool"), static_cast<void*>(&tool));
    // The cast to the base comes before the one to void*, so the expected address is that of the
    // base subobject even if it differs from the start of the tool.
    EXPECT_EQ(tool.qt_metacast("Tavil::DataView::AbstractTool"),
              static_cast<void*>(static_cast<DataView::AbstractTool*>(&tool)));
    EXPECT_EQ(tool.qt_metacast("QObject"), static_cast<void*>(object));
    EXPECT_EQ(tool.qt_metacast("PreviewRectTool"), nullptr);
}

// ---- on a real image window ---------------------------------------------------------

/// A shown image window over a black 200 x 150 photo with its strokes image,
/// the brush installed, zoom 1.
class BrushToolWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt widgets need an application object, so this has to come before the window is created.
        AppTest::app();
        data.source = *ViewTest::makePyramid(kWidth, kHeight, [](int, int) { return QColor(0, 0, 0); }, true);
        data.initStroke(false);
        data.markValue = 2;
        tool.setData(&data);
        window = std::make_unique<DataView::ImageWindow>();
        window->resize(420, 320);
        view()->Connect(&data.source, DataView::DrawEffect_MainPlane, 1.0f);
        view()->Connect(&data.strokes, DataView::DrawEffect_Overlay, 0.6f);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Outstanding show and resize events are handled before the zoom is set and before a test
        // maps its first point to the viewport.
        QCoreApplication::processEvents();
        setZoom(1.0);
        window->SetTool(&tool);
    }
    void TearDown() override
    {
        // The order matters: the tool leaves the window, the planes are disconnected, and only
        // then is the window destroyed. The tool and the planes are members of the fixture and
        // live on past this function.
        window->SetTool(nullptr);
        view()->DisconnectAll();
        window.reset();
        // No misuse of the viewport (a decoration connected twice, or destroyed connected).
        EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.joined());
    }

    GPU::FastViewport* view() const { return window->MasterViewport(); }
    void setZoom(double zoom) { view()->SetImagePivotZoom(DPoint(kWidth / 2.0, kHeight / 2.0), zoom, false); }
    /// The viewport pixel over an image point, and the image point it maps back to.
    IPoint at(const DPoint& image) const { return round_cast(view()->Image2Viewport(image)); }
    // Events land on whole pixels, so a stroke starts at the rounded position and not at the image
    // point a test asked for. Expected paths and signal arguments therefore use this value.
    DPoint mapped(const IPoint& p) const { return view()->Viewport2Image(DPoint(p.x, p.y)); }

    void mouse(QEvent::Type type, const IPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent delivers the event before it returns, so a test can check the result on its
        // next line.
        const QPoint global = view()->mapToGlobal(QPoint(p.x, p.y));
        QMouseEvent event(type, QPointF(p.x, p.y), QPointF(global), button, buttons, modifiers);
        QApplication::sendEvent(view(), &event);
    }
    void press(const IPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, m);
    }
    // A move names no button of its own; the held left button appears only in the button state. A
    // release is the reverse: it names the button, which is already gone from the state.
    void drag(const IPoint& p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void release(const IPoint& p) { mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

    std::vector<unsigned char> marks() const
    {
        // The fill value is neither 0 nor the mark value 2, so an element that getData failed to
        // deliver would show up as wrong.
        std::vector<unsigned char> buffer(std::size_t(kWidth) * kHeight, 0xEE);
        getData(data.strokes.channelReadOnly(DataStorage::Channel_Indexed), Detail::RectT<int>(0, 0, kWidth, kHeight),
                buffer.data(), kWidth);
        return buffer;
    }
    int markedCount() const
    {
        int n = 0;
        for (unsigned char v : marks())
            n += v != 0;
        return n;
    }

    /// Every pixel clearly inside the brush swept along `path` (points and
    /// segments) holds `value`, every pixel clearly outside holds 0.
    void expectPainted(const std::vector<std::pair<DPoint, DPoint>>& path, double radius, int value) const
    {
        const std::vector<unsigned char> m = marks();
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Distances are taken from the pixel's centre, hence the half added to both
                // coordinates.
                const double d = distance(DPoint(x + 0.5, y + 0.5), path);
                const int v = m[std::size_t(y) * kWidth + x];
                // A ring of 0.75 pixels on either side of the outline is left unchecked, as
                // rounding decides there. For radius 6, centres nearer than 5.25 must hold the
                // value and those farther than 6.75 must hold 0.
                const bool bad = (d < radius - 0.75 && v != value) || (d > radius + 0.75 && v != 0);
                // Every wrong pixel is counted, but only the first five are described, so a
                // misplaced stroke does not flood the output.
                if (bad && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") at distance " << d << " holds " << v;
            }
        EXPECT_EQ(wrong, 0);
    }
    static double distance(const DPoint& p, const std::vector<std::pair<DPoint, DPoint>>& path)
    {
        double best = 1e9;
        for (const auto& [a, b] : path) {
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double length2 = dx * dx + dy * dy;
            // The nearest point of a segment is the projection of p, with t limited to its ends.
            // From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, cut to 1, and a distance of
            // 5. A segment of length 0 stands for a single click and takes t = 0, which avoids a
            // division by zero.
            double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
            t = std::max(0.0, std::min(1.0, t));
            best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
        }
        return best;
    }

    TestSupport::CriticalLog log;
    // Declared before the tool and so destroyed after it, because the tool is given a pointer to
    // it.
    DataUtils data;
    BrushTool tool; // outlives TearDown, which takes it out of the window
    std::unique_ptr<DataView::ImageWindow> window;
};

TEST_F(BrushToolWindow, ConnectingBlanksThePointerAndAddsTheCursorDisconnectingUndoesIt)
{
    EXPECT_EQ(view()->cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(view()->IsConnected(&tool.cursorDecoration()));
    // The stroke is deliberately left open, so disconnecting has to end it.
    press(at(DPoint(50, 50)));
    ASSERT_TRUE(tool.isDrawing());

    window->SetTool(nullptr);
    EXPECT_FALSE(tool.isDrawing());
    EXPECT_FALSE(view()->IsConnected(&tool.cursorDecoration()));
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(tool.Window(), nullptr);
}

TEST_F(BrushToolWindow, DragPaintsTheBrushAlongThePathWithTheCurrentMarkValue)
{
    tool.setBrushSize(12);
    QSignalSpy begins(&tool, &BrushTool::strokeBegin);
    QSignalSpy draws(&tool, &BrushTool::strokeDraw);
    QSignalSpy ends(&tool, &BrushTool::strokeEnd);
    const IPoint a = at(DPoint(40, 50)), b = at(DPoint(120, 70)), c = at(DPoint(150, 110));
    press(a);
    drag(b);
    drag(c);
    // Checked before the release, while the stroke is still open.
    EXPECT_EQ(begins.size(), 1);
    EXPECT_EQ(ends.size(), 0) << "moves emit nothing";
    release(c);

    // The first entry has equal ends and stands for the disc of the press; the other two are the
    // dragged segments. Brush size 12 is a diameter, hence the radius 6.
    expectPainted({{mapped(a), mapped(a)}, {mapped(a), mapped(b)}, {mapped(b), mapped(c)}}, 6.0, 2);
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins[0][0].value<DPoint>(), mapped(a));
    EXPECT_FLOAT_EQ(begins[0][1].toFloat(), 6.0f);
    // In single mode the second radius repeats the brush's; the edge size of 100 would have given
    // 50.
    EXPECT_FLOAT_EQ(begins[0][2].toFloat(), 6.0f);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0][0].value<DPoint>(), mapped(c));
    EXPECT_EQ(draws.size(), 0);
    EXPECT_EQ(data.undoRedo->size(), 1) << "one undo state for the press, none for moves or release";
}

TEST_F(BrushToolWindow, MarksFollowTheZoomAndTheEraserWritesZero)
{
    setZoom(2.0);
    // Brush sizes are in image pixels: size 10 marks a radius of 5 in the image at zoom 2 as well.
    tool.setBrushSize(10);
    const IPoint a = at(DPoint(60, 60)), b = at(DPoint(90, 60));
    press(a);
    drag(b);
    release(b);
    // At zoom 2 the viewport distance is twice the image distance.
    EXPECT_NEAR(mapped(b).x - mapped(a).x, 30.0, 0.5);
    expectPainted({{mapped(a), mapped(b)}}, 5.0, 2);

    data.markValue = 0;
    // The marks lie within 15 + 5 = 20 pixels of (75, 60), which is exactly the radius of a brush
    // of size 40, so one click covers them all.
    tool.setBrushSize(40);
    press(at(DPoint(75, 60)));
    release(at(DPoint(75, 60)));
    EXPECT_EQ(markedCount(), 0);
}

TEST_F(BrushToolWindow, OtherButtonsAndBareMovesLeaveEverythingAlone)
{
    const IPoint p = at(DPoint(100, 75));
    QSignalSpy begins(&tool, &BrushTool::strokeBegin);
    bool handled = false;
    // The handlers are called directly, because the handled flag they set is not visible through a
    // sent event. The flag is not reset between the calls; it has to stay false through all three.
    tool.OnMousePress(p, Qt::RightButton, Qt::NoModifier, Qt::RightButton, handled, 0, nullptr);
    EXPECT_FALSE(handled);
    tool.OnMouseRelease(p, Qt::NoButton, Qt::NoModifier, Qt::RightButton, handled, 0, nullptr);
    EXPECT_FALSE(handled);
    tool.OnMouseMove(IPoint(p.x + 7, p.y + 3), Qt::NoButton, Qt::NoModifier, handled, 0, nullptr);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(tool.isDrawing());
    EXPECT_EQ(begins.size(), 0);
    EXPECT_EQ(markedCount(), 0);
    EXPECT_EQ(data.undoRedo->size(), 0);
    // The cursor follows the pointer all the same.
    EXPECT_EQ(tool.cursorDecoration().Transform().map(0.0, 0.0), DPoint(p.x + 7, p.y + 3));

    // The counterpart: a left press at the same point is claimed. Its stroke stays open until
    // TearDown takes the tool out of the window.
    tool.OnMousePress(p, Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, handled, 0, nullptr);
    EXPECT_TRUE(handled);
}

TEST_F(BrushToolWindow, ClickPaintsOneDiscAndReportsTheSamePointTwice)
{
    QSignalSpy begins(&tool, &BrushTool::strokeBegin);
    QSignalSpy ends(&tool, &BrushTool::strokeEnd);
    const IPoint p = at(DPoint(30.5, 40.5));
    press(p);
    release(p);
    // The tool is new for each test, so its starting brush size of 10 applies and gives radius 5.
    expectPainted({{mapped(p), mapped(p)}}, 5.0, 2);
    ASSERT_EQ(begins.size(), 1);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(begins[0][0].value<DPoint>(), ends[0][0].value<DPoint>());
    EXPECT_EQ(data.undoRedo->size(), 1);
}

TEST_F(BrushToolWindow, ShiftBeforeAnyStrokeStartsANewOne)
{
    QSignalSpy begins(&tool, &BrushTool::strokeBegin);
    QSignalSpy draws(&tool, &BrushTool::strokeDraw);
    const IPoint p = at(DPoint(100, 100));
    // No stroke has been made with this tool, so there is no earlier point to draw from and Shift
    // has no effect.
    press(p, Qt::ShiftModifier);
    release(p);
    EXPECT_EQ(begins.size(), 1);
    EXPECT_EQ(draws.size(), 0);
    expectPainted({{mapped(p), mapped(p)}}, 5.0, 2);
}

TEST_F(BrushToolWindow, ShiftPressDrawsAStraightLineFromTheLastReleaseWithItsOwnUndoState)
{
    tool.setSingleMode(false);
    // Gives radius 4 for the brush and 15 for the edge; the maximum of 0 means 300.
    tool.setSizes(8, 30, 0);
    const IPoint a = at(DPoint(20, 20)), b = at(DPoint(60, 30)), c = at(DPoint(160, 120));
    press(a);
    drag(b);
    release(b);
    const std::vector<unsigned char> firstStroke = marks();

    // Created after the first stroke, so only signals of the Shift press are counted.
    QSignalSpy draws(&tool, &BrushTool::strokeDraw);
    QSignalSpy begins(&tool, &BrushTool::strokeBegin);
    press(c, Qt::ShiftModifier);
    release(c);
    ASSERT_EQ(draws.size(), 1);
    EXPECT_EQ(begins.size(), 0);
    EXPECT_EQ(draws[0][0].value<DPoint>(), mapped(b));
    EXPECT_EQ(draws[0][1].value<DPoint>(), mapped(c));
    EXPECT_FLOAT_EQ(draws[0][2].toFloat(), 4.0f);
    EXPECT_FLOAT_EQ(draws[0][3].toFloat(), 15.0f) << "two-circle mode reports the edge";
    // The marks keep the brush radius of 4 along both parts, although the signal also carries the
    // larger edge radius.
    expectPainted({{mapped(a), mapped(b)}, {mapped(b), mapped(c)}}, 4.0, 2);
    EXPECT_EQ(data.undoRedo->size(), 2);

    // The line's undo state was stored before it: one step back removes it alone.
    data.undo();
    EXPECT_EQ(marks(), firstStroke);
}

TEST_F(BrushToolWindow, ReconnectedAShiftPressContinuesFromTheOldAnchor)
{
    const IPoint a = at(DPoint(50, 50)), b = at(DPoint(150, 50));
    press(a);
    release(a);
    // Taking the tool out and putting it back must not forget where the last stroke ended.
    window->SetTool(nullptr);
    window->SetTool(&tool);
    QSignalSpy draws(&tool, &BrushTool::strokeDraw);
    press(b, Qt::ShiftModifier);
    ASSERT_EQ(draws.size(), 1);
    EXPECT_EQ(draws[0][0].value<DPoint>(), mapped(a));
}

// Radii of the cursor's shapes on screen: 0 when hidden.
struct CursorShapes
{
    bool crosshair;
    int inner, outer;
};

CursorShapes cursorShapes(const BrushTool& tool)
{
    const GPU::Decoration& d = tool.cursorDecoration();
    // The circles are centred on the origin, so the left side of the bounds is minus the radius:
    // -5 reads as 5. Hidden shapes are not looked up.
    const auto radius = [&d](int id) { return d.IsVisible(id) ? round_cast(-d.FindShape(0, id)->LocalBounds().x0) : 0; };
    return {d.IsVisible(BrushTool::kCrosshair), radius(BrushTool::kInnerCircle), radius(BrushTool::kOuterCircle)};
}

TEST_F(BrushToolWindow, CursorCirclesFollowBrushEdgeAndZoom)
{
    struct Case
    {
        double zoom;
        bool single;
        int brush, edge;
        CursorShapes expected;
    };
    // The radius on screen is size / 2 x zoom: brush 20 at 0.5 gives 5, brush 16 gives 4. A circle
    // of radius 5 is shown and one of 4 is hidden. The crosshair appears when the inner circle is
    // hidden or larger than 32. With two circles the inner one is held two pixels inside the
    // outer: sizes 100 and 100 give 50 for both, and the inner is drawn at 48.
    const Case cases[] = {
        {1.0, true, 9, 100, {false, 5, 0}},   // 4.5 rounds away from zero
        {1.0, true, 8, 100, {true, 0, 0}},    // too small for a circle
        {1.0, true, 64, 100, {false, 32, 0}}, // largest circle without crosshair
        {1.0, true, 66, 100, {true, 33, 0}},
        {2.0, true, 10, 100, {false, 10, 0}},
        {0.5, true, 20, 100, {false, 5, 0}},
        {0.5, true, 16, 100, {true, 0, 0}},
        {1.0, false, 100, 100, {true, 48, 50}}, // the brush stays two pixels inside the edge
        {1.0, false, 16, 20, {false, 8, 10}},
        {1.0, false, 12, 12, {true, 0, 6}},     // inner 6 pulled to 4: hidden
        {1.0, false, 4, 8, {true, 0, 0}},       // edge too small: crosshair only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << (c.single ? " single" : " two circles") << " brush "
                                          << c.brush << " edge " << c.edge);
        // Sizes are set at zoom 1 and the case's zoom comes last, so the cases with another zoom
        // also show that a zoom change alone updates the circles.
        setZoom(1.0);
        tool.setSingleMode(c.single);
        tool.setSizes(c.brush, c.edge, 300);
        setZoom(c.zoom);
        ASSERT_DOUBLE_EQ(view()->Zoom(), c.zoom);
        const CursorShapes shapes = cursorShapes(tool);
        EXPECT_EQ(shapes.crosshair, c.expected.crosshair);
        EXPECT_EQ(shapes.inner, c.expected.inner);
        EXPECT_EQ(shapes.outer, c.expected.outer);
    }
}

TEST_F(BrushToolWindow, HugeBrushAtTheHighestZoomStillShowsItsCircle)
{
    // Half the largest int times 16 is about 1.7e10, beyond the range of int, so the radius must
    // not be computed in it. The test fixes only a lower bound, not the size drawn.
    tool.setSizes(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    setZoom(16.0);
    const CursorShapes shapes = cursorShapes(tool);
    EXPECT_GT(shapes.inner, 32);
    EXPECT_TRUE(shapes.crosshair);
}

TEST_F(BrushToolWindow, CursorShowsOnEnterHidesOnLeaveAndStaysPutWhenZooming)
{
    tool.setBrushSize(30);
    tool.OnEnterEvent(IPoint(100, 80));
    EXPECT_TRUE(tool.cursorDecoration().IsVisible());
    setZoom(2.0);
    // Brush size 30 has radius 15, doubled by the zoom, while the position stays in viewport
    // pixels.
    EXPECT_EQ(cursorShapes(tool).inner, 30);
    EXPECT_EQ(tool.cursorDecoration().Transform().map(0.0, 0.0), DPoint(100, 80));
    tool.OnLeaveEvent(IPoint(100, 80));
    EXPECT_FALSE(tool.cursorDecoration().IsVisible());

    // Showing the drawn cursor blanks the widget's own pointer, and hiding it brings the arrow
    // back, so the two are not visible together.
    tool.UpdateCursor(DataView::CursorShow);
    EXPECT_TRUE(tool.cursorDecoration().IsVisible());
    EXPECT_EQ(view()->cursor().shape(), Qt::BlankCursor);
    tool.UpdateCursor(DataView::CursorHide);
    EXPECT_FALSE(tool.cursorDecoration().IsVisible());
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BrushToolWindow, CursorIsDrawnInvertingTheImage)
{
    tool.setBrushSize(40);
    tool.UpdateCursor(DataView::CursorShow);
    const IPoint p = at(DPoint(100, 75));
    mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    QImage frame;
    const auto brightness = [&](int x, int y) {
        // The grabbed frame is in device pixels while the points are logical ones; on a display
        // with ratio 2, x = 100 is read at 200.
        const qreal ratio = frame.devicePixelRatio();
        return qGray(frame.pixel(int(std::lround(x * ratio)), int(std::lround(y * ratio))));
    };
    // Black photo: the circle of radius 20 shows white, inside and outside stay black.
    const auto circleLit = [&] {
        // Takes the brightest of 3 x 3 points around the circle's rightmost point, so a line drawn
        // one pixel off still counts.
        int lit = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                lit = std::max(lit, brightness(p.x + 20 + dx, p.y + dy));
        return lit;
    };
    // The cursor follows on the view's next paint, which a busy machine delays.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            frame = view()->GrabFrameGPU();
            // The null test comes first because reading a pixel of an empty image is not valid.
            return !frame.isNull() && circleLit() > 200;
        },
        5000));
    // Saved before the checks, so a failing run leaves its picture too. The result of the wait is
    // ignored for the same reason: the checks below decide.
    frame.save(QDir(AppTest::artefactsFolder()).filePath(QStringLiteral("brush_cursor.png")));
    ASSERT_FALSE(frame.isNull());
    EXPECT_GT(circleLit(), 200);
    // Both points are 10 pixels from the circle of radius 20, one inside and one outside. At this
    // radius no crosshair is shown.
    EXPECT_LT(brightness(p.x + 10, p.y), 40);
    EXPECT_LT(brightness(p.x + 30, p.y), 40);
}

} // namespace
