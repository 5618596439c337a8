// The file dialog's state record: kept between dialogs and runs, refused
// when it is of another version, and harmless when damaged.

#include "FileDialogTestSupport.h"

#include "fileformat/HeaderWidget.h"

#include <QDataStream>
#include <QHeaderView>
#include <QSettings>

using namespace FileFormatTest;

namespace {

// The fields stand in the order they are stored, so a test can spoil one and keep the rest as a
// dialog wrote them. The defaults are values a dialog takes: magic 190, version 3, and a thumbnail
// size of 96 in the range 96 to 256.
struct Record {
    qint32 magic = 190;
    qint32 version = 3;
    QByteArray splitter;
    QList<QUrl> places;
    QStringList history;
    QString folder;
    QByteArray header;
    qint32 viewMode = 2;
    QByteArray geometry;
    qint32 thumbnail = 96, minimum = 96, maximum = 256;

    QByteArray bytes() const
    {
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        // The pinned stream version fixes how the URLs, strings and byte arrays are encoded,
        // whichever Qt builds the tests.
        stream.setVersion(QDataStream::Qt_6_4);
        stream << magic << version << splitter << places << history << folder << header << viewMode << geometry
               << thumbnail << minimum << maximum;
        return out;
    }
};

} // namespace

class FileDialogStateTest : public FileDialogFixture {
protected:
    /// A record with the opaque parts of a fresh dialog, naming the test's folder.
    Record freshRecord()
    {
        // This extra dialog dies when the method returns, and a dying dialog stores its own
        // record. Callers therefore store theirs after this call, or it would be overwritten.
        TavilFileDialog fresh(parent.get());
        Record record;
        record.splitter = fresh.splitter->saveState();
        record.header = fresh.treeView->header()->saveState();
        record.geometry = fresh.saveGeometry();
        record.places = {QUrl::fromLocalFile(folder.path())};
        record.folder = folder.path();
        // A folder visited in this run wins over the stored one, so it is emptied for the record's
        // folder to count.
        TavilFileDialog::setLastVisitedDirectory(QString());
        return record;
    }
};

TEST_F(FileDialogStateTest, TheLookComesBackInTheNextDialog)
{
    const QString album = makeFolder(QStringLiteral("album"));
    {
        TavilFileDialog& d = dialog();
        openFolder(album);
        d.setViewMode(TavilFileDialog::List);
        d.thumbView->header()->SetValue(150);
        d.setSidebarUrls({QUrl::fromLocalFile(folder.path()), QUrl::fromLocalFile(album)});
        d.treeView->header()->hideSection(2);
        d.move(parent->geometry().topLeft() + QPoint(33, 44));
        dialogObject.reset(); // stores the record
    }
    // Without this the next dialog could reach the album through this run's last folder, and the
    // root path check would say nothing about the record.
    TavilFileDialog::setLastVisitedDirectory(QString());
    TavilFileDialog& d = dialog();
    EXPECT_EQ(d.viewMode(), TavilFileDialog::List);
    EXPECT_TRUE(d.listModeButton->isDown());
    EXPECT_FALSE(d.thumbModeButton->isDown());
    EXPECT_EQ(d.ThumbnailSize(), 150);
    EXPECT_EQ(d.sidebarUrls(), (QList<QUrl>{QUrl::fromLocalFile(folder.path()), QUrl::fromLocalFile(album)}));
    EXPECT_TRUE(d.treeView->header()->isSectionHidden(2));
    EXPECT_EQ(d.model()->rootPath(), album);
    EXPECT_TRUE(d.history().contains(album));
}

TEST_F(FileDialogStateTest, RecordsThatDoNotFitAreIgnored)
{
    struct Case {
        const char* what;
        qint32 magic, version;
    };
    // Each case spoils one field and keeps the other right: the versions on both sides of 3, then
    // 0xBF, which is 191, one above the right magic.
    for (const Case c : {Case{"version 2", 190, 2}, Case{"version 4", 190, 4}, Case{"other magic", 0xBF, 3}}) {
        SCOPED_TRACE(c.what);
        Record record = freshRecord();
        record.magic = c.magic;
        record.version = c.version;
        // A refused record leaves the Thumbnail view, so Detail would give away a record that was
        // read after all.
        record.viewMode = TavilFileDialog::Detail;
        storeDialogState(record.bytes());
        TavilFileDialog& d = dialog();
        EXPECT_EQ(d.viewMode(), TavilFileDialog::Thumbnail);
        d.show();
        EXPECT_EQ(d.pos(), parent->geometry().topLeft());
        dialogObject.reset();
    }
}

TEST_F(FileDialogStateTest, HistoryKeepsItsLastFiveEntries)
{
    Record record = freshRecord();
    for (int i = 1; i <= 8; ++i)
        record.history.append(makeFolder(QStringLiteral("h%1").arg(i)));
    record.folder = record.history.last();
    storeDialogState(record.bytes());
    // Of h1 to h8, mid(3) leaves h4 to h8. Starting in h8, already the newest entry, must not list
    // it twice.
    EXPECT_EQ(dialog().history(), record.history.mid(3));
    EXPECT_EQ(dialog().model()->rootPath(), record.folder);
}

TEST_F(FileDialogStateTest, ThumbnailRangeIsTakenOnlyWhenBothEndsAreSet)
{
    struct Case {
        qint32 value, minimum, maximum;
        std::vector<int> expected; // minimum, value, maximum
    };
    // With either end 0 the whole triple falls back to 96, 96, 256. Even the value 200, which
    // would fit that range, is dropped.
    const Case cases[] = {
        {200, 120, 300, {120, 200, 300}},
        {200, 0, 300, {96, 96, 256}},
        {200, 120, 0, {96, 96, 256}},
    };
    for (const Case& c : cases) {
        Record record = freshRecord();
        record.thumbnail = c.value;
        record.minimum = c.minimum;
        record.maximum = c.maximum;
        storeDialogState(record.bytes());
        TavilFileDialog& d = dialog();
        EXPECT_EQ((std::vector<int>{d.MinThumbnailSize(), d.ThumbnailSize(), d.MaxThumbnailSize()}), c.expected)
            << c.minimum << " " << c.maximum;
        dialogObject.reset();
    }
}

TEST_F(FileDialogStateTest, LastVisitedFolderOfThisRunWinsOverTheStoredOne)
{
    Record record = freshRecord();
    record.folder = makeFolder(QStringLiteral("stored"));
    storeDialogState(record.bytes());
    EXPECT_EQ(dialog().model()->rootPath(), record.folder);
    dialogObject.reset();

    const QString visited = makeFolder(QStringLiteral("visited"));
    TavilFileDialog::setLastVisitedDirectory(visited);
    // The dialog closed above stored its own record, so the one under test is written again.
    storeDialogState(record.bytes());
    EXPECT_EQ(dialog().model()->rootPath(), visited);
}

TEST_F(FileDialogStateTest, StoredInTheToolkitMakersStore)
{
    dialog().setViewMode(TavilFileDialog::Detail);
    dialogObject.reset();
    QSettings store(QSettings::UserScope, QStringLiteral("Trolltech"));
    const QByteArray record = store.value(QStringLiteral("Qt/filedialog")).toByteArray();
    QDataStream stream(record);
    qint32 magic = 0, version = 0;
    stream >> magic >> version;
    EXPECT_EQ(magic, 190);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(readStoredDialogState(), record);
}

// Damaged records: cut anywhere, or with list counts far beyond their
// bytes. None may crash or ask for memory the record cannot hold; the
// dialog stays usable.
TEST_F(FileDialogStateTest, DamagedRecordsAreHarmless)
{
    Record record = freshRecord();
    record.history = {folder.path()};
    const QByteArray whole = record.bytes();
    std::vector<QByteArray> damaged;
    // About 40 cuts spread over the record: at 800 bytes the step is 20, giving the lengths 1, 21
    // and so on up to 781.
    for (int cut = 1; cut < whole.size(); cut += std::max(1, int(whole.size()) / 40))
        damaged.push_back(whole.left(cut));
    // The places count sits after magic, version and the splitter's bytes;
    // the history count after the one place.
    const int placesCount = 8 + 4 + int(record.splitter.size());
    // A URL is stored as a 4-byte length and its encoded bytes. With a 30-byte splitter state the
    // places count sits at 42, and with a 20-byte URL the history count sits at 70.
    for (const int offset : {placesCount, placesCount + 4 + 4 + int(QUrl::fromLocalFile(folder.path()).toEncoded().size())}) {
        QByteArray bytes = whole;
        // Both counts are 1 and stored high byte first, so 00000001 becomes FFFF0001, more than
        // four thousand million entries.
        bytes[offset] = char(0xFF);
        bytes[offset + 1] = char(0xFF);
        damaged.push_back(bytes);
    }
    // A splitter record claiming a huge list of sizes.
    Record bad = record;
    // The record around it stays well formed; the count inside the splitter state claims
    // 4294967280 sizes.
    QDataStream(&bad.splitter, QIODevice::WriteOnly) << qint32(0xff) << qint32(1) << quint32(0xFFFFFFF0);
    damaged.push_back(bad.bytes());
    Record badHeader = record;
    badHeader.header = QByteArray(64, char(0xFF));
    damaged.push_back(badHeader.bytes());

    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        storeDialogState(bytes);
        TavilFileDialog& d = dialog();
        d.setDirectory(folder.path());
        EXPECT_EQ(d.directory().absolutePath(), folder.path());
        dialogObject.reset();
    }
}
