/*
 * Locates data files from the environment or the executable's folder, working the answer out anew
 * on each call.
 */
#include "app/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace Lumbra {

QString resourcesFolder()
{
    const QString overridden = qEnvironmentVariable("LUMBRA_SHARE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lumbra"));
}

QString resourcePath(const QString& name)
{
    QString folder = resourcesFolder();
    // A cleaned root folder such as "/" still ends in its separator.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + name;
}

} // namespace Lumbra
