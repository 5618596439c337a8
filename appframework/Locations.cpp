/*
 * Takes folder paths from Qt's standard locations or the environment and normalises them with
 * clean(). The user's name takes another path: getRealUserName chooses a starting buffer size,
 * Detail::fullNameOfUser queries the user database, and fullNameFromGecos cuts the name out of the
 * entry.
 */
#include "appframework/Locations.h"
#include "appframework/UserDatabase.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Tavil {

namespace {

QString clean(const QString& path)
{
    return QDir::cleanPath(path);
}

} // namespace

QString Locations::userDocumentsFolder()
{
    return clean(QDir::homePath());
}

QString Locations::userPicturesFolder()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

QString Locations::userDesktopFolder()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString Locations::currentUserAppDataFolder()
{
    // The generic location has no organisation or application name appended.
    return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString Locations::allUsersAppDataFolder()
{
    // Relative entries are invalid by the base-directory rules and skipped.
    const QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // For "share::/opt/data/:/usr/share" the relative and the empty entry are passed over and
    // "/opt/data" is returned. The fallback serves an unset variable and a list without absolute
    // entries.
    for (const QString& dir : dirs) {
        if (QDir::isAbsolutePath(dir))
            return clean(dir);
    }
    return QStringLiteral("/usr/local/share");
}

QString Locations::commonDocuments()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::PublicShareLocation));
}

QString Locations::fullNameFromGecos(const char* gecos)
{
    if (!gecos)
        return {};
    // "Guest User,Room 5" yields the first 10 bytes, "Guest User"; without a comma the whole field
    // is the name.
    const char* comma = std::strchr(gecos, ',');
    const qsizetype length = comma ? qsizetype(comma - gecos) : qsizetype(std::strlen(gecos));
    return QString::fromUtf8(gecos, length);
}

QString Locations::getRealUserName()
{
    // sysconf returns -1 when it has no figure, and the size is only a first guess, which the
    // lookup enlarges. getuid gives the real user, not the effective one.
    const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    return Detail::fullNameOfUser(getuid(), hint > 0 ? std::size_t(hint) : 1024);
}

namespace Detail {

QString fullNameOfUser(uid_t uid, std::size_t bufferSize)
{
    // getpwuid shares one static buffer between threads; the reentrant form
    // needs a buffer of our own, grown while the entry does not fit.
    std::vector<char> buffer(std::max<std::size_t>(bufferSize, 1));
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int rc = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        // Doubling stops at 1 MiB: from 1024 bytes that is ten doublings, after which ERANGE
        // counts as failure and gives an empty name.
        if (rc == ERANGE && buffer.size() < (std::size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // An unknown user is no error: rc is 0 and found stays null.
        if (rc != 0 || !found)
            return {};
        // pw_gecos points into buffer; the QString copies the text before the buffer is released.
        return Locations::fullNameFromGecos(found->pw_gecos);
    }
}

} // namespace Detail

} // namespace Tavil
