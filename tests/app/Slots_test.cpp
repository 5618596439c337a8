// The window's meta-object (slots in order, access, defaults), the maker's
// web page, the help page and the About box.

#include "AppTestSupport.h"

#include "appframework/ModalDialogRunner.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

using AppTest::WindowTest;

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QString& scheme) : scheme(scheme)
    {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme); }

    QString scheme;
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

QStringList ownMethods(const QMetaObject& meta)
{
    QStringList methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        const char* access = m.access() == QMetaMethod::Public ? "public " : m.access() == QMetaMethod::Private ? "private " : "protected ";
        const char* kind = m.methodType() == QMetaMethod::Slot ? "" : "other ";
        methods.append(QLatin1String(access) + QLatin1String(kind) + QString::fromLatin1(m.methodSignature()));
    }
    return methods;
}

TEST(PluginUISlots, MetaObjectListsTheSlotsInOrder)
{
    // A slot with a default argument is listed twice: with and without it.
    const QStringList expected{
        "public setBefore(bool)", "public setBefore()", "public setAfter(bool)", "public setAfter()",
        "public changeBeforeAfter()", "public setLang(QString)", "public showAbout()", "public showHelp()",
        "public showHintText(QString)", "public PenMinValueChanged()", "public PenMaxValueChanged()",
        "public setBlurKind()", "public setBlurGrayed()", "public setBlurOrder()", "public setBlurMethod()",
        "public run()", "public exitCancel()", "public reject()", "public undo()", "public redo()",
        "public checkUndoRedo()", "public setToolMode1(bool)", "public setToolMode1()", "public setToolMode2(bool)",
        "public setToolMode2()", "public setToolMode3(bool)", "public setToolMode3()", "public setToolMode4(bool)",
        "public setToolMode4()", "public setShowStroke(bool)", "public turnStroke()",
        "public setBrushSizes(int,int,int)", "public configureMenu()", "public visitWWW()",
        "private my_btnFileLoad_clicked()", "private my_btnFileSave_clicked()", "private my_btnPrint_clicked()",
        "private saveChanges()", "private my_comboPresets_changed(int)", "private my_savePreset_clicked()",
        "private my_deletePreset_clicked()", "private my_resetParam_clicked()", "private my_tabWidget_activated(int)",
        "private my_optionValueChanged()", "private my_surfaceValueChanged()", "private my_effectRectChanged(QRect)",
        "private interpolate()", "private my_buttonZoomIn_clicked()", "private my_buttonZoomOut_clicked()",
        "private zoomFitToView()", "private zoomScaleToOne()", "private recalcPreview()",
        "private faceTexture_Dbl_clicked()", "private on_btnLibExit_clicked()", "private on_btnLibLoad_clicked()",
        "private my_libList_activated(QModelIndex)", "private recalcSign()", "private my_signApplyChanged()",
        "private my_signFontFamily_activated(int)", "private my_signFontChanged()", "private my_signLocationChanged()",
        "private my_btnMove_1_clicked(bool)", "private my_btnMove_2_clicked(bool)", "private my_btnMove_3_clicked(bool)",
        "private my_btnMove_4_clicked(bool)", "private my_btnMove_6_clicked(bool)", "private my_btnMove_7_clicked(bool)",
        "private my_btnMove_8_clicked(bool)", "private my_btnMove_9_clicked(bool)"};
    const QMetaObject& meta = PluginUI::staticMetaObject;
    EXPECT_STREQ(meta.className(), "PluginUI");
    EXPECT_EQ(meta.superClass(), &QDialog::staticMetaObject);
    EXPECT_EQ(ownMethods(meta), expected);
    // No signals and no properties of its own.
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
    // The variant without the argument is the clone that passes true.
    const int clone = meta.indexOfSlot("setAfter()");
    ASSERT_GE(clone, 0);
    EXPECT_TRUE(meta.method(clone).attributes() & QMetaMethod::Cloned);
}

class Slots : public WindowTest {};

TEST_F(Slots, SlotsWithDefaultsAndEmptyOnes)
{
    PluginUI& w = make();
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setAfter"));
    EXPECT_TRUE(w.btnAfter->isChecked());
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setAfter", Q_ARG(bool, false)));
    EXPECT_TRUE(w.btnBefore->isChecked());
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setBefore", Q_ARG(bool, false)));
    EXPECT_TRUE(w.btnAfter->isChecked());
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setBefore"));
    EXPECT_TRUE(w.btnBefore->isChecked());

    const QString hint = w.PLtextInfo->toHtml();
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "saveChanges"));
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "recalcPreview"));
    EXPECT_EQ(w.PLtextInfo->toHtml(), hint);
    EXPECT_TRUE(w.btnBefore->isChecked());
}

struct WebPageCase
{
    const char* setting;
    const char* opened;
};

TEST(WebPage, AddressFromTheSettingWithTheReferrer)
{
    const WebPageCase cases[] = {
        {"https://lumbra.org/", "https://lumbra.org/?ref=8bf"},
        {"http://example.com/page?x=1", "http://example.com/page?x=1&ref=8bf"},
        {"https://example.com/?ref=old", "https://example.com/?ref=8bf"},
        // Only a web page is opened: other schemes and garbage give the default.
        {"file:///etc/passwd", "https://lumbra.org/?ref=8bf"},
        {"javascript:alert(1)", "https://lumbra.org/?ref=8bf"},
        {"/usr/bin/xterm", "https://lumbra.org/?ref=8bf"},
        {"", "https://lumbra.org/?ref=8bf"},
    };
    for (const WebPageCase& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(PluginUI::webPageUrl(QLatin1String(c.setting)).toString(), QLatin1String(c.opened));
    }
}

TEST_F(Slots, VisitWWWHandsThePageToTheLauncher)
{
    settings().setValue(QStringLiteral("WebPageURL"), QStringLiteral("https://example.org/lumbra"));
    PluginUI& w = make();
    UrlCatcher catcher(QStringLiteral("https"));
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "visitWWW"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first().toString(), QStringLiteral("https://example.org/lumbra?ref=8bf"));
}

// Local links of a staged page: relative paths that must exist.
QStringList brokenLocalLinks(const QString& page)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {page};
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"#?]+)[^"]*")re"));
    QStringList broken;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (target.contains(QLatin1Char(':')))
            continue; // a web address or mail link
        if (!QFileInfo::exists(QFileInfo(page).dir().filePath(target)))
            broken.append(target);
    }
    return broken;
}

TEST_F(Slots, ShowHelpOpensTheStagedPage)
{
    PluginUI& w = make();
    UrlCatcher catcher(QStringLiteral("file"));
    w.btnHelp->click();
    ASSERT_EQ(catcher.urls.size(), 1);
    const QString page = QStringLiteral(LUMBRA_STAGED_SHARE "/help/index.html");
    EXPECT_EQ(catcher.urls.first(), QUrl::fromLocalFile(QDir::cleanPath(page)));
    if (!QFileInfo::exists(page))
        GTEST_SKIP() << "no help pages staged in this build";
    for (const QString& html : QDir(QFileInfo(page).path()).entryList({QStringLiteral("*.html")}))
        EXPECT_EQ(brokenLocalLinks(QFileInfo(page).dir().filePath(html)), QStringList()) << qPrintable(html);
}

// A handler the toolkit cannot call: the desktop opens nothing, as on a
// system without a web browser.
class NoBrowser : public QObject
{
    Q_OBJECT

public:
    NoBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "noSuchSlot"); }
    ~NoBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
};

TEST_F(Slots, HelpWithoutABrowserNamesTheHelpFile)
{
    PluginUI& w = make();
    QStringList boxes;
    auto previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            boxes.append(box->text());
        return int(QMessageBox::Ok);
    });
    {
        NoBrowser none;
        w.btnHelp->click();
    }
    {
        UrlCatcher browser(QStringLiteral("file"));
        w.btnHelp->click();
        EXPECT_EQ(browser.urls.size(), 1);
    }
    Tavil::GUI::setModalDialogRunner(std::move(previous));
    const QString page = QDir::cleanPath(QStringLiteral(LUMBRA_STAGED_SHARE "/help/index.html"));
    ASSERT_EQ(boxes.size(), 1) << "only without a browser";
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("No web browser could be started to show the help.")))
        << qPrintable(boxes.first());
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("\n") + QDir::toNativeSeparators(page))) << qPrintable(boxes.first());
}

class KeyCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int keys = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        return QWidget::event(e);
    }
};

TEST_F(Slots, AboutBoxShowsWithTheShortcutsOff)
{
    PluginUI& w = make();
    auto* probe = new KeyCounter(w.mainView);
    QStringList shown;
    int keysDuringDialog = -1;
    auto previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
        shown.append(QString::fromLatin1(dialog.metaObject()->className()));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(probe, &tab);
        keysDuringDialog = probe->keys;
        return 0;
    });
    w.btnInfo->click();
    Tavil::GUI::setModalDialogRunner(std::move(previous));
    EXPECT_EQ(shown, QStringList{QStringLiteral("AboutDlg")});
    EXPECT_EQ(keysDuringDialog, 1); // the window's filter was off
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(probe, &tab);
    EXPECT_EQ(probe->keys, 1); // and is back
}

} // namespace

#include "Slots_test.moc"
