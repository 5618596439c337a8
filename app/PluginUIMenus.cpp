// Menus, language, style sheets, help, About and the maker's web page.
#include "app/PluginUI.h"

#include "app/ResourceFolder.h"
#include "appframework/AboutDlg.h"
#include "appframework/AppVars.h"
#include "appframework/LaunchUrl.h"
#include "appframework/ModalDialogRunner.h"
#include "appframework/TavilApplication.h"

#include <QDir>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrlQuery>

namespace {

const char kWebPageKey[] = "WebPageURL";
const char kDefaultWebPage[] = "https://lumbra.org/";

// The frame text lands in the middle of a rule, directly before the font size. It must therefore
// end its last declaration with a semicolon, or the two would run together.
QString groupStyle(const char* frame)
{
    return QStringLiteral("QGroupBox {font-weight: bold; %1 font-size: 10px;}"
                          "QGroupBox::title {color: #33D;subcontrol-origin: border;subcontrol-position: top left;"
                          "top: -8px;left: 8px;background-color: none;margin-left: 3px;margin-right: 3px; "
                          "font-size: 10px;}QGroupBox * { font-weight: normal; }")
        .arg(QLatin1String(frame));
}

} // namespace

// Builds the whole bar anew. Save and print entries copy the enabled state of their buttons at
// this moment and do not follow later changes, which is why loading and saving call this when they
// finish.
void PluginUI::configureMenu()
{
    // The menus are children of the bar and go with it, so fileMenu, runMenu and helpMenu are
    // invalid until they are set again below. On the first call the pointer is null and the delete
    // does nothing.
    delete menuBar;
    menuBar = new QMenuBar(this);
    // On a dialog the layout must place the bar, or it covers the tool bar.
    layout()->setMenuBar(menuBar);
    // Shown now: the layout would otherwise show it only in a later event
    // round and meanwhile place the tool bar where the bar belongs, so a
    // click on Run right after a load would land beside the button.
    menuBar->show();

    fileMenu = menuBar->addMenu(tr("&File"));
    QAction* open = fileMenu->addAction(tr("&Open"), QKeySequence::Open, this, &PluginUI::my_btnFileLoad_clicked);
    Q_UNUSED(open);
    QAction* save = fileMenu->addAction(tr("&Save"), QKeySequence::Save, this, &PluginUI::my_btnFileSave_clicked);
    save->setEnabled(btnFileSave->isEnabled());
    QAction* print = fileMenu->addAction(tr("&Print"), QKeySequence::Print, this, &PluginUI::my_btnPrint_clicked);
    print->setEnabled(btnPrint->isEnabled());
    // Print goes to the printer when there is one; this keeps it as a PDF file.
    QAction* printToPdf = fileMenu->addAction(tr("Print to PDF &File..."), this, &PluginUI::printToPdfFile);
    printToPdf->setEnabled(btnPrint->isEnabled());

    runMenu = menuBar->addMenu(tr("&Run"));
    runMenu->addAction(tr("&Run"), QKeySequence(Qt::CTRL | Qt::Key_R), this, &PluginUI::run);

    helpMenu = menuBar->addMenu(tr("&Help"));
    helpMenu->addAction(tr("Lumbra &Help"), QKeySequence::HelpContents, this, &PluginUI::showHelp);
    helpMenu->addAction(tr("TAVIL web-site"), this, &PluginUI::visitWWW);
    QAction* about = helpMenu->addAction(tr("About &Lumbra"), this, &PluginUI::showAbout);
    // On macOS the role moves this entry to the application menu, whatever its translated text
    // says. The quit entry below gets its role for the same reason.
    about->setMenuRole(QAction::AboutRole);

    QAction* quit = fileMenu->addAction(tr("Quit TAVIL Lumbra"), this, &PluginUI::reject);
    quit->setMenuRole(QAction::QuitRole);
}

// Puts the texts of the current translation into the window. retranslateUi comes first because it
// resets the form's own texts, and everything set by code below would be lost if it ran later. An
// empty code changes nothing.
void PluginUI::setLang(const QString& code)
{
    if (code.isEmpty())
        return;
    retranslateUi(this);
    QString shown = code.toUpper();
    // Only the button's caption is adapted: "sp" shows as "ES" and "de" as "DE", while
    // currentLanguage keeps the code as it was passed.
    if (shown == QLatin1String("SP"))
        shown = QStringLiteral("ES");
    btnLang->setText(shown);
    PLtextInfo->setHtml(tr("startTEXT"));
    setWindowTitle(QStringLiteral("TAVIL %1 v.%2").arg(Tavil::AppVars::applicationName(),
                                                      Tavil::AppVars::applicationVersion()));
    tabWidget->setTabText(0, tr("Options"));
    tabWidget->setStatusTip(tr("Hint_Lumbra"));

    static const char* const kinds[] = {"Lumbra", "Lumbra & Photo", "Lumbra & Blur"};
    static const char* const orders[] = {"Drawing on Blur", "Blur Photo", "Blur Lumbra"};
    // Texts are matched to entries by row, so the order of the arrays must be that of the combo
    // boxes. The second bound keeps the index within the three texts.
    for (int i = 0; i < comboBlurKind->count() && i < 3; ++i)
        comboBlurKind->setItemText(i, QCoreApplication::translate("comboBlurKind", kinds[i]));
    for (int i = 0; i < comboBlurOrder->count() && i < 3; ++i)
        comboBlurOrder->setItemText(i, QCoreApplication::translate("comboBlurOrder", orders[i]));

    // Kind 0 keeps the texts the form has just set. Kind 2 names the second pen as the green
    // pencil, and other kinds name it as the excluded stroke.
    const int kind = comboBlurKind->currentData().toInt();
    if (kind != 0) {
        const bool green = kind == 2;
        btnRedPen->setStatusTip(QCoreApplication::translate(
            "PluginUIClass", green ? "BTN_MASK_GREENPEN_HINT" : "BTN_MASK_REDPEN_HINT"));
        btnRedPen->setToolTip(QCoreApplication::translate("PluginUIClass", green ? "Green Pencil" : "Excluded Stroke"));
    }
    // The size label repeats the tool tip of the checked pen, so this has to follow the tool tip
    // changes above. The search ends at the first checked pen, and an empty tool tip leaves the
    // label alone.
    for (QToolButton* pen : {btnBluePen, btnRedPen, btnErasePen}) {
        if (pen->isChecked()) {
            if (!pen->toolTip().isEmpty())
                maskingPenSize->setText(pen->toolTip());
            break;
        }
    }
    currentLanguage = code;
    setStyleSheets();
    // The form's texts replaced the after caption of a shown result.
    if (processed)
        btnAfter->setText(afterCaption());
    // The menus were built with the texts of the language before.
    if (menuBar)
        configureMenu();
}

// Gives groups of boxes a common frame and sets small fonts and fixed sizes. setLang calls this
// after the form's texts are renewed.
void PluginUI::setStyleSheets()
{
    const QString a = groupStyle("padding-top: 7px; border-color: #999; border-width: 1px; border-radius: 5px; "
                                 "margin-top: 10px; border-style: solid; padding-right: 1px; padding-bottom: 8px;")
                      + QLatin1Char(';');
    const QString b = groupStyle("padding-top: 0px; border-color: #999; border-width: 1px; border-radius: 5px; "
                                 "margin-top: 8px; border-style: solid; padding-right: 1px; padding-bottom: 5px;")
                      + QLatin1Char(';');
    const QString c = groupStyle("padding-top: 7px; border-color: #999; border-width: 1px; border-radius: 5px; "
                                 "margin-top: 8px; border-style: solid; padding-right: -8px;")
                      + QLatin1Char(';');
    const QString d = groupStyle("padding-top: 7px; border-color: #999; border-width: 1px; border-radius: 5px; "
                                 "margin-top: 10px; border-style: solid; ");
    for (QWidget* box : {UnderlayerBox, signFontBox, signLocalBox, signTextBox})
        box->setStyleSheet(a);
    for (QWidget* box : {EffectsBlock, blurMethodBox, blurGaussBox, blurMotionBox, blurRadialBox})
        box->setStyleSheet(b);
    for (QWidget* box : {TextureBox, ParamBlockGrop})
        box->setStyleSheet(c);
    for (QWidget* box : {presetBlock, grpToolOptions})
        box->setStyleSheet(d);
    // Naming the element type lets pointers to different widget classes stand in one list.
    for (QWidget* box : std::initializer_list<QWidget*>{faceIsApply, checkColorStrokes, faceTSimple, faceTMirror, faceTGenerate})
        box->setStyleSheet(QStringLiteral("QCheckBox { font-size: 10px; }"));
    for (QPushButton* button : {savePreset, deletePreset, resetParam}) {
        button->setStyleSheet(QStringLiteral("QPushButton { font-size: 10px; }"));
        button->setFixedHeight(32);
    }
    comboPresets->setStyleSheet(QStringLiteral("QComboBox { font-size: 10px; }"));
    // Setting a button's text replaces its shortcut with the one marked in the text, or clears it.
    // It is therefore set here, after retranslateUi has run.
    btnCancel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    MinLenOfStroke->setFixedWidth(60);
    MaxLenOfStroke->setFixedWidth(60);
}

void PluginUI::showHelp()
{
    const QString page = Lumbra::resourcePath(QStringLiteral("help/index.html"));
    if (Tavil::MyLaunchURL(QUrl::fromLocalFile(page)))
        return;
    // No browser on this desktop: the user can still open the page by hand.
    qWarning("no program could open the help page %s\n", qUtf8Printable(page));
    QMessageBox box(QMessageBox::Information, tr("Help"),
                    tr("No web browser could be started to show the help. Open this file in a web browser:\n%1")
                        .arg(QDir::toNativeSeparators(page)),
                    QMessageBox::Ok, this);
    // Lets the user copy the path out of the message.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    Tavil::GUI::runModal(box);
}

void PluginUI::showAbout()
{
    // The window does not filter application events while the About dialog is open. Installing the
    // filter again afterwards puts it ahead of filters installed earlier, as Qt calls the newest
    // first.
    qApp->removeEventFilter(this);
    showAboutDialog(this);
    qApp->installEventFilter(this);
}

// Turns the configured text into the address to open. Unusable text gives the default page, and
// either one gets a single ref item: a query of "ref=a&x=1" becomes "x=1&ref=8bf".
QUrl PluginUI::webPageUrl(const QString& address)
{
    // Strict mode makes a malformed address invalid instead of having Qt repair it, so it ends at
    // the default page.
    QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The setting is text anyone may edit: only a web page is handed on.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        url = QUrl(QString::fromLatin1(kDefaultWebPage));
    QUrlQuery query(url);
    // addQueryItem appends without replacing, so a ref already in the address would otherwise
    // appear twice.
    query.removeAllQueryItems(QStringLiteral("ref"));
    query.addQueryItem(QStringLiteral("ref"), QStringLiteral("8bf"));
    url.setQuery(query);
    return url;
}

void PluginUI::visitWWW()
{
    QString address = QString::fromLatin1(kDefaultWebPage);
    // The default is passed along for a missing key. An entry that exists but is empty comes
    // through as empty text, and webPageUrl then falls back to the default.
    if (auto* app = qobject_cast<TavilApplication*>(QCoreApplication::instance()))
        address = app->settings.value(QLatin1String(kWebPageKey), address).toString();
    Tavil::MyLaunchURL(webPageUrl(address));
}
