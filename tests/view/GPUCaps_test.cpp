/*
 * Checks how the program decides whether a graphics card can run the view, and what it tells the
 * user if not. Small tests cover the extension lookup and the settling of depth and stencil bits.
 * Others measure the real GL context or hand made-up records to JudgeCaps(), which lets each
 * refusal text be checked without such a card. The case without any GL needs a fresh process: NoGL
 * starts this program again with changed environment variables, and NoGLChild does the checks
 * there.
 */
#include "tests/support/CriticalLog.h"
#include "tests/support/ChildProcess.h"
#include "ViewTestSupport.h"

#include "view/DisplayMode.h"
#include "view/Extensions.h"
#include "view/GPUCaps.h"
#include "view/ViewCaps.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Tavil::GPU;
using namespace Tavil::GPU::OGL;

TEST(Extensions, TokensMatchWholeWordsOnly)
{
    // The two spaces in a row and the last name without a space after it are both part of the
    // test. A plain substring search would wrongly find GL_EXT_texture_env inside the longer name.
    const char* list = "GL_EXT_texture_env_add  GL_ARB_multitexture GL_X";
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"GL_ARB_multitexture", true}, {"GL_EXT_texture_env_add", true}, {"GL_EXT_texture_env", false},
        {"GL_ARB_multitexture2", false}, {"GL_X", true}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasExtention(c.name, list, true), c.found);
    }
    EXPECT_FALSE(HasExtention("GL_X", nullptr, true));
}

TEST(Extensions, MissLogsUnlessQuiet)
{
    TestSupport::CriticalLog log;
    EXPECT_FALSE(HasExtention("GL_ARB_texture_env_combine", "GL_A GL_B", false));
    EXPECT_FALSE(HasExtention("GL_quiet", "GL_A", true));
    // Comparing the complete list shows both that the first miss was logged and that the quiet one
    // was not.
    EXPECT_EQ(log.lines(), QStringList{"OGL extention 'GL_ARB_texture_env_combine' not found\n"});
}

TEST(DisplayMode, DepthAndStencilSettle)
{
    // A depth of -1 leaves the choice to the function: 16 for 16 colour bits, 24 for 32. A stencil
    // of -1 becomes 0. Explicit values are corrected with one log line each, such as depth 24 to
    // 16 at 16 colour bits, or stencil 16 to 8.
    struct Case {
        int colour, depth, stencil;
        int wantDepth, wantStencil;
        int logLines;
    } cases[] = {
        {16, -1, -1, 16, 0, 0}, {32, -1, -1, 24, 0, 0}, {16, 24, 0, 16, 0, 1},
        {32, 24, 0, 24, 0, 0},  {32, 0, 16, 0, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << " " << c.depth << " " << c.stencil);
        // A new log for each case, so the line count starts from zero.
        TestSupport::CriticalLog log;
        sDisplayMode mode;
        mode.colorBits = c.colour;
        mode.depthBits = c.depth;
        mode.stencilBits = c.stencil;
        CheckDepthStencil(mode);
        EXPECT_EQ(mode.depthBits, c.wantDepth);
        EXPECT_EQ(mode.stencilBits, c.wantStencil);
        EXPECT_EQ(log.lines().size(), c.logLines);
    }
    TestSupport::CriticalLog log;
    sDisplayMode mode;
    mode.colorBits = 16;
    mode.depthBits = 24;
    CheckDepthStencil(mode);
    EXPECT_EQ(log.joined(), "Change Z-Buffer from 24 to 16 depth\n");
}

TEST(DisplayMode, ChannelBitsFollowDepthAndSwapIntervalOnlyFullScreen)
{
    sVideoMode mode;
    mode.colorBits = 16;
    // The 16 bits are split 5, 6 and 5, with none left for alpha.
    channelBitsOfDepth(mode);
    EXPECT_EQ(mode.redBits, 5);
    EXPECT_EQ(mode.greenBits, 6);
    EXPECT_EQ(mode.blueBits, 5);
    EXPECT_EQ(mode.alphaBits, 0);
    sDisplayMode request;
    EXPECT_EQ(request.swapInterval(), 0);
    EXPECT_EQ(request.depthBits, 0);
    EXPECT_EQ(request.stencilBits, 0);
    request.windowed = false;
    EXPECT_EQ(request.swapInterval(), 1);
}

class GPUCapsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ViewTest::app(); }
};

TEST_F(GPUCapsTest, EveryIndexGivesThePrimaryRecordAndOnlyABadOneLogs)
{
    TestSupport::CriticalLog log;
    tGPUCaps& a = tGPUCaps::Get(-1);
    tGPUCaps& b = tGPUCaps::Get(0);
    EXPECT_TRUE(log.lines().isEmpty());
    // An index that does not exist still yields the usable primary record, and the log line is the
    // only sign of it. The values -1 and 0 are accepted silently.
    tGPUCaps& c = tGPUCaps::Get(7);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(&a, &c);
    EXPECT_EQ(log.lines(), QStringList{"Invalid screen index: 7, switch to parimary screen\n"});
}

TEST_F(GPUCapsTest, MesaPassesTheViewsCapabilityTest)
{
    TestSupport::CriticalLog log;
    tGPUCaps& caps = tGPUCaps::Get(-1);
    // The error text is attached so that a failure names the capability that was missing.
    ASSERT_TRUE(TestViewCaps(caps)) << caps.InitsErrorText().toStdString();
    EXPECT_EQ(caps.state, 1);
    EXPECT_GE(caps.maxTextureSize, 128);
    EXPECT_GE(caps.maxTextureUnits, 2);
    EXPECT_TRUE(caps.textureFormatSupported[TexFmt_BGRA8]);
    // BGRX8 is reported as unsupported even where BGRA8 is available, so code that picks a texture
    // format has to handle the two separately.
    EXPECT_FALSE(caps.textureFormatSupported[TexFmt_BGRX8]);
    // The storage hint is never probed, so it survives.
    EXPECT_TRUE(caps.extensions.testFlag(Ext_StorageHint));
    EXPECT_FALSE(caps.glVersion.isEmpty());
    // A judged record answers without measuring again.
    EXPECT_TRUE(TestViewCaps(caps));
}

TEST_F(GPUCapsTest, InitWithNothingAskedProbesNothingButMeasures)
{
    // A record of its own, so measuring with an empty request leaves the shared one from Get()
    // alone.
    tGPUCaps record(0);
    ASSERT_TRUE(record.Init(Extensions()));
    EXPECT_EQ(record.extensions.toInt(), 0);
    // With no extension asked for, the texture units and the anisotropy stay at 1, while the size
    // and line width limits are still measured.
    EXPECT_EQ(record.maxTextureUnits, 1);
    EXPECT_EQ(record.maxAnisotropy, 1);
    EXPECT_GT(record.maxTextureSize, 0);
    EXPECT_GT(record.lineWidthRange[1], 0.0f);
    EXPECT_TRUE(record.textureFormatSupported[TexFmt_L8]);
    EXPECT_FALSE(record.textureFormatSupported[TexFmt_BGRX8]);
}

namespace {

// A record as a measured card would leave it, every requirement met.
tGPUCaps goodRecord()
{
    tGPUCaps caps(0);
    caps.state = 1;
    caps.glVendor = "Vendor";
    caps.glRenderer = "Renderer";
    caps.glVersion = "2.1";
    caps.maxTextureSize = 4096;
    caps.maxTextureUnits = 4;
    caps.textureFormatSupported[TexFmt_BGRA8] = true;
    // Starts with exactly the required extensions; each refusal test then takes away or lowers
    // what it is about.
    caps.extensions = viewRequiredExtensions();
    return caps;
}

} // namespace

TEST_F(GPUCapsTest, RefusalTextsOfInjectedRecords)
{
    const QString header = "Videocard < Vendor ( Renderer : 2.1 ) > not supported required caps:\n";
    {
        SCOPED_TRACE("texture size 64, every extension present");
        tGPUCaps caps = goodRecord();
        caps.maxTextureSize = 64;
        const sCapsVerdict verdict = JudgeCaps(caps, true, viewRequiredExtensions());
        EXPECT_FALSE(verdict.passed);
        EXPECT_EQ(verdict.logText, header + " Too small texture size: 64x64\n");
        // A texture limit that is too small gets no support line, unlike the missing extensions
        // below: both texts are equal here.
        EXPECT_EQ(verdict.displayText, verdict.logText);
    }
    {
        SCOPED_TRACE("neither multitexture nor combine");
        tGPUCaps caps = goodRecord();
        // Either of the two combine extensions would satisfy the requirement, so both are removed.
        // The refusal then names them in one shared line.
        caps.extensions &= ~Extensions(Ext_ARB_multitexture | Ext_ARB_texture_env_combine | Ext_EXT_texture_env_combine);
        const sCapsVerdict verdict = JudgeCaps(caps, true, viewRequiredExtensions());
        EXPECT_EQ(verdict.logText, header + " ARB_multitexture\n XXX_texture_env_combine\n");
        EXPECT_EQ(verdict.displayText, verdict.logText + supportLine());
        EXPECT_TRUE(verdict.displayText.endsWith("to " + supportAddress() + "\n"));
    }
    {
        SCOPED_TRACE("no version string");
        tGPUCaps caps(0);
        // A record without card strings counts as no accelerator at all. The same failed
        // measurement with the strings filled in gives the other text, checked in the next block.
        const sCapsVerdict verdict = JudgeCaps(caps, false, viewRequiredExtensions());
        EXPECT_EQ(verdict.logText, "No graphic 3d accelerator has been found.\n");
        EXPECT_EQ(verdict.displayText, verdict.logText + supportLine());
    }
    {
        SCOPED_TRACE("measurement failed with a card");
        tGPUCaps caps = goodRecord();
        const sCapsVerdict verdict = JudgeCaps(caps, false, viewRequiredExtensions());
        EXPECT_EQ(verdict.logText, "Can't initialize hardware accelerator:\n Vendor ( Renderer : 2.1 ) ");
    }
    // The unchanged record passes, so the refusals above come from the altered fields or the
    // failed measurement alone.
    EXPECT_TRUE(JudgeCaps(goodRecord(), true, viewRequiredExtensions()).passed);
    EXPECT_EQ(supportLine(), "\nPlease send us the log file \"TAVIL.log\" to " + supportAddress() + "\n");
}

// Without any GL context the widget paints the failure text itself. The
// toolkit reads the GL integration once per process, so this runs in a
// child process of this test program.
TEST(NoGLChild, PaintsFailureTextAndLogsIt)
{
    // In a normal run of the whole program GL may already be in use, so the test steps aside
    // unless the parent has set this variable.
    if (qEnvironmentVariable("LUMBRA_NO_GL_CHILD") != "1")
        GTEST_SKIP() << "runs inside NoGL.WidgetShowsWhyItCannotDraw";
    ViewTest::app();
    TestSupport::CriticalLog log;
    ViewTest::RecordingWidget widget;
    widget.resize(400, 200);
    ASSERT_TRUE(ViewTest::showAndWait(widget));
    EXPECT_FALSE(widget.IsValidGPU());
    const QString expected = "No graphic 3d accelerator has been found.\n" + supportLine();
    EXPECT_EQ(widget.getGPUCaps().InitsErrorText(), expected);
    EXPECT_TRUE(log.contains("No graphic 3d accelerator has been found.\n")) << log.joined().toStdString();
    const QImage shown = widget.grab().toImage();
    int white = 0;
    // Only pure white pixels are counted, and a low limit is enough, so the check does not depend
    // on the font or on smoothed edges. The last pixel must show the plain background.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            white += shown.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 20) << "the text is white on blue";
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::blue));

    ViewTest::RecordingWidget navigator;
    // The object name alone makes the difference: a widget with this name leaves the failure text
    // out. It is set before the widget is shown and first painted.
    navigator.setObjectName("NavigatorViewport");
    navigator.resize(400, 200);
    ASSERT_TRUE(ViewTest::showAndWait(navigator));
    const QImage blank = navigator.grab().toImage();
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_NE(blank.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST(NoGL, WidgetShowsWhyItCannotDraw)
{
    ViewTest::app();
    TestSupport::ChildProcess child;
    // Starts from the current environment so that the child still finds its display and libraries;
    // only the two variables below are added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tells Qt's xcb platform plugin to load no GL integration, which gives the child a machine
    // without usable GL.
    environment.insert("QT_XCB_GL_INTEGRATION", "none");
    environment.insert("LUMBRA_NO_GL_CHILD", "1");
    ASSERT_TRUE(child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NoGLChild.*"}, environment));
    ASSERT_TRUE(child.waitForExit(120000));
    const QString output = QString::fromLocal8Bit(child.standardOutput() + child.standardError());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the child skips its test, so only this line proves that it ran
    // and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}
