#include "appframework/TavilApplication.h"

#include "appframework/AppVars.h"
#include "appframework/TavilLogger.h"

#include <QFile>

// Q_INIT_RESOURCE declares the registration function in the enclosing
// namespace: it has to be expanded outside any namespace.
static void registerFrameworkResources()
{
    Q_INIT_RESOURCE(TavilLib);
}

namespace {

const QString kTranslations = QStringLiteral(":/translate/Translations/");

// Qt 6 requires argc >= 1; the program passes no arguments of its own.
int g_defaultArgc = 1;
char g_defaultName[] = "Lumbra";
char* g_defaultArgv[] = {g_defaultName, nullptr};

// Language numbers as stored by older versions: 1 "de" … 7 "jp"; 0, 8, 9 "en".
QString codeOfDigit(QChar digit)
{
    static const char* const codes[] = {"en", "de", "fr", "sp", "ru", "it", "pt", "jp", "en", "en"};
    return QString::fromLatin1(codes[digit.unicode() - '0']);
}

QString productStem()
{
    return Tavil::AppVars::applicationName().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

} // namespace

TavilApplication::TavilApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      settings(QSettings::NativeFormat, QSettings::UserScope, Tavil::AppVars::companyName(),
               Tavil::AppVars::applicationName())
{
    init();
}

TavilApplication::TavilApplication() : TavilApplication(g_defaultArgc, g_defaultArgv) {}

TavilApplication::~TavilApplication()
{
    removeTranslator(&appTranslator);
    removeTranslator(&libraryTranslator);
    removeTranslator(&qtTranslator);
    settings.sync();
}

void TavilApplication::init()
{
    TavilLogger::install();
    registerFrameworkResources();

    // The most recently installed translator is searched first: toolkit,
    // then framework, then product.
    installTranslator(&appTranslator);
    installTranslator(&libraryTranslator);
    installTranslator(&qtTranslator);

    switchLanguage(settings.value(QStringLiteral("LangNo"), QStringLiteral("en")).toString().toLower());

    setOrganizationName(Tavil::AppVars::companyName());
    setOrganizationDomain(Tavil::AppVars::organizationDomain());
    setApplicationName(Tavil::AppVars::applicationName());
    setQuitOnLastWindowClosed(false);
    setWindowIcon(multiResIcon(QStringLiteral(":/tavilicon/tavil_icon_")));
}

void TavilApplication::switchLanguage(const QString& code)
{
    // A null current language equals an empty code: nothing happens then.
    if (code == currentLanguage)
        return;

    QString lang = code.toLower();
    if (lang.size() == 1 && lang[0] >= QLatin1Char('0') && lang[0] <= QLatin1Char('9'))
        lang = codeOfDigit(lang[0]);

    auto load = [&lang](QTranslator& translator, const QString& base, bool reportFailure) {
        const QString path = kTranslations + base + QLatin1Char('_') + lang + QStringLiteral(".qm");
        // A failed load leaves the translator empty: its texts fall back to the source texts.
        if (!translator.load(path) && reportFailure)
            qCritical("Error loading translation: %s\n", qPrintable(path));
    };
    // The toolkit has no English catalogue; its absence is expected.
    load(qtTranslator, QStringLiteral("qt"), lang != QLatin1String("en"));
    load(libraryTranslator, QStringLiteral("tavillib"), true);
    load(appTranslator, productStem(), true);

    settings.setValue(QStringLiteral("LangNo"), lang);
    currentLanguage = lang;
    emit languageChanged(lang);
}

void TavilApplication::quit()
{
    emit quitting();
    exit(0);
}

QIcon TavilApplication::multiResIcon(const QString& prefix)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 96, 128, 256}) {
        const QString file = prefix + QStringLiteral("%1x%1.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

bool TavilApplication::loadTranslator(QTranslator& translator, const QString& lang, const QString& base)
{
    return translator.load(kTranslations + base + QLatin1Char('_') + lang + QStringLiteral(".qm"));
}
