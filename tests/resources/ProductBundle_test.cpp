// The product bundle serves every picture the main window names, at the size
// the window lays it out for, and the committed files are the generator's.

#include "GuiApp.h"

#include "ProgramPictures.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Checks the bundled pictures in two ways: by size against a table of resource paths, and pixel by
// pixel against freshly drawn pictures and the files under resources/. windowPictures builds the
// table for the size test, while the pixel test takes its list from the generator's own functions.
// argb brings both sides of a comparison to one format, since QImage treats images of different
// formats as unequal. Paths beginning with ":/" read the bundle, the others read the disk relative
// to the working directory.
QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

struct Expected
{
    QString resource;
    QSize size;
};

// What the window's form, its constructor and the language menu load.
std::vector<Expected> windowPictures()
{
    std::vector<Expected> all;
    // The flag adds a fourth look: "3" gives 3-normal, 3-hot and 3-pressed, while "6" also gives
    // 6-disabled. The 17 sets, 7 of them with the flag, make 17 * 3 + 7 = 58 entries.
    const struct
    {
        const char* prefix;
        bool disabled;
    } sets[] = {{"3", false},        {"6", true},          {"7", true},         {"8", true},
                {"9", true},         {"15", false},        {"load-file", false}, {"save-file", false},
                {"printer", false},  {"move", false},      {"blue_pen", false}, {"red_pen", false},
                {"green_pen", false}, {"erase", true},     {"undo", true},      {"redo", true},
                {"strokes_pen", false}};
    for (const auto& set : sets) {
        QStringList looks = {QStringLiteral("normal"), QStringLiteral("hot"), QStringLiteral("pressed")};
        if (set.disabled)
            looks << QStringLiteral("disabled");
        for (const QString& look : looks)
            all.push_back({QStringLiteral(":/png/Resources/%1-%2.png").arg(QLatin1String(set.prefix), look), {24, 24}});
    }
    for (const char* sign : {"plus", "minus"})
        for (const char* look : {"normal", "hot", "pressed"})
            all.push_back({QStringLiteral(":/png/Resources/%1-%2.png").arg(QLatin1String(sign), QLatin1String(look)),
                           {16, 16}});
    for (const char* style : {"bold", "italic", "underline"})
        all.push_back({QStringLiteral(":/png/Resources/fontstyle-%1.png").arg(QLatin1String(style)), {28, 28}});
    // Place 5 is left out, as placementButton gives a null image for it.
    for (int place : {1, 2, 3, 4, 6})
        all.push_back({QStringLiteral(":/png/Resources/print-%1.png").arg(place), {22, 22}});
    // These are the bottom row of the three by three grid, (7 - 1) / 3 = 2 counted from 0, and are
    // two pixels taller than the rest.
    for (int place : {7, 8, 9})
        all.push_back({QStringLiteral(":/png/Resources/print-%1.png").arg(place), {22, 24}});
    for (const char* code : {"en", "de", "fr", "es", "ru", "it", "pt", "jp"})
        all.push_back({QStringLiteral(":/flags/Resources/flag_%1.png").arg(QLatin1String(code)), {19, 13}});
    all.push_back({QStringLiteral(":/images/Resources/tavil_icon.png"), {16, 16}});
    all.push_back({QStringLiteral(":/images/Resources/product_name.png"), {235, 25}});
    all.push_back({QStringLiteral(":/images/Resources/product_splash.png"), {594, 202}});
    all.push_back({QStringLiteral(":/images/Resources/about.png"), {301, 171}});
    // The name says 16x16, but the picture itself has to measure 32x32.
    all.push_back({QStringLiteral(":/cursors/Resources/move_select_16x16.png"), {32, 32}});
    return all;
}

} // namespace

TEST(ProductBundle, EveryPictureOfTheWindowLoadsAtItsSize)
{
    ensureGuiApp();
    for (const Expected& e : windowPictures()) {
        SCOPED_TRACE(e.resource.toStdString());
        const QImage image(e.resource);
        // A missing picture ends the test here, while a wrong size is reported and the loop goes
        // on.
        ASSERT_FALSE(image.isNull()) << "missing from the bundle";
        EXPECT_EQ(image.size(), e.size);
    }
}

TEST(ProductBundle, CommittedPicturesAreTheGenerators)
{
    ensureGuiApp();
    auto pictures = Pictures::programPictures();
    // The help pictures join the same list, so they go through the same checks.
    for (auto& help : Pictures::helpPictures())
        pictures.push_back(help);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file.toStdString());
        const QImage drawn = argb(p.picture);
        // Two null images compare equal, so a failed drawing would otherwise match a missing file.
        ASSERT_FALSE(drawn.isNull());
        // The match is exact, with no tolerance: one differing pixel fails it.
        EXPECT_TRUE(argb(QImage(QStringLiteral("resources/") + p.file)) == drawn)
            << "regenerate resources/ with make_pictures";
        // An empty resource path means that the picture is compared with its file on disk only.
        if (!p.resource.isEmpty()) {
            EXPECT_TRUE(argb(QImage(p.resource)) == drawn) << "the bundle serves another file";
        }
    }
}

TEST(ProductBundle, WindowIconIsTheApplicationIcon)
{
    ensureGuiApp();
    // Two resource paths must give the same pixels; the first is also in windowPictures, where its
    // presence and 16x16 size are checked.
    EXPECT_TRUE(argb(QImage(QStringLiteral(":/images/Resources/tavil_icon.png")))
                == argb(QImage(QStringLiteral(":/tavilicon/tavil_icon_16x16.png"))));
}
