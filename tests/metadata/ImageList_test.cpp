// The image list of a tag tree: kinds, order and embedded JPEG data sized
// through the reader's JPEG hook.

#include "metadata/ImageList.h"
#include "metadata/MemFileStruct.h"

#include "QtPrinters.h"
#include "TiffBlockBuilder.h"
#include "tests/support/CriticalLog.h"

#include "fileformat/FileFormatError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tavil::Document::FileFormat;
using TestTiff::Builder;
using TestTiff::Entry;

namespace {

/// Stands in for the codecs' JPEG header reader: "SOI!" then width and
/// height as big-endian words; anything else throws as a damaged JPEG does.
class FakeJpegReader : public MemFileStruct {
public:
    using MemFileStruct::MemFileStruct;
    int calls = 0;

    static QByteArray jpeg(quint16 width, quint16 height)
    {
        QByteArray out("SOI!");
        for (quint16 v : {width, height}) {
            out.append(char(v >> 8));
            out.append(char(v & 0xFF));
        }
        return out;
    }

    bool JpegImageSize(quint32 offset, quint32& width, quint32& height) override
    {
        ++calls;
        return sizeOf(Data().mid(offset, 8), width, height);
    }
    bool JpegImageSize(const QByteArray& data, quint32& width, quint32& height) override
    {
        ++calls;
        return sizeOf(data, width, height);
    }

private:
    static bool sizeOf(const QByteArray& d, quint32& width, quint32& height)
    {
        if (d.size() < 8 || !d.startsWith("SOI!"))
            throw FileFormatError("Not a JPEG file");
        width = (quint8(d[4]) << 8) | quint8(d[5]);
        height = (quint8(d[6]) << 8) | quint8(d[7]);
        return true;
    }
};

/// An image IFD: size, and optionally NewSubfileType and PageNumber.
std::vector<Entry> image(const Builder& b, quint16 width, quint16 height, int subfileType = -1, int page = -1)
{
    std::vector<Entry> entries;
    if (subfileType >= 0)
        entries.push_back(b.longs(254, {quint32(subfileType)}));
    entries.push_back(b.shorts(256, {width}));
    entries.push_back(b.shorts(257, {height}));
    if (page >= 0)
        entries.push_back(b.shorts(297, {quint16(page), 2}));
    return entries;
}

QStringList list(const QByteArray& bytes, unsigned int mask)
{
    FakeJpegReader reader(bytes, 0);
    PContainerNode root;
    reader.ReadMetaData(root);
    return reader.GetListOfImages(root, mask);
}

TEST(ImageList, PagesByPageNumberThenSubIfdsReducedLargestFirst)
{
    Builder b(true);
    const quint32 ifd0 = b.addIfd([&] {
        auto e = image(b, 1000, 800, -1, 1);
        e.push_back(Builder::field(330, 4, 2, 0));
        return e;
    }());
    const quint32 small = b.addIfd(image(b, 160, 120, 1));
    const quint32 large = b.addIfd(image(b, 320, 240, 1));
    b.setField(ifd0, 3, b.append(b.u32({small, large})));
    b.setNext(ifd0, b.addIfd(image(b, 1000, 800, 2, 0)));
    const QByteArray bytes = b.bytes();
    EXPECT_EQ(list(bytes, 2), (QStringList{"/IFD1", "/IFD0"}));
    EXPECT_EQ(list(bytes, 3), (QStringList{"/IFD1", "/IFD0", "/IFD0/SubIFD1", "/IFD0/SubIFD0"}));
    EXPECT_EQ(list(bytes, 1), (QStringList{"/IFD0/SubIFD1", "/IFD0/SubIFD0"}));
    EXPECT_TRUE(list(bytes, 0).isEmpty());
}

TEST(ImageList, EmbeddedJpegOtherDataAndMasks)
{
    Builder b(false);
    // IFD0: a thumbnail-style IFD without size tags, sized from its JPEG.
    const quint32 ifd0 = b.addIfd({b.longs(513, {0}), b.longs(514, {8})});
    const quint32 jpeg = b.append(FakeJpegReader::jpeg(160, 120));
    b.setField(ifd0, 0, jpeg);
    // IFD1: the same with damaged JPEG data: not listed.
    const quint32 ifd1 = b.addIfd({b.longs(513, {0}), b.longs(514, {8})});
    b.setField(ifd1, 0, b.append("NOTAJPEG"));
    b.setNext(ifd0, ifd1);
    // IFD2: compressed data with an offset and no size: kind 8.
    const quint32 ifd2 = b.addIfd({b.shorts(259, {7}), b.longs(273, {jpeg})});
    b.setNext(ifd1, ifd2);
    // IFD3: a transparency mask.
    b.setNext(ifd2, b.addIfd(image(b, 50, 50, 4)));
    const QByteArray bytes = b.bytes();
    EXPECT_EQ(list(bytes, 2), QStringList{"/IFD0"});
    EXPECT_EQ(list(bytes, 4), QStringList{"/IFD3"});
    EXPECT_EQ(list(bytes, 8), QStringList{"/IFD2"});
    EXPECT_EQ(list(bytes, 0xF), (QStringList{"/IFD0", "/IFD3", "/IFD2"}));

    // The base reader knows no JPEG sizes: such images are not listed.
    MemFileStruct base(bytes, 0);
    PContainerNode root;
    base.ReadMetaData(root);
    EXPECT_EQ(base.GetListOfImages(root, 0xF), (QStringList{"/IFD3", "/IFD2"}));
}

TEST(ImageList, CameraPreviewFromTheStreamOrFromItsBytes)
{
    Builder b(true);
    b.addIfd(image(b, 4000, 3000));
    const quint32 jpegAt = b.append(FakeJpegReader::jpeg(640, 480));
    for (bool inArray : {false, true}) {
        SCOPED_TRACE(inArray);
        FakeJpegReader reader(b.bytes(), 0);
        PContainerNode root;
        reader.ReadMetaData(root);
        PContainerNode exif("EXIF"), makerNote("MakerNote"), preview("PreviewImage");
        root.GetSubContainer("IFD0").AddNode(exif);
        exif.AddNode(makerNote);
        makerNote.AddNode(preview);
        preview.AddNode(PDataNode("JPEGInterchangeFormat", inArray ? 0u : jpegAt));
        preview.AddNode(PDataNode("JPEGInterchangeFormatLength", 8u));
        if (inArray)
            preview.AddNode(PDataNode("JPEGInterchangeFormatArray", FakeJpegReader::jpeg(320, 240)));
        EXPECT_EQ(reader.GetListOfImages(root, 3), (QStringList{"/IFD0", "/IFD0/EXIF/MakerNote/PreviewImage"}));
        EXPECT_EQ(reader.calls, 1);
    }
}

/// Reads like libjpeg over crafted data: from the offset through the rest
/// of the block, then finds no frame.
class EndlessHeaderReader : public MemFileStruct {
public:
    using MemFileStruct::MemFileStruct;
    quint64 bytesRead = 0;

    bool JpegImageSize(quint32 offset, quint32&, quint32&) override
    {
        Seek(offset);
        while (Position() < Size()) {
            GetChar();
            ++bytesRead;
        }
        return false;
    }
};

TEST(ImageList, ThousandsOfEmbeddedJpegsReadInProportionToTheBlock)
{
    // 2,000 IFDs, each an embedded JPEG at its own offset of one 8 KB run
    // of data that never ends a header; then a page that must still be listed.
    Builder b(true);
    const quint32 data = b.append(QByteArray(8000, '\xFF'));
    quint32 previous = b.addIfd(image(b, 640, 480));
    b.setFirstIfd(previous);
    for (quint32 i = 0; i < 2000; ++i) {
        const quint32 ifd = b.addIfd({b.longs(513, {data + i}), b.longs(514, {100})});
        b.setNext(previous, ifd);
        previous = ifd;
    }
    EndlessHeaderReader reader(b.bytes(), 0);
    PContainerNode root;
    reader.ReadMetaData(root);
    ASSERT_EQ(root.SubContainers(), 2001);
    TestSupport::CriticalLog log;
    EXPECT_EQ(reader.GetListOfImages(root, 0xF), QStringList{"/IFD0"});
    EXPECT_LE(reader.bytesRead, 8 * quint64(b.bytes().size()));
    EXPECT_TRUE(log.containsPrefix("TagsFileStruct::GetListOfImages() : ")) << log.joined().toStdString();
}

TEST(ImageList, SubIfdDirectlyBelowTheRootIsIgnored)
{
    FakeJpegReader reader(QByteArray(), 0);
    PContainerNode root;
    PContainerNode sub("SubIFD0");
    sub.AddNode(PDataNode("ImageWidth", 10));
    sub.AddNode(PDataNode("ImageLength", 10));
    root.AddNode(sub);
    EXPECT_TRUE(reader.GetListOfImages(root, 0xF).isEmpty());
}

ImageData_t imageData(unsigned int kind, unsigned int page, unsigned int width, unsigned int height)
{
    ImageData_t d;
    d.kind = kind;
    d.page = page;
    d.width = width;
    d.height = height;
    return d;
}

TEST(ImageList, GreaterIsAStrictWeakOrderAlsoForCombinedKinds)
{
    const Greater before;
    // Single-bit kinds: pages, reduced, masks, others.
    const std::vector<ImageData_t> ordered = {imageData(2, 0, 10, 10), imageData(2, 1, 99, 99), imageData(1, 0, 50, 50),
                                              imageData(1, 0, 10, 10), imageData(4, 0, 10, 10), imageData(8, 0, 10, 10)};
    for (size_t i = 0; i < ordered.size(); ++i) {
        EXPECT_FALSE(before(ordered[i], ordered[i])) << i;
        for (size_t j = i + 1; j < ordered.size(); ++j) {
            EXPECT_TRUE(before(ordered[i], ordered[j])) << i << " " << j;
            EXPECT_FALSE(before(ordered[j], ordered[i])) << i << " " << j;
        }
    }
    // NewSubfileType 5 (reduced mask) against 6 (page mask): never both ways.
    const ImageData_t five = imageData(5, 0, 10, 10), six = imageData(6, 0, 10, 10);
    EXPECT_TRUE(before(six, five));
    EXPECT_FALSE(before(five, six));

    // Asymmetry and transitivity over every pair and triple of mixed kinds.
    std::vector<ImageData_t> all;
    for (unsigned int kind = 1; kind < 16; ++kind)
        for (unsigned int size : {10u, 20u})
            all.push_back(imageData(kind, kind % 3, size, size));
    for (const auto& a : all) {
        for (const auto& b2 : all) {
            EXPECT_FALSE(before(a, b2) && before(b2, a));
            for (const auto& c : all) {
                if (before(a, b2) && before(b2, c)) {
                    EXPECT_TRUE(before(a, c));
                }
            }
        }
    }
}

} // namespace
