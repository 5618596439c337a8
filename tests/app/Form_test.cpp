// The window's form: the widgets reached by name with their class and the
// named widget that holds it, the order of its pages, the sizes that shape
// the window, and the states the constructor leaves.

#include "AppTestSupport.h"

#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

namespace {

using AppTest::WindowTest;

// What is expected of one widget: its object name, the class name its meta-object reports, and the
// object name of its nearest named ancestor. All three are compared as text at run time.
struct FormWidget
{
    const char* name;
    const char* className;
    const char* parent;
};

// Containers the toolkit adds itself (a tab widget's page stack) are skipped.
QString namedParent(const QWidget* widget)
{
    // Climbs until a name turns up that is the form's own. Names starting with "qt_" belong to the
    // toolkit's inner containers, so a page of a tab widget reports the tab widget and not the
    // stack in between. A widget with no such ancestor yields an empty string, which matches no
    // row of the table.
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    return QString();
}

// The widgets reached by name or by their class at run time, where the
// compiler cannot check the form: a missing, renamed, re-classed or
// moved one is a real fault. (The form's other widgets are used through
// their members, which the compiler checks.)
const FormWidget kForm[] = {
    // The form's connections by object name (on_<widget>_<signal>).
    {"btnLibLoad", "QToolButton", "frameTextureTree"},
    {"btnLibExit", "QToolButton", "frameTextureTree"},
    // Promoted to the program's own classes, which the window drives.
    {"mainView", "Tavil::DataView::ImageWindow", "mainWindowFrame"},
    {"mainNavigator", "Tavil::DataView::Navigator", "pageOption"},
    {"faceTexture_2", "TexturePrew", "frame_24"},
    {"facePointS_2", "LightDir", "UnderlayerBox"},
    {"PenMinMax", "DualSlider", "ParamBlockGrop"},
    {"blurGaussRadius", "TavilParamDouble", "blurGaussBox"},
    {"signForeground", "colorButton", "signTextBox"},
    {"signBackground", "colorButton", "signTextBox"},
    // Parameter rows the tests reach by name.
    {"WatercolorBox", "TavilParam", "EffectsBlock"},
    {"coal", "TavilParam", "EffectsBlock"},
    {"Colorize", "TavilParam", "EffectsBlock"},
    {"DirXC", "TavilParam", "ParamBlockGrop"},
    {"kL", "TavilParam", "ParamBlockGrop"},
    {"dInt", "TavilParam", "ParamBlockGrop"},
    {"Midtones", "TavilParam", "ParamBlockGrop"},
    {"LevelOfHG", "TavilParam", "ParamBlockGrop"},
    {"blurMotionAngle", "TavilParam", "blurMotionBox"},
    {"blurMotionDistance", "TavilParam", "blurMotionBox"},
    {"blurRadialAmount", "TavilParam", "blurRadialBox"},
    {"signFontSize", "TavilParam", "signFontBox"},
    {"signFontStretch", "TavilParam", "signFontBox"},
    {"signGlowSize", "TavilParam", "signTextBox"},
    {"faceTScale_2", "TavilParam", "TextureBox"},
    {"faceBase_2", "TavilParam", "UnderlayerBox"},
    {"faceDiff_2", "TavilParam", "UnderlayerBox"},
    {"faceDegree_2", "TavilParam", "UnderlayerBox"},
    {"faceDistortian_2", "TavilParam", "UnderlayerBox"},
    {"maskingPenSize", "TavilParam", "grpToolOptions"},
    // The placement buttons, reached by number.
    {"btnMove_1", "QToolButton", "signLocalBox"},
    {"btnMove_2", "QToolButton", "signLocalBox"},
    {"btnMove_3", "QToolButton", "signLocalBox"},
    {"btnMove_4", "QToolButton", "signLocalBox"},
    {"btnMove_6", "QToolButton", "signLocalBox"},
    {"btnMove_7", "QToolButton", "signLocalBox"},
    {"btnMove_8", "QToolButton", "signLocalBox"},
    {"btnMove_9", "QToolButton", "signLocalBox"},
    // Group boxes whose style sheets are checked by name, and the views found by name.
    {"EffectsBlock", "QGroupBox", "pageLumbra"},
    {"ParamBlockGrop", "QGroupBox", "pageLumbra"},
    {"blurMethodBox", "QGroupBox", "blurOptionFrame"},
    {"blurGaussBox", "QGroupBox", "pageGaussian"},
    {"blurMotionBox", "QGroupBox", "pageMotion"},
    {"blurRadialBox", "QGroupBox", "pageRadial"},
    {"signFontBox", "QGroupBox", "pageSign"},
    {"signTextBox", "QGroupBox", "pageSign"},
    {"signLocalBox", "QGroupBox", "pageSign"},
    {"TextureBox", "QGroupBox", "pageSurface"},
    {"UnderlayerBox", "QGroupBox", "pageSurface"},
    {"grpToolOptions", "QGroupBox", "pageOption"},
    {"presetBlock", "QGroupBox", "pageOption"},
    {"stackedRight", "QStackedWidget", "frameRight"},
    {"libList", "QListView", "pageLibrary"},
};

class Form : public WindowTest {};

/// Pages in the order the window switches them by index.
struct PageOrder
{
    // Object name of the tab widget or stacked widget.
    const char* container;
    // Object names of its pages, where the position in the list is the index.
    std::vector<const char*> pages;
};

TEST_F(Form, WidgetsReachedByNameHaveTheirClassAndParent)
{
    PluginUI& w = make();
    EXPECT_EQ(w.objectName(), QStringLiteral("PluginUIClass"));
    for (const FormWidget& row : kForm) {
        SCOPED_TRACE(row.name);
        // The search covers all levels below the window, so a name used twice anywhere gives two
        // matches and fails, just as a missing one gives none.
        const auto matches = w.findChildren<QWidget*>(QLatin1String(row.name));
        // An assertion, not an expectation, because the next lines use the first match. A failure
        // ends the test, so later rows are then not checked.
        ASSERT_EQ(matches.size(), 1);
        // The meta-object names the real class of the object, with its namespace. A promoted
        // widget that was built as its plain base class would be caught here.
        EXPECT_STREQ(matches.first()->metaObject()->className(), row.className);
        EXPECT_EQ(namedParent(matches.first()), QLatin1String(row.parent));
    }
}

TEST_F(Form, PagesAreInTheOrderTheWindowCountsThem)
{
    const PageOrder orders[] = {
        {"tabWidget", {"pageLumbra", "pageBackground", "pageSign", "pageSurface"}},
        {"stackedRight", {"pageOption", "pageLibrary"}},
        {"blurProperty", {"pageNone", "pageGaussian", "pageMotion", "pageRadial"}},
    };
    PluginUI& w = make();
    for (const PageOrder& order : orders) {
        SCOPED_TRACE(order.container);
        QWidget* container = w.findChild<QWidget*>(QLatin1String(order.container));
        ASSERT_NE(container, nullptr);
        // The pages are read in index order. The two container classes share no base that offers
        // count and widget, so each has its own branch; a container of another class leaves the
        // list empty and fails the comparison.
        std::vector<std::string> pages;
        if (auto* tabs = qobject_cast<QTabWidget*>(container))
            for (int i = 0; i < tabs->count(); ++i)
                pages.push_back(tabs->widget(i)->objectName().toStdString());
        else if (auto* stack = qobject_cast<QStackedWidget*>(container))
            for (int i = 0; i < stack->count(); ++i)
                pages.push_back(stack->widget(i)->objectName().toStdString());
        // The expected names become strings first, since comparing character pointers would
        // compare addresses and not text.
        EXPECT_EQ(pages, std::vector<std::string>(order.pages.begin(), order.pages.end()));
    }
}

TEST_F(Form, WindowKeepsItsMinimumAndTheRightPanelItsWidth)
{
    PluginUI& w = make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The sizes are one below the minimum in both directions, one at the minimum width and one
    // with room to spare. The first has to come out as at least 700 × 700 although 500 × 400 was
    // asked for.
    for (const QSize& asked : {QSize(500, 400), QSize(700, 736), QSize(1300, 900)}) {
        SCOPED_TRACE(asked.width());
        w.resize(asked);
        // Lets the pending layout work run, so the widths read below belong to the new size.
        QCoreApplication::processEvents();
        EXPECT_GE(w.width(), 700);
        EXPECT_GE(w.height(), 700);
        // The panel does not grow with the window. The remainder goes to the view: at 1300 wide it
        // must exceed 1300 - 270 - 60 = 970, which leaves less than 60 for everything else in the
        // row.
        EXPECT_EQ(w.frameRight->width(), 270);
        // The view takes what is left beside the tool column and the panel.
        EXPECT_GT(w.mainView->width(), w.width() - 270 - 60);
    }
}

TEST_F(Form, MenuBarSitsAboveTheToolBar)
{
    PluginUI& w = make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenuBar* bar = w.windowMenuBar();
    ASSERT_NE(bar, nullptr);
    // Both rectangles are mapped to the window's coordinates. The widgets may have different
    // parents, and their own positions would then not be comparable.
    const QRect barRect(bar->mapTo(&w, QPoint(0, 0)), bar->size());
    const QRect toolRect(w.ToolFrame->mapTo(&w, QPoint(0, 0)), w.ToolFrame->size());
    // An empty bar would pass the two position checks below without showing anything, so its
    // height is checked first.
    EXPECT_GT(barRect.height(), 0);
    EXPECT_FALSE(barRect.intersects(toolRect));
    // The bottom of a QRect is its last row, not the one after it: a bar 20 high at the top ends
    // at 19, and a tool bar starting at 20 is clear of it.
    EXPECT_LE(barRect.bottom(), toolRect.top());
    // Rebuilding the menu replaces the bar and keeps it clear.
    w.configureMenu();
    QCoreApplication::processEvents();
    // Exactly one bar may remain; a second one would mean that the old bar was left behind by the
    // rebuild.
    EXPECT_EQ(w.findChildren<QMenuBar*>().size(), 1);
    // The bar is asked for again because the rebuild replaced it. The pointer and the rectangles
    // from above describe the old state and must not be used here.
    EXPECT_LE(QRect(w.windowMenuBar()->mapTo(&w, QPoint(0, 0)), w.windowMenuBar()->size()).bottom(),
              w.ToolFrame->mapTo(&w, QPoint(0, 0)).y());
}

TEST_F(Form, StartStateWithoutAnImage)
{
    PluginUI& w = make();
    EXPECT_TRUE(w.btnFileLoad->isEnabled());
    // Only loading is possible at the start; saving, printing, running and the settings pages wait
    // for a picture.
    for (QWidget* off : std::initializer_list<QWidget*>{w.btnFileSave, w.btnPrint, w.btnRun, w.tabWidget})
        EXPECT_FALSE(off->isEnabled()) << qPrintable(off->objectName());
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.btnOK, w.line_6, w.btnMoveTool, w.signFontUnderline, w.grpToolOptions})
        EXPECT_TRUE(w.isHidden() || hidden->isHidden()) << qPrintable(hidden->objectName());
    w.show();
    // Visibility tells something only once the window is shown, since before that every child
    // reports itself as not visible.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.btnOK, w.line_6, w.btnMoveTool, w.signFontUnderline, w.grpToolOptions})
        EXPECT_FALSE(hidden->isVisible()) << qPrintable(hidden->objectName());
    // The move tool is the chosen one even though its button was just found hidden.
    EXPECT_TRUE(w.btnMoveTool->isChecked());
    // The plain drawing (blur kind 0) uses no marks: they start hidden.
    EXPECT_FALSE(w.btnShowStroke->isChecked());
    EXPECT_TRUE(w.btnBefore->isChecked());
    EXPECT_FALSE(w.btnAfter->isChecked());
    EXPECT_EQ(w.tabWidget->currentIndex(), 0);
    EXPECT_EQ(w.tabWidget->tabText(0), QStringLiteral("Lumbra"));
    EXPECT_EQ(w.stackedRight->currentIndex(), 0);
    // The Gaussian method is checked, so its page shows.
    EXPECT_EQ(w.blurProperty->currentIndex(), 1);
    EXPECT_EQ(w.progressBar->maximum(), 10000);
    // Both buttons must share one style object, not merely two of the same class. The class name
    // is then read through the meta-object, so the test needs no header of that style.
    EXPECT_EQ(w.btnBefore->style(), w.btnAfter->style());
    EXPECT_STREQ(w.btnBefore->style()->metaObject()->className(), "TavilStyledPushBTab");
    EXPECT_EQ(w.libList->iconSize(), QSize(112, 112));
    EXPECT_EQ(w.libList->gridSize(), QSize(112, 112));
    EXPECT_EQ(w.signTextEdit->maxLength(), 200);
    const QStringList kinds{QStringLiteral("Lumbra"), QStringLiteral("Lumbra & Photo"), QStringLiteral("Lumbra & Blur")};
    // Asserted before the loop so that the three rows read by index do exist.
    ASSERT_EQ(w.comboBlurKind->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.comboBlurKind->itemText(i), kinds[i]);
        // The data stored with a row equals its index in both boxes. Inserting or reordering rows
        // without adapting the data would break this.
        EXPECT_EQ(w.comboBlurKind->itemData(i).toInt(), i);
        EXPECT_EQ(w.comboBlurOrder->itemData(i).toInt(), i);
    }
}

TEST_F(Form, LibraryButtonsReachTheirSlotsByName)
{
    PluginUI& w = make();
    // Page 0 is where the window starts, so the library page is brought up first; otherwise the
    // last check would hold even if the click did nothing.
    w.stackedRight->setCurrentIndex(1);
    // The button is tied to its slot only by the naming pattern. Renaming either one would still
    // compile, and the click would then no longer switch the page.
    w.btnLibExit->click();
    EXPECT_EQ(w.stackedRight->currentIndex(), 0);
}

} // namespace

namespace {

struct SheetCase
{
    const char* widget;
    const char* sheet;
};

TEST_F(Form, GroupBoxesGetTheirStyleSheets)
{
    // The part that all four sheets end with. The comparison is by exact text, so a changed space
    // or semicolon fails just like a changed colour.
    static const char kTitle[] =
        "QGroupBox::title {color: #33D;subcontrol-origin: border;subcontrol-position: top left;top: -8px;left: 8px;"
        "background-color: none;margin-left: 3px;margin-right: 3px; font-size: 10px;}QGroupBox * { font-weight: normal; }";
    // The roomiest of the four, with 7 px of padding above, 8 px below and a 10 px margin on top.
    const QString a = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 7px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 10px; border-style: solid; padding-right: 1px; "
                                     "padding-bottom: 8px; font-size: 10px;}") + QLatin1String(kTitle) + QLatin1Char(';');
    // No padding above, 5 px below and a smaller top margin of 8 px.
    const QString b = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 0px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 8px; border-style: solid; padding-right: 1px; "
                                     "padding-bottom: 5px; font-size: 10px;}") + QLatin1String(kTitle) + QLatin1Char(';');
    // Sets no bottom padding at all and has a negative right padding, where the two sheets above
    // use 1 px.
    const QString c = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 7px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 8px; border-style: solid; padding-right: -8px; "
                                     "font-size: 10px;}") + QLatin1String(kTitle) + QLatin1Char(';');
    // Sets neither right nor bottom padding. The two spaces before the font size and the missing
    // semicolon at the end are part of the expected text.
    const QString d = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 7px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 10px; border-style: solid;  font-size: 10px;}") + QLatin1String(kTitle);
    PluginUI& w = make();
    const std::pair<std::vector<const char*>, QString> groups[] = {
        {{"UnderlayerBox", "signFontBox", "signLocalBox", "signTextBox"}, a},
        {{"EffectsBlock", "blurMethodBox", "blurGaussBox", "blurMotionBox", "blurRadialBox"}, b},
        {{"TextureBox", "ParamBlockGrop"}, c},
        {{"presetBlock", "grpToolOptions"}, d},
    };
    // The lookup result is used directly, so each name listed must exist in the form. They are all
    // rows of kForm as well, where a missing box is reported by name; a box added here should be
    // added there too.
    for (const auto& [names, sheet] : groups)
        for (const char* name : names)
            EXPECT_EQ(w.findChild<QWidget*>(QLatin1String(name))->styleSheet(), sheet) << name;
    EXPECT_EQ(w.comboPresets->styleSheet(), QStringLiteral("QComboBox { font-size: 10px; }"));
    EXPECT_EQ(w.savePreset->minimumHeight(), 32);
    EXPECT_EQ(w.MinLenOfStroke->minimumWidth(), 60);
    EXPECT_EQ(w.btnCancel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The star selector applies to every widget inside the tabs, so this one sheet sets the small
    // font for all the pages.
    EXPECT_EQ(w.tabWidget->styleSheet(), QStringLiteral("* { font-size: 10px; }"));
}

} // namespace
