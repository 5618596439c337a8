#include "AppTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Runs before main: nothing may read HOME or the XDG folders earlier.
struct ProcessEnvironment
{
    ProcessEnvironment()
    {
        root.setAutoRemove(true);
        const QByteArray base = root.path().toUtf8();
        qputenv("HOME", base + "/home");
        qputenv("XDG_CONFIG_HOME", base + "/home/.config");
        qputenv("XDG_DATA_HOME", base + "/home/.local/share");
        qputenv("XDG_CACHE_HOME", base + "/home/.cache");
        qputenv("XDG_RUNTIME_DIR", base + "/runtime");
        qputenv("LUMBRA_SHARE_DIR", LUMBRA_STAGED_SHARE);
        for (const char* sub : {"/home/.config", "/home/.local/share", "/runtime"})
            QDir().mkpath(root.path() + QLatin1String(sub));
        QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QTemporaryDir root;
};

const ProcessEnvironment& environment()
{
    static ProcessEnvironment env;
    return env;
}

const bool g_ready = (environment(), true);

} // namespace

namespace AppTest {

TavilApplication& app()
{
    static TavilApplication* instance = [] {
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
    window.reset();
    app().settings.clear();
}

PluginUI& WindowTest::make()
{
    window = std::make_unique<PluginUI>();
    return *window;
}

} // namespace AppTest
