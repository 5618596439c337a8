/*
 * Builds, wires, guards and takes down the main window. The constructor creates the form, sets
 * ranges and start values, connects signals, then opens the texture library, loads presets and
 * hooks the image planes into the two views; several of these steps rely on the ones before them.
 * While the window lives, an event filter on the application object turns keys and clicks in the
 * image view into zoom, undo and before/after switches, and every close request goes through one
 * question about a running worker or unsaved work. The views and the worker hold pointers to
 * members of this class, so the destructor waits for the worker and detaches the views before
 * those members go.
 */
#include "app/PluginUI.h"

#include "app/ResourceFolder.h"
#include "appframework/GuiHelpers.h"
#include "appframework/TLProgressBarStyle.h"
#include "appframework/TavilApplication.h"
#include "appframework/WarningDlg.h"
#include "view/FastViewport.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Null when the application object is missing or is a different class, as it may be under a test
// runner. The callers here test the result and then do without settings or language switching.
TavilApplication* tavilApp()
{
    return qobject_cast<TavilApplication*>(QCoreApplication::instance());
}

// The tool bar's background: a 4 x 8 tile of light stripes.
QPixmap toolBarTile()
{
    // One colour for each row of the tile. The four-row gradient is listed twice, so row 2 and row
    // 6 are both 0xFFF4F4F4.
    static const QRgb rows[8] = {0xFFFCFCFC, 0xFFFCFCFC, 0xFFF4F4F4, 0xFFECECEC,
                                 0xFFFCFCFC, 0xFFFCFCFC, 0xFFF4F4F4, 0xFFECECEC};
    QImage tile(4, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            tile.setPixel(x, y, rows[y]);
    return QPixmap::fromImage(tile);
}

void setRoleColour(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QBrush& brush)
{
    // Works on a copy of the widget's own palette, so roles outside the list keep their brushes.
    // QPalette::All covers the active, inactive and disabled states, which keeps the colour when
    // the window loses focus or the widget is disabled.
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : roles)
        palette.setBrush(QPalette::All, role, brush);
    widget->setPalette(palette);
}

// The angle control's step from the setting; a step outside the control's
// range would make every angle snap to one end, so it counts as absent.
int angleStep(const QSettings& settings)
{
    // A missing setting gives the default 5, and text that is not a number leaves ok false and
    // also gives 5. So 15 stays 15, while 0, 200 and "abc" all become 5.
    bool ok = false;
    const int step = settings.value(QStringLiteral("AngleStep"), 5).toInt(&ok);
    return ok && step >= 1 && step <= 180 ? step : 5;
}

// One entry of the language menu. The name is UTF-8 and must be decoded as such; the flag's
// resource path and the code are plain ASCII.
struct Language
{
    const char* flag;
    const char* name;
    const char* code;
};

// The order here is the order in the menu. The codes reach TavilApplication::switchLanguage letter
// for letter, so changing one here alone changes what the application is asked for.
const Language kLanguages[] = {
    {":/flags/Resources/flag_en.png", "English", "en"},
    {":/flags/Resources/flag_de.png", "Deutsch", "de"},
    {":/flags/Resources/flag_fr.png", "Français", "fr"},
    {":/flags/Resources/flag_es.png", "Español", "sp"},
    {":/flags/Resources/flag_ru.png", "Русский", "ru"},
    {":/flags/Resources/flag_it.png", "Italiano", "it"},
    {":/flags/Resources/flag_pt.png", "Português", "pt"},
    {":/flags/Resources/flag_jp.png", "日本語", "jp"},
};

} // namespace

// filterThread may take the address of dataUtils because dataUtils is declared before it in the
// class and is therefore already constructed; keep that order. In the body, start values come
// before connectControls so that setting them calls no slot, and the library is opened before the
// steps that put a texture choice into the controls.
PluginUI::PluginUI(QWidget* parent, FilterRecord*, short*)
    : QDialog(parent), filterThread(&dataUtils)
{
    setupUi(this);
    menuBar = nullptr;
    takeEnterFromButtons();

    // sizePolicy() returns a copy, so the changed policy has to be set back. The stretch of 16
    // gives the hint panel the larger share of spare width against neighbours with a smaller
    // factor.
    QSizePolicy hintPolicy = PLtextInfo->sizePolicy();
    hintPolicy.setHorizontalStretch(16);
    PLtextInfo->setSizePolicy(hintPolicy);

    setAttribute(Qt::WA_AcceptDrops);
    Tavil::GUI::fixWindowIcon(this);
    Tavil::GUI::fixWindowFlags(this);

    // The centred place is only the fallback: the stored geometry is applied after it. With
    // nothing stored, saveGeometry() supplies the current placement as the default, and the window
    // stays where it is.
    placeOnScreen();
    if (TavilApplication* app = tavilApp())
        restoreGeometry(app->settings.value(QStringLiteral("geometry"), saveGeometry()).toByteArray());

    // QWidget::setStyle takes no ownership. Making the style a child of the bar lets it be deleted
    // together with the bar.
    progressBar->setStyle(new TLProgressBarStyle);
    progressBar->style()->setParent(progressBar);
    // A fine scale for smooth movement: a value of 2500 shows as 25 percent.
    progressBar->setRange(0, 10000);
    progressBar->setValue(0);

    giveButtonPictures();
    // Without an image there is nothing to save, print or run, so of these four only opening
    // starts enabled.
    btnFileLoad->setEnabled(true);
    btnFileSave->setEnabled(false);
    btnPrint->setEnabled(false);
    btnRun->setEnabled(false);
    btnOK->hide();

    // A QButtonGroup is exclusive by default, so checking one of the two buttons unchecks the
    // other. This is why the Tab shortcut needs to look at btnBefore alone.
    beforeAfterGroup.addButton(btnBefore);
    beforeAfterGroup.addButton(btnAfter);
    btnBefore->setStyle(&pushTabStyle);
    btnAfter->setStyle(&pushTabStyle);

    giveColours();
    giveRanges();
    giveStartValues();
    // Installed on the application object, so the filter sees events for widgets and dialogs
    // outside this window too; eventFilter must sort out what concerns it.
    qApp->installEventFilter(this);
    buildLanguageMenu();
    PLtextInfo->setText(tr("startTEXT"));
    connectControls();

    tabWidget->setTabText(0, tr("Options"));
    tabWidget->setCurrentIndex(0);
    tabWidget->setEnabled(false);

    // Tools: the hand tool's button is hidden but keeps its checked state.
    btnMoveTool->hide();
    btnMoveTool->setChecked(true);
    btnShowStroke->setChecked(true);
    maskingPenSize->setIntRange(1, brushTool.maxSize());
    maskingPenSize->setIntValue(brushTool.brushSize());
    // The hand tool was checked just above, so the pen options start hidden.
    grpToolOptions->setVisible(!btnMoveTool->isChecked());
    brushTool.setData(&dataUtils);
    signFontUnderline->hide();
    checkUndoRedo();

    giveSmallType();
    // The languageChanged connection reports later switches only, so the language already in force
    // is applied by hand.
    if (TavilApplication* app = tavilApp())
        setLang(app->language());
    stackedRight->setCurrentIndex(0);
    restoreTextureSettings();
    libList->setViewMode(QListView::IconMode);
    libList->setIconSize(QSize(112, 112));
    libList->setGridSize(QSize(112, 112));
    openTextureLibrary();
    restoreLibraryChoice();
    fillBlurCombos();
    comboPresets->setInsertPolicy(QComboBox::NoInsert);
    comboPresets->setEditable(false);
    // The defaults must come before the presets, because loadPresets overwrites them with the
    // current preset's values.
    SetDefaultParam();
    loadPresets();
    // Called directly because filling the combo boxes does not emit activated, the signal that
    // setBlurKind is connected to. These calls bring the blur page in line with the values just
    // loaded.
    setBlurMethod();
    setBlurKind();
    setUpSignature();
    connectViews();

    setBefore(true);
    menuBar = nullptr;
    configureMenu();
}

// The order matters. The form's widgets are children of the dialog and are deleted by the base
// class after this class's members, so whatever in them points to a member has to be cut here. The
// filter goes early so that no further event enters this object through it, and the worker has to
// end before dataUtils, which it works on, is destroyed.
PluginUI::~PluginUI()
{
    releaseFileDialog();
    closeTextureLibrary();
    qApp->removeEventFilter(this);
    if (filterThread.isRunning())
        filterThread.waitForRun();
    // Stored under the key the constructor reads, and while the window still has its final size
    // and place.
    if (TavilApplication* app = tavilApp())
        app->settings.setValue(QStringLiteral("geometry"), saveGeometry());
    savePresets();
    storeTextureSettings();
    // The tools are members of this class and the view outlives them, so the view must let go of
    // its tool first.
    mainView->SetTool(nullptr);
    // Undoes connectViews: the viewports were given the addresses of planes in dataUtils and of
    // the signature's decoration, which are about to be destroyed.
    mainView->MasterViewport()->DisconnectAll();
    // The view outlives this part of the window: no more re-placing of the signature.
    disconnect(mainView->MasterViewport(), nullptr, this, nullptr);
    if (Tavil::GPU::FastViewport* own = mainNavigator->OwnViewport())
        own->DisconnectAll();
    // Both printers are made on first use, so either may still be null here, which delete accepts.
    delete printer;
    delete pdfPrinter;
    // The dialog base hides the window after the members are gone, which
    // takes the focus from a field: its editing-finished signal must not
    // reach this half-destroyed window.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

// findChildren sees only buttons that exist at the time of the call, so this has to run after
// setupUi, and a push button created later needs the same treatment. Tool buttons are not
// QPushButtons and have no default state.
void PluginUI::takeEnterFromButtons()
{
    // A dialog clicks its default button on Enter, and the first auto-default
    // button becomes the default when it is shown: Enter in an option field
    // would press the preset's Save. Enter commits the field only.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// Centres first, then pulls a negative edge to 0 so that the title bar of an oversized window
// stays reachable. For 1000 x 800 on an available area of 1920 x 1040 at the origin, the centre is
// (959, 519) and the result (460, 120). A width of 2200 would put the left edge at -140, which
// becomes 0.
QPoint PluginUI::centredTopLeft(const QSize& size, const QRect& available)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(available.center());
    if (rect.left() < 0)
        rect.moveLeft(0);
    if (rect.top() < 0)
        rect.moveTop(0);
    return rect.topLeft();
}

// Uses the frame's size, title bar included, and the available area, which leaves out task bars
// and docks. When no screen is known the window is not moved.
void PluginUI::placeOnScreen()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where)
        move(centredTopLeft(frameGeometry().size(), where->availableGeometry()));
}

void PluginUI::giveButtonPictures()
{
    // Pairs a tool button with the name of its picture. A new button that should get its picture
    // the same way needs an entry here.
    const std::pair<QToolButton*, const char*> pictures[] = {
        {btnCancel, "7"},           {btnLang, "15"},          {btnHelp, "8"},
        {btnInfo, "6"},             {btnRun, "3"},            {btnOK, "9"},
        {btnFileLoad, "load-file"}, {btnFileSave, "save-file"}, {btnPrint, "printer"},
        {btnMoveTool, "move"},      {btnBluePen, "blue_pen"}, {btnRedPen, "red_pen"},
        {btnErasePen, "erase"},     {btnUndo, "undo"},        {btnRedo, "redo"},
        {btnShowStroke, "strokes_pen"}};
    for (const auto& [button, name] : pictures)
        Tavil::GUI::initButton(button, name);
}

void PluginUI::giveColours()
{
    for (QWidget* line : {line, line_2, line_3, line_4, line_5, line_6, line_7, line_8, line_9})
        setRoleColour(line, {QPalette::WindowText}, QColor(160, 160, 160));
    line_6->hide();
    // A pixmap brush repeats over the area it fills, so the small tile covers a tool bar of any
    // size.
    setRoleColour(ToolFrame, {QPalette::Window}, QBrush(toolBarTile()));
    setRoleColour(frameRight, {QPalette::Window, QPalette::Button}, QColor(225, 225, 225));
    setRoleColour(PLtextInfo, {QPalette::Window, QPalette::Button, QPalette::Base}, QColor(212, 208, 200));
}

// Gives the option controls their limits and has to run before giveStartValues. Where setRange
// takes four numbers, the whole-number ends are paired with two real ones, and the real pair may
// fall while the whole numbers rise: WatercolorBox runs from 0 to 50 against 0.12 to 0.0024.
// Swapping such a pair reverses the control.
void PluginUI::giveRanges()
{
    WatercolorBox->setRange(0, 50, 0.12, 0.0024);
    coal->setDoubleRange(1.0, 0.25);
    coal->setRange(0, 10, 0, 0);
    coal->setIntValue(0);
    Colorize->setRange(0, 100, 0.2, 0.7);
    DirXC->setIntRange(0, 180);
    if (TavilApplication* app = tavilApp())
        DirXC->setSteps(angleStep(app->settings));
    kL->setRange(1, 10, 7.0, 0.4);
    // The slider and the two spin boxes below share the limits 0 to 20. The slider feeds the boxes
    // through QSpinBox::setValue, which clamps, so a wider slider range would make the boxes show
    // other numbers than the slider.
    PenMinMax->setUserRange(0, 20);
    PenMinMax->setRealRange(0.0, 20.0);
    MinLenOfStroke->setRange(0, 20);
    MaxLenOfStroke->setRange(0, 20);
    dInt->setRange(1, 10, 1.0, 10.0);
    Midtones->setRange(1, 100, 1.3, 1.0);
    LevelOfHG->setRange(0, 100, 6000.0, 0.0);

    // The two ranges fit each other at one whole step per 0.1: the 499 steps from 1 to 500 span
    // the 49.9 from 0.1 to 50.0. Change both together.
    blurGaussRadius->setDoubleRange(0.1, 50.0, 1);
    blurGaussRadius->setIntRange(1, 500);
    blurMotionAngle->setIntRange(0, 180);
    blurMotionDistance->setIntRange(1, 300);
    blurRadialAmount->setIntRange(1, 300);

    // The single-precision 0.1, widened: 100% is exactly 1.0 as a float.
    faceTScale_2->setRange(10, 400, double(0.1f), 4.0);
    faceTScale_2->setSuffix(QStringLiteral("%"));
    faceBase_2->setRange(0, 150, 1.0, 0.0);
    faceDiff_2->setRange(0, 150, 0.0, 1.5);
    faceDegree_2->setRange(0, 40, 6.0, 0.0);
    faceDistortian_2->setRange(0, 50, 0.0, 40.0);

    signTextEdit->setMaxLength(200);
    signFontSize->setIntRange(10, 100);
    signFontStretch->setIntRange(50, 200);
    signGlowSize->setIntRange(0, 10);
    signForeground->setEmptyAllowed(false);
    signBackground->setEmptyAllowed(true);
}

// The controls' values before any preset: what a reset to the defaults gives.
void PluginUI::giveStartValues()
{
    // Raised while the code, not the user, sets the controls, and lowered at the end. A return
    // added in between would leave it raised.
    settingOptions = true;
    WatercolorBox->setIntValue(0);
    coal->setIntValue(0);
    Colorize->setIntValue(0);
    checkColorStrokes->setChecked(false);
    DirXC->setIntValue(45);
    kL->setIntValue(8);
    // Not connected yet: the slider and its spin boxes are set alike.
    PenMinMax->setRightUserValue(10);
    PenMinMax->setLeftUserValue(3);
    MaxLenOfStroke->setValue(10);
    MinLenOfStroke->setValue(3);
    dInt->setIntValue(5);
    Midtones->setIntValue(100);
    LevelOfHG->setIntValue(50);

    blurGaussRadius->setDoubleValue(10.0);
    blurMotionAngle->setIntValue(45);
    blurMotionDistance->setIntValue(30);
    blurRadialAmount->setIntValue(30);

    faceIsApply->setChecked(false);
    faceTScale_2->setIntValue(100);
    faceTMirror->setChecked(true);
    facePointS_2->setValue(QPointF(-0.55, -0.55));
    faceBase_2->setIntValue(90);
    faceDiff_2->setIntValue(120);
    faceDegree_2->setIntValue(27);
    faceDistortian_2->setIntValue(5);

    signIsApply->setChecked(false);
    signFontSize->setIntValue(32);
    signFontStretch->setIntValue(100);
    signGlowSize->setIntValue(5);
    signForeground->SetButtonColor(Qt::black);
    signBackground->SetButtonColor(Qt::white);
    settingOptions = false;
}

// The menu is filled from kLanguages. An entry only asks the application to switch; this window
// follows through the languageChanged signal connected in connectControls.
void PluginUI::buildLanguageMenu()
{
    languageMenu = new QMenu(this);
    for (const Language& language : kLanguages) {
        auto* action = new QAction(QIcon(QString::fromLatin1(language.flag)), QString::fromUtf8(language.name), this);
        // The lambda captures the code by value, because it runs long after the loop variable is
        // gone.
        const QString code = QString::fromLatin1(language.code);
        connect(action, &QAction::triggered, this, [code] {
            if (TavilApplication* app = tavilApp())
                app->switchLanguage(code);
        });
        languageMenu->addAction(action);
    }
    btnLang->setMenu(languageMenu);
    // With InstantPopup a press opens the menu at once, and the button has no click action of its
    // own.
    btnLang->setPopupMode(QToolButton::InstantPopup);
}

// Called once, after the start values are set; a second call would connect the signals again and
// run their slots twice. Where clicked or activated is used, only the user's action calls the
// slot; stateChanged, toggled and valueChanged also answer changes made by code.
void PluginUI::connectControls()
{
    // The slider drives the boxes here, and the boxes report back through PenMinValueChanged and
    // PenMaxValueChanged.
    connect(PenMinMax, &DualSlider::leftUserValueChanged, MinLenOfStroke, &QSpinBox::setValue);
    connect(PenMinMax, &DualSlider::rightUserValueChanged, MaxLenOfStroke, &QSpinBox::setValue);
    connect(PenMinMax, &DualSlider::doCalc, this, &PluginUI::showHintText);
    connect(MinLenOfStroke, &QSpinBox::valueChanged, this, &PluginUI::PenMinValueChanged);
    connect(MaxLenOfStroke, &QSpinBox::valueChanged, this, &PluginUI::PenMaxValueChanged);
    connect(Colorize, qOverload<double>(&TavilParam::valueChanged), this, &PluginUI::interpolate);
    if (TavilApplication* app = tavilApp())
        connect(app, &TavilApplication::languageChanged, this, &PluginUI::setLang);
    connect(btnInfo, &QToolButton::clicked, this, &PluginUI::showAbout);
    connect(btnHelp, &QToolButton::clicked, this, &PluginUI::showHelp);
    connect(btnRun, &QToolButton::clicked, this, &PluginUI::run);
    connect(btnFileLoad, &QToolButton::clicked, this, &PluginUI::my_btnFileLoad_clicked);
    connect(btnFileSave, &QToolButton::clicked, this, &PluginUI::my_btnFileSave_clicked);
    connect(btnPrint, &QToolButton::clicked, this, &PluginUI::my_btnPrint_clicked);
    connect(btnCancel, &QToolButton::clicked, this, &PluginUI::exitCancel);
    connect(btnBefore, &QPushButton::clicked, this, [this] { setBefore(); });
    connect(btnAfter, &QPushButton::clicked, this, [this] { setAfter(); });

    for (TavilParam* param : {DirXC, WatercolorBox, Midtones, dInt, kL, LevelOfHG, coal, Colorize})
        connect(param, qOverload<int>(&TavilParam::valueChanged), this, &PluginUI::my_optionValueChanged);
    // editingFinished instead of valueChanged: typing 15 does not report the 1 on the way. Since
    // setValue from the slider does not emit it either, the slider's own editingFinished is
    // connected as well.
    connect(MinLenOfStroke, &QSpinBox::editingFinished, this, &PluginUI::my_optionValueChanged);
    connect(MaxLenOfStroke, &QSpinBox::editingFinished, this, &PluginUI::my_optionValueChanged);
    connect(PenMinMax, &DualSlider::editingFinished, this, &PluginUI::my_optionValueChanged);
    connect(checkColorStrokes, &QCheckBox::stateChanged, this, &PluginUI::my_optionValueChanged);
    connect(faceIsApply, &QCheckBox::stateChanged, this, &PluginUI::my_optionValueChanged);

    connect(faceTexture_2, &TexturePrew::imageChanged, this, &PluginUI::my_surfaceValueChanged);
    for (TavilParam* param : {faceTScale_2, faceBase_2, faceDiff_2, faceDegree_2, faceDistortian_2})
        connect(param, qOverload<int>(&TavilParam::valueChanged), this, &PluginUI::my_surfaceValueChanged);
    // toggled fires for the button going off as well as for the one going on, so one change of
    // tiling calls the slot twice.
    for (QRadioButton* tiling : {faceTSimple, faceTMirror, faceTGenerate})
        connect(tiling, &QRadioButton::toggled, this, &PluginUI::my_surfaceValueChanged);
    connect(facePointS_2, &LightDir::valueChanged, this, &PluginUI::my_surfaceValueChanged);

    connect(tabWidget, &QTabWidget::currentChanged, this, &PluginUI::my_tabWidget_activated);
    connect(signIsApply, &QCheckBox::clicked, this, &PluginUI::my_signApplyChanged);
    connect(signFontFamily, &QComboBox::activated, this, &PluginUI::my_signFontFamily_activated);
    for (QToolButton* style : {signFontBold, signFontItalic, signFontUnderline})
        connect(style, &QToolButton::clicked, this, &PluginUI::my_signFontChanged);
    for (TavilParam* param : {signFontSize, signFontStretch, signGlowSize})
        connect(param, qOverload<int>(&TavilParam::valueChanged), this, &PluginUI::my_signFontChanged);
    connect(signTextEdit, &QLineEdit::editingFinished, this, &PluginUI::my_signFontChanged);
    connect(signForeground, &colorButton::valueChanged, this, &PluginUI::my_signFontChanged);
    connect(signBackground, &colorButton::valueChanged, this, &PluginUI::my_signFontChanged);
    // The explicit pair type lets the loop connect buttons and member functions from one table, so
    // the slots listed here must share the signature void(bool).
    const std::pair<QToolButton*, void (PluginUI::*)(bool)> placements[] = {
        {btnMove_1, &PluginUI::my_btnMove_1_clicked}, {btnMove_2, &PluginUI::my_btnMove_2_clicked},
        {btnMove_3, &PluginUI::my_btnMove_3_clicked}, {btnMove_4, &PluginUI::my_btnMove_4_clicked},
        {btnMove_6, &PluginUI::my_btnMove_6_clicked}, {btnMove_7, &PluginUI::my_btnMove_7_clicked},
        {btnMove_8, &PluginUI::my_btnMove_8_clicked}, {btnMove_9, &PluginUI::my_btnMove_9_clicked}};
    for (const auto& [button, slot] : placements)
        connect(button, &QToolButton::clicked, this, slot);

    connect(btnMoveTool, &QToolButton::clicked, this, &PluginUI::setToolMode1);
    connect(btnBluePen, &QToolButton::clicked, this, &PluginUI::setToolMode2);
    connect(btnRedPen, &QToolButton::clicked, this, &PluginUI::setToolMode3);
    connect(btnErasePen, &QToolButton::clicked, this, &PluginUI::setToolMode4);
    connect(btnShowStroke, &QToolButton::clicked, this, &PluginUI::setShowStroke);
    // The receiver is brushTool, not this window, so the destructor's final loop leaves this
    // connection alone; Qt removes it when brushTool is destroyed.
    connect(maskingPenSize, qOverload<int>(&TavilParam::valueChanged), &brushTool, &BrushTool::setBrushSize);
    connect(&brushTool, &BrushTool::sizesChanged, this, &PluginUI::setBrushSizes);
    connect(&brushTool, &BrushTool::strokeBegin, this, &PluginUI::turnStroke);
    connect(dataUtils.undoRedo.get(), &StrokesUndoRedo::canUndoChanged, this, &PluginUI::checkUndoRedo);
    connect(dataUtils.undoRedo.get(), &StrokesUndoRedo::canRedoChanged, this, &PluginUI::checkUndoRedo);
    connect(btnUndo, &QToolButton::clicked, this, &PluginUI::undo);
    connect(btnRedo, &QToolButton::clicked, this, &PluginUI::redo);
    connect(faceTexture_2, &TexturePrew::mouseDblClickEvent, this, &PluginUI::faceTexture_Dbl_clicked);
    connect(libList, &QListView::activated, this, &PluginUI::my_libList_activated);
    connect(comboBlurKind, &QComboBox::activated, this, &PluginUI::setBlurKind);
    connect(comboBlurOrder, &QComboBox::activated, this, &PluginUI::setBlurOrder);
    // The second connection of this box: the one to stateChanged above reports any change of the
    // option, while this one follows the user's clicks only.
    connect(checkColorStrokes, &QCheckBox::clicked, this, &PluginUI::setBlurOrder);
    connect(blurGrayLumbra, &QCheckBox::clicked, this, &PluginUI::setBlurGrayed);
    for (QRadioButton* method : {blurMethodGauss, blurMethodMotion, blurMethodRadial})
        connect(method, &QRadioButton::toggled, this, &PluginUI::setBlurMethod);
    connect(comboPresets, &QComboBox::activated, this, &PluginUI::my_comboPresets_changed);
    connect(savePreset, &QPushButton::clicked, this, &PluginUI::my_savePreset_clicked);
    connect(deletePreset, &QPushButton::clicked, this, &PluginUI::my_deletePreset_clicked);
    connect(resetParam, &QPushButton::clicked, this, &PluginUI::my_resetParam_clicked);
    connect(&previewTool, &Tavil::DataView::PreviewRectTool::effectRectChanged, this, &PluginUI::my_effectRectChanged);
    connect(Colorize, qOverload<int>(&TavilParam::valueChanged), this, &PluginUI::my_optionValueChanged);
}

void PluginUI::giveSmallType()
{
    tabWidget->setStyleSheet(QStringLiteral("* { font-size: 10px; }"));
    const QString small = QStringLiteral(
        "QLabel {font-size: 10px;}; QPushButton {font-size: 10px;}; QSpinBox{font-size: 10px;}; "
        "QRadioButton{font-size: 10px;} QCheckButton{font-size: 10px;} ");
    // This attribute has an effect on macOS only. The list type is spelled out because a braced
    // list of different widget classes has no common type to deduce.
    for (QWidget* widget : std::initializer_list<QWidget*>{MinLenOfStroke, MaxLenOfStroke, lbMinLenght, LbMaxLen})
        widget->setAttribute(Qt::WA_MacMiniSize);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             MinLenOfStroke, MaxLenOfStroke, lbMinLenght, LbMaxLen, WatercolorBox, coal, Colorize, DirXC, kL, dInt,
             Midtones, LevelOfHG, faceTScale_2, faceBase_2, faceDiff_2, faceDegree_2, faceDistortian_2,
             blurGaussRadius, savePreset, deletePreset, resetParam, blurMethodGauss, blurMethodMotion,
             blurMethodRadial, faceTSimple, faceTMirror, faceTGenerate, signIsApply, labelFontFore, labelFontBack})
        widget->setStyleSheet(small);
    // A copy of the window's font, so family and weight stay and only the size changes. The size
    // is in pixels and thus does not follow the screen's logical resolution.
    QFont font = this->font();
    font.setPixelSize(10);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             comboPresets, savePreset, deletePreset, resetParam, faceIsApply, checkColorStrokes, faceTSimple,
             faceTMirror, faceTGenerate, labelBlurKind, comboBlurKind, blurGrayLumbra, labelBlurOrder, comboBlurOrder,
             blurMethodGauss, blurMethodMotion, blurMethodRadial, labelMethod, blurRadialSpin, blurRadialZoom,
             signIsApply, labelFontFore, labelFontBack})
        widget->setFont(font);
    for (TavilParam* param : {blurMotionAngle, blurMotionDistance, blurRadialAmount, maskingPenSize})
        param->setFont(font);
}

// Clears each box first, so it can be called again without doubling the entries. The texts are
// translated at the moment of the call, while the number stored with an entry stays the same in
// every language. setCurrentIndex does not emit activated, so no blur slot runs from here.
void PluginUI::fillBlurCombos()
{
    comboBlurKind->clear();
    comboBlurKind->addItem(QCoreApplication::translate("comboBlurKind", "Lumbra"), 0);
    comboBlurKind->addItem(QCoreApplication::translate("comboBlurKind", "Lumbra & Photo"), 1);
    comboBlurKind->addItem(QCoreApplication::translate("comboBlurKind", "Lumbra & Blur"), 2);
    comboBlurKind->setCurrentIndex(0);
    comboBlurOrder->clear();
    comboBlurOrder->addItem(QCoreApplication::translate("comboBlurOrder", "Drawing on Blur"), 0);
    comboBlurOrder->addItem(QCoreApplication::translate("comboBlurOrder", "Blur Photo"), 1);
    comboBlurOrder->addItem(QCoreApplication::translate("comboBlurOrder", "Blur Lumbra"), 2);
    comboBlurOrder->setCurrentIndex(0);
}

// Gives both viewports the source, the result and the pencil strokes, in that order with
// InsertAfter; the signature goes to the main view only. What is passed are addresses of members,
// which is why the destructor disconnects the viewports again.
void PluginUI::connectViews()
{
    using Tavil::DataView::DrawEffect;
    Tavil::GPU::FastViewport* views[] = {mainView->MasterViewport(), mainNavigator->OwnViewport()};
    for (Tavil::GPU::FastViewport* view : views) {
        // Either viewport may be absent, the navigator's for instance, and is then skipped.
        if (!view)
            continue;
        view->Connect(&dataUtils.source, DrawEffect(0), 1.0f, Tavil::GPU::InsertAfter);
        view->Connect(&dataUtils.result, DrawEffect(0), 1.0f, Tavil::GPU::InsertAfter);
        view->Connect(&dataUtils.strokes, DrawEffect(2), 0.6f, Tavil::GPU::InsertAfter);
    }
    if (Tavil::GPU::FastViewport* master = mainView->MasterViewport()) {
        master->Connect(&sign.decoration, Tavil::GPU::InsertAfter);
        // The signature's place depends on zoom, position and size of the main viewport, so a
        // change of any of them has it worked out again.
        connect(master, &Tavil::GPU::FastViewport::ImageZoomed, this, &PluginUI::recalcSign);
        connect(master, &Tavil::GPU::FastViewport::ViewportMoved, this, &PluginUI::recalcSign);
        connect(master, &Tavil::GPU::FastViewport::ViewportSized, this, &PluginUI::recalcSign);
    }
    mainView->SetNavigator(mainNavigator);
    // Follows the state of btnShowStroke, which the constructor has to set before it calls this
    // method.
    for (Tavil::GPU::FastViewport* view : views)
        if (view)
            view->SetVisible(&dataUtils.strokes, btnShowStroke->isChecked(), true);
}

// False until a source with both a width and a height is there. The event filter uses it to decide
// whether a double click opens a file or counts as a press.
bool PluginUI::hasImage() const
{
    const Tavil::Detail::SizeT<int> size = dataUtils.source.size();
    return size.width > 0 && size.height > 0;
}

// Climbs the parent chain, so the view itself and anything nested inside it count. A null object
// gives false.
bool PluginUI::isInMainView(QObject* watched) const
{
    for (QObject* object = watched; object; object = object->parent())
        if (object == mainView)
            return true;
    return false;
}

// Returns true when the key was used, which keeps it from the focused widget. Ctrl combinations
// work wherever the focus is, so Ctrl+Z runs the window's undo even from a text field; plain keys
// count only inside the image view, so that typing a minus or pressing Tab in an option field
// keeps its usual meaning.
bool PluginUI::keyShortcut(QObject* watched, QKeyEvent* event)
{
    // The mask drops the keypad modifier, so plus and minus on the numeric keypad work like the
    // main keys.
    const Qt::KeyboardModifiers m =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Releases are refused because the filter passes them here too and each shortcut would
    // otherwise run twice; auto-repeat is refused so that a held key acts once.
    if (event->isAutoRepeat() || (m & (Qt::AltModifier | Qt::ShiftModifier)) || event->type() == QEvent::KeyRelease)
        return false;
    const int key = event->key();
    // The equals key counts as zoom in because on many keyboards plus shares that key and needs
    // Shift, which was refused above.
    const bool zoomIn = key == Qt::Key_Plus || key == Qt::Key_Equal;
    const bool zoomOut = key == Qt::Key_Minus || key == Qt::Key_Underscore;
    if (m == Qt::ControlModifier) {
        if (zoomIn)
            my_buttonZoomIn_clicked();
        else if (zoomOut)
            my_buttonZoomOut_clicked();
        else if (key == Qt::Key_Z)
            undo();
        else if (key == Qt::Key_Y)
            redo();
        else
            return false;
        return true;
    }
    if ((mainView && !isInMainView(watched)) || m != Qt::NoModifier)
        return false;
    // Takes Tab away from focus movement while the view has the focus, and shows the before view
    // if it is not the one showing.
    if (key == Qt::Key_Tab)
        setBefore(!btnBefore->isChecked());
    else if (zoomIn)
        my_buttonZoomIn_clicked();
    else if (zoomOut)
        my_buttonZoomOut_clicked();
    else
        return false;
    return true;
}

// Runs ahead of the receiving object; true swallows the event, false lets it go on. It is called
// for the whole application, so unrelated events must leave quickly with false.
bool PluginUI::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyShortcut(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
        if (!isInMainView(watched))
            return false;
        // An empty view offers the open dialog on a double click. Returning here also keeps that
        // click from switching the view of the image just loaded.
        if (!hasImage()) {
            my_btnFileLoad_clicked();
            return true;
        }
        // Qt sends a double click as press, release, double click, release. Treating the third as
        // a press keeps the switches in pairs.
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Switches on the press and again on the release, so the other picture shows while the
        // button is held. An active tool needs the mouse for itself, so then the event passes
        // through.
        if (isInMainView(watched) && !mainView->Tool() && hasImage()) {
            changeBeforeAfter();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void PluginUI::exitCancel()
{
    close();
}

// Does not call QDialog::closeEvent, because the base version calls reject(), which in this class
// leads back to close().
void PluginUI::closeEvent(QCloseEvent* event)
{
    if (closeQuest())
        event->accept();
    else
        event->ignore();
}

// QDialog::reject would hide the window without a close event and so skip the question.
void PluginUI::reject()
{
    // Escape and the quit item take the close button's road: one question.
    close();
}

void PluginUI::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

// Asks about a running worker first and about unsaved work second. A run already cancelled but not
// yet finished is not asked about again; if the window then closes, the destructor waits for the
// worker.
bool PluginUI::closeQuest()
{
    if (filterThread.isRunning()) {
        if (!filterThread.progressData().isCanceled()) {
            const int answer = WarningDlg::MsgBox(this, QCoreApplication::translate("Lumbra", "Interrupt image processing?"),
                                                  QCoreApplication::translate("Lumbra", "Warning"));
            if (answer == QMessageBox::Yes)
                filterThread.progressData().cancel();
            // Refuses the close for either answer. Yes only sets the cancel flag, and the worker
            // still needs time to notice it, so the user closes again afterwards.
            return false;
        }
    }
    if (!hasUnsavedWork())
        return true;
    switch (Tavil::GUI::askSaveChanges(this, currentFileName)) {
    case QMessageBox::Save:
        saveImage();
        return true;
    case QMessageBox::Cancel:
        return false;
    // Any answer other than Save and Cancel lets the window close with nothing written.
    default:
        return true;
    }
}

// Compares state ids instead of keeping a changed flag: when undo brings the live id back to the
// one remembered at the last load or save, the marks count as unchanged again.
bool PluginUI::marksChangedSinceSave() const
{
    return dataUtils.undoRedo->liveStateId() != savedMarksState;
}

// A result counts only once a run has produced one, so an image that was merely opened, with its
// marks untouched, closes without a question. Changed marks count even when the result itself is
// saved.
bool PluginUI::hasUnsavedWork() const
{
    return (processed && !saved) || marksChangedSinceSave();
}

// extern "C" keeps the symbol's name unmangled, and the visibility attribute keeps it exported
// even in a build that hides symbols by default.
extern "C" __attribute__((visibility("default"))) void ENTRYPOINT() {}
