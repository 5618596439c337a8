// Tag names, value texts and date-time values of the description step, and
// the writer's tag table.

#include "metadata/TagsFileStruct.h"
#include "metadata/TiffTagTable.h"

#include "QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Tavil::Document::FileFormat;

namespace {

// Builds a node in the state SetDescription expects. A negative `length` means the number of
// values; texts and byte arrays pass their own, since they are one value holding many characters.
// "Str" starts as the first value's text, or empty without values.
PDataNode tag(unsigned int id, std::initializer_list<QVariant> values, int length = -1)
{
    PDataNode node;
    node.SetAttribute("Id", int(id));
    node.SetAttribute("Length", length >= 0 ? unsigned(length) : unsigned(values.size()));
    for (const QVariant& v : values)
        node.AddValue(v);
    // The reader's own "Str" before the description step.
    node.SetAttribute("Str", values.size() ? values.begin()->toString() : QString());
    return node;
}

// One row of the table below: the tag as read, and the name and text it must have after the
// description step.
struct TextCase {
    unsigned int id;
    std::vector<QVariant> values;
    int length;   // -1: the value count
    const char* name;
    QString str;
};

// For texts with the byte 0x96, which alone is not valid UTF-8 and would be lost in QString's
// usual conversion from char pointers.
QString latin1(const char* text)
{
    return QString::fromLatin1(text);
}

// SetDescription picks name and text by "Id". Where it has no text for a value, the "Str" set
// beforehand must survive, as with orientation 9 or subsampling 1, 1.
TEST(TagNames, NamesAndValueTexts)
{
    // The explicit length is needed because the array starts with a zero byte, which would
    // otherwise end it.
    const QByteArray rggb("\0\1\1\2", 4);
    const QByteArray ycbcr("\1\2\3\0", 4);
    // Flash is read bit by bit: 0x59 is 0101 1001, so bit 0 gives fired = 1, bits 1 and 2 give
    // return status 0, bits 3 and 4 give mode 3, bit 5 is clear for function present and bit 6
    // sets red-eye reduction. NewSubfileType 5 has bits 0 and 2 set, and each name comes with a
    // leading comma. For SubjectArea the number of values picks the shape: two a point, three a
    // circle, four a rectangle.
    const TextCase cases[] = {
        {274, {6}, -1, "Orientation", "Right - Top"},
        {274, {9}, -1, "Orientation", "9"},   // unlisted value keeps the number
        {296, {2}, -1, "ResolutionUnit", "Inches"},
        {41488, {2}, -1, "FocalPlaneResolutionUnit", "inches"},
        {37385, {0x59}, -1, "Flash",
         "Fired = 1, Return status = 0, Mode = 3, Function present, Red-eye reduction mode"},
        {37385, {0x20}, -1, "Flash", "Fired = 0, Return status = 0, Mode = 0, Function not present"},
        {254, {5u}, -1, "NewSubfileType", ", Reduced image, Transparency mask"},
        {254, {0u}, -1, "NewSubfileType", "0"},
        {258, {8, 8, 8}, -1, "BitsPerSample", "8 8 8 "},
        {37121, {ycbcr}, 4, "ComponentsConfiguration", "YCbCr"},
        {37121, {QByteArray("\x81\4\5\6", 4)}, 4, "ComponentsConfiguration", "RGB"},
        {33422, {rggb}, 4, "CFAPattern", "RGGB"},
        {41730, {QByteArray("\0\7", 2)}, 3, "CFAPattern", QString::fromLatin1("\0\7", 2)},   // same name, no text of its own
        {33422, {QByteArray("\0\7", 2)}, 3, "CFAPattern", "RXR"},
        {37382, {0.0}, -1, "SubjectDistance", "Distance unknown"},
        {37382, {-1.0}, -1, "SubjectDistance", "Infinity"},
        {37382, {1.0 / 3}, -1, "SubjectDistance", "0.333333333333333"},
        {297, {1, 3}, -1, "PageNumber", "Page 1 of 3"},
        {318, {0.3127, 0.329}, -1, "WhitePoint", "0.3127 0.329"},
        {321, {0, 255}, -1, "HalftoneHints", "lightest = 0, darkest = 255"},
        {530, {2, 1}, -1, "YCbCrSubSampling", "YCbCr4:2:2"},
        {530, {2, 2}, -1, "YCbCrSubSampling", "YCbCr4:2:0"},
        {530, {1, 1}, -1, "YCbCrSubSampling", "1"},
        {37396, {10, 20}, -1, "SubjectArea", "Point X = 10 Y = 20"},
        {37396, {10, 20, 5}, -1, "SubjectArea", "Circle center X = 10, center Y = 20, diameter = 5"},
        {37396, {10, 20, 5, 6}, -1, "SubjectArea", "Rectangle center X = 10, center Y = 20, width = 5, height = 6"},
        {41492, {7, 8}, -1, "SubjectLocation", "Column = 7, Row = 8"},
        {41728, {QByteArray("\3", 1)}, -1, "FileSource", "DSC"},
        {41729, {QByteArray("\1", 1)}, -1, "SceneType", "A directly photographed image"},
        {37724, {QByteArray("x")}, -1, "ImageSourceData", "Adobe Photoshop Document data Block"},
        {37379, {-2.7}, -1, "BrightnessValue", "-2.7"},
        {40961, {65535}, -1, "ColorSpace", "Uncalibrated"},
        {34850, {7}, -1, "ExposureProgram", "Portrait mode (for closeup photos with the background out of focus"},
        {259, {34712}, -1, "Compression", "Leadtools JPEG2000"},
        {41495, {2}, -1, "SensingMethod", "One-chip color area sensor"},
        {37399, {2}, -1, "SensingMethod", "One-chip color area sensor"},
        {37384, {13}, -1, "LightSource", latin1("Day white fluorescent (N 4600 \x96 5400K)")},
        {37384, {24}, -1, "LightSource", "ISO studio tungsten"},
        {1, {QString("R98")}, -1, "Interoperability Index", "R98"},
        {60000, {1}, -1, "Unknown (60000)", "1"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.name);
        PDataNode node;
        node.SetAttribute("Id", int(c.id));
        node.SetAttribute("Length", c.length >= 0 ? unsigned(c.length) : unsigned(c.values.size()));
        for (const QVariant& v : c.values)
            node.AddValue(v);
        // Fifteen digits match the rows that keep their number: 1/3 stays 0.333333333333333, where
        // the variant's own text could carry more digits. front() needs at least one value in each
        // row.
        node.SetAttribute("Str", c.values.front().typeId() == QMetaType::Double
                                     ? QString::number(c.values.front().toDouble(), 'g', 15)
                                     : c.values.front().toString());
        TagsFileStruct::SetDescription(node);
        EXPECT_EQ(node.Name(), c.name);
        EXPECT_EQ(node.GetAttribute("Str").toString(), c.str);
    }
}

TEST(TagNames, LightSourceDashIsTheLatin1Byte0x96)
{
    PDataNode node = tag(37384, {12});
    TagsFileStruct::SetDescription(node);
    const QString text = node.GetAttribute("Str").toString();
    EXPECT_EQ(text.toLatin1(), QByteArray("Daylight fluorescent (D 5700 \x96 7100K)"));
    // Index 29 follows the 29 characters of "Daylight fluorescent (D 5700 ". The character must be
    // U+0096 itself; a real en dash, U+2013, has no Latin-1 byte and would not survive toLatin1()
    // above.
    EXPECT_EQ(text[29].unicode(), 0x96);
}

TEST(TagNames, DateTimeTagsBecomeDateValues)
{
    for (unsigned int id : {306u, 36867u, 36868u}) {
        SCOPED_TRACE(id);
        // The text is 19 characters plus its closing zero, hence the length of 20. The step must
        // cope with that zero and replace the text by a single date value, which brings the length
        // down to 1.
        PDataNode good = tag(id, {QString("2008:05:30 15:56:01") + QChar(0)}, 20);
        TagsFileStruct::SetDescription(good);
        EXPECT_EQ(good.GetAttribute("Type").toInt(), 14);
        EXPECT_EQ(good.GetAttribute("Length").toInt(), 1);
        // Asserted rather than expected, since the next line reads value 0.
        ASSERT_EQ(good.Values(), 1);
        EXPECT_EQ(good.GetValue(0).toDateTime(), QDateTime(QDate(2008, 5, 30), QTime(15, 56, 1)));

        // Dashes instead of colons in the date part do not parse. The value still changes to a
        // QDateTime, but an invalid one, so code reading these tags has to check isValid() and not
        // just the type.
        PDataNode bad = tag(id, {QString("2008-05-30 15:56:01") + QChar(0)}, 20);
        TagsFileStruct::SetDescription(bad);
        EXPECT_EQ(bad.GetValue(0).typeId(), QMetaType::QDateTime);
        EXPECT_FALSE(bad.GetValue(0).toDateTime().isValid());
    }
}

// Each row has a single value; the time tag needs three and is tested after the loop.
struct GpsCase {
    unsigned int id;
    QVariant value;
    const char* name;
    const char* str;
};

// GPS tags have their own method because their ids overlap with the others: id 1 is GPSLatitudeRef
// here but "Interoperability Index" in SetDescription.
TEST(TagNames, GpsNamesAndTexts)
{
    // Texts carry their closing zero, so the one-letter codes must be recognised with it attached.
    // The two rows expecting "old" show that a known tag without a text of its own and an unknown
    // id both leave "Str" alone.
    const GpsCase cases[] = {
        {0, QByteArray("\2\2\0\0", 4), "GPSVersionID", "2.2.0.0"},
        {1, QString("N") + QChar(0), "GPSLatitudeRef", "North latitude"},
        {19, QString("S") + QChar(0), "GPSDestLatitudeRef", "South latitude"},
        {3, QString("W") + QChar(0), "GPSLongitudeRef", "West longitude"},
        {5, QByteArray("\1", 1), "GPSAltitudeRef", "Below sea level"},
        {5, QByteArray("\0", 1), "GPSAltitudeRef", "Sea level"},
        {9, QString("V") + QChar(0), "GPSStatus", "Measurement Interoperability"},
        {10, QString("3") + QChar(0), "GPSMeasureMode", "3-dimensional"},
        {12, QString("N") + QChar(0), "GPSSpeedRef", "Knots"},
        {16, QString("M") + QChar(0), "GPSImgDirectionRef", "Magnetic direction"},
        {25, QString("K") + QChar(0), "GPSDestDistanceRef", "Kilometers"},
        {30, 1, "GPSDifferential", "Differential correction applied"},
        {18, QString("WGS-84") + QChar(0), "GPSMapDatum", "old"},
        {31, 1, "Unknown (31)", "old"},
    };
    for (const GpsCase& c : cases) {
        SCOPED_TRACE(c.name);
        PDataNode node;
        node.SetAttribute("Id", int(c.id));
        node.SetAttribute("Str", "old");
        node.AddValue(c.value);
        TagsFileStruct::SetGPSDescription(node);
        EXPECT_EQ(node.Name(), c.name);
        EXPECT_EQ(node.GetAttribute("Str").toString(), c.str);
    }
    // Hour, minute and second are separate numbers, and the fraction of the second must stay in
    // the text.
    PDataNode time;
    time.SetAttribute("Id", 7);
    for (double v : {14.0, 5.0, 30.5})
        time.AddValue(v);
    TagsFileStruct::SetGPSDescription(time);
    EXPECT_EQ(time.GetAttribute("Str").toString(), "Hour = 14, minute = 5, second = 30.5");
}

TEST(TiffTagTable, RowsAreSortedAndTheWritersLookupsFindTheirRows)
{
    // The size is fixed so that a row added or dropped by accident shows up. Strictly rising ids
    // also rule out duplicates.
    ASSERT_EQ(TiffTagTable.size(), 96u);
    for (size_t i = 1; i < TiffTagTable.size(); ++i)
        EXPECT_LT(TiffTagTable[i - 1].id, TiffTagTable[i].id);
    // Searches by name, as the rows are ordered by id only. The loop variable must be a reference,
    // because the function returns its address and a copy would be gone by then.
    auto find = [](const char* name) -> const TiffTag_t* {
        for (const TiffTag_t& row : TiffTagTable) {
            if (row.name == name)
                return &row;
        }
        return nullptr;
    };
    const TiffTag_t* date = find("DateTimeOriginal");
    // Stops the test on a missing row, which the lines below would dereference as null.
    ASSERT_TRUE(date);
    EXPECT_EQ(date->id, 36867);
    EXPECT_EQ(date->types, 4u);
    EXPECT_EQ(date->count, 20u);
    // The table knows this tag only under the shorter spelling "Lngth". Changing the row's name
    // would make lookups by that spelling fail.
    EXPECT_FALSE(find("JPEGInterchangeFormatLength"));
    ASSERT_TRUE(find("JPEGInterchangeFormatLngth"));
    EXPECT_EQ(find("JPEGInterchangeFormatLngth")->id, 514);
    EXPECT_EQ(find("GainControl")->types, 32u);
    EXPECT_EQ(find("PrimaryChromaticities")->count, 6u);
    EXPECT_EQ(find("ExifVersion")->types, 128u);
    EXPECT_EQ(find("ExposureBiasValue")->types, 1024u);
}

} // namespace
