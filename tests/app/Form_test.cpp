// The window's form: every widget by object name with its class and the
// named widget that holds it, the sizes that shape the window, and the
// states the constructor leaves.

#include "AppTestSupport.h"

#include <QMenuBar>
#include <QTest>

namespace {

using AppTest::WindowTest;

struct FormWidget
{
    const char* name;
    const char* className;
    const char* parent;
};

// Containers the toolkit adds itself (a tab widget's page stack) are skipped.
QString namedParent(const QWidget* widget)
{
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    return QString();
}

const FormWidget kForm[] = {
    {"ToolFrame", "QFrame", "PluginUIClass"},
    {"ToolFrameWithoutCancel", "QFrame", "ToolFrame"},
    {"btnFileLoad", "QToolButton", "ToolFrameWithoutCancel"},
    {"btnFileSave", "QToolButton", "ToolFrameWithoutCancel"},
    {"line_8", "QFrame", "ToolFrameWithoutCancel"},
    {"btnPrint", "QToolButton", "ToolFrameWithoutCancel"},
    {"line_7", "QFrame", "ToolFrameWithoutCancel"},
    {"maskButtons", "QFrame", "ToolFrameWithoutCancel"},
    {"btnShowStroke", "QToolButton", "maskButtons"},
    {"btnUndo", "QToolButton", "maskButtons"},
    {"btnRedo", "QToolButton", "maskButtons"},
    {"line_9", "QFrame", "maskButtons"},
    {"progressBar", "QProgressBar", "ToolFrameWithoutCancel"},
    {"btnRun", "QToolButton", "ToolFrameWithoutCancel"},
    {"line_6", "QFrame", "ToolFrameWithoutCancel"},
    {"btnOK", "QToolButton", "ToolFrameWithoutCancel"},
    {"line_5", "QFrame", "ToolFrameWithoutCancel"},
    {"btnInfo", "QToolButton", "ToolFrameWithoutCancel"},
    {"btnHelp", "QToolButton", "ToolFrameWithoutCancel"},
    {"btnLang", "QToolButton", "ToolFrameWithoutCancel"},
    {"line_4", "QFrame", "ToolFrame"},
    {"btnCancel", "QToolButton", "ToolFrame"},
    {"line_3", "QFrame", "PluginUIClass"},
    {"mainWindowFrame", "QFrame", "PluginUIClass"},
    {"maskTools", "QFrame", "mainWindowFrame"},
    {"btnMoveTool", "QToolButton", "maskTools"},
    {"btnBluePen", "QToolButton", "maskTools"},
    {"btnRedPen", "QToolButton", "maskTools"},
    {"btnErasePen", "QToolButton", "maskTools"},
    {"maskLine", "QFrame", "mainWindowFrame"},
    {"btnBefore", "QPushButton", "mainWindowFrame"},
    {"btnAfter", "QPushButton", "mainWindowFrame"},
    {"mainView", "Tavil::DataView::ImageWindow", "mainWindowFrame"},
    {"line", "QFrame", "mainWindowFrame"},
    {"frameRight", "QFrame", "mainWindowFrame"},
    {"stackedRight", "QStackedWidget", "frameRight"},
    {"pageOption", "QWidget", "stackedRight"},
    {"mainNavigator", "Tavil::DataView::Navigator", "pageOption"},
    {"line_2", "QFrame", "pageOption"},
    {"tabWidget", "QTabWidget", "pageOption"},
    {"pageLumbra", "QWidget", "tabWidget"},
    {"EffectsBlock", "QGroupBox", "pageLumbra"},
    {"WatercolorBox", "TavilParam", "EffectsBlock"},
    {"coal", "TavilParam", "EffectsBlock"},
    {"Colorize", "TavilParam", "EffectsBlock"},
    {"ParamBlockGrop", "QGroupBox", "pageLumbra"},
    {"checkColorStrokes", "QCheckBox", "ParamBlockGrop"},
    {"DirXC", "TavilParam", "ParamBlockGrop"},
    {"kL", "TavilParam", "ParamBlockGrop"},
    {"MinLenOfStroke", "QSpinBox", "ParamBlockGrop"},
    {"lbMinLenght", "QLabel", "ParamBlockGrop"},
    {"LbMaxLen", "QLabel", "ParamBlockGrop"},
    {"MaxLenOfStroke", "QSpinBox", "ParamBlockGrop"},
    {"PenMinMax", "DualSlider", "ParamBlockGrop"},
    {"dInt", "TavilParam", "ParamBlockGrop"},
    {"Midtones", "TavilParam", "ParamBlockGrop"},
    {"LevelOfHG", "TavilParam", "ParamBlockGrop"},
    {"pageBackground", "QWidget", "tabWidget"},
    {"blurKindFrame", "QFrame", "pageBackground"},
    {"labelBlurKind", "QLabel", "blurKindFrame"},
    {"comboBlurKind", "QComboBox", "blurKindFrame"},
    {"line_10", "QFrame", "pageBackground"},
    {"blurGrayLumbra", "QCheckBox", "pageBackground"},
    {"blurOptionFrame", "QFrame", "pageBackground"},
    {"blurOrderFrame", "QFrame", "blurOptionFrame"},
    {"labelBlurOrder", "QLabel", "blurOrderFrame"},
    {"comboBlurOrder", "QComboBox", "blurOrderFrame"},
    {"blurMethodBox", "QGroupBox", "blurOptionFrame"},
    {"blurMethodGauss", "QRadioButton", "blurMethodBox"},
    {"blurMethodMotion", "QRadioButton", "blurMethodBox"},
    {"blurMethodRadial", "QRadioButton", "blurMethodBox"},
    {"blurProperty", "QStackedWidget", "blurOptionFrame"},
    {"pageNone", "QWidget", "blurProperty"},
    {"pageGaussian", "QWidget", "blurProperty"},
    {"blurGaussBox", "QGroupBox", "pageGaussian"},
    {"blurGaussRadius", "TavilParamDouble", "blurGaussBox"},
    {"pageMotion", "QWidget", "blurProperty"},
    {"blurMotionBox", "QGroupBox", "pageMotion"},
    {"blurMotionAngle", "TavilParam", "blurMotionBox"},
    {"blurMotionDistance", "TavilParam", "blurMotionBox"},
    {"pageRadial", "QWidget", "blurProperty"},
    {"blurRadialBox", "QGroupBox", "pageRadial"},
    {"blurRadialAmount", "TavilParam", "blurRadialBox"},
    {"blurRadialMethod", "QFrame", "blurRadialBox"},
    {"labelMethod", "QLabel", "blurRadialMethod"},
    {"blurRadialSpin", "QRadioButton", "blurRadialMethod"},
    {"blurRadialZoom", "QRadioButton", "blurRadialMethod"},
    {"pageSign", "QWidget", "tabWidget"},
    {"signIsApply", "QCheckBox", "pageSign"},
    {"signTextEdit", "QLineEdit", "pageSign"},
    {"signFontBox", "QGroupBox", "pageSign"},
    {"signFontFamily", "QComboBox", "signFontBox"},
    {"signFontItalic", "QToolButton", "signFontBox"},
    {"signFontBold", "QToolButton", "signFontBox"},
    {"signFontUnderline", "QToolButton", "signFontBox"},
    {"signFontSize", "TavilParam", "signFontBox"},
    {"signFontStretch", "TavilParam", "signFontBox"},
    {"signTextBox", "QGroupBox", "pageSign"},
    {"labelFontFore", "QLabel", "signTextBox"},
    {"signForeground", "colorButton", "signTextBox"},
    {"labelFontBack", "QLabel", "signTextBox"},
    {"signBackground", "colorButton", "signTextBox"},
    {"signGlowSize", "TavilParam", "signTextBox"},
    {"signLocalBox", "QGroupBox", "pageSign"},
    {"btnMove_1", "QToolButton", "signLocalBox"},
    {"btnMove_2", "QToolButton", "signLocalBox"},
    {"btnMove_3", "QToolButton", "signLocalBox"},
    {"btnMove_4", "QToolButton", "signLocalBox"},
    {"btnMove_6", "QToolButton", "signLocalBox"},
    {"btnMove_7", "QToolButton", "signLocalBox"},
    {"btnMove_8", "QToolButton", "signLocalBox"},
    {"btnMove_9", "QToolButton", "signLocalBox"},
    {"pageSurface", "QWidget", "tabWidget"},
    {"faceIsApply", "QCheckBox", "pageSurface"},
    {"TextureBox", "QGroupBox", "pageSurface"},
    {"frame_24", "QFrame", "TextureBox"},
    {"faceTexture_2", "TexturePrew", "frame_24"},
    {"faceTScale_2", "TavilParam", "TextureBox"},
    {"faceTSimple", "QRadioButton", "TextureBox"},
    {"faceTMirror", "QRadioButton", "TextureBox"},
    {"faceTGenerate", "QRadioButton", "TextureBox"},
    {"UnderlayerBox", "QGroupBox", "pageSurface"},
    {"facePointS_2", "LightDir", "UnderlayerBox"},
    {"faceBase_2", "TavilParam", "UnderlayerBox"},
    {"faceDiff_2", "TavilParam", "UnderlayerBox"},
    {"faceDegree_2", "TavilParam", "UnderlayerBox"},
    {"faceDistortian_2", "TavilParam", "UnderlayerBox"},
    {"grpToolOptions", "QGroupBox", "pageOption"},
    {"maskingPenSize", "TavilParam", "grpToolOptions"},
    {"presetBlock", "QGroupBox", "pageOption"},
    {"comboPresets", "QComboBox", "presetBlock"},
    {"savePreset", "QPushButton", "presetBlock"},
    {"deletePreset", "QPushButton", "presetBlock"},
    {"resetParam", "QPushButton", "presetBlock"},
    {"PLtextInfo", "QTextEdit", "pageOption"},
    {"pageLibrary", "QWidget", "stackedRight"},
    {"frameTextureTree", "QFrame", "pageLibrary"},
    {"btnLibLoad", "QToolButton", "frameTextureTree"},
    {"labelFrameLibrary", "QLabel", "frameTextureTree"},
    {"btnLibExit", "QToolButton", "frameTextureTree"},
    {"libList", "QListView", "pageLibrary"},
};

class Form : public WindowTest {};

TEST_F(Form, EveryWidgetHasItsNameClassAndParent)
{
    PluginUI& w = make();
    EXPECT_EQ(w.objectName(), QStringLiteral("PluginUIClass"));
    for (const FormWidget& row : kForm) {
        SCOPED_TRACE(row.name);
        const auto matches = w.findChildren<QWidget*>(QLatin1String(row.name));
        ASSERT_EQ(matches.size(), 1);
        EXPECT_STREQ(matches.first()->metaObject()->className(), row.className);
        EXPECT_EQ(namedParent(matches.first()), QLatin1String(row.parent));
    }
}

TEST_F(Form, WindowKeepsItsMinimumAndTheRightPanelItsWidth)
{
    PluginUI& w = make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const QSize& asked : {QSize(500, 400), QSize(700, 736), QSize(1300, 900)}) {
        SCOPED_TRACE(asked.width());
        w.resize(asked);
        QCoreApplication::processEvents();
        EXPECT_GE(w.width(), 700);
        EXPECT_GE(w.height(), 700);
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
    const QRect barRect(bar->mapTo(&w, QPoint(0, 0)), bar->size());
    const QRect toolRect(w.ToolFrame->mapTo(&w, QPoint(0, 0)), w.ToolFrame->size());
    EXPECT_GT(barRect.height(), 0);
    EXPECT_FALSE(barRect.intersects(toolRect));
    EXPECT_LE(barRect.bottom(), toolRect.top());
    // Rebuilding the menu replaces the bar and keeps it clear.
    w.configureMenu();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.findChildren<QMenuBar*>().size(), 1);
    EXPECT_LE(QRect(w.windowMenuBar()->mapTo(&w, QPoint(0, 0)), w.windowMenuBar()->size()).bottom(),
              w.ToolFrame->mapTo(&w, QPoint(0, 0)).y());
}

TEST_F(Form, StartStateWithoutAnImage)
{
    PluginUI& w = make();
    EXPECT_TRUE(w.btnFileLoad->isEnabled());
    for (QWidget* off : std::initializer_list<QWidget*>{w.btnFileSave, w.btnPrint, w.btnRun, w.tabWidget})
        EXPECT_FALSE(off->isEnabled()) << qPrintable(off->objectName());
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.btnOK, w.line_6, w.btnMoveTool, w.signFontUnderline, w.grpToolOptions})
        EXPECT_TRUE(w.isHidden() || hidden->isHidden()) << qPrintable(hidden->objectName());
    w.show();
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.btnOK, w.line_6, w.btnMoveTool, w.signFontUnderline, w.grpToolOptions})
        EXPECT_FALSE(hidden->isVisible()) << qPrintable(hidden->objectName());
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
    EXPECT_EQ(w.btnBefore->style(), w.btnAfter->style());
    EXPECT_STREQ(w.btnBefore->style()->metaObject()->className(), "TavilStyledPushBTab");
    EXPECT_EQ(w.libList->iconSize(), QSize(112, 112));
    EXPECT_EQ(w.libList->gridSize(), QSize(112, 112));
    EXPECT_EQ(w.signTextEdit->maxLength(), 200);
    const QStringList kinds{QStringLiteral("Lumbra"), QStringLiteral("Lumbra & Photo"), QStringLiteral("Lumbra & Blur")};
    ASSERT_EQ(w.comboBlurKind->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.comboBlurKind->itemText(i), kinds[i]);
        EXPECT_EQ(w.comboBlurKind->itemData(i).toInt(), i);
        EXPECT_EQ(w.comboBlurOrder->itemData(i).toInt(), i);
    }
}

TEST_F(Form, LibraryButtonsReachTheirSlotsByName)
{
    PluginUI& w = make();
    w.stackedRight->setCurrentIndex(1);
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
    static const char kTitle[] =
        "QGroupBox::title {color: #33D;subcontrol-origin: border;subcontrol-position: top left;top: -8px;left: 8px;"
        "background-color: none;margin-left: 3px;margin-right: 3px; font-size: 10px;}QGroupBox * { font-weight: normal; }";
    const QString a = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 7px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 10px; border-style: solid; padding-right: 1px; "
                                     "padding-bottom: 8px; font-size: 10px;}") + QLatin1String(kTitle) + QLatin1Char(';');
    const QString b = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 0px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 8px; border-style: solid; padding-right: 1px; "
                                     "padding-bottom: 5px; font-size: 10px;}") + QLatin1String(kTitle) + QLatin1Char(';');
    const QString c = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 7px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 8px; border-style: solid; padding-right: -8px; "
                                     "font-size: 10px;}") + QLatin1String(kTitle) + QLatin1Char(';');
    const QString d = QStringLiteral("QGroupBox {font-weight: bold; padding-top: 7px; border-color: #999; border-width: 1px; "
                                     "border-radius: 5px; margin-top: 10px; border-style: solid;  font-size: 10px;}") + QLatin1String(kTitle);
    PluginUI& w = make();
    const std::pair<std::vector<const char*>, QString> groups[] = {
        {{"UnderlayerBox", "signFontBox", "signLocalBox", "signTextBox"}, a},
        {{"EffectsBlock", "blurMethodBox", "blurGaussBox", "blurMotionBox", "blurRadialBox"}, b},
        {{"TextureBox", "ParamBlockGrop"}, c},
        {{"presetBlock", "grpToolOptions"}, d},
    };
    for (const auto& [names, sheet] : groups)
        for (const char* name : names)
            EXPECT_EQ(w.findChild<QWidget*>(QLatin1String(name))->styleSheet(), sheet) << name;
    EXPECT_EQ(w.comboPresets->styleSheet(), QStringLiteral("QComboBox { font-size: 10px; }"));
    EXPECT_EQ(w.savePreset->minimumHeight(), 32);
    EXPECT_EQ(w.MinLenOfStroke->minimumWidth(), 60);
    EXPECT_EQ(w.btnCancel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(w.tabWidget->styleSheet(), QStringLiteral("* { font-size: 10px; }"));
}

} // namespace
