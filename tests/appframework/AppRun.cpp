/*
 * Gives a test a running application with known settings: the store is emptied and the language
 * written before the application is built, and critical lines can be picked out of the log
 * afterwards.
 */
#include "AppRun.h"

#include <QSettings>

AppRun::AppRun(std::optional<QString> langNo)
{
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TAVIL"), QStringLiteral("Lumbra"));
        store.clear();
        if (langNo)
            store.setValue(QStringLiteral("LangNo"), *langNo);
        // Written out before the application starts, which would otherwise find no language.
        store.sync();
    }
    m_app = std::make_unique<TavilApplication>();
}

AppRun::~AppRun()
{
    m_app.reset();
    // Later tests install their own handlers or none.
    qInstallMessageHandler(nullptr);
}

QStringList AppRun::criticalMessages() const
{
    QStringList messages;
    const QString log = QString::fromUtf8(m_home.log());
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        // Only the text after the marker is kept, so at + 4 skips its four characters.
        const qsizetype at = line.indexOf(QStringLiteral(" C: "));
        if (at >= 0)
            messages.append(line.mid(at + 4));
    }
    return messages;
}

QString AppRun::settingsPath()
{
    return processHome() + QStringLiteral("/.config/TAVIL/Lumbra.conf");
}
