/*
 * Puts together the product's fixed names and its build text; the other texts are constants, while
 * the build text also reads two bundled resources.
 */
#include "appframework/AppVars.h"

#include <QFile>

namespace Tavil {

namespace {

// A version file adds "." and its whole content, or nothing when it is absent.
void appendVersionFile(QString& text, const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The dot is added once the file opens, so an empty file still leaves a dot.
    text += QLatin1Char('.');
    text += QString::fromLatin1(file.readAll());
}

} // namespace

QString AppVars::applicationName()
{
    return QStringLiteral("Lumbra");
}

QString AppVars::applicationVersion()
{
    return QStringLiteral("8.6");
}

QString AppVars::applicationBuildRev()
{
    QString text = QStringLiteral("version ") + applicationVersion();
    appendVersionFile(text, QStringLiteral(":/Resources/version.txt"));
    appendVersionFile(text, QStringLiteral(":/tavil.version.txt"));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString AppVars::companyName()
{
    return QStringLiteral("TAVIL");
}

QString AppVars::organizationDomain()
{
    return QStringLiteral("lumbra.org");
}

QString AppVars::supportKey()
{
    return QStringLiteral("SupportURL");
}

QString AppVars::applicationKey()
{
    return QStringLiteral("SOFTWARE\\") + companyName() + QLatin1Char('\\') + applicationName();
}

} // namespace Tavil
