// The help pages that the Help button opens: every local link and picture
// resolves inside the help folder, anchors exist, pictures are shown at
// their own size, and every page can be reached from the index.

#include "GuiApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Reads the help pages as plain text, picks out links and pictures with regular expressions and
// checks them against the files on disk. localLinks turns each local href or src into a clean
// absolute path, which the tests can compare with the folder's root or with the paths from
// pages(). The folder is given relative to the working directory, so the tests must be started
// where resources/help can be found.
const QString kHelp = QStringLiteral("resources/help");

// A file that cannot be opened reads as an empty page, with no links and no anchors.
QString readPage(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Link
{
    QString page; // absolute path of the page that links
    QString target; // absolute path of the file linked, empty for the page itself
    QString anchor;
    QString raw;
};

std::vector<Link> localLinks(const QString& page)
{
    std::vector<Link> links;
    static const QRegularExpression attribute(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    // Links with a scheme, such as mailto:, are skipped as not local. In "page.html#a:b" the #
    // comes before the colon, so that one is kept.
    static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    const QString text = readPage(page);
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const QString raw = it.next().captured(1);
        if (scheme.match(raw).hasMatch())
            continue;
        const int hash = raw.indexOf(QLatin1Char('#'));
        const QString path = hash < 0 ? raw : raw.left(hash);
        const QString anchor = hash < 0 ? QString() : raw.mid(hash + 1);
        // A bare "#top" has an empty path and targets its own page; other paths are resolved from
        // the folder of the linking page, not from the working directory.
        const QString target = path.isEmpty() ? page : QFileInfo(QFileInfo(page).dir(), path).absoluteFilePath();
        // cleanPath folds ".." away, so a path that climbs out of the help folder no longer begins
        // with its root.
        links.push_back({page, QDir::cleanPath(target), anchor, raw});
    }
    return links;
}

QStringList pages()
{
    QStringList all;
    for (const QFileInfo& info : QDir(kHelp).entryInfoList({QStringLiteral("*.html")}, QDir::Files))
        all << info.absoluteFilePath();
    return all;
}

} // namespace

TEST(Help, EveryLocalLinkAndPictureResolvesInsideTheHelp)
{
    ASSERT_TRUE(QFileInfo::exists(kHelp + QStringLiteral("/index.html")));
    // The closing slash keeps a sibling such as "help-old" from passing as a path inside the
    // folder.
    const QString root = QDir(kHelp).absolutePath() + QLatin1Char('/');
    for (const QString& page : pages())
        for (const Link& link : localLinks(page)) {
            SCOPED_TRACE((QFileInfo(page).fileName() + QStringLiteral(": ") + link.raw).toStdString());
            // The help is staged as one folder: nothing may point out of it.
            EXPECT_TRUE(link.target.startsWith(root));
            // Stops the test at the first missing file, before its anchors are looked up.
            ASSERT_TRUE(QFileInfo(link.target).isFile());
            if (!link.anchor.isEmpty()) {
                EXPECT_TRUE(readPage(link.target).contains(QStringLiteral("id=\"%1\"").arg(link.anchor)))
                    << "no such anchor";
            }
        }
}

TEST(Help, PicturesAreShownAtTheirOwnSize)
{
    ensureGuiApp();
    // Matches only when src, width and height stand in this order, with whole numbers in double
    // quotes.
    static const QRegularExpression image(
        QStringLiteral("<img[^>]*src=\"([^\"]+)\"[^>]*width=\"(\\d+)\"[^>]*height=\"(\\d+)\""));
    int checked = 0;
    for (const QString& page : pages())
        for (auto it = image.globalMatch(readPage(page)); it.hasNext();) {
            const auto match = it.next();
            SCOPED_TRACE((QFileInfo(page).fileName() + QStringLiteral(": ") + match.captured(1)).toStdString());
            const QImage picture(QFileInfo(page).dir().filePath(match.captured(1)));
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.size(), QSize(match.captured(2).toInt(), match.captured(3).toInt()));
            ++checked;
        }
    // Without this, a pattern that matched no picture would let the test pass unchecked.
    EXPECT_GT(checked, 0);
}

TEST(Help, EveryPageIsReachableFromTheIndex)
{
    QSet<QString> reached;
    QStringList queue = {QFileInfo(kHelp + QStringLiteral("/index.html")).absoluteFilePath()};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        // Pages may link to each other in circles and be queued several times; each is expanded
        // once, so the walk ends.
        if (reached.contains(page))
            continue;
        reached.insert(page);
        for (const Link& link : localLinks(page))
            if (link.target.endsWith(QLatin1String(".html")) && QFileInfo(link.target).isFile())
                queue << link.target;
    }
    for (const QString& page : pages())
        EXPECT_TRUE(reached.contains(page)) << page.toStdString();
}
