// The window's meta-object (the slots reached by name, with their access
// and defaults), the maker's web page, the help page and the About box.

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

// Takes over one address scheme for as long as it lives: addresses of that scheme which the
// program passes to QDesktopServices arrive in open() instead of starting a real application. The
// handler table is shared by the whole process and holds one handler per scheme, so two catchers
// for the same scheme must not overlap.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QString& scheme) : scheme(scheme)
    {
        // The slot is found by its name when an address is opened, so renaming open() or dropping
        // Q_OBJECT would still compile but catch nothing.
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Without this the table would keep an entry for a destroyed object, and later tests would no
    // longer reach the default handling.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme); }

    QString scheme;
    // In order of arrival, repeats included, so a size of 1 shows that the page was opened exactly
    // once.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// One expected row of the meta-object. The signature has to be in normalized form, without spaces,
// parameter names or const references, because the lookup compares text.
struct SlotByName
{
    const char* signature;
    QMetaMethod::Access access;
    bool clone; // the variant of a slot with a default argument that passes it
};

TEST(PluginUISlots, SlotsReachedByNameExistWithTheirAccess)
{
    // Reached by name, where the compiler cannot check it: the form's
    // connections by object name (on_<widget>_<signal>), and the tests and
    // benchmarks that invoke slots through the meta-object.
    const SlotByName byName[] = {
        {"on_btnLibExit_clicked()", QMetaMethod::Private, false},
        {"on_btnLibLoad_clicked()", QMetaMethod::Private, false},
        {"setBefore(bool)", QMetaMethod::Public, false},
        {"setBefore()", QMetaMethod::Public, true},
        {"setAfter(bool)", QMetaMethod::Public, false},
        {"setAfter()", QMetaMethod::Public, true},
        {"visitWWW()", QMetaMethod::Public, false},
        {"saveChanges()", QMetaMethod::Private, false},
        {"recalcPreview()", QMetaMethod::Private, false},
        {"interpolate()", QMetaMethod::Private, false},
        {"zoomFitToView()", QMetaMethod::Private, false},
        {"my_btnFileSave_clicked()", QMetaMethod::Private, false},
        {"my_btnPrint_clicked()", QMetaMethod::Private, false},
        {"my_comboPresets_changed(int)", QMetaMethod::Private, false},
        {"my_deletePreset_clicked()", QMetaMethod::Private, false},
        {"my_effectRectChanged(QRect)", QMetaMethod::Private, false},
        {"my_btnMove_1_clicked(bool)", QMetaMethod::Private, false},
        {"my_btnMove_2_clicked(bool)", QMetaMethod::Private, false},
        {"my_btnMove_3_clicked(bool)", QMetaMethod::Private, false},
        {"my_btnMove_4_clicked(bool)", QMetaMethod::Private, false},
        {"my_btnMove_6_clicked(bool)", QMetaMethod::Private, false},
        {"my_btnMove_7_clicked(bool)", QMetaMethod::Private, false},
        {"my_btnMove_8_clicked(bool)", QMetaMethod::Private, false},
        {"my_btnMove_9_clicked(bool)", QMetaMethod::Private, false},
    };
    // The static meta-object is enough here, so no window has to be made.
    const QMetaObject& meta = PluginUI::staticMetaObject;
    EXPECT_STREQ(meta.className(), "PluginUI");
    EXPECT_EQ(meta.superClass(), &QDialog::staticMetaObject);
    for (const SlotByName& slot : byName) {
        SCOPED_TRACE(slot.signature);
        const int index = meta.indexOfSlot(slot.signature);
        // The lookup also searches the base classes and gives -1 for an unknown name. Methods
        // declared by the window itself start at methodOffset(), so this one comparison rejects
        // both missing and inherited slots. It must stop the test, as the index is used next.
        ASSERT_GE(index, meta.methodOffset()) << "a slot of the window itself";
        const QMetaMethod method = meta.method(index);
        EXPECT_EQ(method.methodType(), QMetaMethod::Slot);
        EXPECT_EQ(method.access(), slot.access);
        // For a default argument the meta-object lists a second, shorter method marked as cloned:
        // setBefore() carries the mark, setBefore(bool) does not.
        EXPECT_EQ(bool(method.attributes() & QMetaMethod::Cloned), slot.clone);
    }
    // No signals and no properties of its own.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        EXPECT_NE(meta.method(i).methodType(), QMetaMethod::Signal) << meta.method(i).methodSignature().constData();
    // The offset is the number of inherited properties, so equality means that none were added.
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
}

class Slots : public WindowTest {};

TEST_F(Slots, SlotsWithDefaultsAndEmptyOnes)
{
    PluginUI& w = make();
    // Called without an argument, this runs the cloned slot and so checks the default value
    // itself. The next three calls each flip the view that the previous one left, so their order
    // matters.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setAfter"));
    EXPECT_TRUE(w.btnAfter->isChecked());
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setAfter", Q_ARG(bool, false)));
    EXPECT_TRUE(w.btnBefore->isChecked());
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setBefore", Q_ARG(bool, false)));
    EXPECT_TRUE(w.btnAfter->isChecked());
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setBefore"));
    EXPECT_TRUE(w.btnBefore->isChecked());

    // Taken before the two calls below, which run with no picture opened and must leave both the
    // text and the Before view as they were.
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
    // An existing query is kept and extended with "&", while an old ref value is replaced:
    // "?ref=old" becomes "?ref=8bf", not a second ref.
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
    // Stored before the window is made, so the check holds whether the setting is read at
    // construction or at the call.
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
    // An unreadable page reports itself, so it cannot pass for a page without broken links.
    if (!file.open(QIODevice::ReadOnly))
        return {page};
    const QString html = QString::fromUtf8(file.readAll());
    // The capture ends at a quote, "#" or "?", so "a.html#top" gives "a.html". A bare "#top"
    // leaves nothing to capture and is not matched. Only values in double quotes are found.
    static const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"#?]+)[^"]*")re"));
    QStringList broken;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (target.contains(QLatin1Char(':')))
            continue; // a web address or mail link
        // Resolved against the folder of the page, as a browser does, not against the working
        // directory.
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
    // Checked before the skip below, so the address is tested even in a build without help pages.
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
    // Registering does not check the name. The call fails only when an address is opened, and that
    // failure is what the window gets to see.
    NoBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "noSuchSlot"); }
    ~NoBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
};

TEST_F(Slots, HelpWithoutABrowserNamesTheHelpFile)
{
    PluginUI& w = make();
    QStringList boxes;
    // Stands in for running a dialog, which would otherwise wait for a user. It notes the text of
    // message boxes and answers at once.
    auto previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            boxes.append(box->text());
        return int(QMessageBox::Ok);
    });
    {
        // Both handlers claim the "file" scheme, so each gets its own block and the first is gone
        // before the second registers.
        NoBrowser none;
        w.btnHelp->click();
    }
    {
        UrlCatcher browser(QStringLiteral("file"));
        w.btnHelp->click();
        EXPECT_EQ(browser.urls.size(), 1);
    }
    // The runner holds references to locals of this test, so it has to be replaced before they go.
    // The checks above are EXPECTs, which do not return early and skip this line.
    Tavil::GUI::setModalDialogRunner(std::move(previous));
    const QString page = QDir::cleanPath(QStringLiteral(LUMBRA_STAGED_SHARE "/help/index.html"));
    // Two clicks but one box: the second click reached the catcher.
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
    // Event filters run before event(), so a key swallowed by a filter is not counted. Counting
    // here rather than in keyPressEvent() also catches Tab, which QWidget may use up for moving
    // the focus.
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
    // Placed inside the window's main view and owned by it, so it needs no delete.
    auto* probe = new KeyCounter(w.mainView);
    QStringList shown;
    // Stays -1 if no dialog is run, which differs from a dialog during which no key arrived (0).
    int keysDuringDialog = -1;
    auto previous = Tavil::GUI::setModalDialogRunner([&](QDialog& dialog) {
        shown.append(QString::fromLatin1(dialog.metaObject()->className()));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Delivered before the call returns, so the count can be read on the next line.
        QApplication::sendEvent(probe, &tab);
        keysDuringDialog = probe->keys;
        return 0;
    });
    w.btnInfo->click();
    Tavil::GUI::setModalDialogRunner(std::move(previous));
    EXPECT_EQ(shown, QStringList{QStringLiteral("AboutDlg")});
    EXPECT_EQ(keysDuringDialog, 1); // the window's filter was off
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The same key again: had the filter stayed off, the count would now be 2.
    QApplication::sendEvent(probe, &tab);
    EXPECT_EQ(probe->keys, 1); // and is back
}

} // namespace

#include "Slots_test.moc"
