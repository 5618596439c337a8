// The product's styling hooks add nothing: no icon, no shape.

#include "appframework/Style.h"

#include "AppRun.h"

#include <QPushButton>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(StyleHooks, GiveNoIconAndLeaveWidgetsAlone)
{
    AppRun run;
    // The prefixes of pictures that are in the bundles, and one that is not.
    for (const char* prefix : {":/png/Resources/plus", ":/png/print-1", "nothing"})
        EXPECT_TRUE(Tavil::Style::iconByPrefix(QLatin1String(prefix)).isNull()) << prefix;
    QPushButton button(QStringLiteral("x"));
    const QIcon before = button.icon();
    const QSize size = button.sizeHint();
    Tavil::Style::setTavilIcon(&button, "plus");
    Tavil::Style::setTavilShape(&button, "round");
    EXPECT_EQ(button.icon().cacheKey(), before.cacheKey());
    EXPECT_EQ(button.sizeHint(), size);
    Tavil::tileAwareDeallocate(std::malloc(64));
    Tavil::tileAwareDeallocate(nullptr);
}

} // namespace
