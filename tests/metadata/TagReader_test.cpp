// Header, IFD chains and the decoding of one entry per field type.

#include "metadata/MemFileStruct.h"
#include "metadata/TagsFileStruct.h"

#include "QtPrinters.h"
#include "ThrownMessage.h"
#include "TiffBlockBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavil::Document::FileFormat;
using TestTiff::Builder;
using TestTiff::Entry;

namespace {

// Reads a whole block and hands the tree back by value. The stream ends with this function, so the
// tests also rely on the nodes being usable without it. EXPECT is used because ASSERT needs a
// function returning void.
PContainerNode readBlock(const QByteArray& bytes)
{
    MemFileStruct stream(bytes, 0);
    PContainerNode root;
    EXPECT_TRUE(stream.ReadMetaData(root));
    return root;
}

// The parameter goes straight to the Builder: true makes a little-endian "II" block, false a
// big-endian "MM" one.
class ByteOrder : public ::testing::TestWithParam<bool> {};

TEST_P(ByteOrder, SingleShortEntryGivesTheNamedNodeWithItsAttributes)
{
    Builder b(GetParam());
    b.addIfd({b.shorts(256, {640})});
    const PContainerNode root = readBlock(b.bytes());
    ASSERT_EQ(root.SubContainers(), 1);
    const PContainerNode ifd0 = root.GetSubContainer(0);
    EXPECT_EQ(ifd0.Name(), "IFD0");
    // The "IFD" attribute is the offset the entries were read from. The first IFD follows the
    // 8-byte header, hence 8.
    EXPECT_EQ(ifd0.GetAttribute("IFD").toUInt(), 8u);
    ASSERT_EQ(ifd0.DataNodes(), 1);
    const PDataNode node = ifd0.GetDataNode(0);
    EXPECT_EQ(node.GetAttribute("Id").toInt(), 256);
    EXPECT_EQ(node.GetAttribute("Type").toInt(), 3);
    EXPECT_EQ(node.GetAttribute("Length").toUInt(), 1u);
    EXPECT_EQ(node.GetValue(0), QVariant(640));
    EXPECT_EQ(node.GetAttribute("Str").toString(), "640");
    // A SHORT held in the entry itself has no data elsewhere, so its "Pointer" is 0. A single LONG
    // differs: see the table of entry cases.
    EXPECT_EQ(node.GetAttribute("Pointer").toUInt(), 0u);
    EXPECT_EQ(node.Name(), "ImageWidth");
}

// Bool() yields false and true, so each TEST_P of ByteOrder runs once per byte order.
INSTANTIATE_TEST_SUITE_P(BothOrders, ByteOrder, ::testing::Bool());

TEST(TagReaderHeader, UnknownMarkReadsBigEndianAndShortHeaderFails)
{
    Builder b(false);
    b.addIfd({b.shorts(256, {640})});
    QByteArray bytes = b.bytes();
    // Only the mark changes; the rest stays big-endian. 640 is stored as 02 80, which
    // little-endian reading would turn into 0x8002 = 32770, so the right value proves the
    // big-endian default.
    bytes[0] = 'X';
    bytes[1] = 'Y';
    EXPECT_EQ(readBlock(bytes).GetSubContainer(0).GetDataNode(0).GetValue(0), QVariant(640));

    // Six bytes hold the mark, the number 42 and only half of the 4-byte offset of the first IFD.
    // The explicit length keeps the zero bytes.
    MemFileStruct shortStream(QByteArray("II*\0\x08\0", 6), 0);
    PContainerNode root;
    EXPECT_FALSE(shortStream.ReadMetaData(root));
    // 0x4949 is "II". The mark can still be read from the short stream after ReadMetaData has
    // failed on it.
    EXPECT_EQ(shortStream.ReadFormat(), 0x4949);
}

// One entry of each kind, followed by a SHORT whose correct reading proves
// that the stream stood exactly 12 bytes after the entry.
struct EntryCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // Builder is passed in so that values are encoded in the byte order under test.
    Entry (*make)(const Builder&);
    int type;
    // The expected "Length" attribute, which can differ from the count in the entry: a SHORT with
    // count 0 is expected to report 1.
    unsigned int length;
    std::vector<QVariant> values;   // empty: checked by `check`
    const char* str;                // nullptr: no "Str"
    // When true, the test asks only for a "Pointer" above 8, as the exact place depends on how the
    // Builder lays out its data.
    bool pointerIsOffset;
    unsigned int pointer;           // when not an offset
};

// An entry's value field has four bytes, and this decides between inline and offset: three BYTEs
// fit, three SHORTs (6 bytes) do not. A single LONG or SLONG reports the raw field as its
// "Pointer", so 1234 appears as both value and pointer, and -7 as 0xFFFFFFF9.
const std::vector<EntryCase>& entryCases()
{
    // Signed rows use two's complement: 0xFFFB is -5 in 16 bits, and 0xFFFFFFFF over 3 is -1/3.
    // For text, E9 followed by a space is not valid UTF-8, so those bytes are taken as Latin-1,
    // while C3 A9 becomes one character: 7 stored bytes give 6 characters, counting the final
    // zero.
    static const std::vector<EntryCase> cases = {
        {"SHORT count 0 reads one value", [](const Builder& b) { Entry e = b.shorts(700, {9}); e.count = 0; return e; },
         3, 1, {9}, "9", false, 0},
        {"SHORT x3 from an offset", [](const Builder& b) { return b.shorts(700, {8, 8, 8}); }, 3, 3, {8, 8, 8},
         nullptr, true, 0},
        {"SSHORT sign-extends", [](const Builder& b) { return Entry{700, 8, 1, b.u16({0xFFFB})}; }, 8, 1, {-5}, "-5",
         false, 0},
        {"single LONG is its own pointer", [](const Builder& b) { return b.longs(700, {1234}); }, 4, 1, {1234u},
         "1234", false, 1234},
        {"SLONG", [](const Builder& b) { return Entry{700, 9, 1, b.u32({0xFFFFFFF9u})}; }, 9, 1, {-7}, "-7", false,
         0xFFFFFFF9u},
        {"LONG x2 from an offset", [](const Builder& b) { return b.longs(700, {1, 2}); }, 4, 2, {1u, 2u}, nullptr,
         true, 0},
        {"BYTE x3 inline", [](const Builder&) { return Builder::bytes(700, 1, QByteArray("\1\2\3", 3)); }, 1, 3,
         {QByteArray("\1\2\3", 3)}, nullptr, false, 0},
        {"SBYTE x1", [](const Builder&) { return Builder::bytes(700, 6, QByteArray("\xFF", 1)); }, 6, 1,
         {QByteArray("\xFF", 1)}, nullptr, false, 0},
        {"SBYTE x4", [](const Builder&) { return Builder::bytes(700, 6, QByteArray("\1\2\3\4", 4)); }, 6, 4,
         {QByteArray("\1\2\3\4", 4)}, nullptr, false, 0},
        {"UNDEFINED x7 from an offset", [](const Builder&) { return Builder::bytes(700, 7, QByteArray("abcdefg")); },
         7, 7, {QByteArray("abcdefg")}, nullptr, true, 0},
        {"ASCII keeps its zero", [](const Builder&) { return Builder::ascii(271, QByteArray("Can\0", 4)); }, 2, 4,
         {QString::fromLatin1("Can\0", 4)}, nullptr, false, 0},
        {"ASCII Latin-1 bytes are not replacement characters",
         [](const Builder&) { return Builder::ascii(270, QByteArray("Caf\xE9 \xB5m", 7) + '\0'); }, 2, 8,
         {QString::fromUtf8("Caf\u00E9 \u00B5m") + QChar(0)}, nullptr, true, 0},
        {"ASCII UTF-8 stays UTF-8", [](const Builder&) { return Builder::ascii(270, QByteArray("Caf\xC3\xA9!") + '\0'); },
         2, 7, {QString::fromUtf8("Caf\u00E9!") + QChar(0)}, nullptr, true, 0},
        {"RATIONAL 1/60 as %.15g", [](const Builder& b) { return Entry{33434, 5, 1, b.rationals({{1, 60}})}; }, 5, 1,
         {1.0 / 60}, "0.0166666666666667", true, 0},
        {"RATIONAL 72/1", [](const Builder& b) { return Entry{282, 5, 1, b.rationals({{72, 1}})}; }, 5, 1, {72.0},
         "72", true, 0},
        {"RATIONAL unsigned above 2^31", [](const Builder& b) { return Entry{700, 5, 1, b.rationals({{0x80000000u, 1}})}; },
         5, 1, {2147483648.0}, "2147483648", true, 0},
        {"SRATIONAL -1/3", [](const Builder& b) { return Entry{700, 10, 1, b.rationals({{0xFFFFFFFFu, 3}})}; }, 10, 1,
         {-1.0 / 3}, "-0.333333333333333", true, 0},
        {"FLOAT inline", [](const Builder& b) { return Entry{700, 11, 1, b.u32({0x3FC00000u})}; }, 11, 1, {1.5},
         "1.5", false, 0},
        {"DOUBLE x2 from an offset", [](const Builder& b) { return Entry{700, 12, 2, b.doubles({0.25, -2})}; }, 12, 2,
         {0.25, -2.0}, "0.25", true, 0},
        {"type 0 is one LONG", [](const Builder& b) { return Entry{700, 0, 1, b.u32({77})}; }, 0, 1, {77u}, nullptr,
         false, 0},
    };
    return cases;
}

TEST_P(ByteOrder, EachFieldTypeDecodesAndLeavesTheStreamAtTheNextEntry)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.what);
        Builder b(GetParam());
        // The SHORT behind the tested entry acts as a probe. Values kept at an offset make the
        // reader leave the table, so a wrong return position would spoil this second entry.
        b.addIfd({c.make(b), b.shorts(257, {480})});
        const PContainerNode ifd0 = readBlock(b.bytes()).GetSubContainer(0);
        ASSERT_EQ(ifd0.DataNodes(), 2);
        const PDataNode node = ifd0.GetDataNode(0);
        EXPECT_EQ(node.GetAttribute("Type").toInt(), c.type);
        EXPECT_EQ(node.GetAttribute("Length").toUInt(), c.length);
        // ASSERT, because the loop below indexes the node's values up to the size of the table's
        // list.
        ASSERT_EQ(node.Values(), int(c.values.size()));
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(node.GetValue(int(i)), c.values[i]) << "value " << i;
        // The absence of "Str" is checked too. In this table single numbers of types 3 to 12 have
        // one, byte blocks, ASCII and type 0 do not, and two DOUBLEs show only the first value,
        // "0.25".
        if (c.str)
            EXPECT_EQ(node.GetAttribute("Str").toString(), c.str);
        else
            EXPECT_FALSE(node.GetAttribute("Str").isValid());
        // Offset 8 is the IFD itself, so value data has to lie beyond it.
        if (c.pointerIsOffset)
            EXPECT_GT(node.GetAttribute("Pointer").toUInt(), 8u);
        else
            EXPECT_EQ(node.GetAttribute("Pointer").toUInt(), c.pointer);
        EXPECT_EQ(ifd0.GetDataNode(1).GetValue(0), QVariant(480));
    }
}

TEST(TagReaderEntries, ZeroDenominatorsGiveInfinityAndNotANumber)
{
    Builder b(true);
    // One entry with two pairs, 1/0 and 0/0. They are kept out of the table of cases because NaN
    // is unequal even to itself, so EXPECT_EQ could not check it.
    b.addIfd({Entry{700, 5, 2, b.rationals({{1, 0}, {0, 0}})}});
    const PDataNode node = readBlock(b.bytes()).GetSubContainer(0).GetDataNode(0);
    EXPECT_TRUE(std::isinf(node.GetDoubleValue(0)));
    EXPECT_TRUE(std::isnan(node.GetDoubleValue(1)));
}

TEST(TagReaderEntries, IptcStoredAsLongsIsAByteBlock)
{
    Builder b(true);
    QByteArray block(40, '\0');
    // Bytes 0 to 6 make one record: marker 1C, record 02, dataset 00, length 00 02, value 00 04.
    // Length and value are big-endian although the block around them is little-endian, so reading
    // it as LONGs and swapping would scramble the order.
    block[0] = 0x1C;
    block[1] = 0x02;   // record 2, dataset 0 ...
    block[2] = 0;
    block[3] = 0;
    block[4] = 2;
    block[6] = 4;      // ... RecordVersion 4, then padding zeros
    // Ten LONGs are the same 40 bytes as the block, so the entry's size is right and only its
    // declared type is unusual.
    Entry iptc{33723, 4, 10, block};
    b.addIfd({iptc});
    MemFileStruct stream(b.bytes(), 0);
    PContainerNode root;
    stream.ReadMetaData(root);
    // The IPTC tag is no node of the IFD; its records went to "IPTC".
    EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 0);
    const PContainerNode records = root.GetSubContainer("IPTC");
    EXPECT_EQ(records.GetDataNode("RecordVersion").GetValue(0), QVariant(4));

    MemFileStruct entry(b.bytes(), 0);
    // ReadFormat has to come first, since it takes the byte order from the mark. Seek(10) then
    // skips the 8-byte header and the 2-byte entry count to reach the first entry.
    entry.ReadFormat();
    entry.Seek(10);
    PDataNode node;
    entry.GetTiffTag(node);
    // The entry declared type 4 with count 10; the node reports type 7 (UNDEFINED) with 10 * 4 =
    // 40 bytes.
    EXPECT_EQ(node.GetAttribute("Type").toInt(), 7);
    EXPECT_EQ(node.GetAttribute("Length").toUInt(), 40u);
    EXPECT_EQ(node.GetByteArrayValue(0).size(), 40);
    // 10 + 12 = 22: the stream stands right behind the entry, although its 40 bytes were fetched
    // from elsewhere.
    EXPECT_EQ(entry.Position(), 22u);
}

TEST(TagReaderChains, NextOffsetsBackOrBelowEightEndTheChain)
{
    // 8 is the IFD just read, 4 lies inside the header. Either way IFD0 stays and no second
    // container appears.
    for (quint32 next : {8u, 4u}) {
        SCOPED_TRACE(next);
        Builder b(true);
        b.addIfd({b.shorts(256, {1})}, next);
        const PContainerNode root = readBlock(b.bytes());
        EXPECT_EQ(root.SubContainers(), 1);
    }
    Builder b(true);
    // The same lower limit applies to the first offset. The reader still returns true, as
    // readBlock checks, but with an empty tree.
    b.setFirstIfd(4);
    b.addIfd({b.shorts(256, {1})});
    EXPECT_EQ(readBlock(b.bytes()).SubContainers(), 0);
}

TEST(TagReaderChains, ExifPointerMakesASubContainerAndItsChainMerges)
{
    Builder b(false);
    const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0), b.shorts(274, {6})});
    const quint32 exif1 = b.addIfd({b.shorts(40961, {1})});
    const quint32 exif2 = b.addIfd({b.longs(40962, {3000})});
    // The second EXIF IFD hangs on the next offset of the first. Both fill the one "EXIF"
    // container, whose "IFD" attribute stays that of the first.
    b.setNext(exif1, exif2);
    b.setField(ifd0, 0, exif1);
    // Tag 513 is the thumbnail's offset, still unknown and patched below; tag 514 is its length
    // and must equal the four bytes appended.
    const quint32 ifd1 = b.addIfd({b.longs(513, {0}), b.longs(514, {4})});
    b.setNext(ifd0, ifd1);
    const quint32 thumb = b.append("\xFF\xD8\xFF\xD9");
    b.setField(ifd1, 0, thumb);

    const PContainerNode root = readBlock(b.bytes());
    ASSERT_EQ(root.SubContainers(), 2);
    const PContainerNode first = root.GetSubContainer("IFD0");
    // A pointer entry that was followed leaves no data node behind, only the container.
    EXPECT_FALSE(first.GetDataNode("Exif IFD Pointer"));
    EXPECT_EQ(first.GetDataNode("Orientation").GetAttribute("Str").toString(), "Right - Top");
    ASSERT_EQ(first.SubContainers(), 1);
    const PContainerNode exif = first.GetSubContainer("EXIF");
    EXPECT_EQ(exif.GetAttribute("IFD").toUInt(), exif1);
    EXPECT_EQ(exif.DataNodes(), 2);
    EXPECT_EQ(exif.GetDataNode("ColorSpace").GetAttribute("Str").toString(), "sRGB");
    EXPECT_EQ(exif.GetDataNode("PixelXDimension").GetUIntValue(0), 3000u);

    const PContainerNode second = root.GetSubContainer("IFD1");
    EXPECT_TRUE(second.GetDataNode("JPEGInterchangeFormat"));
    EXPECT_TRUE(second.GetDataNode("JPEGInterchangeFormatLength"));
    const PDataNode array = second.GetDataNode("JPEGInterchangeFormatArray");
    EXPECT_EQ(array.GetByteArrayValue(0), QByteArray("\xFF\xD8\xFF\xD9"));
    // This node is made by the reader from tags 513 and 514 and stands for no entry of the IFD, so
    // it has Type 0 and no "Id".
    EXPECT_EQ(array.GetAttribute("Type").toInt(), 0);
    EXPECT_FALSE(array.GetAttribute("Id").isValid());
}

TEST(TagReaderChains, ThumbnailWithAZeroOffsetOrLengthMakesNoArray)
{
    // Each pair has one zero and one usable number: 20 lies inside the block, and a length of 4
    // would fit. So the zero alone has to suppress the array.
    for (auto [offset, length] : {std::pair<quint32, quint32>{0, 4}, {20, 0}}) {
        Builder b(true);
        b.addIfd({b.longs(513, {offset}), b.longs(514, {length})});
        EXPECT_FALSE(readBlock(b.bytes()).GetSubContainer(0).GetDataNode("JPEGInterchangeFormatArray"));
    }
}

TEST(TagReaderChains, BadTypeEndsOnlyTheChainItIsIn)
{
    // EXIF: a good tag, a type-14 tag, a tag after it; IFD0 goes on after the
    // EXIF pointer and IFD1 is still read.
    Builder b(true);
    const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0), b.shorts(274, {1})});
    // Tag 41986 is valid and stands behind the bad entry, so its absence shows that the rest of
    // this IFD is given up.
    const quint32 exif = b.addIfd({b.shorts(40961, {1}), Builder::field(700, 14, 1, 0), b.shorts(41986, {1})});
    b.setField(ifd0, 0, exif);
    b.setNext(ifd0, b.addIfd({b.shorts(256, {1})}));
    const PContainerNode root = readBlock(b.bytes());
    const PContainerNode exifNode = root.GetSubContainer("IFD0").GetSubContainer("EXIF");
    EXPECT_TRUE(exifNode.GetDataNode("ColorSpace"));
    EXPECT_FALSE(exifNode.GetDataNode("ExposureMode"));
    EXPECT_TRUE(root.GetSubContainer("IFD0").GetDataNode("Orientation"));
    EXPECT_TRUE(root.GetSubContainer("IFD1"));

    MemFileStruct stream(b.bytes(), 0);
    stream.ReadFormat();
    // Skips the EXIF IFD's 2-byte count and its first 12-byte entry to land on the type-14 one.
    // GetTiffTag throws when called directly, whereas the whole read above handled the same entry
    // and returned true.
    stream.Seek(exif + 2 + 12);
    PDataNode node;
    EXPECT_EQ(thrownMessage([&] { stream.GetTiffTag(node); }), "Bad TIFF tag!");
}

TEST(TagReaderChains, SubIfdsTypeIfdEntriesAndInteroperabilityBecomeContainers)
{
    Builder b(true);
    // Tag 330 has two LONG offsets, 8 bytes, so its field points to a list. The type-13 entry has
    // one offset and holds it directly. The setField calls below use the order of this list: 0, 1,
    // 2.
    const quint32 ifd0 = b.addIfd({Builder::field(330, 4, 2, 0), Builder::field(34665, 4, 1, 0), Builder::field(700, 13, 1, 0)});
    const quint32 sub0 = b.addIfd({b.shorts(256, {10})});
    const quint32 sub1 = b.addIfd({b.shorts(256, {20})});
    const quint32 sub2 = b.addIfd({b.shorts(256, {30})});
    const quint32 list = b.append(b.u32({sub0, sub1}));
    b.setField(ifd0, 0, list);
    const quint32 exif = b.addIfd({Builder::field(40965, 4, 1, 0)});
    const quint32 interop = b.addIfd({Builder::ascii(1, QByteArray("R98\0", 4))});
    b.setField(exif, 0, interop);
    b.setField(ifd0, 1, exif);
    b.setField(ifd0, 2, sub2);
    const PContainerNode first = readBlock(b.bytes()).GetSubContainer("IFD0");
    EXPECT_EQ(first.DataNodes(), 0);
    EXPECT_EQ(first.GetSubContainer("SubIFD0").GetDataNode(0).GetValue(0), QVariant(10));
    EXPECT_EQ(first.GetSubContainer("SubIFD1").GetDataNode(0).GetValue(0), QVariant(20));
    // The number runs on across entries: tag 330 used SubIFD0 and SubIFD1, so the type-13 entry
    // becomes SubIFD2.
    EXPECT_EQ(first.GetSubContainer("SubIFD2").GetDataNode(0).GetValue(0), QVariant(30));
    EXPECT_EQ(first.FindContainer("EXIF/Interoperability").GetDataNode(0).Name(), "Interoperability Index");
}

TEST(TagReaderGps, GpsIfdIsNamedAndTextsSet)
{
    Builder b(false);
    const quint32 ifd0 = b.addIfd({Builder::field(34853, 4, 1, 0)});
    // GPS tags have their own numbering: 1 is GPSLatitudeRef here but "Interoperability Index" in
    // an Interoperability IFD. An id without a name, such as 99, is kept as "Unknown (99)".
    const quint32 gps = b.addIfd({Builder::bytes(0, 1, QByteArray("\2\2\0\0", 4)), Builder::ascii(1, QByteArray("N\0", 2)),
                                  Entry{2, 5, 3, b.rationals({{52, 1}, {30, 1}, {1234, 100}})},
                                  Builder::bytes(5, 1, QByteArray("\1", 1)), b.shorts(99, {1})});
    b.setField(ifd0, 0, gps);
    const PContainerNode container = readBlock(b.bytes()).FindContainer("IFD0/GPS");
    // Unlike an IFD's container: a text name and no offset.
    EXPECT_EQ(container.GetAttribute("Name").typeId(), QMetaType::QString);
    EXPECT_FALSE(container.GetAttribute("IFD").isValid());
    ASSERT_EQ(container.DataNodes(), 5);
    EXPECT_EQ(container.GetDataNode("GPSVersionID").GetAttribute("Str").toString(), "2.2.0.0");
    EXPECT_EQ(container.GetDataNode("GPSLatitudeRef").GetAttribute("Str").toString(), "North latitude");
    // Each of the three pairs is divided before it is printed: 52/1, 30/1 and 1234/100 = 12.34.
    EXPECT_EQ(container.GetDataNode("GPSLatitude").GetAttribute("Str").toString(), "52, 30, 12.34");
    EXPECT_EQ(container.GetDataNode("GPSAltitudeRef").GetAttribute("Str").toString(), "Below sea level");
    EXPECT_EQ(container.GetDataNode(4).Name(), "Unknown (99)");
}

TEST(TagReaderMakerNote, PlainNoteIsReadAndTagsAfterItStay)
{
    Builder b(true);
    const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
    // 30 bytes is exactly a plain IFD with two entries: 2 for the count, 2 * 12 for the entries
    // and 4 for the next offset.
    const quint32 exif = b.addIfd({Builder::field(37500, 7, 30, 0), b.shorts(40961, {1})});
    b.setField(ifd0, 0, exif);
    const quint32 note = b.addIfd({b.shorts(1, {5}), b.shorts(2, {6})});
    b.setField(exif, 0, note);
    const PContainerNode container = readBlock(b.bytes()).FindContainer("IFD0/EXIF");
    // A note that was read becomes a container and not a data node as well.
    EXPECT_FALSE(container.GetDataNode("MakerNote"));
    const PContainerNode makerNote = container.GetSubContainer("MakerNote");
    ASSERT_EQ(makerNote.DataNodes(), 2);
    EXPECT_EQ(makerNote.GetDataNode(1).Name(), "Unknown (2)");
    EXPECT_EQ(makerNote.GetDataNode(1).GetValue(0), QVariant(6));
    EXPECT_TRUE(container.GetDataNode("ColorSpace"));
}

TEST(TagReaderMakerNote, BadEntryKeepsTheEntriesBeforeItAndTheExifTagsAfterIt)
{
    // Deliberately unlike the bare reader: a note that is not a plain IFD
    // would otherwise end the EXIF IFD and lose ColorSpace.
    Builder b(false);
    const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
    const quint32 exif = b.addIfd({Builder::field(37500, 7, 40, 0), b.shorts(40961, {1})});
    b.setField(ifd0, 0, exif);
    // Type 200 makes the second entry unreadable, so only tag 1 is kept. Tag 3 is valid but comes
    // too late.
    const quint32 note = b.addIfd({b.shorts(1, {5}), Builder::field(2, 200, 1, 0), b.shorts(3, {7})});
    b.setField(exif, 0, note);
    const PContainerNode container = readBlock(b.bytes()).FindContainer("IFD0/EXIF");
    EXPECT_EQ(container.GetSubContainer("MakerNote").DataNodes(), 1);
    EXPECT_EQ(container.GetDataNode("ColorSpace").GetAttribute("Str").toString(), "sRGB");
}

TEST(TagReaderMakerNote, NoteReadOnItsOwnKeepsEveryEntryAndThePosition)
{
    // Outside a whole read there is no entry budget to spend.
    Builder b(true);
    const quint32 note = b.addIfd({b.shorts(1, {5}), b.shorts(2, {6})});
    MemFileStruct stream(b.bytes(), 0);
    stream.ReadFormat();
    PDataNode tag;
    // The hand-made tag carries only "Pointer", so this attribute alone has to be enough for
    // ReadMakerNote to find the note.
    tag.SetAttribute("Pointer", note);
    PContainerNode container;
    stream.ReadMakerNote(container, tag);
    const PContainerNode makerNote = container.GetSubContainer("MakerNote");
    ASSERT_EQ(makerNote.DataNodes(), 2);
    EXPECT_EQ(makerNote.GetDataNode(1).GetValue(0), QVariant(6));
    // ReadFormat left the stream behind the 2-byte mark, and ReadMakerNote has to put it back
    // there after reading the note.
    EXPECT_EQ(stream.Position(), 2u);
}

TEST(TagReaderState, ReadingTwiceAddsASecondSetOfContainers)
{
    Builder b(true);
    const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
    b.setField(ifd0, 0, b.addIfd({b.shorts(40961, {1})}));
    MemFileStruct stream(b.bytes(), 0);
    PContainerNode root;
    stream.ReadMetaData(root);
    // What the first read remembered about visited IFDs or spent entries must not carry over, or
    // the second IFD0 or its EXIF container would be missing. The new containers are added beside
    // the old ones, not merged with them.
    stream.ReadMetaData(root);
    ASSERT_EQ(root.SubContainers(), 2);
    EXPECT_EQ(root.GetSubContainer(1).Name(), "IFD0");
    EXPECT_TRUE(root.GetSubContainer(1).FindContainer("EXIF").GetDataNode("ColorSpace"));
}

} // namespace
