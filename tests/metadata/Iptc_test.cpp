// IPTC-IIM records and Photoshop image resources.

#include "metadata/MemFileStruct.h"
#include "metadata/TagsFileStruct.h"

#include "JpegSegments.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Tavil::Document::FileFormat;

namespace {

// Takes ints so that values above 0x7F can be written without a cast at each call; each is
// narrowed to one byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

bool parse(TagsFileStruct& reader, PContainerNode& parent, const QByteArray& records)
{
    // The length is passed explicitly, so zero bytes inside the records reach the parser.
    return reader.ParseIPTC(parent, reinterpret_cast<const unsigned char*>(records.constData()), quint32(records.size()));
}

TEST(Iptc, RecordsBecomeNamedNodesWithOneValuePerOccurrence)
{
    MemFileStruct reader(0x4D4D);
    PContainerNode root;
    // Each record is the marker 0x1C, a record number, a dataset number, a two-byte big-endian
    // length and that many data bytes. The length must match the text that follows it: 0x00 0x05
    // for "alpha". The caption is built with an explicit size because a plain literal would end at
    // its first zero byte.
    const QByteArray records = bytes({0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04}) +   // RecordVersion 4
                               bytes({0x1C, 0x02, 0x19, 0x00, 0x05}) + "alpha" +     // Keywords
                               bytes({0x1C, 0x01, 0x5A, 0x00, 0x03}) + "xyz" +       // record 1: skipped
                               bytes({0x1C, 0x02, 0x19, 0x00, 0x04}) + "beta" +      // second keyword
                               bytes({0x1C, 0x02, 0x78, 0x00, 0x06}) + QByteArray("ab\0cd\0", 6) +
                               bytes({0x1C, 0x02, 0x5A, 0x00, 0x05}) + "K\xF6ln" + "." +   // Latin-1 city
                               bytes({0x1C, 0x02, 0xCB, 0x00, 0x01}) + "z";
    EXPECT_TRUE(parse(reader, root, records));
    const PContainerNode iptc = root.GetSubContainer("IPTC");
    // Seven records give five nodes: the one of record 1 is skipped, and the two keywords share a
    // node.
    ASSERT_EQ(iptc.DataNodes(), 5);
    EXPECT_EQ(iptc.GetDataNode("RecordVersion").GetValue(0), QVariant(4));
    const PDataNode keywords = iptc.GetDataNode("Keywords");
    // The dataset number, 0x19.
    EXPECT_EQ(keywords.GetAttribute("Id").toInt(), 25);
    ASSERT_EQ(keywords.Values(), 2);
    EXPECT_EQ(keywords.GetValue(1), QVariant(QString("beta")));
    EXPECT_EQ(iptc.GetDataNode("Caption").GetValue(0), QVariant(QString("ab")));   // up to the zero byte
    EXPECT_EQ(iptc.GetDataNode("City").GetStringValue(0), QString::fromUtf8("K\u00F6ln."));
    // Nodes keep the order of first appearance, so the last record is at index 4. Its dataset
    // number 0xCB has no name here and appears in decimal.
    EXPECT_EQ(iptc.GetDataNode(4).Name(), "Unknown (203)");
    EXPECT_FALSE(iptc.GetDataNode("Keywords").GetAttribute("Type").isValid());

    // A second block merges into the same container.
    EXPECT_TRUE(parse(reader, root, bytes({0x1C, 0x02, 0x19, 0x00, 0x01}) + "g"));
    EXPECT_EQ(root.SubContainers(), 1);
    // The handle was fetched before the second parse and still sees the new value: it refers to
    // the container in the tree, not to a snapshot.
    EXPECT_EQ(iptc.GetDataNode("Keywords").Values(), 3);
}

TEST(Iptc, DamagedRecordsStopWithWhatWasReadBefore)
{
    struct Case {
        const char* what;
        QByteArray records;
    };
    // Each case starts with one whole keyword, "a", and puts the damage after it. In the second,
    // the length says 3 while 2 bytes remain; in the third, the skip asks for 0x7FFF bytes where
    // none follow.
    const Case cases[] = {
        {"extended length 0x8004 0x0010 far beyond the data",
         bytes({0x1C, 0x02, 0x19, 0x00, 0x01}) + "a" + bytes({0x1C, 0x02, 0x19, 0x80, 0x04, 0x00, 0x10}) + "bb"},
        {"length one past the data", bytes({0x1C, 0x02, 0x19, 0x00, 0x01}) + "a" + bytes({0x1C, 0x02, 0x19, 0x00, 0x03}) + "bb"},
        {"record-1 skip past the data", bytes({0x1C, 0x02, 0x19, 0x00, 0x01}) + "a" + bytes({0x1C, 0x01, 0x19, 0x7F, 0xFF})},
        {"header cut short", bytes({0x1C, 0x02, 0x19, 0x00, 0x01}) + "a" + bytes({0x1C, 0x02})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader and tree per case, since a shared tree would collect the keywords of
        // earlier cases.
        MemFileStruct reader(0x4D4D);
        PContainerNode root;
        EXPECT_FALSE(parse(reader, root, c.records));
        const PDataNode keywords = root.GetSubContainer("IPTC").GetDataNode("Keywords");
        // Exactly one value: the damaged record must not add a partial or empty one.
        ASSERT_EQ(keywords.Values(), 1);
        EXPECT_EQ(keywords.GetStringValue(0), "a");
    }
}

/// One image resource: "8BIM", id, name with its padding, size, data, pad.
QByteArray resource(quint16 id, const QByteArray& name, const QByteArray& data, quint32 declaredSize)
{
    QByteArray out("8BIM");
    out += bytes({id >> 8, id & 0xFF, int(name.size())}) + name;
    // The length byte and the name together fill an even number of bytes. An empty name takes 1 +
    // 0 and a pad, a name of length 1 takes 2 without one, a name of length 2 takes 3 and a pad.
    if (name.size() % 2 == 0)
        out += '\0';
    // Written as given, big-endian, and independent of the real data size, so that a case can
    // declare a wrong one.
    out += bytes({int(declaredSize >> 24), int((declaredSize >> 16) & 0xFF), int((declaredSize >> 8) & 0xFF),
                  int(declaredSize & 0xFF)});
    out += data;
    // The pad byte is not included in the declared size.
    if (data.size() % 2)
        out += '\0';
    return out;
}

TEST(Iptc, PhotoshopResourcesNamesPaddingAndSizes)
{
    const QByteArray data = bytes({0x1C, 0x02, 0x19, 0x00, 0x02}) + "hi";   // 7 bytes: padded
    struct Case {
        const char* what;
        QByteArray block;
        bool found;
        // Position expected after a successful search: signature 4, id 2, name field, size 4 and
        // the data with its pad. With an empty name that is 4 + 2 + 2 + 4 + 8 = 20. Not looked at
        // when nothing is to be found.
        quint32 endsAt;
    };
    // The seven data bytes and their pad leave 8 bytes after the size field, so a declared size of
    // 9 is the smallest that reaches past the block.
    const Case cases[] = {
        {"empty name: two bytes, odd data padded", resource(0x0404, "", data, 7), true, 4 + 2 + 2 + 4 + 8},
        {"name of length 1: no pad after it", resource(0x0404, "a", data, 7), true, 4 + 2 + 2 + 4 + 8},
        {"name of length 2: one pad", resource(0x0404, "ab", data, 7), true, 4 + 2 + 4 + 4 + 8},
        {"another resource first", resource(0x040C, "", "12", 2) + resource(0x0404, "", data, 7), false, 0},
        {"not 8BIM", QByteArray("8BIN") + resource(0x0404, "", data, 7).mid(4), false, 0},
        {"zero size", resource(0x0404, "", "", 0), false, 0},
        {"size past the bytes left", resource(0x0404, "", data, 0xFFFFFFF0u), false, 0},
        {"size one past the bytes left", resource(0x0404, "", data, 9), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemFileStruct reader(c.block, 0x4D4D);
        std::vector<unsigned char> out;
        EXPECT_EQ(reader.Find8BIMSegment(out, 0x0404), c.found);
        if (c.found) {
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size())), data);
            // The reader must step over the pad too, or a following resource would be read one
            // byte early.
            EXPECT_EQ(reader.Position(), c.endsAt);
        }
        // A second reader, because the search above has moved the position of the first.
        MemFileStruct again(c.block, 0x4D4D);
        PContainerNode root;
        EXPECT_EQ(again.ReadIPTC(root), c.found);
        // In the refused cases the container and node do not exist; the chained lookups must then
        // end in an empty string.
        EXPECT_EQ(root.GetSubContainer("IPTC").GetDataNode("Keywords").GetStringValue(0), c.found ? "hi" : "");
    }
}

TEST(Iptc, CameraApp13WhoseFirstResourceIsNotIptcYieldsNothing)
{
    // The explicit length 14 keeps the closing zero byte as part of the identifier.
    const QByteArray block = TestJpeg::segment(TestJpeg::readFile("../shared/corpus/exif-samples/exif-org/nikon-e950.jpg"),
                                               0xED, QByteArray("Photoshop 3.0\0", 14));
    // An unreadable file gives an empty block, for which the checks below could pass without
    // testing anything; this stops the test first.
    ASSERT_TRUE(block.startsWith("8BIM"));
    MemFileStruct reader(block, 0x4D4D);
    PContainerNode root;
    EXPECT_FALSE(reader.ReadIPTC(root));
    EXPECT_EQ(root.SubContainers(), 0);
}

TEST(Iptc, XmpIsRecognisedAndNotKept)
{
    MemFileStruct reader(0x4D4D);
    PContainerNode root;
    const QByteArray packet("<x:xmpmeta/>");
    EXPECT_FALSE(reader.ParseXMP(root, reinterpret_cast<const unsigned char*>(packet.constData()), quint32(packet.size())));
    // The handle must still be empty: a refused packet may not even create the root.
    EXPECT_FALSE(root);
}

} // namespace
