/*
 * Links a navigator to an image window and checks that the two follow each other. The zoom box,
 * slider and buttons act on the window's view, and the thumbnail carries a frame that marks the
 * visible part. Clicking outside the frame centres the view there, and dragging the frame moves
 * it. The tests also cover the shading around the frame, translated texts and destroying the
 * navigator while it is linked. Each test starts with the navigator shown and linked, and the
 * links are undone before it is destroyed.
 */
#include "WindowTestSupport.h"

#include "appframework/ViewSlider.h"
#include "core/RoundCast.h"
#include "view/ImageScale.h"
#include "view/Navigator.h"

#include <QComboBox>
#include <QLabel>
#include <QTranslator>
#include <QHBoxLayout>
#include <QToolButton>

using namespace Tavil;
using namespace ViewTest;

class NavigatorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        navigator = std::make_unique<DataView::Navigator>();
        navigator->resize(200, 220);
        navigator->OwnViewport()->Connect(s_image, DataView::DrawEffect_MainPlane, 1.0f);
        ASSERT_TRUE(showAndWait(*navigator));
        window->SetNavigator(navigator.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The window lets go first, then the image is disconnected from the thumbnail. Both steps
        // need the navigator alive, so the reset comes after them.
        window->SetNavigator(nullptr);
        navigator->OwnViewport()->DisconnectAll();
        navigator.reset();
        WindowTest::TearDown();
    }
    GPU::FastViewport* thumb() const { return navigator->OwnViewport(); }
    void navMouse(QEvent::Type type, const DPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(p.x, p.y), thumb()->mapToGlobal(QPointF(p.x, p.y)), button, buttons,
                      Qt::NoModifier);
        // Delivery is synchronous, so a test can check the effect right after the call.
        QApplication::sendEvent(thumb(), &e);
    }
    // Middle of the frame in thumbnail coordinates. It is computed from the current bounds, so it
    // must be asked for again after each move.
    DPoint frameCentre() const
    {
        const auto b = navigator->FrameDecoration().ScreenBounds();
        return DPoint((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    }
    std::unique_ptr<DataView::Navigator> navigator;
};

TEST_F(NavigatorTest, ZoomBoxTable)
{
    struct Case {
        const char* text;
        double zoom; // 0: unchanged
    };
    // The text is read as a percentage, with or without the sign: 1e1 is 10% and gives 0.1, and
    // 12.6 is rounded to 13% and gives 0.13. 5000% would be 50 and is held at 16, while -50% ends
    // at 0.05. Text that is no number, or that overflows a double as 1e400 does, leaves the zoom
    // alone.
    const Case cases[] = {{"250", 2.5}, {"250%", 2.5}, {"1e1", 0.1}, {"12.6", 0.13}, {"5000%", 16},
                          {"abc", 0},   {"", 0},       {"%", 0},     {"1e400", 0},  {"-50%", 0.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Going back to 1.0 for each row keeps one result from passing for the next and gives the
        // unchanged rows a known value.
        setView(1.0, DPoint(1000, 750));
        navigator->ZoomEdit()->setEditText(QString::fromLatin1(c.text));
        navigator->OnZoomEdit();
        EXPECT_DOUBLE_EQ(view()->Zoom(), c.zoom == 0 ? 1.0 : c.zoom);
    }
    // The box and the slider follow the view.
    setView(2.0, DPoint(1000, 750));
    EXPECT_EQ(navigator->ZoomEdit()->currentText(), QStringLiteral("200%"));
    EXPECT_EQ(navigator->ZoomSlider()->value(), int(160000 * ImageScale(2.0).AsPos()));
}

TEST_F(NavigatorTest, WithoutAnImageTheControlsAreOffAndShowOneHundredPercent)
{
    DataView::ImageWindow empty;
    DataView::Navigator other;
    empty.SetNavigator(&other);
    EXPECT_FALSE(other.ZoomEdit()->isEnabled());
    EXPECT_FALSE(other.ZoomSlider()->isEnabled());
    EXPECT_FALSE(other.ZoomInButton()->isEnabled());
    EXPECT_FALSE(other.ZoomOutButton()->isEnabled());
    EXPECT_EQ(other.ZoomEdit()->currentText(), QStringLiteral("100%"));
    // Half of the 160000 by which the slider position is scaled, so 100% sits in the middle.
    EXPECT_EQ(other.ZoomSlider()->value(), 80000);
    other.OnZoomButtonIn(); // nothing to zoom
    other.ZoomEdit()->setEditText(QStringLiteral("200%"));
    other.OnZoomEdit();
    EXPECT_DOUBLE_EQ(empty.MasterViewport()->Zoom(), 1.0);
    empty.SetNavigator(nullptr);
}

TEST_F(NavigatorTest, ClickOutsideTheFrameCentresTheViewThere)
{
    setView(1.0, DPoint(500, 400));
    const DPoint target(1400, 1000);
    const DPoint at = thumb()->Image2Viewport(target);
    // A press inside the frame would start a drag, so the target has to lie outside it for the
    // click to centre the view.
    ASSERT_TRUE(navigator->FrameDecoration().HitTest(at, GPU::Decoration::HitInside).empty());
    navMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    navMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    const DPoint pivot = view()->ImagePivot();
    // One thumbnail pixel is several image pixels.
    const double slack = 1.0 / thumb()->Zoom();
    EXPECT_NEAR(pivot.x, target.x, slack);
    EXPECT_NEAR(pivot.y, target.y, slack);
}

TEST_F(NavigatorTest, DraggingTheFrameKeepsTheGrabPoint)
{
    setView(1.0, DPoint(800, 600));
    const DPoint grab = frameCentre() + DPoint(3, 2);
    // Here (-3, -2), the centre relative to the pointer. It must be the same after the drag, to
    // within a thumbnail pixel.
    const DPoint offset = frameCentre() - grab;
    navMouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(navigator->IsDragging());
    EXPECT_EQ(navigator->FrameDecoration().LineColor(-1), QColor(0, 255, 0));
    const DPoint moved = grab + DPoint(20, 10);
    navMouse(QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
    navMouse(QEvent::MouseButtonRelease, moved, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(navigator->IsDragging());
    const DPoint centre = frameCentre();
    EXPECT_NEAR(centre.x - moved.x, offset.x, 1.0);
    EXPECT_NEAR(centre.y - moved.y, offset.y, 1.0);
    EXPECT_EQ(navigator->FrameDecoration().LineColor(-1), QColor(190, 60, 60));
}

TEST_F(NavigatorTest, ShadingShowsOnlyForMiddleAlphas)
{
    struct Case {
        int alpha;
        bool shown;
    };
    // The lower edge lies between 9 and 10; at the upper end 240 still shades and 250 does not.
    for (const Case c : {Case{5, false}, Case{9, false}, Case{10, true}, Case{90, true}, Case{240, true},
                         Case{250, false}}) {
        SCOPED_TRACE(c.alpha);
        navigator->SetOutFrameColor(QColor(128, 128, 128, c.alpha));
        // Adding the alpha gives each row its own pivot (705, 709, 710 and so on), so the view
        // does change every time.
        setView(1.0, DPoint(700 + c.alpha, 600)); // a move redraws the frame
        EXPECT_EQ(navigator->OutDecoration().IsShown(), c.shown);
    }
    // Shading darkens what lies outside the frame, not what is inside.
    const IPoint outside = round_cast(thumb()->Image2Viewport(DPoint(100, 100)));
    // Taken from the frame where the last row left it, at x 950. The point must still lie inside
    // the frame once the view is at 800 and 801.
    const IPoint inside = round_cast(frameCentre());
    // An alpha of 250 turns the shading off, which gives the picture to compare with.
    navigator->SetOutFrameColor(QColor(0, 0, 0, 250));
    setView(1.0, DPoint(800, 600));
    const QImage plain = thumb()->GrabFrameGPU();
    navigator->SetOutFrameColor(QColor(0, 0, 0, 200));
    setView(1.0, DPoint(801, 600));
    const QImage shaded = thumb()->GrabFrameGPU();
    // Blending black at 200 of 255 leaves about 22% of the brightness, well under the half allowed
    // here.
    EXPECT_LT(shaded.pixelColor(outside.x, outside.y).lightness(), plain.pixelColor(outside.x, outside.y).lightness() / 2);
    EXPECT_EQ(shaded.pixelColor(inside.x, inside.y), plain.pixelColor(inside.x, inside.y));
}

TEST_F(NavigatorTest, DestroyedWhileLinkedUnlinksTheTool)
{
    window->SetTool(&tool);
    EXPECT_EQ(tool.ConnectedNavigator(), navigator.get());
    EXPECT_EQ(tool.NavigatorViewport(), thumb());
    navigator->OwnViewport()->DisconnectAll();
    // The window has not been told to drop the navigator, so its destruction alone must clear the
    // pointers in both the window and the tool.
    navigator.reset();
    EXPECT_EQ(tool.ConnectedNavigator(), nullptr);
    EXPECT_EQ(window->Navigator(), nullptr);
    navigator = std::make_unique<DataView::Navigator>(); // for TearDown
}

TEST_F(NavigatorTest, RetranslateRenamesTheFitItem)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/tavillib_de.qm")));
    QCoreApplication::installTranslator(&german);
    navigator->Retranslate();
    EXPECT_EQ(navigator->ZoomEdit()->itemText(0), QStringLiteral("Bild einpassen"));
    EXPECT_EQ(navigator->ZoomInButton()->toolTip(), QStringLiteral("Vergrößern"));
    // The edited text stays; choosing the fit item fits the view.
    EXPECT_EQ(navigator->ZoomEdit()->currentText(), QStringLiteral("100%"));
    navigator->ZoomEdit()->setEditText(QStringLiteral("Bild einpassen"));
    // The typed text matches the translated item, so it is taken as the fit command and not as a
    // number. Fitting the 2000 pixel wide image needs a zoom below 1.
    navigator->OnZoomEdit();
    EXPECT_LT(view()->Zoom(), 1.0);
    // A translator acts on the whole application, so it is removed before later tests read the
    // English texts.
    QCoreApplication::removeTranslator(&german);
    navigator->Retranslate();
    EXPECT_EQ(navigator->ZoomEdit()->itemText(0), QStringLiteral("Fit image"));
}
