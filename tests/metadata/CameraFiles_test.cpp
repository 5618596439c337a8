// Real camera JPEGs (their APP1 EXIF blocks) and TIFF files read into tag
// trees; the expected values were checked against an independent reader.

#include "metadata/MemFileStruct.h"
#include "metadata/TagText.h"
#include "metadata/TagTreeConverters.h"
#include "metadata/TagsFileStruct.h"

#include "JpegSegments.h"
#include "QtPrinters.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace Tavil::Document::FileFormat;

namespace {

// Relative to the working directory, so the tests must run from a directory that has shared beside
// it.
const QString kSamples = QStringLiteral("../shared/corpus/exif-samples/");

// Gives the stored text of a tag without its closing zero, so the tables can hold plain strings.
// Trailing spaces are part of the value and stay, as in "FinePix E500   ".
QString text(const PContainerNode& root, const char* path, const char* name)
{
    return TagText::WithoutTerminator(root.FindContainer(path).GetDataNode(name).GetStringValue(0));
}

// Gives the "Str" attribute, the readable form of a value instead of the stored one: "South
// latitude" where the file has the letter S. For a tag that is absent the tests expect an empty
// string.
QString str(const PContainerNode& root, const char* path, const char* name)
{
    return root.FindContainer(path).GetDataNode(name).GetAttribute("Str").toString();
}

struct Camera {
    const char* file;
    quint16 byteOrder;
    const char* make;
    const char* model;
    const char* dateTimeOriginal;
    // Decimal text with up to 15 significant digits, so an exposure of 1/160 second is "0.00625"
    // and one of 1/60 is "0.0166666666666667".
    const char* exposureTime;   // "" when the camera wrote none
    const char* fNumber;
    // Degrees, minutes and seconds. A camera may put the fraction in the minutes and leave the
    // seconds 0: "0, 22.278, 0" is the same place as 0 degrees, 22 minutes, 16.68 seconds.
    const char* latitude;       // "" without GPS
    const char* latitudeRef;
    const char* longitude;
    const char* longitudeRef;
    int thumbnailLength;        // 0 without an IFD1 thumbnail
    int makerNoteEntries;       // read as a plain IFD by the base reader
};

const Camera kCameras[] = {
    {"Canon_40D.jpg", 0x4949, "Canon", "Canon EOS 40D", "2008-05-30T15:56:01", "0.00625", "7.1", "", "", "", "", 1378, 0},
    {"Fujifilm_FinePix_E500.jpg", 0x4D4D, "FUJIFILM", "FinePix E500   ", "2006-08-17T09:24:48", "0.0125", "2.9", "", "",
     "", "", 0, 0},
    {"Kodak_CX7530.jpg", 0x4949, "EASTMAN KODAK COMPANY", "KODAK CX7530 ZOOM DIGITAL CAMERA", "2005-08-13T09:47:23",
     "0.004", "4.6", "0, 22.278, 0", "South latitude", "36, 3.385, 0", "East longitude", 1918, 0},
    {"Nikon_D70.jpg", 0x4949, "NIKON CORPORATION", "NIKON D70", "2008-03-15T09:52:01", "0.005", "9", "", "", "", "",
     1700, 0},
    {"Sony_HDR-HC3.jpg", 0x4949, "SONY", "HDR-HC3", "2007-06-15T04:42:32", "0.0166666666666667", "4", "", "", "", "",
     1232, 0},
    {"exif-org/canon-ixus.jpg", 0x4949, "Canon", "Canon DIGITAL IXUS", "2001-06-09T15:17:32", "0.00285714285714286",
     "4", "", "", "", "", 5342, 10},
    {"exif-org/fujifilm-finepix40i.jpg", 0x4D4D, "FUJIFILM", "FinePix40i", "2000-08-04T18:22:57", "", "2.8", "", "",
     "", "", 8691, 0},
    {"exif-org/kodak-dc240.jpg", 0x4D4D, "EASTMAN KODAK COMPANY", "KODAK DC240 ZOOM DIGITAL CAMERA",
     "1999-05-25T21:00:09", "0.0333333333333333", "4", "", "", "", "", 6934, 0},
    {"exif-org/nikon-e950.jpg", 0x4949, "NIKON", "E950", "2001-04-06T11:51:40", "0.012987012987013", "5.5", "", "", "",
     "", 4662, 0},
    {"exif-org/olympus-c960.jpg", 0x4949, "OLYMPUS OPTICAL CO.,LTD", "C960Z,D460Z", "2000-11-07T10:41:43",
     "0.00289855072463768", "8", "", "", "", "", 5145, 0},
    {"exif-org/ricoh-rdc5300.jpg", 0x4D4D, "RICOH      ", "RDC-5300       ", "2000-05-31T21:50:40", "", "", "", "", "",
     "", 5046, 0},
    {"exif-org/sanyo-vpcg250.jpg", 0x4949, "SANYO Electric Co.,Ltd.", "SR6 ", "1998-01-01T00:00:00",
     "0.00584795321637427", "8", "", "", "", "", 3602, 0},
    {"exif-org/sony-cybershot.jpg", 0x4949, "SONY", "CYBERSHOT", "2000-09-30T10:59:45", "0.0050761421319797", "4", "",
     "", "", "", 2959, 0},
    {"gps/DSCN0010.jpg", 0x4949, "NIKON", "COOLPIX P6000", "2008-10-22T16:28:39", "0.0133333333333333", "5.9",
     "43, 28, 2.814", "North latitude", "11, 53, 6.45599999", "East longitude", 6702, 0},
    {"gps/DSCN0042.jpg", 0x4949, "NIKON", "COOLPIX P6000", "2008-10-22T17:00:07", "0.01", "4.4", "43, 27, 52.038",
     "North latitude", "11, 52, 53.322", "East longitude", 6474, 0},
};

TEST(CameraFiles, ExifGpsThumbnailAndTheTagsAfterMakerNotes)
{
    for (const Camera& c : kCameras) {
        SCOPED_TRACE(c.file);
        const QByteArray block = TestJpeg::exifBlock(kSamples + c.file);
        ASSERT_FALSE(block.isEmpty());
        MemFileStruct stream(block, 0);
        PContainerNode root;
        ASSERT_TRUE(stream.ReadMetaData(root));
        // The stream was opened with order 0, so this value was found in the block itself: 0x4949
        // is "II", little-endian, and 0x4D4D is "MM", big-endian.
        EXPECT_EQ(stream.ByteOrder(), c.byteOrder);
        EXPECT_EQ(text(root, "IFD0", "Make"), c.make);
        EXPECT_EQ(text(root, "IFD0", "Model"), c.model);
        EXPECT_EQ(str(root, "IFD0", "Orientation"), "Top - Left");

        const PDataNode date = root.FindContainer("IFD0/EXIF").GetDataNode("DateTimeOriginal");
        // EXIF stores this date as ASCII text, which is type 2 in the file. The node carries type
        // 14 and a value that converts to QDateTime, so the reader has already parsed the text.
        EXPECT_EQ(date.GetAttribute("Type").toInt(), 14);
        const QDateTime when = date.GetValue(0).toDateTime();
        EXPECT_TRUE(when.isValid());
        EXPECT_EQ(when.toString(Qt::ISODate), c.dateTimeOriginal);

        EXPECT_EQ(str(root, "IFD0/EXIF", "ExposureTime"), c.exposureTime);
        EXPECT_EQ(str(root, "IFD0/EXIF", "FNumber"), c.fNumber);

        // Rows without GPS expect empty text in these four checks, so a lookup inside a container
        // that does not exist must yield an empty node and not fail.
        EXPECT_EQ(str(root, "IFD0/GPS", "GPSLatitude"), c.latitude);
        EXPECT_EQ(str(root, "IFD0/GPS", "GPSLatitudeRef"), c.latitudeRef);
        EXPECT_EQ(str(root, "IFD0/GPS", "GPSLongitude"), c.longitude);
        EXPECT_EQ(str(root, "IFD0/GPS", "GPSLongitudeRef"), c.longitudeRef);

        const PContainerNode ifd1 = root.FindContainer("IFD1");
        // This node holds the bytes of the thumbnail themselves. Without a thumbnail the lookup
        // must give an empty array, whose size 0 matches the row.
        const QByteArray thumbnail = ifd1.GetDataNode("JPEGInterchangeFormatArray").GetByteArrayValue(0);
        EXPECT_EQ(thumbnail.size(), c.thumbnailLength);
        if (c.thumbnailLength > 0) {
            EXPECT_EQ(ifd1.GetDataNode("JPEGInterchangeFormatLength").GetUIntValue(0), unsigned(c.thumbnailLength));
            // FF D8 opens every JPEG stream. A thumbnail cut from a wrong offset could still have
            // the right length, but would hardly begin with these two bytes.
            EXPECT_TRUE(thumbnail.startsWith("\xFF\xD8"));
        }

        // Every one of these cameras writes a maker note before ColorSpace;
        // its vendor format must not cost the EXIF tags that follow it.
        const PContainerNode exif = root.FindContainer("IFD0/EXIF");
        // Only the note of canon-ixus.jpg yields entries, 10 of them, when read as a plain IFD; in
        // the other rows the count is 0, and the tags after the note must be there all the same.
        EXPECT_EQ(exif.GetSubContainer("MakerNote").DataNodes(), c.makerNoteEntries);
        EXPECT_TRUE(exif.GetDataNode("ColorSpace"));
        EXPECT_TRUE(exif.GetDataNode("PixelXDimension"));
    }
}

TEST(CameraFiles, TreePouredIntoAStoreGivesTheStandardSections)
{
    const QByteArray block = TestJpeg::exifBlock(kSamples + "Kodak_CX7530.jpg");
    MemFileStruct stream(block, 0);
    PContainerNode root;
    ASSERT_TRUE(stream.ReadMetaData(root));
    // One IPTC record: the marker 1C, record 2, dataset 78 hex (120, the caption), a big-endian
    // length of 5, then the text. That makes 5 + 5 = 10 bytes.
    const QByteArray records("\x1C\x02\x78\x00\x05Lake!", 10);
    // The IPTC record goes into the tree that already holds the EXIF tags, so a single conversion
    // fills both kinds of section. It has to come before NodeContainerToMetaData.
    stream.ParseIPTC(root, reinterpret_cast<const unsigned char*>(records.constData()), quint32(records.size()));

    Tavil::Document::shared_ptr<Tavil::Document::MetaData> store(new Tavil::Document::MetaData);
    NodeContainerToMetaData(store, root);
    // The store names its sections by full path with a leading slash, while the tree is searched
    // without one.
    for (const char* path : {"/IFD0", "/IFD0/EXIF", "/IFD0/GPS", "/IFD1", "/IPTC", "/IFD0/EXIF/Interoperability"})
        EXPECT_TRUE(store->IsExistSection(path)) << path;
    const auto& exif = store->GetSection("/IFD0/EXIF");
    // The attribute packs the value type into the upper 16 bits and the tag number into the lower
    // 16. Type 5, a rational, and tag 33434 give 5 * 65536 + 33434 = 361114.
    EXPECT_EQ(exif->GetAttribute("ExposureTime").toUInt(), (5u << 16) | 33434u);
    EXPECT_EQ(exif->GetAttribute("DateTimeOriginal").toUInt(), (14u << 16) | 36867u);
    EXPECT_TRUE(exif->GetValue("DateTimeOriginal").toDateTime().isValid());
    // The pointer is only an offset to the EXIF directory. The section /IFD0/EXIF stands in its
    // place, so it must not appear as a value.
    EXPECT_FALSE(store->GetSection("/IFD0")->IsExistValue("Exif IFD Pointer"));
    // The store keeps the raw text with its closing zero, unlike the readable form in the tree, so
    // the zero belongs to the expected string.
    EXPECT_EQ(store->GetSection("/IFD0/GPS")->GetValue("GPSLatitudeRef").toString(), QString("S") + QChar(0));
    EXPECT_TRUE(store->GetSection("/IFD1")->IsExistValue("JPEGInterchangeFormatArray"));
    // IPTC text is counted, not terminated, so no zero follows it here.
    EXPECT_EQ(store->GetSection("/IPTC")->GetValue("Caption").toString(), "Lake!");
}

struct TiffFile {
    const char* file;
    quint16 byteOrder;
    unsigned int width;
    unsigned int height;
    // Each number is followed by a space, the last one too, and there is one number per sample:
    // three or four in these files.
    const char* bitsPerSample;
    // The height divided by rowsPerStrip, rounded up: 348 rows in strips of 51 need 7 strips, the
    // last with 42 rows.
    int strips;
    unsigned int samplesPerPixel;
    unsigned int rowsPerStrip;
    bool iccProfile;
};

const TiffFile kTiffs[] = {
    {"Arbitro.tiff", 0x4D4D, 174, 38, "8 8 8 8 ", 1, 4, 38, false},
    {"BSG1.tiff", 0x4D4D, 635, 348, "8 8 8 8 ", 7, 4, 51, true},
    {"DudleyLeavittUtah.tiff", 0x4D4D, 196, 257, "8 8 8 8 ", 2, 4, 167, true},
    {"Jobagent.tiff", 0x4D4D, 264, 84, "8 8 8 8 ", 1, 4, 84, false},
    {"Picoawards.tiff", 0x4949, 436, 547, "8 8 8 ", 61, 3, 9, false},
    {"Rudless.tiff", 0x4D4D, 734, 328, "8 8 8 8 ", 8, 4, 44, false},
    {"Tless0.tiff", 0x4D4D, 643, 448, "8 8 8 8 ", 9, 4, 50, true},
};

TEST(CameraFiles, TiffFilesReadFromTheFileGiveTheirImageTags)
{
    for (const TiffFile& t : kTiffs) {
        SCOPED_TRACE(t.file);
        QFile file(kSamples + "tiff/" + t.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // This reader works on the open file, where MemFileStruct above takes a block already in
        // memory.
        TagsFileStruct stream(&file, 0);
        PContainerNode root;
        ASSERT_TRUE(stream.ReadMetaData(root));
        EXPECT_EQ(stream.ByteOrder(), t.byteOrder);
        // A single directory: these files have neither a second page nor an IFD1.
        ASSERT_EQ(root.SubContainers(), 1);
        const PContainerNode ifd0 = root.GetSubContainer("IFD0");
        EXPECT_EQ(ifd0.GetDataNode("ImageWidth").GetUIntValue(0), t.width);
        EXPECT_EQ(ifd0.GetDataNode("ImageLength").GetUIntValue(0), t.height);
        EXPECT_EQ(ifd0.GetDataNode("BitsPerSample").GetAttribute("Str").toString(), t.bitsPerSample);
        EXPECT_EQ(ifd0.GetDataNode("Compression").GetAttribute("Str").toString(), "LZW compression");
        EXPECT_EQ(ifd0.GetDataNode("StripOffsets").Values(), t.strips);
        // Offsets and byte counts go in pairs, one of each per strip, so the two arrays must be
        // equally long.
        EXPECT_EQ(ifd0.GetDataNode("StripByteCounts").Values(), t.strips);
        // The TIFF header takes 8 bytes, so the first strip follows it directly in each of these
        // files and the directory lies further on.
        EXPECT_EQ(ifd0.GetDataNode("StripOffsets").GetUIntValue(0), 8u);
        EXPECT_EQ(ifd0.GetDataNode("SamplesPerPixel").GetUIntValue(0), t.samplesPerPixel);
        EXPECT_EQ(ifd0.GetDataNode("RowsPerStrip").GetUIntValue(0), t.rowsPerStrip);
        // A node converts to false when its tag is absent, which is how files without a profile
        // are told apart.
        EXPECT_EQ(bool(ifd0.GetDataNode("InterColorProfile")), t.iccProfile);
        // One page, listed as such.
        EXPECT_EQ(stream.GetListOfImages(root, 2), QStringList{"/IFD0"});
    }
}

} // namespace
