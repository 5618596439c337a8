/*
 * Registers a catcher as the handler of a test scheme, launches a URL through MyLaunchURL and
 * checks that it arrives once and unchanged, query and fragment included.
 */
#include "appframework/LaunchUrl.h"

#include "AppRun.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Qt calls the handler by its slot name, which is why this needs Q_OBJECT and a slot.
class UrlCatcher : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

TEST(MyLaunchURL, HandsTheUrlToTheDesktopsHandler)
{
    AppRun run;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("lumbra-test"), &catcher, "open");
    const QUrl url(QStringLiteral("lumbra-test://help/index.html?page=1#top"));
    EXPECT_TRUE(Tavil::MyLaunchURL(url));
    QDesktopServices::unsetUrlHandler(QStringLiteral("lumbra-test"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first(), url);
    // Nothing was logged on the way.
    EXPECT_TRUE(run.criticalMessages().isEmpty());
}

} // namespace

#include "LaunchUrl_test.moc"
