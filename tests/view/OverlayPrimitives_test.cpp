/*
 * Draws overlay lines, a rectangle and contrast dots into the frame buffer of a 100 x 80 viewport,
 * then reads single pixels back to check colour, width and stipple. SetUp leaves the view's
 * context current and the buffer black, which the expected colours count on. Within a test the
 * draws build on each other, so their order matters.
 */
#include "ViewTestSupport.h"

#include "view/FastViewport.h"
#include "view/GL.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tavil;
using namespace Tavil::GPU;
using Tavil::Detail::PointT;

// The primitives draw straight into the view's frame buffer here, with the
// view's projection (one unit per pixel, y down) and its default state.
class OverlayPrimitivesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ViewTest::app(); }
    void SetUp() override
    {
        m_view = std::make_unique<FastViewport>();
        m_view->resize(100, 80);
        ASSERT_TRUE(ViewTest::showAndWait(*m_view));
        m_view->GrabFrameGPU();
        ASSERT_TRUE(m_view->MakeCurrentGPU());
        OGL::gl()->glClearColor(0, 0, 0, 1);
        OGL::gl()->glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        m_view->DoneCurrentGPU();
        m_view.reset();
    }
    QColor pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        OGL::gl()->glFinish();
        // GL counts rows from the bottom: in a view 80 high, y = 20 is buffer row 59.
        OGL::gl()->glReadPixels(x, m_view->height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return QColor(rgba[0], rgba[1], rgba[2]);
    }
    static bool enabled(GLenum cap) { return OGL::gl()->glIsEnabled(cap) == GL_TRUE; }

    std::unique_ptr<FastViewport> m_view;
};

TEST_F(OverlayPrimitivesTest, LineStylesAndColourLimits)
{
    const PointT<float> line[2] = {{10, 20}, {90, 20}};
    // The low 16 bits are the stipple pattern and the bits above them its repeat factor, so this
    // is factor 3 with no bit set.
    m_view->Draw_LineOverlay(line, 2, true, QColor(255, 0, 0), 0x30000, 1.0f);
    EXPECT_EQ(pixel(30, 20), QColor(0, 0, 0)) << "pattern 0 draws nothing";
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_FALSE(enabled(GL_ALPHA_TEST));

    QColor invisible(0, 255, 0);
    invisible.setAlphaF(0.0f);
    m_view->Draw_LineOverlay(line, 2, true, invisible, DataView::kSolidLine, 1.0f);
    EXPECT_EQ(pixel(30, 20), QColor(0, 0, 0)) << "alpha 0 draws nothing";

    m_view->Draw_LineOverlay(line, 2, true, QColor(255, 0, 0), DataView::kSolidLine, 1.0f);
    EXPECT_EQ(pixel(30, 20), QColor(255, 0, 0));
    EXPECT_EQ(pixel(30, 21), QColor(0, 0, 0)) << "one pixel wide";

    const PointT<float> stippled[2] = {{10, 40}, {90, 40}};
    // Factor 3 stretches the eight set bits to 24 pixels: x = 10 to 33 is drawn and 34 to 57 is
    // left black.
    m_view->Draw_LineOverlay(stippled, 2, false, QColor(0, 0, 255), 0x300FF, 1.0f);
    EXPECT_EQ(pixel(12, 40), QColor(0, 0, 255)) << "8 pattern bits on, times 3";
    EXPECT_EQ(pixel(31, 40), QColor(0, 0, 255));
    EXPECT_EQ(pixel(40, 40), QColor(0, 0, 0)) << "then 24 pixels off";
    EXPECT_FALSE(enabled(GL_LINE_STIPPLE));
}

TEST_F(OverlayPrimitivesTest, RectanglesBlendByAlphaAndContrastDotsInvert)
{
    const PointT<float> quad[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    QColor half(255, 255, 255);
    half.setAlphaF(0.5f);
    m_view->Draw_RectOverlay(quad, half);
    EXPECT_NEAR(pixel(30, 30).red(), 128, 1);
    EXPECT_FALSE(enabled(GL_BLEND)) << "restored after the primitive";
    m_view->Draw_RectOverlay(quad, QColor(0, 255, 0));
    EXPECT_EQ(pixel(30, 30), QColor(0, 255, 0));
    EXPECT_EQ(pixel(60, 30), QColor(0, 0, 0));

    // The first dot lies on the green rectangle, (0, 255, 0), and turns magenta; the second lies
    // on untouched black and turns white.
    const PointT<float> dots[2] = {{30, 30}, {70, 30}};
    m_view->Draw_DotsContrast(dots, 2, 1.0f);
    EXPECT_EQ(pixel(30, 30), QColor(255, 0, 255)) << "each channel driven to 0 or 1, then inverted";
    EXPECT_EQ(pixel(70, 30), QColor(255, 255, 255)) << "black driven to black, then inverted";
}
