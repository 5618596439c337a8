/*
 * Paints buttons through the two custom styles and judges the result by its pixels. Widgets are
 * grabbed into images, or a style draws straight onto an image when the style option itself is
 * under test; single pixels then show lines and backgrounds, and pixel counts show text or icons.
 * The last test compares other controls with unstyled twins. Widgets need a living application, so
 * an AppRun is created before them and outlives them.
 */
#include "appframework/TavilStyledPushBTab.h"
#include "appframework/TavilToolButtonStyle.h"

#include "AppRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// kGrey is the colour of the tab's lines. The other three are shades of its background, which
// differ from row to row: in the checked tab row 2 is kMiddle and row 3 kDark.
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kLight = 0xFFFCFCFC;
constexpr QRgb kMiddle = 0xFFF4F4F4;
constexpr QRgb kDark = 0xFFECECEC;

// One fixed format without transparency, so that pixel() gives opaque values that can be compared
// with the 0xFF constants.
QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each match adds 1, since the bool converts to an int.
int countPixels(const QImage& image, const std::function<bool(QRgb)>& match)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixel(x, y));
    return count;
}

// The limit lies below the tab's own colours: kGrey has a grey value of 128, so lines and
// background are not counted as text.
bool isDarkText(QRgb c)
{
    return qGray(c) < 90;
}

QPixmap solid(QColor colour)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(colour);
    return pixmap;
}

struct PixelCase
{
    int x, y;
    QRgb colour;
};

TEST(TavilStyledPushBTab, CheckedIsAnOpenTabUncheckedABaseLine)
{
    AppRun run;
    // A widget does not own the style set on it. The style is declared before the button so that
    // it is destroyed after it.
    TavilStyledPushBTab style;
    QPushButton button(QStringLiteral("Tab"));
    button.setCheckable(true);
    button.resize(80, 24);
    button.setStyle(&style);

    button.setChecked(true);
    const QImage checked = grabbed(button);
    // The button is 80 wide, so its columns run from 0 to 79. Grey runs along the top and down the
    // sides at x 1 and 79, while (40, 22) keeps the background colour: the tab is open at the
    // bottom. At row 22 the line remains only left of the tab, at x 0 and 1.
    const PixelCase checkedPixels[] = {
        {40, 0, kGrey}, {1, 0, kGrey},  {79, 0, kGrey},  {1, 10, kGrey},  {79, 10, kGrey}, {0, 22, kGrey},
        {1, 22, kGrey}, {0, 0, kLight}, {5, 2, kMiddle}, {5, 3, kDark},   {40, 22, kMiddle}, {70, 23, kDark},
    };
    for (const PixelCase& p : checkedPixels) {
        SCOPED_TRACE(testing::Message() << "checked " << p.x << "," << p.y);
        EXPECT_EQ(checked.pixel(p.x, p.y), p.colour);
    }

    button.setChecked(false);
    const QImage unchecked = grabbed(button);
    // The opposite picture: row 22 is grey from edge to edge, and the places of the top and side
    // lines, such as (40, 0) and (1, 10), show the background.
    const PixelCase uncheckedPixels[] = {
        {0, 22, kGrey}, {40, 22, kGrey}, {79, 22, kGrey}, {40, 0, kLight}, {1, 10, kMiddle}, {79, 10, kMiddle},
        {5, 3, kDark},  {5, 23, kDark},
    };
    for (const PixelCase& p : uncheckedPixels) {
        SCOPED_TRACE(testing::Message() << "unchecked " << p.x << "," << p.y);
        EXPECT_EQ(unchecked.pixel(p.x, p.y), p.colour);
    }
    // Pixel positions of letters depend on the font, so the text is only checked to be there at
    // all.
    EXPECT_GT(countPixels(unchecked, isDarkText), 0);
}

TEST(TavilStyledPushBTab, ShowsTheTextButNoIcon)
{
    AppRun run;
    TavilStyledPushBTab style;
    // The icon is plain red, a colour the tab does not use, so a single strongly red pixel would
    // mean that the icon was drawn.
    QPushButton button(solid(Qt::red), QStringLiteral("Before"));
    button.resize(90, 24);
    button.setStyle(&style);
    const QImage image = grabbed(button);
    EXPECT_EQ(countPixels(image, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80; }), 0);
    EXPECT_GT(countPixels(image, isDarkText), 0);
}

TEST(TavilStyledPushBTab, TextComesFromTheOptionWhateverTheWidget)
{
    AppRun run;
    TavilStyledPushBTab style;
    QLabel notAButton(QStringLiteral("label"));
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 80, 24);
    option.text = QStringLiteral("Text");
    option.state = QStyle::State_Enabled;
    // With no widget, or with a label whose own text differs, the style has nothing but the option
    // to take the button's text from.
    for (const QWidget* widget : {static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&notAButton)}) {
        QImage image(80, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_PushButton, &option, &painter, widget);
        // Painting is finished before the pixels are read.
        painter.end();
        EXPECT_GT(countPixels(image, isDarkText), 0);
        EXPECT_EQ(image.pixel(40, 22), kGrey);
    }

    // A plain option has no text: the tab is drawn, nothing else.
    QStyleOption plain;
    // The state is left at its default as well; the base line at row 22 must still appear, as for
    // an unchecked tab.
    plain.rect = QRect(0, 0, 80, 24);
    QImage image(80, 24, QImage::Format_RGB32);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_PushButton, &plain, &painter, nullptr);
    painter.end();
    EXPECT_EQ(countPixels(image, isDarkText), 0);
    EXPECT_EQ(image.pixel(40, 22), kGrey);
}

// Holds the application, the style and one tool button for the tests below. The button is made
// after the application and dropped before it, because a widget cannot exist without one.
class ToolButtonLooks : public testing::Test
{
protected:
    void SetUp() override
    {
        run = std::make_unique<AppRun>();
        makeButton();
    }
    // Builds the button anew, replacing an earlier one. Each icon mode has its own colour, so one
    // pixel tells which picture the style chose: red for normal, green for active, blue for on,
    // magenta for disabled and yellow for disabled and on.
    void makeButton()
    {
        QIcon icon;
        icon.addPixmap(solid(Qt::red), QIcon::Normal, QIcon::Off);
        icon.addPixmap(solid(Qt::green), QIcon::Active, QIcon::Off);
        icon.addPixmap(solid(Qt::blue), QIcon::Normal, QIcon::On);
        icon.addPixmap(solid(Qt::blue), QIcon::Active, QIcon::On);
        icon.addPixmap(solid(Qt::magenta), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(solid(Qt::yellow), QIcon::Disabled, QIcon::On);
        button = std::make_unique<QToolButton>();
        button->setIcon(icon);
        button->setIconSize(QSize(24, 24));
        button->resize(32, 32);
        // Auto-raise is on by default here because the active picture depends on it: the case with
        // it switched off shows red under the mouse instead of green.
        button->setAutoRaise(true);
        button->setStyle(&style);
    }
    void TearDown() override
    {
        // Set out by hand so that the button goes while the application still lives.
        button.reset();
        run.reset();
    }

    std::unique_ptr<AppRun> run;
    TavilToolButtonStyle style;
    std::unique_ptr<QToolButton> button;
};

TEST_F(ToolButtonLooks, EachStateShowsItsOwnPictureWithoutBevel)
{
    // The expected colour names the picture. A pressed button shows the blue "on" picture although
    // it is not checked, with or without auto-raise, and a disabled button keeps the difference
    // between checked and unchecked.
    const struct
    {
        const char* label;
        std::function<void(QToolButton&)> set;
        QRgb centre;
    } cases[] = {
        {"normal", [](QToolButton&) {}, 0xFFFF0000},
        {"under the mouse", [](QToolButton& b) { b.setAttribute(Qt::WA_UnderMouse); }, 0xFF00FF00},
        {"under the mouse, not raising", [](QToolButton& b) { b.setAttribute(Qt::WA_UnderMouse); b.setAutoRaise(false); },
         0xFFFF0000},
        {"pressed", [](QToolButton& b) { b.setDown(true); }, 0xFF0000FF},
        {"pressed, not raising", [](QToolButton& b) { b.setAutoRaise(false); b.setDown(true); }, 0xFF0000FF},
        {"checked", [](QToolButton& b) { b.setCheckable(true); b.setChecked(true); }, 0xFF0000FF},
        {"disabled", [](QToolButton& b) { b.setEnabled(false); }, 0xFFFF00FF},
        {"disabled and checked", [](QToolButton& b) { b.setCheckable(true); b.setChecked(true); b.setEnabled(false); },
         0xFFFFFF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Attributes such as the mouse flag would carry over to the next case, so each starts with
        // a new button.
        makeButton();
        // Taken before the state is set, to compare the margin with. The 24-pixel icon in a
        // 32-pixel button leaves (32 - 24) / 2 = 4 pixels on each side, so the corner is outside
        // it.
        const QRgb background = grabbed(*button).pixel(0, 0);
        c.set(*button);
        const QImage image = grabbed(*button);
        EXPECT_EQ(image.pixel(16, 16), c.centre);
        // No frame or panel: the margin around the icon stays background.
        for (const QPoint& p : {QPoint(0, 0), QPoint(31, 31), QPoint(16, 1), QPoint(1, 16), QPoint(30, 16)})
            EXPECT_EQ(image.pixel(p), background) << p.x() << "," << p.y();
    }
}

TEST_F(ToolButtonLooks, TextIsDrawnOverTheIcon)
{
    button->setText(QStringLiteral("WW"));
    // The icon sits in the middle of the button: its left edge is at (48 - 24) / 2 = 12 and its
    // top at (32 - 24) / 2 = 4.
    button->resize(48, 32);
    const QImage image = grabbed(*button);
    const int red = countPixels(image, [](QRgb c) { return c == 0xFFFF0000; });
    EXPECT_GT(red, 0);
    // The whole icon would give 24 * 24 = 576 red pixels; fewer means that something is painted
    // over it.
    EXPECT_LT(red, 24 * 24);
    // Text pixels fall inside the icon's square.
    const QImage icon = image.copy(12, 4, 24, 24);
    EXPECT_GT(countPixels(icon, isDarkText), 0);
}

TEST_F(ToolButtonLooks, AnOptionOfAnotherKindPaintsNothing)
{
    // drawComplexControl takes a complex option, and a slider's is one, so the call compiles but
    // carries no tool button data.
    QStyleOptionSlider notATool;
    notATool.rect = QRect(0, 0, 32, 32);
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_ToolButton, &notATool, &painter, nullptr);
    painter.end();
    // The image was filled with white, so any other colour would be a trace of painting.
    EXPECT_EQ(countPixels(image, [](QRgb c) { return c != 0xFFFFFFFF; }), 0);
}

// Each style paints only its own element; every other control looks as the
// application's style paints it.
TEST(ButtonStyles, OtherControlsLookAsTheApplicationPaintsThem)
{
    AppRun run;
    TavilStyledPushBTab tabStyle;
    TavilToolButtonStyle toolStyle;
    // Factories instead of widgets, since each comparison needs two equal controls: one left plain
    // and one with the style.
    const std::function<std::unique_ptr<QWidget>()> makers[] = {
        [] { auto w = std::make_unique<QCheckBox>(QStringLiteral("check")); w->setChecked(true); return std::unique_ptr<QWidget>(std::move(w)); },
        [] { return std::unique_ptr<QWidget>(std::make_unique<QRadioButton>(QStringLiteral("radio"))); },
        [] { return std::unique_ptr<QWidget>(std::make_unique<QLabel>(QStringLiteral("label"))); },
        [] { auto w = std::make_unique<QComboBox>(); w->addItem(QStringLiteral("item")); return std::unique_ptr<QWidget>(std::move(w)); },
        [] { auto w = std::make_unique<QSlider>(Qt::Horizontal); w->setValue(30); return std::unique_ptr<QWidget>(std::move(w)); },
    };
    for (QStyle* style : {static_cast<QStyle*>(&tabStyle), static_cast<QStyle*>(&toolStyle)}) {
        for (const auto& make : makers) {
            std::unique_ptr<QWidget> plain = make();
            std::unique_ptr<QWidget> styled = make();
            styled->setStyle(style);
            SCOPED_TRACE(plain->metaObject()->className());
            // Both get the plain control's size, because images of different sizes are never
            // equal.
            plain->resize(plain->sizeHint());
            styled->resize(plain->sizeHint());
            // The style must pass on measurements too, not just painting; a changed size hint
            // would shift layouts.
            EXPECT_EQ(styled->sizeHint(), plain->sizeHint());
            EXPECT_TRUE(grabbed(*styled) == grabbed(*plain));
        }
    }

    // Each style leaves the other's button alone.
    QPushButton push(QStringLiteral("push")), pushStyled(QStringLiteral("push"));
    // The styles are crossed here: the tool button style on a push button, and below it the tab
    // style on a tool button.
    pushStyled.setStyle(&toolStyle);
    push.resize(80, 30);
    pushStyled.resize(80, 30);
    EXPECT_TRUE(grabbed(pushStyled) == grabbed(push));
    QToolButton tool, toolStyled;
    tool.setText(QStringLiteral("tool"));
    toolStyled.setText(QStringLiteral("tool"));
    toolStyled.setStyle(&tabStyle);
    tool.resize(60, 30);
    toolStyled.resize(60, 30);
    EXPECT_TRUE(grabbed(toolStyled) == grabbed(tool));
}

} // namespace
