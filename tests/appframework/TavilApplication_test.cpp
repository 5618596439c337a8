/*
 * Runs the application object against a settings file on disk and the translation files in its
 * resources, and checks which language it ends up in, what it stores and what it reports. A test
 * builds an AppRun, or a TestHome plus a TavilApplication where the settings path is blocked, acts
 * on it, and reads the outcome back through Qt: translated texts, a second QSettings object,
 * signal spies or the file itself. The build-text tests need just the registered resources. The
 * settings path and the resource registrations outlive a single test, so the tests that block the
 * path or unregister a bundle undo that at their end.
 */
#include "appframework/AppVars.h"
#include "appframework/TavilApplication.h"
#include "resources/ProductResources.h"

#include "AppRun.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Returns the source text itself when no installed translator knows it, so an English result below
// can mean "not translated" as well as "English".
QString tr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

QString failedLoad(const char* file)
{
    return QStringLiteral("Error loading translation: :/translate/Translations/") + QLatin1String(file);
}

QString storedLangNo()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TAVIL"), QStringLiteral("Lumbra"));
    return store.value(QStringLiteral("LangNo"), QStringLiteral("<none>")).toString();
}

struct StartCase
{
    // No value stands for a missing key, which is a different start from a stored empty text: the
    // first gives "en", the second switches nothing.
    std::optional<QString> stored;
    QString language;          // current language after the start (null: no switch)
    QString storedAfter;       // "LangNo" after the start
    QStringList failures;      // critical lines, in order
    QString continueText;      // the framework's text in that language
    QString yesText;           // a base-module text of the toolkit
    QString productText;       // the product's text
};

TEST(TavilApplication, StartsInTheStoredLanguage)
{
    const QString yes = QStringLiteral("&Yes");
    const QString texture = QStringLiteral("Select a texture image");
    // Stored digits are turned into letter codes ("3" gives "sp", "7" gives "jp"; "0", "8" and "9"
    // give "en"), and letters are lowered ("DE" gives "de"). The resolved code is what gets
    // written back. Three files load independently, so "sp" misses the toolkit's text but still
    // has the other two in Spanish. An unknown code such as "xx" is kept and stored although all
    // three loads fail.
    const StartCase cases[] = {
        {std::nullopt, QStringLiteral("en"), QStringLiteral("en"), {}, QStringLiteral("Continue"), yes, texture},
        {QStringLiteral("DE"), QStringLiteral("de"), QStringLiteral("de"), {}, QStringLiteral("Weiter"),
         QStringLiteral("&Ja"), QString::fromUtf8("Texturbild ausw\xC3\xA4hlen")},
        {QStringLiteral("3"), QStringLiteral("sp"), QStringLiteral("sp"), {failedLoad("qt_sp.qm")},
         QStringLiteral("Continuar"), yes, QStringLiteral("Seleccionar una imagen de textura")},
        {QStringLiteral("0"), QStringLiteral("en"), QStringLiteral("en"), {}, QStringLiteral("Continue"), yes, texture},
        {QStringLiteral("8"), QStringLiteral("en"), QStringLiteral("en"), {}, QStringLiteral("Continue"), yes, texture},
        {QStringLiteral("9"), QStringLiteral("en"), QStringLiteral("en"), {}, QStringLiteral("Continue"), yes, texture},
        {QStringLiteral("7"), QStringLiteral("jp"), QStringLiteral("jp"), {}, QString::fromUtf8("\xE7\xB6\x9A\xE8\xA1\x8C"),
         QString::fromUtf8("\xE3\x81\xAF\xE3\x81\x84(&Y)"), QString::fromUtf8("\xE3\x83\x86\xE3\x82\xAF\xE3\x82\xB9\xE3\x83\x81\xE3\x83\xA3\xE7\x94\xBB\xE5\x83\x8F\xE3\x82\x92\xE9\x81\xB8\xE6\x8A\x9E")},
        {QStringLiteral("pt"), QStringLiteral("pt"), QStringLiteral("pt"), {}, QStringLiteral("Continuar"),
         QStringLiteral("&Sim"), QStringLiteral("Selecionar uma imagem de textura")},
        {QStringLiteral("it"), QStringLiteral("it"), QStringLiteral("it"), {failedLoad("qt_it.qm")},
         QStringLiteral("Continua"), yes, QStringLiteral("Seleziona un'immagine di texture")},
        {QStringLiteral("xx"), QStringLiteral("xx"), QStringLiteral("xx"),
         {failedLoad("qt_xx.qm"), failedLoad("tavillib_xx.qm"), failedLoad("lumbra_xx.qm")},
         QStringLiteral("Continue"), yes, texture},
        // The empty code equals the null current language: nothing happens.
        {QString(QLatin1String("")), QString(), QString(QLatin1String("")), {}, QStringLiteral("Continue"), yes, texture},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE((c.stored ? *c.stored : QStringLiteral("<none>")).toStdString());
        // Built inside the loop so that it is destroyed before the next case: Qt allows one
        // application object at a time.
        AppRun run(c.stored);
        EXPECT_EQ(run.app().language(), c.language);
        // A null and an empty QString compare equal, so the line above cannot tell them apart;
        // this one can.
        EXPECT_EQ(run.app().language().isNull(), c.language.isNull());
        EXPECT_EQ(storedLangNo(), c.storedAfter);
        // Compares the whole list, so an extra message or another load order fails too.
        EXPECT_EQ(run.criticalMessages(), c.failures);
        EXPECT_EQ(tr("AboutDlg", "Continue"), c.continueText);
        EXPECT_EQ(tr("QPlatformTheme", "&Yes"), c.yesText);
        EXPECT_EQ(tr("Lumbra", "Select a texture image"), c.productText);
    }
}

TEST(TavilApplication, SwitchEmitsOnlyForANewCode)
{
    AppRun run;
    // Attached after the start, so the switch made during construction is not counted.
    QSignalSpy changed(&run.app(), &TavilApplication::languageChanged);
    run.app().switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(changed.count(), 0);
    run.app().switchLanguage(QStringLiteral("fr"));
    run.app().switchLanguage(QStringLiteral("fr"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("fr"));
    EXPECT_EQ(tr("QuitDialog", "&Save"), QStringLiteral("&Enregistrer"));

    // Another letter case is another code: the same files load again.
    run.app().switchLanguage(QStringLiteral("FR"));
    ASSERT_EQ(changed.count(), 2);
    // The signal carries the lowered code, not the text that was passed in.
    EXPECT_EQ(changed.at(1).at(0).toString(), QStringLiteral("fr"));
    EXPECT_EQ(run.app().language(), QStringLiteral("fr"));

    // A failed load empties its translator: no French text survives.
    run.app().switchLanguage(QStringLiteral("zz"));
    EXPECT_EQ(tr("QuitDialog", "&Save"), QStringLiteral("&Save"));
    EXPECT_EQ(tr("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    // A switch whose loads fail still counts as a switch and is announced.
    EXPECT_EQ(changed.count(), 3);

    // The current code is "zz" here, so "2" leads to a real change; what is stored is the resolved
    // "fr", not the digit.
    run.app().switchLanguage(QStringLiteral("2"));
    EXPECT_EQ(run.app().language(), QStringLiteral("fr"));
    EXPECT_EQ(storedLangNo(), QStringLiteral("fr"));
    EXPECT_EQ(changed.count(), 4);
}

TEST(TavilApplication, SetsIdentityIconAndQuitBehaviour)
{
    AppRun run;
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("TAVIL"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Lumbra"));
    EXPECT_FALSE(QCoreApplication::organizationDomain().isEmpty());
    // Closing the last window must not end the program; the end comes through quit().
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_EQ(run.app().settings.fileName(), AppRun::settingsPath());

    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    QList<QSize> expected;
    for (int n : {16, 24, 32, 48, 64, 96, 128, 256})
        expected.append(QSize(n, n));
    // List equality also pins the ascending order and rules out duplicates.
    EXPECT_EQ(sizes, expected);
    EXPECT_TRUE(TavilApplication::multiResIcon(QStringLiteral(":/nothing/here_")).isNull());

    // The picture behind every size is really there and not blank.
    for (int n : {16, 48, 256}) {
        // QIcon does not enlarge pictures, so getting the full n × n back shows that a large
        // enough source exists.
        const QImage image = QApplication::windowIcon().pixmap(QSize(n, n)).toImage();
        EXPECT_EQ(image.size(), QSize(n, n));
        EXPECT_GT(qAlpha(image.pixel(n / 2, n / 2)), 0);
    }
}

TEST(TavilApplication, LoadTranslatorReportsTheResult)
{
    AppRun run;
    QTranslator translator;
    EXPECT_TRUE(TavilApplication::loadTranslator(translator, QStringLiteral("ru"), QStringLiteral("tavillib")));
    EXPECT_EQ(translator.translate("AboutDlg", "Continue"), QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB4\xD0\xBE\xD0\xBB\xD0\xB6\xD0\xB8\xD1\x82\xD1\x8C"));
    // The application's code for Spanish is "sp", but the toolkit's file goes by "es": the first
    // load fails and the second succeeds, on a translator that has just failed.
    EXPECT_FALSE(TavilApplication::loadTranslator(translator, QStringLiteral("sp"), QStringLiteral("qt")));
    EXPECT_TRUE(TavilApplication::loadTranslator(translator, QStringLiteral("es"), QStringLiteral("qt")));
}

TEST(TavilApplication, QuitEmitsQuittingAndEndsTheLoop)
{
    AppRun run;
    QSignalSpy quitting(&run.app(), &TavilApplication::quitting);
    // The zero timer fires once the event loop is running; a quit before exec() would have no loop
    // to end.
    QTimer::singleShot(0, &run.app(), &TavilApplication::quit);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(quitting.count(), 1);
}

TEST(TavilApplication, SettingsReachDiskAtTheEnd)
{
    {
        // The inner block destroys the application, and with it the settings object, which writes
        // its pending values before the file is opened below.
        AppRun run(QStringLiteral("ru"));
        run.app().settings.setValue(QStringLiteral("MaxMegaPixels"), 2.5);
    }
    QFile file(AppRun::settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("LangNo=ru")) << text.constData();
    EXPECT_TRUE(text.contains("MaxMegaPixels=2.5")) << text.constData();
}

TEST(TavilApplication, UnwritableSettingsKeepTheDefaults)
{
    // A folder where the settings file belongs cannot be read or written.
    QFile::remove(AppRun::settingsPath());
    // The leftover file has to be removed first, since mkpath cannot make a folder where a file
    // lies.
    ASSERT_TRUE(QDir().mkpath(AppRun::settingsPath()));
    {
        TestHome home;
        TavilApplication app;
        // Null puts Qt's default message handler back.
        qInstallMessageHandler(nullptr);
        EXPECT_EQ(app.language(), QStringLiteral("en"));
        app.switchLanguage(QStringLiteral("de"));
        EXPECT_EQ(tr("AboutDlg", "Continue"), QStringLiteral("Weiter"));
        // Forces the write attempt; without it the status might not show the failure yet.
        app.settings.sync();
        EXPECT_NE(app.settings.status(), QSettings::NoError);
    }
    // Frees the path again for a regular settings file.
    EXPECT_TRUE(QDir(AppRun::settingsPath()).removeRecursively());
}

TEST(AppVars, BuildTextFollowsTheRegisteredBundles)
{
    EXPECT_EQ(Tavil::AppVars::applicationBuildRev(), QStringLiteral("version 8.6.1529.4374"));
    // Without the product's resources the "1529" part drops out of the text, while the rest stays.
    Tavil::cleanupProductResources();
    EXPECT_EQ(Tavil::AppVars::applicationBuildRev(), QStringLiteral("version 8.6.4374"));
    Tavil::initProductResources();
    EXPECT_EQ(Tavil::AppVars::applicationBuildRev(), QStringLiteral("version 8.6.1529.4374"));
}

TEST(AppVars, LineEndsOfVersionFilesAreDropped)
{
    // The regular bundle must go first so that the version files with CR LF ends are the ones
    // read. Afterwards the order is reversed: the test bundle goes, then the regular one returns.
    Tavil::cleanupProductResources();
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(LUMBRA_VERSION_CRLF_RCC)));
    EXPECT_EQ(Tavil::AppVars::applicationBuildRev(), QStringLiteral("version 8.6.1529.4374"));
    QResource::unregisterResource(QStringLiteral(LUMBRA_VERSION_CRLF_RCC));
    Tavil::initProductResources();
}

} // namespace
