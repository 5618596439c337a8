/*
 * Checks how button pictures are found, how they are combined into an icon by file name prefix,
 * and how that icon and a shared style reach a tool button. The test pictures differ in size, so a
 * size tells which file was loaded. The style tests also cover lifetime: the shared style belongs
 * to the current application object and must not outlive it.
 */
#include "appframework/GuiHelpers.h"
#include "appframework/TavilToolButtonStyle.h"

#include "AppRun.h"

#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Tavil::GUI::iconByPrefix;
using Tavil::GUI::loadPixmapForButton;
using Sizes = QList<QSize>;

// availableSizes() lists only pictures that were added for exactly this mode and state, so an
// empty list means none was supplied.
Sizes sizes(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    return icon.availableSizes(mode, state);
}

TEST(GuiHelpers, ButtonPicturesPreferTheProductBundle)
{
    AppRun run;
    EXPECT_EQ(loadPixmapForButton(QStringLiteral("skin/both-normal.png")).size(), QSize(96, 96));
    EXPECT_EQ(loadPixmapForButton(QStringLiteral("full-normal.png")).size(), QSize(16, 16));
    EXPECT_EQ(loadPixmapForButton(QStringLiteral("product-hot.png")).size(), QSize(32, 32));
    EXPECT_TRUE(loadPixmapForButton(QStringLiteral("missing.png")).isNull());
    EXPECT_TRUE(iconByPrefix(QStringLiteral("missing")).isNull());
    // Missing pictures are no error: nothing reaches the log.
    EXPECT_TRUE(run.criticalMessages().isEmpty());
}

TEST(GuiHelpers, IconByPrefixFillsEachModeAndState)
{
    AppRun run;
    const QIcon full = iconByPrefix(QStringLiteral("full"));
    EXPECT_EQ(sizes(full, QIcon::Normal, QIcon::Off), Sizes{QSize(16, 16)});
    // The checked picture serves both Normal and Active, so a checked button looks the same under
    // the mouse.
    EXPECT_EQ(sizes(full, QIcon::Normal, QIcon::On), Sizes{QSize(24, 24)});
    EXPECT_EQ(sizes(full, QIcon::Active, QIcon::On), Sizes{QSize(24, 24)});
    EXPECT_EQ(sizes(full, QIcon::Active, QIcon::Off), Sizes{QSize(32, 32)});
    EXPECT_EQ(sizes(full, QIcon::Disabled, QIcon::Off), Sizes{QSize(48, 48)});
    EXPECT_EQ(sizes(full, QIcon::Disabled, QIcon::On), Sizes{QSize(64, 64)});

    // Only a normal picture: the other looks are derived by the toolkit.
    const QIcon only = iconByPrefix(QStringLiteral("only"));
    EXPECT_EQ(sizes(only, QIcon::Normal, QIcon::Off), Sizes{QSize(16, 16)});
    EXPECT_TRUE(sizes(only, QIcon::Active, QIcon::Off).isEmpty());
    EXPECT_TRUE(sizes(only, QIcon::Disabled, QIcon::Off).isEmpty());
    // pixmap() still yields a disabled look, which Qt generates from the normal picture on
    // request.
    EXPECT_FALSE(only.pixmap(QSize(16, 16), QIcon::Disabled).isNull());

    EXPECT_EQ(sizes(iconByPrefix(QStringLiteral("skin/both")), QIcon::Normal, QIcon::Off), Sizes{QSize(96, 96)});
    EXPECT_TRUE(iconByPrefix(QStringLiteral("nothing")).isNull());
}

TEST(GuiHelpers, InitButtonSharesOneStyle)
{
    AppRun run;
    QToolButton first, second;
    Tavil::GUI::initButton(&first, "full");
    Tavil::GUI::initButton(&second, "only");
    EXPECT_EQ(sizes(first.icon(), QIcon::Active, QIcon::Off), Sizes{QSize(32, 32)});
    EXPECT_EQ(sizes(second.icon(), QIcon::Normal, QIcon::Off), Sizes{QSize(16, 16)});
    EXPECT_EQ(first.style(), second.style());
    // A widget without a style of its own returns the application's, so this shows that
    // initButton() really set one.
    EXPECT_NE(first.style(), QApplication::style());
    EXPECT_NE(dynamic_cast<TavilToolButtonStyle*>(first.style()), nullptr);
}

// A style left behind by one application object would be destroyed after
// it, at exit; each application object gets its own and takes it along.
TEST(GuiHelpers, TheSharedStyleGoesWithTheApplicationObject)
{
    // Declared outside the block so that it outlives the application object; a QPointer becomes
    // null when its object is destroyed.
    QPointer<QStyle> first;
    {
        AppRun run;
        QToolButton button;
        Tavil::GUI::initButton(&button, "full");
        first = button.style();
        ASSERT_TRUE(first);
    }
    EXPECT_TRUE(first.isNull());
    // The second application object must get a fresh style, not a leftover pointer to the first
    // one.
    AppRun run;
    QToolButton button;
    Tavil::GUI::initButton(&button, "full");
    EXPECT_NE(dynamic_cast<TavilToolButtonStyle*>(button.style()), nullptr);
}

TEST(GuiHelpers, WindowFlagsAndPlatformHooks)
{
    AppRun run;
    QWidget window;
    Tavil::GUI::fixWindowFlags(&window);
    const Qt::WindowFlags flags = window.windowFlags();
    // Window types share bits, and Qt::Dialog includes the bit of Qt::Window, so the type is
    // compared under the mask instead of tested as a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);

    // The icon and resource calls must leave the window flags alone, and the printer list is empty
    // here.
    const Qt::WindowFlags before = window.windowFlags();
    Tavil::GUI::fixWindowIcon(&window);
    Tavil::GUI::dumpResourcesNames();
    EXPECT_EQ(window.windowFlags(), before);
    EXPECT_TRUE(Tavil::GUI::printerNames().isEmpty());
}

} // namespace
