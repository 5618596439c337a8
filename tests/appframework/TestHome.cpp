/*
 * Redirects the process environment to a temporary root during static initialisation, and lets a
 * test swap HOME for a while. TestHome changes HOME alone; the XDG variables keep pointing into
 * the process-wide root.
 */
#include "TestHome.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

// Runs before main: nothing may read HOME or the XDG folders earlier.
struct ProcessEnvironment
{
    ProcessEnvironment()
    {
#ifndef LUMBRA_TEST_ON_DISPLAY
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#ifdef LUMBRA_STAGED_SHARE
        qputenv("LUMBRA_SHARE_DIR", LUMBRA_STAGED_SHARE);
#endif
        root.setAutoRemove(true);
        const QByteArray base = root.path().toUtf8();
        qputenv("HOME", base + "/home");
        qputenv("XDG_CONFIG_HOME", base + "/home/.config");
        qputenv("XDG_DATA_HOME", base + "/home/.local/share");
        qputenv("XDG_CACHE_HOME", base + "/home/.cache");
        qputenv("XDG_DATA_DIRS", base + "/system/share:/usr/share");
        qputenv("XDG_CONFIG_DIRS", base + "/system/etc");
        qputenv("XDG_RUNTIME_DIR", base + "/runtime");
        for (const char* sub : {"/home/.config", "/home/.local/share", "/system/share", "/runtime"})
            QDir().mkpath(root.path() + QLatin1String(sub));
        // The XDG rules ask for a runtime folder that only its owner can access.
        QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QTemporaryDir root;
};

ProcessEnvironment& environment()
{
    // Built on first use, so a static initialiser elsewhere that calls processHome() early still
    // finds it ready.
    static ProcessEnvironment env;
    return env;
}

const bool g_ready = (environment(), true);

} // namespace

QString processHome()
{
    return environment().root.path() + QStringLiteral("/home");
}

TestHome::TestHome() : m_previous(qgetenv("HOME"))
{
    qputenv("HOME", m_dir.path().toUtf8());
}

TestHome::~TestHome()
{
    // HOME is restored before m_dir deletes its folder; nested objects must end in reverse order.
    qputenv("HOME", m_previous);
}

QByteArray TestHome::log() const
{
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
