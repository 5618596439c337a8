// The thumbnail provider and its worker: queue order, visibility reports,
// pruning, enabling and disabling, cancelled loads, destruction during a
// load, and folders of damaged files.

#include "FileFormatTestSupport.h"
#include "PngHeaderFixture.h"

#include "fileformat/FileIconEngine.h"
#include "fileformat/FileIconProvider.h"
#include "fileformat/WorkThread.h"

#include <QDir>
#include <QFileSystemModel>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

/// A provider whose jobs wait at a gate the test opens, so a load can be
/// caught in flight without timing.
class GatedProvider : public FileIconProvider {
public:
    ~GatedProvider() override
    {
        gated = false;
        gate.release(1000);
        DestroyJobContext();
    }
    QSemaphore started, gate;
    std::atomic<bool> gated{true};

protected:
    void EvalJob() override
    {
        if (gated) {
            started.release();
            gate.acquire();
        }
        FileIconProvider::EvalJob();
    }
};

/// Pictures in a temporary folder, and a model whose items carry their paths.
struct Provider : ::testing::Test {
    QString picture(const QString& name, QSize size = QSize(300, 200))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QModelIndex item(const QString& path)
    {
        auto* row = new QStandardItem;
        row->setData(path, QFileSystemModel::FilePathRole);
        model.appendRow(row);
        return row->index();
    }
    static QStringList paths(const std::deque<PIconPropertyes>& queue)
    {
        QStringList list;
        for (const PIconPropertyes& r : queue)
            list.append(QFileInfo(r->FilePath()).fileName());
        return list;
    }
    static const PIconPropertyes& requestOf(const QIcon& icon, const FileIconProvider& provider)
    {
        // The icon's engine shares its request with the queue: find it there.
        for (const PIconPropertyes& r : provider.Queue())
            if (r->FilePath() == icon.name())
                return r;
        static PIconPropertyes none;
        return none;
    }
    static bool idle(const FileIconProvider& provider)
    {
        return provider.Queue().empty() && !provider.JobInProcessing();
    }

    QApplication* application = app();
    QTemporaryDir dir;
    QStandardItemModel model;
};

/// Keeps the icons (and so their requests) alive and lets the test reach them.
struct Icons {
    void add(const FileIconProvider& provider, const QString& path)
    {
        icons.append(provider.icon(QFileInfo(path)));
        requests.append(provider.Queue().empty() ? PIconPropertyes() : provider.Queue().back());
    }
    QList<QIcon> icons;
    QList<PIconPropertyes> requests;
};

TEST_F(Provider, GreaterPutsVisibleThenValidThenFewestThumbnailsFirst)
{
    const QModelIndex valid = item(QStringLiteral("/x"));
    struct Side {
        bool visible, valid, small, large;
    };
    struct Case {
        const char* name;
        Side a, b;
        bool aFirst, bFirst;
    };
    const Case cases[] = {
        {"visible before hidden", {true, false, true, true}, {false, true, false, false}, true, false},
        {"a valid index before an invalid one", {false, true, true, true}, {false, false, false, false}, true, false},
        {"no thumbnail before the small one", {true, true, false, false}, {true, true, true, false}, true, false},
        {"small only before large only", {true, true, true, false}, {true, true, false, true}, true, false},
        {"large only before both", {true, true, false, true}, {true, true, true, true}, true, false},
        {"equal ranks are equal", {true, true, true, false}, {true, true, true, false}, false, false},
    };
    auto make = [&](const Side& s) {
        auto r = std::make_shared<IconPropertyes>();
        r->visible = s.visible;
        r->index = s.valid ? valid : QModelIndex();
        r->hasSmall = s.small;
        r->hasLarge = s.large;
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PIconPropertyes a = make(c.a), b = make(c.b);
        EXPECT_EQ(Greater(a, b), c.aFirst);
        EXPECT_EQ(Greater(b, a), c.bFirst);
    }
}

TEST_F(Provider, DisabledRequestsWaitAndDirectoriesGetNone)
{
    FileIconProvider provider;
    Icons icons;
    icons.add(provider, picture(QStringLiteral("a.png")));
    icons.add(provider, dir.path());
    icons.add(provider, picture(QStringLiteral("b.png")));
    EXPECT_EQ(paths(provider.Queue()), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    EXPECT_FALSE(icons.icons.at(1).isNull()) << "a directory is drawn by the engine too";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.JobInProcessing(); }, 5000));
    EXPECT_EQ(provider.Queue().size(), 2u) << "nothing is loaded while disabled";
    for (const PIconPropertyes& r : provider.Queue())
        EXPECT_FALSE(r->hasSmall || r->hasLarge);
}

TEST_F(Provider, EnabledWorkerLoadsSmallThenLargeThumbnails)
{
    FileIconProvider provider;
    Icons icons;
    const QString a = picture(QStringLiteral("a.png"), QSize(600, 400));
    icons.add(provider, a);
    const QModelIndex index = item(a);
    QSignalSpy updates(&provider, &FileIconProvider::UpdateIndex);
    provider.OnGetIndexes({index});
    provider.SetEnableJobContext(true);
    const PIconPropertyes r = icons.requests.front();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->hasSmall && r->hasLarge; }, 10000));
    EXPECT_EQ(r->smallThumbnail.size(), QSize(96, 64));
    EXPECT_EQ(r->largeThumbnail.size(), QSize(256, 170));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(provider); }, 5000));
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates.front().front().value<QModelIndex>(), index);
    EXPECT_TRUE(provider.Queue().empty()) << "complete requests leave the queue";

    // A complete visible item is repainted at once, without the worker.
    provider.SetEnableJobContext(false);
    updates.clear();
    provider.FillJobData(&icons.requests.front()); // queued again, as by a second icon() call
    provider.OnGetIndexes({index});
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(provider.Queue().empty());
}

TEST_F(Provider, TheSameFileTwiceMakesTwoRequests)
{
    FileIconProvider provider;
    Icons icons;
    const QString a = picture(QStringLiteral("a.png"));
    icons.add(provider, a);
    icons.add(provider, a);
    ASSERT_EQ(provider.Queue().size(), 2u);
    provider.SetEnableJobContext(true);
    for (const PIconPropertyes& r : icons.requests)
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->hasSmall && r->hasLarge; }, 10000));
    EXPECT_NE(icons.requests.at(0), icons.requests.at(1));
}

TEST_F(Provider, ARequestKeepsThePathItWasMadeWith)
{
    // The worker reads the path while the file-system model keeps using the
    // file info it asked with on its own threads: the request must not
    // resolve anything through that info later.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QFileInfo relative(QStringLiteral("a.png"));
    const auto request = std::make_shared<IconPropertyes>(relative, QIcon());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString path = request->FilePath();
    ASSERT_TRUE(QDir::setCurrent(before));
    EXPECT_EQ(path, QDir(dir.path()).absoluteFilePath(QStringLiteral("a.png")));
    EXPECT_TRUE(IconPropertyes().FilePath().isEmpty());
}

TEST_F(Provider, VisibilityReportsReorderTheQueue)
{
    FileIconProvider provider;
    Icons icons;
    QList<QModelIndex> indexes;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        const QString path = dir.filePath(QLatin1String(name));
        icons.add(provider, path);
        indexes.append(item(path));
    }
    // The view paints c then b: they come first, in paint order.
    provider.OnGetIndexes({indexes[2], indexes[1]});
    EXPECT_EQ(paths(provider.Queue()), (QStringList{"c.png", "b.png", "a.png", "d.png"}));
    EXPECT_TRUE(icons.requests[2]->visible && icons.requests[1]->visible);
    EXPECT_EQ(icons.requests[2]->index, indexes[2]);

    // Scrolled: only d shows; c and b lose their visibility but keep a valid index.
    icons.requests[1]->hasSmall = true;
    provider.OnGetIndexes({indexes[3]});
    EXPECT_EQ(paths(provider.Queue()), (QStringList{"d.png", "c.png", "b.png", "a.png"}));
    EXPECT_FALSE(icons.requests[2]->visible);
}

TEST_F(Provider, AStaleRequestEndsTheWalkThatMeetsIt)
{
    FileIconProvider provider;
    Icons icons;
    QList<QModelIndex> indexes;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        const QString path = dir.filePath(QLatin1String(name));
        icons.add(provider, path);
        indexes.append(item(path));
    }
    // Nothing shows a.png any more: only the queue holds its request.
    icons.icons.removeFirst();
    icons.requests.removeFirst();
    provider.OnGetIndexes({indexes[2]});
    EXPECT_EQ(paths(provider.Queue()), (QStringList{"b.png", "c.png"})) << "c was not handled in that walk";
    EXPECT_FALSE(icons.requests[1]->visible);
    provider.OnGetIndexes({indexes[2]});
    EXPECT_EQ(paths(provider.Queue()), (QStringList{"c.png", "b.png"}));
}

TEST_F(Provider, DisablingCancelsTheLoadAndReturnsOnceTheWorkerWaits)
{
    GatedProvider provider;
    Icons icons;
    icons.add(provider, picture(QStringLiteral("a.png")));
    icons.add(provider, picture(QStringLiteral("b.png")));
    provider.SetEnableJobContext(true);
    provider.started.acquire(); // a.png is in hand
    QTimer::singleShot(0, [&] { provider.gate.release(); });
    provider.SetEnableJobContext(false);
    EXPECT_FALSE(provider.JobInProcessing());
    EXPECT_TRUE(provider.Thread()->waiting);
    EXPECT_FALSE(icons.requests[0]->hasSmall);
    EXPECT_EQ(paths(provider.Queue()), (QStringList{"b.png", "a.png"})) << "the cancelled request goes to the back";

    // Enabled again, the worker starts with the front request and loads both.
    provider.gated = false;
    provider.SetEnableJobContext(true);
    for (const PIconPropertyes& r : icons.requests)
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->hasSmall && r->hasLarge; }, 10000));
}

TEST_F(Provider, ParkingStopsTheWorkerEmptiesTheQueueAndDropsTheThumbnails)
{
    GatedProvider provider;
    Icons icons;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        icons.add(provider, picture(QLatin1String(name)));
    provider.SetEnableJobContext(true);
    // a's small thumbnail is loaded, b is in hand, the rest wait.
    provider.started.acquire();
    provider.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.started.tryAcquire(); }, 10000));
    const PIconPropertyes a = icons.requests[0];
    ASSERT_TRUE(a->hasSmall);
    ASSERT_EQ(provider.Queue().size(), 4u);

    QTimer::singleShot(0, [&] { provider.gate.release(); });
    provider.Park();
    EXPECT_TRUE(provider.Thread()->isFinished());
    EXPECT_TRUE(provider.Queue().empty());
    EXPECT_FALSE(provider.JobInProcessing());
    EXPECT_FALSE(a->hasSmall);
    EXPECT_TRUE(a->smallThumbnail.isNull()) << "the thumbnails loaded are dropped";

    // Enabled again, the worker is back with every file an icon still shows,
    // each once, in the order they were asked for.
    icons.icons.removeLast();
    icons.requests.removeLast();
    provider.SetEnableJobContext(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.started.tryAcquire(); }, 10000));
    EXPECT_EQ(paths(provider.Queue()), (QStringList{"b.png", "c.png", "d.png"})) << "a is in hand, e is shown nowhere";
    provider.gated = false;
    provider.gate.release();
    for (const PIconPropertyes& r : icons.requests)
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->hasSmall && r->hasLarge; }, 10000));
}

TEST_F(Provider, ParkingAnIdleProviderKeepsNothingQueued)
{
    FileIconProvider provider;
    Icons icons;
    icons.add(provider, picture(QStringLiteral("a.png")));
    provider.Park();
    EXPECT_TRUE(provider.Queue().empty());
    EXPECT_FALSE(provider.Thread()->isRunning());
    // Asked for while parked: queued, and loaded once enabled.
    icons.add(provider, picture(QStringLiteral("b.png")));
    provider.SetEnableJobContext(true);
    for (const PIconPropertyes& r : icons.requests)
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->hasSmall && r->hasLarge; }, 10000));
}

TEST_F(Provider, AFolderChangeCancelsOnlyLoadsOfOtherFolders)
{
    struct Case {
        const char* name;
        bool sameFolder;
        bool cancelled;
    };
    const Case cases[] = {{"the load's own folder", true, false}, {"another folder", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GatedProvider provider;
        Icons icons;
        icons.add(provider, picture(QStringLiteral("a.png")));
        provider.SetEnableJobContext(true);
        provider.started.acquire();
        provider.OnChangePath(c.sameFolder ? dir.path() : dir.path() + QStringLiteral("/other"));
        EXPECT_EQ(provider.progress.isCanceled(), c.cancelled);
        // Let this turn end (its result is delivered meanwhile); the next
        // turn stops at the gate again.
        provider.gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.started.tryAcquire(); }, 10000));
        const PIconPropertyes r = icons.requests.front();
        EXPECT_EQ(r->hasSmall, !c.cancelled) << "a cancelled load is retried on the next turn";
        EXPECT_FALSE(provider.progress.isCanceled()) << "each job starts uncancelled";
        provider.gated = false;
        provider.gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->hasSmall && r->hasLarge; }, 10000));
    }
}

TEST_F(Provider, ProvidersDestroyedAtOnceNeverHang)
{
    // A stop asked for before the worker got going must still end it.
    for (int i = 0; i < 20; ++i)
        FileIconProvider provider;
}

TEST_F(Provider, IdleProviderIgnoresFolderChanges)
{
    FileIconProvider provider;
    provider.OnChangePath(QStringLiteral("/elsewhere"));
    EXPECT_FALSE(provider.progress.isCanceled());
}

TEST_F(Provider, DestroyingDuringALoadDeliversItsResultFirst)
{
    Icons icons;
    PIconPropertyes r;
    {
        GatedProvider provider;
        icons.add(provider, picture(QStringLiteral("a.png")));
        r = icons.requests.front();
        provider.SetEnableJobContext(true);
        provider.started.acquire();
        // The destructor opens the gate; its wait processes events, so the
        // load's signal is delivered before the thread is gone.
    }
    EXPECT_TRUE(r->hasSmall);
    EXPECT_FALSE(r->hasLarge);
}

TEST_F(Provider, QuittingDuringALoadStopsTheWorkerWhileEventsStillFlow)
{
    GatedProvider provider;
    Icons icons;
    icons.add(provider, picture(QStringLiteral("a.png")));
    provider.SetEnableJobContext(true);
    provider.started.acquire();
    QTimer::singleShot(0, [&] { provider.gate.release(); });
    // As QCoreApplication::exec does when its loop ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_TRUE(provider.Thread()->isFinished());
    EXPECT_TRUE(icons.requests.front()->hasSmall) << "the load in hand was delivered";

    // A later event loop that shows the dialog again gets its thumbnails.
    provider.SetEnableJobContext(false);
    provider.gated = false;
    icons.add(provider, picture(QStringLiteral("b.png")));
    provider.SetEnableJobContext(true);
    const PIconPropertyes b = icons.requests.back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasSmall && b->hasLarge; }, 10000));
}

/// Damaged files from the corpus, and a PNG whose header declares
/// 100000 × 100000 pixels.
QStringList damagedFiles(const QString& folder)
{
    QStringList files;
    const QString corpus = QStringLiteral("../shared/corpus/");
    for (const QFileInfo& info : QDir(corpus + QStringLiteral("pngsuite/png")).entryInfoList({QStringLiteral("x*.png")}))
        files.append(info.filePath());
    for (const QFileInfo& info : QDir(corpus + QStringLiteral("bmpsuite/b")).entryInfoList(QDir::Files))
        files.append(info.filePath());
    for (const QFileInfo& info :
         QDir(corpus + QStringLiteral("exif-samples/invalid")).entryInfoList({QStringLiteral("*.jpg")}))
        files.append(info.filePath());
    const QString huge = folder + QStringLiteral("/huge.png");
    writePngHeaderOnly(huge, 100000, 100000);
    files.append(huge);
    // A file that vanished after it was listed.
    files.append(folder + QStringLiteral("/vanished.png"));
    return files;
}

TEST_F(Provider, DamagedFilesGetNoThumbnailAndTheWorkerGoesOn)
{
    FileIconProvider provider;
    Icons icons;
    const QStringList files = damagedFiles(dir.path());
    ASSERT_GT(files.size(), 30) << "the corpus is missing";
    for (const QString& path : files)
        icons.add(provider, path);
    provider.SetEnableJobContext(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(provider); }, 60000));
    const auto requestOfName = [&](const QString& name) {
        for (const PIconPropertyes& r : icons.requests)
            if (QFileInfo(r->FilePath()).fileName() == name)
                return r;
        return PIconPropertyes();
    };
    for (const char* name : {"huge.png", "vanished.png", "xs1n0g01.png", "xcrn0g04.png", "badwidth.bmp"}) {
        SCOPED_TRACE(name);
        const PIconPropertyes r = requestOfName(QLatin1String(name));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->hasSmall || r->hasLarge);
    }
    // The worker is still there for a good picture. (Added while disabled:
    // an enabled worker may take the request before the test finds it queued.)
    provider.SetEnableJobContext(false);
    icons.add(provider, picture(QStringLiteral("good.png")));
    const PIconPropertyes good = icons.requests.back();
    ASSERT_TRUE(good);
    provider.SetEnableJobContext(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return good->hasSmall && good->hasLarge; }, 10000));
}

} // namespace

namespace {

/// The colour at the centre of `icon` painted at 96 × 96.
QRgb centreOf(const QIcon& icon)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
    }
    return image.pixel(48, 48);
}

TEST_F(Provider, BrowsingAFolderOfDamagedFilesShowsThumbnailsOnlyForGoodOnes)
{
    // The file-system model asks for icons on its own gatherer thread.
    const QStringList damaged = damagedFiles(dir.path());
    for (const QString& path : damaged)
        if (!path.startsWith(dir.path())) {
            ASSERT_TRUE(QFile::copy(path, dir.filePath(QFileInfo(path).fileName())));
        }
    const QString good = picture(QStringLiteral("good.png"));
    FileIconProvider provider;
    QFileSystemModel fileSystem;
    fileSystem.setIconProvider(&provider);
    provider.SetEnableJobContext(true);
    QSignalSpy loaded(&fileSystem, &QFileSystemModel::directoryLoaded);
    fileSystem.setRootPath(dir.path());
    ASSERT_TRUE(loaded.wait(10000));
    const QModelIndex goodIndex = fileSystem.index(good);
    const QRgb picture = QColor(Qt::darkCyan).rgb();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return centreOf(qvariant_cast<QIcon>(fileSystem.data(goodIndex, Qt::DecorationRole))) == picture; },
        20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(provider); }, 60000));
    for (const char* name : {"huge.png", "xs1n0g01.png", "badwidth.bmp"}) {
        SCOPED_TRACE(name);
        const QModelIndex index = fileSystem.index(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(index.isValid());
        EXPECT_NE(centreOf(qvariant_cast<QIcon>(fileSystem.data(index, Qt::DecorationRole))), picture);
    }
    provider.SetEnableJobContext(false);
}

} // namespace
