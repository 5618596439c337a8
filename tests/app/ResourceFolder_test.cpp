// Where the program finds its data folder: beside its own folder, or where
// LUMBRA_SHARE_DIR says.

#include "app/ResourceFolder.h"

#include "AppTestSupport.h"

#include <QDir>

namespace {

// Sets LUMBRA_SHARE_DIR row by row and checks that the folder comes back absolute and cleaned, for
// example /opt//lumbra/./share as /opt/lumbra/share, and that resourcePath appends a file's name
// to it.
struct FolderCase
{
    const char* override;
    QString folder;
};

TEST(ResourceFolder, BesideTheProgramUnlessOverridden)
{
    // The application object must exist first, since applicationDirPath depends on it.
    AppTest::app();
    const QByteArray saved = qgetenv("LUMBRA_SHARE_DIR");
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lumbra"));
    const FolderCase cases[] = {
        {"", beside},
        {"/opt/lumbra/share/", QStringLiteral("/opt/lumbra/share")},
        {"/opt//lumbra/./share", QStringLiteral("/opt/lumbra/share")},
        {"relative/share", QDir::cleanPath(QDir::currentPath() + QStringLiteral("/relative/share"))},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.override);
        qputenv("LUMBRA_SHARE_DIR", c.override);
        // The variable is read on each call, so a new value counts at once.
        EXPECT_EQ(Lumbra::resourcesFolder(), c.folder);
        EXPECT_EQ(Lumbra::resourcePath(QStringLiteral("help/index.html")), c.folder + QStringLiteral("/help/index.html"));
    }
    qputenv("LUMBRA_SHARE_DIR", saved);
}

} // namespace
