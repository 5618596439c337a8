// The three sources, the header readers the tag reader's image list uses,
// and bad input: every damaged stream ends in a clear error or in the rows
// libjpeg recovers, never in a crash, a hang or a huge allocation.

#include "JpegFixtures.h"

#include "codecs/JpegSizedTags.h"
#include "metadata/MemFileStruct.h"
#include "metadata/TagTreeConverters.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace JpegTest;

namespace {

QByteArray smallJpeg()
{
    return encodeJpeg(40, 30, [](int x, int y, int c) { return (unsigned char)(x * 4 + y * 2 + c * 50); });
}

/// The offset of the frame header's height field (SOF0, baseline).
qsizetype frameSizeField(const QByteArray& jpeg)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    return sof < 0 ? -1 : sof + 5;
}

QByteArray withFrameSize(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype at = frameSizeField(jpeg);
    jpeg[at] = char(height >> 8);
    jpeg[at + 1] = char(height);
    jpeg[at + 2] = char(width >> 8);
    jpeg[at + 3] = char(width);
    return jpeg;
}

/// Loads the bytes and a thumbnail of them; each must succeed or fail with
/// a message.
void expectCleanOutcome(const QByteArray& bytes)
{
    const Loaded loaded = loadJpeg(bytes);
    if (loaded.ok) {
        EXPECT_GT(loaded.plane.size().width, 0);
    } else {
        EXPECT_FALSE(loaded.error.isEmpty());
    }
    FileFormatJpeg codec;
    BytesDevice device(bytes);
    QImage image;
    if (!codec.LoadThumbnail(&device, image, 64, nullptr)) {
        EXPECT_FALSE(codec.errorText.isEmpty());
    }
}

} // namespace

TEST(JpegSources, MemorySourceSeeksOnlyInsideItsBytes)
{
    const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemJpegSourceMgr source(bytes, sizeof bytes);
    EXPECT_TRUE(source.seek(9));
    EXPECT_FALSE(source.seek(10));
    EXPECT_EQ(source.Position(), 9);
    ASSERT_TRUE(source.seek(4));
    char buffer[20];
    EXPECT_EQ(source.read(buffer, 20), 6);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(source.read(buffer, 20), 0);
}

TEST(JpegSources, StreamSourceCountsFromItsOffset)
{
    const QByteArray jpeg = smallJpeg();
    MemFileStruct outer(QByteArray(5000, 'x') + jpeg + QByteArray(100, 'y'), BaseReadWrite::kBigEndian);
    JpegFileStruct reader(&outer, 5000);
    EXPECT_EQ(reader.Position(), 0u);
    outer.Seek(17);
    ASSERT_TRUE(reader.Seek(0));
    EXPECT_EQ(outer.Position(), 5000u);
    ASSERT_EQ(reader.ReadHeader(true), JPEG_HEADER_OK);
    PixelPlane plane;
    reader.ReadImage(plane, 1, nullptr);
    EXPECT_EQ(plane.size(), SizeT<int>(40, 30));
}

TEST(JpegSources, FinishedDecodeLeavesTheDeviceJustAfterTheImage)
{
    const QByteArray jpeg = smallJpeg();
    BytesDevice device(jpeg + QByteArray(9000, 'z'));
    JpegFileStruct reader(&device, true);
    ASSERT_EQ(reader.ReadHeader(true), JPEG_HEADER_OK);
    PixelPlane plane;
    reader.ReadImage(plane, 1, nullptr);
    EXPECT_EQ(device.pos(), jpeg.size());
}

TEST(JpegSources, NullDeviceCannotMakeAReaderOrWriter)
{
    for (const bool reader : {true, false}) {
        try {
            if (reader)
                JpegFileStruct(static_cast<QIODevice*>(nullptr), true);
            else
                JpegFileStruct(static_cast<QIODevice*>(nullptr));
            FAIL();
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Can not create JpegFileStruct!"));
        }
    }
}

// The source ends every stream with an EOI marker of its own, so a header
// cut short ends there instead of waiting for more data.
TEST(JpegSources, HeaderCutAfterThreeBytesEndsAtTheSuppliedEndOfImage)
{
    const QByteArray cut = smallJpeg().left(3);
    {
        BytesDevice device(cut);
        JpegFileStruct reader(&device, true);
        EXPECT_EQ(reader.ReadHeader(false), JPEG_HEADER_TABLES_ONLY);
    }
    BytesDevice device(cut);
    JpegFileStruct reader(&device, true);
    try {
        reader.ReadHeader(true);
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("JPEG datastream contains no image"));
    }
}

TEST(JpegHeaderSize, BothReadersOfTheImageListGiveTheSize)
{
    const QByteArray jpeg = encodeJpeg(123, 45, [](int, int, int) { return 3; });
    quint32 width = 0, height = 0;
    MemFileStruct outer(QByteArray(77, '\0') + jpeg, BaseReadWrite::kLittleEndian);
    ASSERT_TRUE(ReadJpegImageSize(&outer, 77, width, height));
    EXPECT_EQ(width, 123u);
    EXPECT_EQ(height, 45u);
    width = height = 0;
    ASSERT_TRUE(ReadJpegImageSize(jpeg, width, height));
    EXPECT_EQ(width, 123u);
    EXPECT_EQ(height, 45u);
    EXPECT_THROW(ReadJpegImageSize(QByteArray("not a jpeg"), width, height), FileFormatError);
}

// The camera file's EXIF block lists its thumbnail only when the reader
// knows JPEG sizes; the size it lists is the thumbnail's own.
TEST(JpegHeaderSize, ImageListShowsTheExifThumbnailOfACameraFile)
{
    app();
    BytesDevice device(readFile(QStringLiteral("../shared/corpus/exif-samples/Canon_40D.jpg")));
    JpegFileStruct reader(&device, true);
    jpeg_decompress_struct* cinfo = reader.Decompressor();
    reader.Call([cinfo] { jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, FileFormatJpeg::ExifMarkerParserMethod); });
    ASSERT_EQ(reader.ReadHeader(true), JPEG_HEADER_OK);
    const std::vector<unsigned char>& block = reader.Source()->exifBlock;
    ASSERT_FALSE(block.empty());

    MemFileStruct plain(block, 0);
    PContainerNode plainRoot;
    ASSERT_TRUE(plain.ReadMetaData(plainRoot));
    EXPECT_FALSE(plain.GetListOfImages(plainRoot, 0xF).contains(QStringLiteral("/IFD1")));

    JpegSizedTags<MemFileStruct> sized(block, 0);
    PContainerNode root;
    ASSERT_TRUE(sized.ReadMetaData(root));
    EXPECT_TRUE(sized.GetListOfImages(root, 0xF).contains(QStringLiteral("/IFD1")));
    const quint32 offset = root.FindContainer(QStringLiteral("IFD1")).GetDataNode(QStringLiteral("JPEGInterchangeFormat")).GetUIntValue(0);
    quint32 width = 0, height = 0;
    ASSERT_TRUE(sized.JpegImageSize(offset, width, height));
    EXPECT_GT(width, 0u);

    shared_ptr<MetaData> store(new MetaData);
    NodeContainerToMetaData(store, root);
    QImage thumbnail;
    ASSERT_TRUE(reader.LoadExifThumbnail(store, thumbnail, std::max(width, height)));
    EXPECT_EQ(thumbnail.size(), QSize(int(width), int(height)));
}

// A header may claim any size: the pixel cap refuses 65,500 × 65,500, and a
// Huffman-coded stream far shorter than its blocks need (one bit each) is
// refused before anything is allocated for it.
TEST(JpegBadInput, HeaderClaimingFarMorePixelsThanTheFileHoldsIsRefused)
{
    app();
    const QByteArray jpeg = smallJpeg();
    struct Case {
        quint16 width, height;
        const char* error;
    };
    for (const Case& c : {Case{65500, 65500, "Image is too large!"}, Case{30000, 30000, "Bad image size!"},
                          Case{60000, 2000, "Bad image size!"}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Loaded loaded = loadJpeg(withFrameSize(jpeg, c.width, c.height));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, QString::fromLatin1(c.error));
        FileFormatJpeg codec;
        BytesDevice device(withFrameSize(jpeg, c.width, c.height));
        QImage image;
        EXPECT_FALSE(codec.LoadThumbnail(&device, image, 128, nullptr));
        EXPECT_FALSE(codec.errorText.isEmpty());
    }
}

TEST(JpegBadInput, TruncatedFilesDecodeWhatIsThereOrFailClearly)
{
    app();
    const QByteArray whole = readFile(QStringLiteral("../shared/corpus/exif-samples/Canon_40D.jpg"));
    ASSERT_FALSE(whole.isEmpty());
    for (qsizetype length = 0; length < whole.size(); length += length < 700 ? 13 : 331) {
        SCOPED_TRACE(length);
        expectCleanOutcome(whole.left(length));
    }
    // Cut inside the scan: libjpeg recovers the rows, the rest is filled.
    const Loaded loaded = loadJpeg(whole.left(whole.size() - 1500));
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    EXPECT_EQ(loaded.plane.size(), loadJpeg(whole).plane.size());
}

TEST(JpegBadInput, DamagedSegmentsAndBrokenFilesEndCleanly)
{
    app();
    const QByteArray jpeg = smallJpeg();
    const QList<QByteArray> segments = {
        QByteArray("\xFF\xE1\x00\x00", 4),                                  // length 0
        QByteArray("\xFF\xE1\x00\x01", 4),                                  // length 1
        QByteArray("\xFF\xFE\x00\x02", 4),                                  // empty comment
        QByteArray("\xFF\xE2\x00\x11ICC_PROFILE\0\x00\x00", 19),           // chunk 0 of 0
        QByteArray("\xFF\xE2\x00\x12ICC_PROFILE\0\x05\x02z", 20),          // chunk 5 of 2
        QByteArray("\xFF\xED\x00\x20", 4) + QByteArray(30, 'P'),            // identifier without a zero
        QByteArray("\xFF\xE1\xFF\xFF", 4) + QByteArray("Exif\0\0", 6),     // runs past the end
    };
    for (const QByteArray& s : segments) {
        SCOPED_TRACE(s.toHex().constData());
        expectCleanOutcome(withSegments(jpeg, {s}));
    }
    const QDir invalid(QStringLiteral("../shared/corpus/exif-samples/invalid"));
    const QStringList files = invalid.entryList({QStringLiteral("*.jpg")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(qPrintable(file));
        expectCleanOutcome(readFile(invalid.filePath(file)));
    }
    SCOPED_TRACE("corrupted.jpg");
    expectCleanOutcome(readFile(QStringLiteral("../shared/corpus/exif-samples/corrupted.jpg")));
}
