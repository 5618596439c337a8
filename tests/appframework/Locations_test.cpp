/*
 * Checks the folder lookups against a test home directory and XDG variables, the user's full name
 * against the system's user database, and a few fixed application names. Environment variables are
 * set before the lookup they influence. Expected names are computed from the entry of whoever runs
 * the tests, so they hold for any account.
 */
#include "appframework/AppVars.h"
#include "appframework/Locations.h"
#include "appframework/UserDatabase.h"

#include "TestHome.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

using Tavil::Locations;

using TestSupport::ScopedEnvironment;

TEST(Locations, UserFoldersFollowHomeAndXdg)
{
    TestHome home;
    const QString h = home.path();
    ScopedEnvironment config("XDG_CONFIG_HOME", (h + QStringLiteral("/.config")).toUtf8());
    ScopedEnvironment data("XDG_DATA_HOME", (h + QStringLiteral("/data/")).toUtf8());
    // The relative and the empty entry are skipped; the first absolute one is taken, with its
    // double and trailing slashes removed.
    ScopedEnvironment dirs("XDG_DATA_DIRS", "relative/share::/opt/lumbra//share/:/usr/share");

    EXPECT_EQ(Locations::userDocumentsFolder(), h);
    EXPECT_EQ(Locations::userPicturesFolder(), h + QStringLiteral("/Pictures"));
    EXPECT_EQ(Locations::userDesktopFolder(), h + QStringLiteral("/Desktop"));
    EXPECT_EQ(Locations::commonDocuments(), h + QStringLiteral("/Public"));
    EXPECT_EQ(Locations::currentUserAppDataFolder(), h + QStringLiteral("/data"));
    EXPECT_EQ(Locations::allUsersAppDataFolder(), QStringLiteral("/opt/lumbra/share"));
    // Asking for a folder must not create it.
    EXPECT_FALSE(QDir(h + QStringLiteral("/Pictures")).exists());
}

TEST(Locations, DesktopConfiguredFoldersAreUsed)
{
    TestHome home;
    const QString h = home.path();
    ScopedEnvironment config("XDG_CONFIG_HOME", (h + QStringLiteral("/.config")).toUtf8());
    QDir().mkpath(h + QStringLiteral("/.config"));
    QFile dirs(h + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME is expanded when the file is read. The literal is split after \x96 because the
    // following f would otherwise be read as another hex digit.
    dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_PUBLICSHARE_DIR=\"$HOME/\xC3\x96" "ffentlich\"\n");
    dirs.close();
    EXPECT_EQ(Locations::userPicturesFolder(), h + QStringLiteral("/Bilder"));
    EXPECT_EQ(Locations::userDesktopFolder(), h + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(Locations::commonDocuments(), h + QString::fromUtf8("/\xC3\x96" "ffentlich"));
}

TEST(Locations, DefaultSystemDataFolder)
{
    // An empty variable counts as unset, so the first default folder is used.
    ScopedEnvironment dirs("XDG_DATA_DIRS", "");
    EXPECT_EQ(Locations::allUsersAppDataFolder(), QStringLiteral("/usr/local/share"));
}

TEST(Locations, FullNameIsTheGecosUpToTheFirstComma)
{
    // The name ends at the first comma, so a leading comma gives an empty name, as do null and
    // empty input. The bytes are decoded as UTF-8.
    const struct
    {
        const char* gecos;
        QString name;
    } cases[] = {
        {nullptr, QString()},
        {"", QString()},
        {",Room 1,555", QString()},
        {"Ada Lovelace", QStringLiteral("Ada Lovelace")},
        {"Ada Lovelace,Room 1,555,", QStringLiteral("Ada Lovelace")},
        {"J\xC3\xBCrgen M\xC3\xBCller,,,", QString::fromUtf8("J\xC3\xBCrgen M\xC3\xBCller")},
        {"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xE5\xB1\xB1\xE7\x94\xB0", QString::fromUtf8("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xE5\xB1\xB1\xE7\x94\xB0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gecos ? c.gecos : "(null)");
        EXPECT_EQ(Locations::fullNameFromGecos(c.gecos), c.name);
    }
}

TEST(Locations, RealUserNameComesFromTheUserDatabase)
{
    const passwd* entry = getpwuid(getuid());
    // The name is copied into a QString at once, as getpwuid() may overwrite its static result on
    // the next call. An account without an entry expects an empty name.
    const QString expected = entry ? Locations::fullNameFromGecos(entry->pw_gecos) : QString();
    EXPECT_EQ(Locations::getRealUserName(), expected);
}

TEST(Locations, UserDatabaseBufferGrowsAndMissingEntriesGiveNothing)
{
    const passwd* entry = getpwuid(getuid());
    const QString expected = entry ? Locations::fullNameFromGecos(entry->pw_gecos) : QString();
    // A one-byte buffer is too small for any entry: it must grow, not fail.
    EXPECT_EQ(Tavil::Detail::fullNameOfUser(getuid(), 1), expected);
    // A starting size of 0 must grow too, which merely doubling it would not achieve.
    EXPECT_EQ(Tavil::Detail::fullNameOfUser(getuid(), 0), expected);
    // The check below means something only if this id has no entry on the machine, so the test
    // stops here otherwise.
    ASSERT_EQ(getpwuid(uid_t(0x7FFFFFF0)), nullptr);
    EXPECT_TRUE(Tavil::Detail::fullNameOfUser(uid_t(0x7FFFFFF0), 1).isEmpty());
}

TEST(AppVars, FixedNames)
{
    EXPECT_EQ(Tavil::AppVars::applicationName(), QStringLiteral("Lumbra"));
    EXPECT_EQ(Tavil::AppVars::companyName(), QStringLiteral("TAVIL"));
    EXPECT_EQ(Tavil::AppVars::supportKey(), QStringLiteral("SupportURL"));
    // The doubled backslashes are C++ escapes; the key itself contains single ones.
    EXPECT_EQ(Tavil::AppVars::applicationKey(), QStringLiteral("SOFTWARE\\TAVIL\\Lumbra"));
    EXPECT_FALSE(Tavil::AppVars::usingTavilStyle);
}

} // namespace
