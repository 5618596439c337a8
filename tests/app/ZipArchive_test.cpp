// The texture library's ZIP reader: locating the directory, listing folders
// and pictures, lookups, and reading members, against archives the tests
// write and then damage.

#include "AppTestSupport.h"
#include "ZipFixtures.h"

#include "app/myListModel.h"
#include "app/myZipArchive.h"
#include "appframework/ModalDialogRunner.h"
#include "tests/codecs/PngTestFiles.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace ZipFixtures;
using ZipWriting::Method;
using ZipWriting::ZipWriter;

namespace {

// Writes small archives in memory, saves them to a temporary directory and runs them through
// myZipArchive: open() finds the directory, readDir() fills the folder tree and the picture lists,
// and listModel or loadImage() reads the members. Damage is done by patching header fields at
// their fixed offsets, so a test can spoil one value and leave the rest of the archive intact. The
// fixture's archive may be opened several times in one test; loops over cases mostly use a fresh
// one. A dialog runner counts boxes during each test, and TearDown() fails the test if there were
// any.
class ZipArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTest::app();
        ASSERT_TRUE(dir.isValid());
        // No reading or painting of the library may ever show a box.
        previous = Tavil::GUI::setModalDialogRunner([this](QDialog&) {
            ++boxes;
            return 0;
        });
    }
    void TearDown() override
    {
        // The runner holds a pointer to this fixture, so it is removed before the fixture goes.
        Tavil::GUI::setModalDialogRunner(previous);
        EXPECT_EQ(boxes, 0);
    }
    bool openAndList(const QByteArray& bytes)
    {
        // Listing is tried only when opening succeeded, so false can come from either step; tests
        // that care which one failed call them separately.
        return archive.open(save(dir, bytes)) && archive.readDir();
    }
    /// The picture of row `row` of the folder at `path`.
    QImage pictureAt(const QString& path, int row)
    {
        // Goes the way a view does: find the folder in the tree, make it the current list, then
        // ask for the decoration of a row. A null image means that the folder was not accepted or
        // that the picture could not be read.
        const QModelIndex folder = archive.getTreeIndexByPath(path);
        if (!archive.listModel->setList(folder))
            return QImage();
        return archive.listModel->data(archive.listModel->index(row, 0), Qt::DecorationRole).value<QImage>();
    }

    // Declared before the archive and therefore destroyed after it, so the archive has let go of
    // its file when the directory is removed.
    QTemporaryDir dir;
    myZipArchive archive;
    Tavil::GUI::ModalDialogRunner previous;
    int boxes = 0;
};

/// One folder with one PNG picture.
QByteArray oneFolder(Method method = Method::Deflated)
{
    // The order is relied on by the damaging tests: central entry 0 is the folder and entry 1 the
    // picture.
    ZipWriter w;
    w.addFolder("3-Surface/");
    w.addFile("3-Surface/paper.png", picture(40, 20, "PNG"), method);
    return w.write();
}

TEST_F(ZipArchiveTest, ListsFoldersAndPicturesWithTheirTypes)
{
    ZipWriter w;
    w.addFolder("3-Surface/");
    // The type comes from the end of the name, whatever its case: "PNG" gives 1, "jpeg" 3 and
    // "tif" 4. The name "png" without a dot counts as well, while the gif and the txt are left
    // out.
    w.addFile("3-Surface/a.PNG", picture(8, 8, "PNG"), Method::Stored);
    w.addFile("3-Surface/b.jpeg", picture(8, 8, "JPEG"), Method::Deflated);
    w.addFile("3-Surface/png", picture(8, 8, "PNG"), Method::Stored);
    w.addFile("3-Surface/c.gif", QByteArray("GIF89a"), Method::Stored);
    w.addFile("3-Surface/notes.txt", QByteArray("text"), Method::Stored);
    w.addFolder("3-Surface/Sub/");
    // The explicit length keeps the zero byte at the end. Four bytes are no readable picture, yet
    // the member is listed, because listing does not decode.
    w.addFile("3-Surface/Sub/d.tif", QByteArray("II*\0", 4), Method::Stored);
    ASSERT_TRUE(openAndList(w.write()));

    const QModelIndex surface = archive.getTreeIndexByPath("3-Surface");
    ASSERT_TRUE(surface.isValid());
    EXPECT_EQ(surface.data(Qt::StatusTipRole).toString(), "3-Surface/");
    EXPECT_EQ(surface.data(Qt::DisplayRole).toString(), "3-Surface");
    const QModelIndex sub = archive.getTreeIndexByPath("3-Surface/Sub/");
    ASSERT_TRUE(sub.isValid());
    EXPECT_EQ(sub.parent(), surface);

    // A folder's UserRole holds the position of its picture list in lists().
    const QList<s_item>& pictures = archive.lists()[surface.data(Qt::UserRole).toInt()];
    // Three of the five files directly in the folder; the one in "Sub" belongs to that folder's
    // own list.
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_EQ(pictures[0].type, 1);
    EXPECT_EQ(pictures[1].type, 3);
    EXPECT_EQ(pictures[2].type, 1);
    EXPECT_EQ(archive.lists()[sub.data(Qt::UserRole).toInt()].size(), 1);
    EXPECT_EQ(archive.lists()[sub.data(Qt::UserRole).toInt()][0].type, 4);
}

TEST_F(ZipArchiveTest, ReadsStoredAndDeflatedMembersOfEveryDecodedKind)
{
    ZipWriter w;
    w.addFolder("F/");
    w.addFile("F/stored.png", picture(40, 20, "PNG"), Method::Stored);
    w.addFile("F/deflated.png", picture(40, 20, "PNG"), Method::Deflated);
    w.addFile("F/stored.jpg", picture(40, 20, "JPEG"), Method::Stored);
    w.addFile("F/deflated.jpg", picture(40, 20, "JPEG"), Method::Deflated);
    ASSERT_TRUE(openAndList(w.write()));
    // Rows follow the order of writing, so 0 and 1 are the PNG files and 2 and 3 the JPEG files,
    // stored before deflated in both pairs.
    for (int row = 0; row < 4; ++row) {
        const QImage image = pictureAt("F", row);
        ASSERT_FALSE(image.isNull()) << row;
        EXPECT_EQ(image.size(), QSize(40, 20)) << row;
        // The gradient: red grows to the right.
        EXPECT_LT(qRed(image.pixel(2, 10)), qRed(image.pixel(37, 10))) << row;
    }
}

TEST_F(ZipArchiveTest, LooksUpFoldersAndMembersByName)
{
    ZipWriter w;
    w.addFolder("3-Surface/");
    w.addFile("3-Surface/one.png", picture(4, 4, "PNG"), Method::Stored);
    w.addFile("3-Surface/two.png", picture(6, 6, "PNG"), Method::Stored);
    w.addFolder("3-Surface/");        // a second folder of the same name
    w.addFolder("Other/");
    ASSERT_TRUE(openAndList(w.write()));

    const QModelIndex surface = archive.getTreeIndexByPath("3-Surface");
    EXPECT_EQ(surface.row(), 0); // the first of the two namesakes
    EXPECT_EQ(archive.folderModel->rowCount(), 3);
    // Takes a member's full name and gives the folder that holds it, unlike the look-up by path
    // above.
    EXPECT_EQ(archive.getTreeIndexByName("3-Surface/two.png"), surface);
    // Case matters; an unmatched part leaves the walk where it is.
    EXPECT_FALSE(archive.getTreeIndexByPath("3-surface").isValid());
    EXPECT_EQ(archive.getTreeIndexByPath("3-Surface/nothing"), surface);
    // A lone slash names no folder, so the walk ends where it began, at the invalid root index.
    EXPECT_FALSE(archive.getTreeIndexByPath("/").isValid());

    ASSERT_TRUE(archive.listModel->setList(surface));
    EXPECT_EQ(archive.getListIndexByName(surface, "3-Surface/two.png").row(), 1);
    EXPECT_FALSE(archive.getListIndexByName(surface, "3-Surface/three.png").isValid());
    // The folder passed in decides, even though the right list is current at this moment.
    EXPECT_FALSE(archive.getListIndexByName(QModelIndex(), "3-Surface/two.png").isValid());

    QImage image;
    ASSERT_TRUE(archive.loadImage("3-Surface/two.png", image));
    EXPECT_EQ(image.size(), QSize(6, 6));
    EXPECT_FALSE(archive.loadImage("3-Surface/none.png", image));
    EXPECT_FALSE(archive.loadImage("", image));
}

TEST_F(ZipArchiveTest, ReadsAnArchiveBehindAStub)
{
    const QByteArray stub(1000, 'S');
    // The offsets written in the archive do not know about the stub: the first local header is
    // recorded at 0 but lies at byte 1000. Reading the picture shows that the difference is
    // applied to members too, not just to the directory.
    ASSERT_TRUE(openAndList(stub + oneFolder()));
    EXPECT_EQ(archive.archiveOffset, 1000);
    EXPECT_EQ(pictureAt("3-Surface", 0).size(), QSize(40, 20));
}

TEST_F(ZipArchiveTest, FindsTheEndRecordWithinTheLongestComment)
{
    struct Case
    {
        int commentLength;
        bool opens;
    };
    // The boundary is tested from both sides: a comment of 32767 bytes still opens, one byte more
    // is refused.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{32767, true}, Case{32768, false}, Case{40000, false}}) {
        ZipWriter w;
        w.addFolder("F/");
        const QByteArray bytes = w.write(QByteArray(c.commentLength, 'c'));
        myZipArchive a;
        EXPECT_EQ(a.open(save(dir, bytes)), c.opens) << c.commentLength;
    }
}

TEST_F(ZipArchiveTest, EmptyArchives)
{
    // Nothing but the 22-byte end record: refused. With a comment: an empty tree.
    EXPECT_FALSE(archive.open(save(dir, ZipWriter().write())));
    // A comment of one byte makes the file 23 bytes long, one more than the bare record that was
    // refused.
    ASSERT_TRUE(openAndList(ZipWriter().write("c")));
    EXPECT_EQ(archive.folderModel->rowCount(), 0);
    EXPECT_FALSE(archive.open(save(dir, QByteArray())));
    EXPECT_FALSE(archive.open(dir.filePath("missing.zip")));
}

TEST_F(ZipArchiveTest, ASignatureInTheCommentIsTakenForTheRecord)
{
    // The last signature wins: this fake record lists nothing.
    QByteArray fake("PK\x05\x06", 4);
    fake += QByteArray(18, '\0');
    // The real record's last two bytes, its comment length of zero, are replaced by 0x0016 in
    // little-endian order. That is 22, the size of the fake record (4 + 18), so the fake is a
    // properly declared comment.
    ASSERT_TRUE(openAndList(oneFolder() .chopped(2) + QByteArray("\x16\x00", 2) + fake));
    EXPECT_EQ(archive.folderModel->rowCount(), 0);
}

TEST_F(ZipArchiveTest, RefusesDirectorySizesOutsideTheFile)
{
    struct Case
    {
        const char* what;
        uint32_t dirSize;
    };
    const QByteArray good = oneFolder();
    // The directory ends where the 22-byte end record begins. One as long as the whole file would
    // therefore have to start 22 bytes before the file does.
    for (const Case c : {Case{"past the start", uint32_t(good.size())}, Case{"negative as signed", 0x80000000u},
                         Case{"huge", 0xffffffffu}}) {
        QByteArray bytes = good;
        // Offset 12 in the end record is the size of the directory; offset 16, patched further
        // down, is its recorded position.
        patch32(bytes, endRecord(bytes) + 12, c.dirSize);
        myZipArchive a;
        // Either step may be the one to refuse; the case fails only when both succeed.
        EXPECT_FALSE(a.open(save(dir, bytes)) && a.readDir()) << c.what;
    }
    // A recorded directory offset past where the directory really is.
    QByteArray bytes = good;
    patch32(bytes, endRecord(bytes) + 16, 0x7fffffffu);
    // Here open() must refuse by itself. The real position minus the recorded one gives the length
    // of a stub, and it would be negative.
    EXPECT_FALSE(archive.open(save(dir, bytes)));
}

TEST_F(ZipArchiveTest, EntriesMustLieInsideTheDirectory)
{
    // More entries counted than written: the listing fails, keeping what it read.
    QByteArray bytes = oneFolder();
    // Offset 10 is the total number of entries: three are promised, two are there.
    patch16(bytes, endRecord(bytes) + 10, 3);
    EXPECT_FALSE(openAndList(bytes));
    ASSERT_NE(archive.folderModel, nullptr);
    // The folder was read before the listing failed, and it stays in the model.
    EXPECT_EQ(archive.folderModel->rowCount(), 1);

    // A name running past the block.
    bytes = oneFolder();
    // Offset 28 is the length of the name, raised from 19 to 65535.
    patch16(bytes, centralEntry(bytes, 1) + 28, 0xffff);
    EXPECT_FALSE(openAndList(bytes));

    // A broken signature.
    bytes = oneFolder();
    // Changes the last of the four signature bytes.
    bytes[centralEntry(bytes, 1) + 3] = 9;
    EXPECT_FALSE(openAndList(bytes));

    // Fewer counted than written: the rest is ignored.
    bytes = oneFolder();
    patch16(bytes, endRecord(bytes) + 10, 1);
    ASSERT_TRUE(openAndList(bytes));
    // With a count of 1 the listing stops after the folder, so paper.png is not in its list.
    EXPECT_TRUE(archive.lists()[0].isEmpty());
}

TEST_F(ZipArchiveTest, FolderEntriesAreMarkedByTheirAttributeBit)
{
    QByteArray bytes = oneFolder();
    const qsizetype folder = centralEntry(bytes, 0);
    // Offset 38 is the lowest byte of the external attributes, where 0x10 is the directory bit.
    bytes[folder + 38] = 0; // "3-Surface/" without the bit: a file without a picture extension
    ASSERT_TRUE(openAndList(bytes));
    EXPECT_EQ(archive.folderModel->rowCount(), 0);

    ZipWriter w;
    w.addFile("Plain", QByteArray(), Method::Stored);
    bytes = w.write();
    bytes[centralEntry(bytes, 0) + 38] = 0x10; // no "/" but the bit: a folder
    ASSERT_TRUE(openAndList(bytes));
    EXPECT_TRUE(archive.getTreeIndexByPath("Plain").isValid());
}

TEST_F(ZipArchiveTest, RootPicturesHaveTheirOwnList)
{
    ZipWriter w;
    w.addFile("root.png", picture(5, 5, "PNG"), Method::Stored);
    w.addFolder("3-Surface/");
    w.addFile("3-Surface/paper.png", picture(7, 7, "PNG"), Method::Stored);
    // Comes after a folder has been filled, and must still go to the root's list and not to the
    // folder used last.
    w.addFile("late.png", picture(5, 5, "PNG"), Method::Stored);
    ASSERT_TRUE(openAndList(w.write()));
    const QModelIndex surface = archive.getTreeIndexByPath("3-Surface");
    const QList<s_item>& pictures = archive.lists()[surface.data(Qt::UserRole).toInt()];
    EXPECT_EQ(pictures.size(), 1);
    EXPECT_EQ(archive.lists().size(), 2); // the folder's and the root's
    // The size tells the pictures apart: 7 × 7 is the folder's, 5 × 5 would be one from the root.
    EXPECT_EQ(pictureAt("3-Surface", 0).size(), QSize(7, 7));
}

// One way to spoil a member. The damage is confined to the local header, so the central directory
// still lists the member and the fault shows up when it is read.
struct MemberFault
{
    const char* what;
    std::function<void(QByteArray&)> damage; // the local header starts at 0
    bool stored;
};

TEST_F(ZipArchiveTest, RefusesDamagedMembers)
{
    // Offsets in the local header: 6 flags, 8 method, 14 CRC, 18 compressed size, 22 inflated
    // size.
    const MemberFault faults[] = {
        {"encrypted", [](QByteArray& b) { b[6] = 1; }, true},
        {"encrypted deflated", [](QByteArray& b) { b[6] = 1; }, false},
        {"method 12", [](QByteArray& b) { patch16(b, 8, 12); }, false},
        {"bad CRC", [](QByteArray& b) { b[14] = char(b[14] ^ 0x55); }, false},
        {"stored sizes differ", [](QByteArray& b) { patch32(b, 22, 123); }, true},
        {"data descriptor", [](QByteArray& b) {
             // Flag 8 announces that the CRC and sizes follow the data, which is why the three
             // header fields are zeroed with it.
             b[6] = 8;
             patch32(b, 14, 0);
             patch32(b, 18, 0);
             patch32(b, 22, 0);
         }, false},
        {"negative size", [](QByteArray& b) { patch32(b, 18, 0x80000000u); }, false},
        {"huge inflated size", [](QByteArray& b) { patch32(b, 22, 0xfffffff0u); }, false},
        {"compressed size past the end", [](QByteArray& b) { patch32(b, 18, 0x00ffffffu); }, false},
        {"local signature", [](QByteArray& b) { b[2] = 7; }, true},
    };
    for (const MemberFault& f : faults) {
        ZipWriter w;
        w.addFile("x.png", picture(16, 16, "PNG"), f.stored ? Method::Stored : Method::Deflated);
        QByteArray bytes = w.write();
        f.damage(bytes);
        myZipArchive a;
        // Opening and listing must still work; otherwise the refusal below would prove nothing
        // about reading members.
        ASSERT_TRUE(a.open(save(dir, bytes)) && a.readDir()) << f.what;
        // Starts as a valid picture, so the null check shows that a failed load clears what the
        // caller passed in.
        QImage image(1, 1, QImage::Format_RGB32);
        EXPECT_FALSE(a.listModel->loadImage(0, 1, image)) << f.what;
        EXPECT_TRUE(image.isNull()) << f.what;
    }
}

TEST_F(ZipArchiveTest, AStoredMembersCrcIsNotCompared)
{
    ZipWriter w;
    w.addFile("x.png", picture(16, 16, "PNG"), Method::Stored);
    QByteArray bytes = w.write();
    // The same change that makes a deflated member fail as "bad CRC" above; a stored one still
    // loads.
    bytes[14] = char(bytes[14] ^ 0x55);
    ASSERT_TRUE(openAndList(bytes));
    QImage image;
    EXPECT_TRUE(archive.listModel->loadImage(0, 1, image));
}

// Textures are used as stored: an 8-bit grey member's byte goes into red,
// green and blue unchanged (with its alpha, or opaque), like an RGB
// member's bytes, whatever colour chunk the file carries.
TEST_F(ZipArchiveTest, MembersKeepTheirStoredBytes)
{
    // Channel 1 is alpha, falling from 255 at x = 0 to 155 at x = 5. The grey value wraps at 256:
    // x = 5, y = 0 gives 257, stored as 1. Neighbouring pixels thus differ clearly, and a shifted
    // or rescaled byte shows.
    auto grey = [](int x, int y, int k) { return k == 1 ? 255 - 20 * x : (7 + 50 * x + 3 * y) & 0xFF; };
    auto rgb = [](int x, int y, int k) { return (7 + 40 * x + 9 * y + 60 * k) & 0xFF; };
    // Adds a colour chunk that would tempt a colour-managing decoder to convert the values.
    auto srgb = [](png_structp p, png_infop i) { png_set_sRGB(p, i, PNG_sRGB_INTENT_PERCEPTUAL); };
    struct Case {
        const char* name;
        QByteArray png;
        bool colour;
        bool alpha;
    };
    const Case cases[] = {
        {"grey", PngTestFiles::Write(6, 3, PNG_COLOR_TYPE_GRAY, {}, grey), false, false},
        {"grey and alpha", PngTestFiles::Write(6, 3, PNG_COLOR_TYPE_GRAY_ALPHA, {}, grey), false, true},
        {"grey with sRGB chunk", PngTestFiles::Write(6, 3, PNG_COLOR_TYPE_GRAY, srgb, grey), false, false},
        {"RGB", PngTestFiles::Write(6, 3, PNG_COLOR_TYPE_RGB, {}, rgb), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZipWriter w;
        w.addFile("t.png", c.png, Method::Deflated);
        myZipArchive a;
        ASSERT_TRUE(a.open(save(dir, w.write())) && a.readDir());
        QImage image;
        ASSERT_TRUE(a.listModel->loadImage(0, 1, image));
        // Must hold before the loops, which read pixels at fixed coordinates.
        ASSERT_EQ(image.size(), QSize(6, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                const QRgb p = image.pixel(x, y);
                if (c.colour) {
                    EXPECT_EQ(qRed(p), rgb(x, y, 0));
                    EXPECT_EQ(qGreen(p), rgb(x, y, 1));
                    EXPECT_EQ(qBlue(p), rgb(x, y, 2));
                } else {
                    EXPECT_EQ(qRed(p), grey(x, y, 0));
                    EXPECT_EQ(qGreen(p), grey(x, y, 0));
                    EXPECT_EQ(qBlue(p), grey(x, y, 0));
                }
                // Files without an alpha channel have to come out opaque.
                EXPECT_EQ(qAlpha(p), c.alpha ? grey(x, y, 1) : 255);
            }
    }
}

TEST_F(ZipArchiveTest, AnUndecodableMemberIsEmptyAndShowsNoBox)
{
    ZipWriter w;
    w.addFolder("F/");
    // Cut before it is packed, so the archive layer has nothing to object to and the failure is
    // left to the picture decoder.
    w.addFile("F/broken.jpg", picture(64, 64, "JPEG").left(300), Method::Deflated);
    w.addFile("F/junk.png", QByteArray(500, 'j'), Method::Stored);
    w.addFile("F/good.png", picture(9, 9, "PNG"), Method::Stored);
    ASSERT_TRUE(openAndList(w.write()));
    // A view asks for the picture again at each repaint, so a failure has to give the same quiet
    // result each time and leave the good neighbour readable. TearDown() checks that no box
    // appeared.
    for (int repaint = 0; repaint < 3; ++repaint) {
        EXPECT_TRUE(pictureAt("F", 0).isNull());
        EXPECT_TRUE(pictureAt("F", 1).isNull());
        EXPECT_EQ(pictureAt("F", 2).size(), QSize(9, 9));
    }
    // Its name is still served.
    EXPECT_EQ(archive.listModel->data(archive.listModel->index(0, 0), Qt::UserRole).toString(), "F/broken.jpg");
}

TEST_F(ZipArchiveTest, CloseAndReopen)
{
    ASSERT_TRUE(openAndList(oneFolder()));
    archive.close();
    // Both models are gone after close(), so pointers and indexes taken from them earlier must not
    // be used any more.
    EXPECT_EQ(archive.folderModel, nullptr);
    EXPECT_EQ(archive.listModel, nullptr);
    EXPECT_EQ(archive.entryCount, 0);
    // Listing without an open file reports failure.
    EXPECT_FALSE(archive.readDir());
    // The same object can be opened again, this time with the member stored and not deflated.
    ASSERT_TRUE(openAndList(oneFolder(Method::Stored)));
    EXPECT_EQ(pictureAt("3-Surface", 0).size(), QSize(40, 20));
}

} // namespace
