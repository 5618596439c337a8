/*
 * Shares one application among the tests and gives each window test empty settings and the English
 * language.
 */
#include "AppTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace AppTest {

TavilApplication& app()
{
    static TavilApplication* instance = [] {
        // The argument storage is static because Qt keeps referring to argc and argv while the
        // application lives, and this one is never deleted.
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        return new TavilApplication(argc, argv);
    }();
    return *instance;
}

QString artefactsFolder()
{
    QDir().mkpath(QStringLiteral(LUMBRA_TEST_ARTEFACTS));
    return QStringLiteral(LUMBRA_TEST_ARTEFACTS);
}

void WindowTest::SetUp()
{
    app().settings.clear();
    app().settings.setValue(QStringLiteral("LangNo"), QStringLiteral("en"));
    app().switchLanguage(QStringLiteral("en"));
}

void WindowTest::TearDown()
{
    // Destroyed first, so settings it might store while closing are cleared too.
    window.reset();
    app().settings.clear();
}

PluginUI& WindowTest::make()
{
    window = std::make_unique<PluginUI>();
    return *window;
}

} // namespace AppTest
