// The signature page of the window: placement buttons, font styles, the
// overlay's visibility and the signature in the saved file.
#include "FileWindowTest.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace {

using AppTest::FileWindowTest;
using AppTest::WindowTest;

using SignPage = WindowTest;

// Checked buttons as a string of their numbers, e.g. "89".
std::string checkedButtons(PluginUI& w)
{
    const std::pair<char, QToolButton*> buttons[] = {{'1', w.btnMove_1}, {'2', w.btnMove_2}, {'3', w.btnMove_3},
                                                     {'4', w.btnMove_4}, {'6', w.btnMove_6}, {'7', w.btnMove_7},
                                                     {'8', w.btnMove_8}, {'9', w.btnMove_9}};
    std::string out;
    for (const auto& [name, button] : buttons)
        if (button->isChecked())
            out += name;
    return out;
}

// Places the signature through the page's record, as a preset does.
void placeSignature(PluginUI& w, int side, int alignment)
{
    ArtsignOption o;
    w.signGetOption(o);
    o.side = side;
    o.alignment = alignment;
    w.signSetOption(o);
}

// Picks `family` in the family box, adding it when the box lacks it.
void chooseFamily(PluginUI& w, const QString& family)
{
    int index = w.signFontFamily->findText(family);
    if (index < 0) {
        w.signFontFamily->addItem(family);
        index = w.signFontFamily->count() - 1;
    }
    w.signFontFamily->setCurrentIndex(index);
    emit w.signFontFamily->activated(index);
}

TEST_F(SignPage, EachLocationChecksItsButtonsAndReadsBack)
{
    PluginUI& w = make();
    const struct {
        int side, alignment;
        const char* buttons;
    } cases[] = {
        {10, 1, "12"}, {10, 2, "23"}, {10, 3, "2"}, {20, 1, "78"}, {20, 2, "89"}, {20, 3, "8"},
        {30, 1, "14"}, {30, 2, "47"}, {30, 3, "4"}, {40, 1, "69"}, {40, 2, "36"}, {40, 3, "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side + c.alignment);
        placeSignature(w, c.side, c.alignment);
        EXPECT_EQ(checkedButtons(w), c.buttons);
        ArtsignOption o;
        o.side = o.alignment = 0;
        w.signGetOption(o);
        EXPECT_EQ(o.side, c.side);
        EXPECT_EQ(o.alignment, c.alignment);
    }
    // No side: everything unchecked and the record keeps its location.
    placeSignature(w, 0, 0);
    EXPECT_EQ(checkedButtons(w), "");
    ArtsignOption o;
    o.side = 20;
    o.alignment = 2;
    w.signGetOption(o);
    EXPECT_EQ(o.side, 20);
    EXPECT_EQ(o.alignment, 2);
}

// As a click does: toggle the button, then its slot with the new state.
// (Without an image the page is disabled and ignores real clicks.)
void clickPlacement(PluginUI& w, const char* number)
{
    QToolButton* button = w.findChild<QToolButton*>(QStringLiteral("btnMove_") + QLatin1String(number));
    button->setChecked(!button->isChecked());
    const QByteArray slot = QByteArray("my_btnMove_") + number + "_clicked";
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, slot.constData(), Q_ARG(bool, button->isChecked())));
}

TEST_F(SignPage, ClickingAPlacementButtonMovesTheSignature)
{
    PluginUI& w = make();
    const struct {
        int side, alignment;
        const char* click;
        int newSide, newAlignment;
    } cases[] = {
        {20, 2, "4", 30, 2}, // the bottom-right corner button keeps the far end
        {20, 2, "1", 10, 1}, {20, 2, "6", 40, 1}, {10, 1, "8", 20, 1}, {10, 3, "3", 10, 2},
        {10, 2, "3", 10, 3}, // unchecking a corner centres the signature
        {30, 1, "7", 30, 2}, {40, 3, "9", 40, 1}, {40, 2, "2", 10, 2}, {30, 3, "1", 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.click) + std::to_string(c.side + c.alignment));
        placeSignature(w, c.side, c.alignment);
        clickPlacement(w, c.click);
        ArtsignOption o;
        w.signGetOption(o);
        EXPECT_EQ(o.side, c.newSide);
        EXPECT_EQ(o.alignment, c.newAlignment);
    }
    // A corner without a side unchecks everything; the default stays.
    placeSignature(w, 0, 0);
    clickPlacement(w, "1");
    EXPECT_EQ(checkedButtons(w), "");
    ArtsignOption o;
    w.signGetOption(o);
    EXPECT_EQ(o.side, 20);
    EXPECT_EQ(o.alignment, 2);
}

TEST_F(SignPage, StyleButtonsFollowTheFamilysFaces)
{
    PluginUI& w = make();
    // Only families with styles are offered.
    ASSERT_GT(w.signFontFamily->count(), 0);
    for (int i = 0; i < w.signFontFamily->count(); ++i)
        EXPECT_FALSE(QFontDatabase::styles(w.signFontFamily->itemText(i)).isEmpty());
    // DejaVu Sans has bold and plain faces (its slanted ones are oblique,
    // which the database does not count as italic).
    chooseFamily(w, QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(w.signFontBold->isEnabledTo(w.tabWidget));
    EXPECT_FALSE(w.signFontBold->isChecked());
    // A family that is not installed has no styles (the box would not
    // offer it; a preset may still name it).
    w.signFontBold->setChecked(true);
    chooseFamily(w, QStringLiteral("No Such Family 31"));
    EXPECT_FALSE(w.signFontBold->isEnabledTo(w.tabWidget));
    EXPECT_FALSE(w.signFontBold->isChecked());
    EXPECT_FALSE(w.signFontItalic->isEnabledTo(w.tabWidget));
}

TEST_F(SignPage, OptionsRoundTripThroughTheControls)
{
    PluginUI& w = make();
    ArtsignOption o;
    o.apply = true;
    o.font.family = QStringLiteral("DejaVu Sans");
    o.font.size = 40;
    o.font.stretch = 120;
    o.side = 30;
    o.alignment = 3;
    o.textOption.text = QStringLiteral("Ann");
    o.textOption.glow = false;
    o.textOption.glowSize = 7;
    w.signSetOption(o);
    EXPECT_FALSE(w.signGlowSize->isEnabledTo(w.tabWidget));
    ArtsignOption back;
    w.signGetOption(back);
    EXPECT_TRUE(back.apply);
    EXPECT_EQ(back.font.family, o.font.family);
    EXPECT_EQ(back.font.size, 40);
    EXPECT_EQ(back.font.stretch, 120);
    EXPECT_EQ(back.side, 30);
    EXPECT_EQ(back.alignment, 3);
    EXPECT_EQ(back.textOption.text, o.textOption.text);
    EXPECT_FALSE(back.textOption.glow);
    EXPECT_EQ(back.textOption.glowSize, 7);
    EXPECT_NEAR(back.textOption.textColor.L, 0.0f, 0.5f);
}

using SignSave = FileWindowTest;

// Dark pixels in a corner of a white picture, 200 x 120 corner.
int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

TEST_F(SignSave, AppliedSignatureIsInTheSavedFileAtItsPlace)
{
    PluginUI& w = make();
    QImage white(640, 480, QImage::Format_RGB32);
    white.fill(Qt::white);
    open(write(white, "white.png"));
    w.signTextEdit->setText(QStringLiteral("Lumbra"));
    w.signFontFamily->setCurrentIndex(w.signFontFamily->findText(QStringLiteral("DejaVu Sans")));
    PluginUIProbe::standInDrawing(w);

    w.signIsApply->setChecked(false);
    fileSteps.push_back({path("plain.png")});
    w.btnFileSave->click();
    ASSERT_TRUE(PluginUIProbe::drawingSaved(w));
    const QImage plain(path("plain.png"));
    EXPECT_EQ(darkPixels(plain, plain.rect()), 0);

    w.signIsApply->setChecked(true);
    fileSteps.push_back({path("signed.png")});
    w.btnFileSave->click();
    ASSERT_TRUE(QFileInfo::exists(path("signed.png")));
    const QImage signedImage(path("signed.png"));
    ASSERT_EQ(signedImage.size(), white.size());
    const ArtSign& sign = PluginUIProbe::signature(w);
    EXPECT_EQ(sign.targetRect.x1, 640);
    EXPECT_EQ(sign.targetRect.y1, 480);
    const QRect corner(sign.targetRect.x0, sign.targetRect.y0, sign.targetRect.width(), sign.targetRect.height());
    EXPECT_GT(darkPixels(signedImage, corner), 50);
    EXPECT_EQ(darkPixels(signedImage, signedImage.rect()), darkPixels(signedImage, corner));
    // The window's own result is untouched.
    EXPECT_EQ(PluginUIProbe::data(w).result.size().width, 640);
}

TEST_F(SignSave, OverlayIsShownOnlyInTheAfterViewWhenApplied)
{
    PluginUI& w = make();
    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    open(write(white, "small.png"));
    const Tavil::GPU::Decoration& decoration = PluginUIProbe::signature(w).decoration;
    const struct {
        bool apply, after, shown;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apply * 2 + c.after);
        w.signIsApply->setChecked(c.apply);
        w.setBefore(!c.after);
        EXPECT_EQ(decoration.IsVisible(), c.shown);
    }
    // Choosing a place applies the signature and shows the drawing.
    w.signIsApply->setChecked(false);
    w.setBefore(true);
    w.btnMove_2->click();
    EXPECT_TRUE(w.signIsApply->isChecked());
    EXPECT_TRUE(w.btnAfter->isChecked());
    EXPECT_EQ(PluginUIProbe::signature(w).targetRect.y0, 0);
}

} // namespace
