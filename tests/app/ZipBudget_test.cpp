// Texture archives whose directory or members promise far more work than
// their bytes hold: listing and reading stay in proportion to the file.

#include "AppTestSupport.h"
#include "ZipFixtures.h"

#include "app/myListModel.h"
#include "app/myZipArchive.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace ZipFixtures;
using ZipWriting::Method;
using ZipWriting::ZipWriter;

namespace {

/// Raw deflate of a BMP header for a `width` × `height` 24-bit picture and
/// its zero rows, streamed so that the picture itself is never held; with
/// its CRC and size.
struct Deflated {
    QByteArray packed;
    uint32_t crc = 0;
    uint32_t size = 0;
};

Deflated deflatedBmp(int width, int height)
{
    const uint32_t rowBytes = uint32_t(width) * 3;
    const uint32_t pixels = rowBytes * uint32_t(height);
    QByteArray header("BM", 2);
    ZipWriting::put32(header, 54 + pixels);
    ZipWriting::put32(header, 0);
    ZipWriting::put32(header, 54);
    ZipWriting::put32(header, 40);
    ZipWriting::put32(header, uint32_t(width));
    ZipWriting::put32(header, uint32_t(height));
    ZipWriting::put16(header, 1);
    ZipWriting::put16(header, 24);
    for (int i = 0; i < 6; ++i)
        ZipWriting::put32(header, 0);

    Deflated out;
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray chunk(1 << 16, '\0');
    uint64_t left = pixels;
    const auto feed = [&](const QByteArray& data, qsizetype n, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        stream.avail_in = uInt(n);
        out.crc = uint32_t(crc32(out.crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(n)));
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, flush);
            out.packed.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(header, header.size(), Z_NO_FLUSH);
    while (left > 0) {
        const qsizetype n = qsizetype(std::min<uint64_t>(left, uint64_t(zeros.size())));
        left -= uint64_t(n);
        feed(zeros, n, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&stream);
    out.size = uint32_t(header.size()) + pixels;
    return out;
}

/// An archive of one deflated member "x.bmp" whose local and central
/// headers carry the given CRC and sizes.
QByteArray oneMember(const QByteArray& packed, uint32_t crc, uint32_t size)
{
    ZipWriter w;
    w.addFile("x.bmp", QByteArray(), Method::Stored);
    const QByteArray empty = w.write();
    // Local header (30 bytes and the name), then the data, then the rest.
    const qsizetype local = 30 + 5;
    QByteArray bytes = empty.left(local) + packed + empty.mid(local);
    patch16(bytes, 8, 8);
    patch32(bytes, 14, crc);
    patch32(bytes, 18, uint32_t(packed.size()));
    patch32(bytes, 22, size);
    const qsizetype central = centralEntry(bytes, 0);
    patch16(bytes, central + 10, 8);
    patch32(bytes, central + 16, crc);
    patch32(bytes, central + 20, uint32_t(packed.size()));
    patch32(bytes, central + 24, size);
    const qsizetype end = endRecord(bytes);
    patch32(bytes, end + 16, uint32_t(central));
    return bytes;
}

class ZipBudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTest::app();
        ASSERT_TRUE(dir.isValid());
    }
    QImage member(const QByteArray& bytes)
    {
        myZipArchive archive;
        if (!archive.open(save(dir, bytes)) || !archive.readDir())
            return QImage();
        QImage image;
        archive.listModel->loadImage(0, 2, image);
        return image;
    }
    QTemporaryDir dir;
};

TEST_F(ZipBudgetTest, MembersAreBoundedByACapAndByWhatTheirDataCanGive)
{
    // A real picture inflates; one past the cap (108 MB of zeros packed into
    // some 100 KB) is refused unread; so is a header promising more than
    // deflate can make of its bytes.
    const Deflated small = deflatedBmp(64, 32);
    const Deflated bomb = deflatedBmp(6000, 6000);
    ASSERT_GT(bomb.size, 100u << 20);
    ASSERT_LT(bomb.packed.size(), 200000);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"a picture of 64 × 32", oneMember(small.packed, small.crc, small.size), true},
        {"6000 × 6000 of zeros from 105 KB", oneMember(bomb.packed, bomb.crc, bomb.size), false},
        {"90 MB promised by a few bytes", oneMember(small.packed, small.crc, 90u << 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = member(c.bytes);
        EXPECT_EQ(!image.isNull(), c.loads);
        if (c.loads) {
            EXPECT_EQ(image.size(), QSize(64, 32));
        }
    }
}

TEST_F(ZipBudgetTest, NamesOfManyPartsAmongManyFoldersListInProportion)
{
    // 2,000 folders at the root and 100 pictures whose names hold 30,000
    // parts each. The walk skips parts it cannot find and lands in "deep";
    // scanning every folder for every part took hours.
    ZipWriter w;
    for (int i = 0; i < 2000; ++i)
        w.addFolder(QByteArray("f") + QByteArray::number(i) + '/');
    w.addFolder("deep/");
    QByteArray prefix;
    for (int i = 0; i < 29998; ++i)
        prefix += "x/";
    for (int i = 0; i < 100; ++i)
        w.addFile(prefix + "deep/p" + QByteArray::number(i) + ".png", picture(4, 4, "PNG"), Method::Stored);
    myZipArchive archive;
    ASSERT_TRUE(archive.open(save(dir, w.write())));
    ASSERT_TRUE(archive.readDir());
    EXPECT_EQ(archive.folderModel->rowCount(), 2001);
    const QModelIndex deep = archive.getTreeIndexByPath("deep");
    ASSERT_TRUE(deep.isValid());
    EXPECT_EQ(archive.lists()[deep.data(Qt::UserRole).toInt()].size(), 100);
    EXPECT_EQ(archive.getTreeIndexByName(QString::fromLatin1(prefix + "deep/p0.png")), deep);
}

TEST_F(ZipBudgetTest, TheFirstFolderOfANameIsTheOneWalkedInto)
{
    // Two folders of one name: pictures and look-ups go to the first, as a
    // scan in row order finds it.
    ZipWriter w;
    w.addFolder("a/");
    w.addFolder("b/");
    w.addFolder("a/");
    w.addFile("a/p.png", picture(4, 4, "PNG"), Method::Stored);
    myZipArchive archive;
    ASSERT_TRUE(archive.open(save(dir, w.write())));
    ASSERT_TRUE(archive.readDir());
    const QModelIndex a = archive.getTreeIndexByPath("a");
    EXPECT_EQ(a.row(), 0);
    EXPECT_EQ(archive.lists()[a.data(Qt::UserRole).toInt()].size(), 1);
}

} // namespace
