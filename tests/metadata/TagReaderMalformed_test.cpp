// Damaged tag blocks: each ends with a partial tree and the reader's normal
// result, never a crash, a hang or an allocation sized by the damage.

#include "metadata/MemFileStruct.h"
#include "metadata/TagsFileStruct.h"

#include "JpegSegments.h"
#include "QtPrinters.h"
#include "TiffBlockBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Tavil::Document::FileFormat;
using TestTiff::Builder;
using TestTiff::Entry;

namespace {

// One row of the table. `what` becomes the failure trace, `build` fills a fresh Builder whose byte
// order is already set and returns the finished block, and `check` sees the tree only after
// ReadMetaData has returned. The same lambdas serve both byte orders, so a row's expectation must
// hold for either.
struct MalformedCase {
    const char* what;
    std::function<QByteArray(Builder&)> build;
    std::function<void(const PContainerNode&)> check;
};

// A chain of `depth` IFDs, each pointing at the next through a type-13 entry.
QByteArray nestedChain(Builder& b, int depth)
{
    // The pointer is written as 0 and patched later, because an IFD's offset is known only once it
    // has been added. The last IFD keeps its 0, so the chain is finite even for a reader without a
    // depth limit. Tag 256 holds the level number.
    quint32 previous = b.addIfd({Builder::field(700, 13, 1, 0), b.shorts(256, {0})});
    for (int i = 1; i < depth; ++i) {
        const quint32 next = b.addIfd({Builder::field(700, 13, 1, 0), b.shorts(256, {quint16(i)})});
        // Field 0 is the type-13 entry, so it must stay first in the list given to addIfd.
        b.setField(previous, 0, next);
        previous = next;
    }
    return b.bytes();
}

// Counts the levels below `c` along the first child only, so IFD0 under the root is level 1. `c`
// is taken by value because the loop moves it down the tree.
int nestingDepth(PContainerNode c)
{
    int depth = 0;
    while (c.SubContainers() > 0) {
        c = c.GetSubContainer(0);
        ++depth;
    }
    return depth;
}

// Built once and shared by both byte-order passes. The lambdas capture nothing, so no state passes
// from one row to the next. Where a row writes 8 as an offset it means the first IFD, which starts
// straight after the 8-byte header.
const std::vector<MalformedCase>& malformedCases()
{
    static const std::vector<MalformedCase> cases = {
        {"next IFD is the IFD itself: one container",
         [](Builder& b) { b.addIfd({b.shorts(256, {1})}, 8); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.SubContainers(), 1); }},
        {"IFD1 leads back to IFD0: two containers",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({b.shorts(256, {1})});
             // The inner addIfd runs first and gives IFD1 a next offset of `ifd0`; its own offset
             // then becomes IFD0's next, which closes the loop.
             b.setNext(ifd0, b.addIfd({b.shorts(256, {2})}, ifd0));
             return b.bytes();
         },
         [](const PContainerNode& root) { EXPECT_EQ(root.SubContainers(), 2); }},
        {"EXIF pointer back to its parent IFD0: no EXIF, IFD0 intact",
         [](Builder& b) { b.addIfd({Builder::field(34665, 4, 1, 8), b.shorts(274, {1})}); return b.bytes(); },
         [](const PContainerNode& root) {
             // The pointer entry comes before Orientation, so finding Orientation shows that a
             // refused pointer skips one entry and does not end the IFD.
             const PContainerNode ifd0 = root.GetSubContainer("IFD0");
             EXPECT_EQ(ifd0.SubContainers(), 0);
             EXPECT_TRUE(ifd0.GetDataNode("Orientation"));
         }},
        {"Interoperability pointer back into the EXIF IFD holding it",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
             const quint32 exif = b.addIfd({Builder::field(40965, 4, 1, 0), b.shorts(40961, {1})});
             // The EXIF IFD's own offset goes into its first field, so following the
             // Interoperability pointer would enter the same IFD again.
             b.setField(exif, 0, exif);
             b.setField(ifd0, 0, exif);
             return b.bytes();
         },
         [](const PContainerNode& root) {
             const PContainerNode exif = root.FindContainer("IFD0/EXIF");
             EXPECT_EQ(exif.SubContainers(), 0);
             EXPECT_TRUE(exif.GetDataNode("ColorSpace"));
         }},
        {"GPS pointer back to IFD0",
         [](Builder& b) { b.addIfd({Builder::field(34853, 4, 1, 8)}); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").SubContainers(), 0); }},
        {"sub-IFDs nested 40 deep stop at a bounded depth",
         [](Builder& b) { return nestedChain(b, 40); },
         [](const PContainerNode& root) {
             // nestedChain made 40 IFDs, so an unlimited reader would reach depth 40. The lower
             // bound proves that ordinary nesting is still followed; the upper one leaves room to
             // tune the limit without touching the test.
             const int depth = nestingDepth(root);
             EXPECT_GE(depth, 4);
             EXPECT_LE(depth, 10);
         }},
        {"SHORT count 0xFFFFFFFF: refused, chain ends",
         [](Builder& b) {
             // At 2 bytes each, 0xFFFFFFFF SHORTs need 0x1FFFFFFFE bytes, which 32 bits would cut
             // to 0xFFFFFFFE. The offset 8 lies inside the block, so only the size can refuse the
             // entry. A good tag stands on either side of it to show where reading stops.
             b.addIfd({b.shorts(257, {1}), Builder::field(256, 3, 0xFFFFFFFFu, 8), b.shorts(258, {8})});
             return b.bytes();
         },
         [](const PContainerNode& root) {
             const PContainerNode ifd0 = root.GetSubContainer("IFD0");
             EXPECT_TRUE(ifd0.GetDataNode("ImageLength"));
             EXPECT_FALSE(ifd0.GetDataNode("ImageWidth"));
             EXPECT_FALSE(ifd0.GetDataNode("BitsPerSample"));
         }},
        {"RATIONAL count whose byte size wraps 32 bits to 0",
         [](Builder& b) { b.addIfd({Builder::field(282, 5, 0x20000000u, 8)}); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 0); }},
        {"DOUBLE count that overflows a 64-bit product if multiplied unchecked in 32",
         [](Builder& b) { b.addIfd({Builder::field(700, 12, 0xFFFFFFFFu, 8)}); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 0); }},
        {"value offset past the end",
         [](Builder& b) { b.addIfd({b.shorts(257, {1}), Builder::field(256, 4, 2, 0xFFFFFFF0u)}); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 1); }},
        {"UNDEFINED bytes one past the end",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({Builder::field(700, 7, 8, 0)});
             // Eight bytes starting at size - 7 end at size + 1, exactly one byte too far.
             // setField only overwrites the value field, so the size measured here is still right
             // afterwards.
             b.setField(ifd0, 0, quint32(b.bytes().size()) - 7);
             return b.bytes();
         },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 0); }},
        {"type 0 reads as one LONG and the chain goes on",
         [](Builder& b) { b.addIfd({Builder::field(700, 0, 5, 42), b.shorts(256, {1})}); return b.bytes(); },
         [](const PContainerNode& root) {
             const PContainerNode ifd0 = root.GetSubContainer("IFD0");
             // Two nodes mean that the entry after the type-0 one was reached. The declared count
             // of 5 is not used to fetch data: the field itself, 42, is the value.
             ASSERT_EQ(ifd0.DataNodes(), 2);
             EXPECT_EQ(ifd0.GetDataNode(0).GetUIntValue(0), 42u);
         }},
        {"type 0 keeps any count: BitsPerSample and CFAPattern of 4 billion items",
         [](Builder& b) { b.addIfd({Builder::field(258, 0, 0xFFFFFFFFu, 8), Builder::field(33422, 0, 0xFFFFFFFFu, 0)}); return b.bytes(); },
         [](const PContainerNode& root) {
             const PContainerNode ifd0 = root.GetSubContainer("IFD0");
             ASSERT_EQ(ifd0.DataNodes(), 2);
             // Both tags have a descriptive text built from their items. The text has to be
             // bounded by the reader, since the count of 0xFFFFFFFF would otherwise set the length
             // of the loop and of the string.
             EXPECT_LE(ifd0.GetDataNode("BitsPerSample").GetAttribute("Str").toString().size(), 1024);
             EXPECT_LE(ifd0.GetDataNode("CFAPattern").GetAttribute("Str").toString().size(), 1024);
         }},
        {"type 14 ends the IFD",
         [](Builder& b) { b.addIfd({b.shorts(257, {1}), Builder::field(700, 14, 1, 0), b.shorts(256, {1})}); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 1); }},
        {"type 255 ends the IFD",
         [](Builder& b) { b.addIfd({b.shorts(257, {1}), Builder::field(700, 255, 1, 0), b.shorts(256, {1})}); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 1); }},
        {"4 GiB thumbnail length: tags kept, no array",
         [](Builder& b) { b.addIfd({b.longs(513, {8}), b.longs(514, {0xFFFFFFFFu})}); return b.bytes(); },
         [](const PContainerNode& root) {
             const PContainerNode ifd0 = root.GetSubContainer("IFD0");
             // The two LONG entries are valid on their own and stay. Only the extra node holding
             // the thumbnail bytes is left out, because 4 GiB cannot lie inside this block.
             EXPECT_EQ(ifd0.DataNodes(), 2);
             EXPECT_FALSE(ifd0.GetDataNode("JPEGInterchangeFormatArray"));
         }},
        {"first IFD past the end: no containers",
         [](Builder& b) { b.addIfd({b.shorts(256, {1})}); b.setFirstIfd(0xFFFFFF00u); return b.bytes(); },
         [](const PContainerNode& root) { EXPECT_EQ(root.SubContainers(), 0); }},
        {"entry count 0xFFFF in a short block: the read entries stay",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({b.shorts(256, {1})});
             QByteArray bytes = b.bytes();
             // Overwrites the two bytes of the IFD's entry count. Both become 0xFF, so the count
             // is 0xFFFF in either byte order. It would need 65535 * 12 = 786420 bytes of entries,
             // while the block holds one.
             bytes[ifd0] = char(0xFF);
             bytes[ifd0 + 1] = char(0xFF);
             return bytes;
         },
         [](const PContainerNode& root) { EXPECT_EQ(root.GetSubContainer("IFD0").DataNodes(), 1); }},
        {"vendor maker note (header before the entries): EXIF tags after it stay",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
             // The explicit length of 18 keeps the zero bytes, at the first of which the literal
             // would otherwise end. Read as a plain IFD, the note would start with the letters
             // "Ni" as its entry count: 0x4E69 = 20073 in MM order, 0x694E = 26958 in II order.
             const QByteArray note = QByteArray("Nikon\0\2\x10\0\0MM\0*\0\0\0\x08", 18) + QByteArray(40, '\xEE');
             const quint32 exif = b.addIfd({Builder::bytes(37500, 7, note), b.shorts(40961, {1}), b.longs(40962, {640})});
             b.setField(ifd0, 0, exif);
             return b.bytes();
         },
         [](const PContainerNode& root) {
             const PContainerNode exif = root.FindContainer("IFD0/EXIF");
             // Both tags stand after the note in the EXIF IFD, so they are found only if the
             // reader returns to the entry following the note.
             EXPECT_TRUE(exif.GetDataNode("ColorSpace"));
             EXPECT_EQ(exif.GetDataNode("PixelXDimension").GetUIntValue(0), 640u);
         }},
        {"maker note whose count runs past the data: nothing of it, EXIF goes on",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
             // The first two bytes give a count of 0x7F7F = 32639 in both byte orders, or 391668
             // bytes of entries. Unlike IFD0 with an oversized count, which keeps what was read,
             // such a note gives no container at all.
             const quint32 exif = b.addIfd({Builder::bytes(37500, 7, QByteArray("\x7F\x7F\0\0\0\0\0\0", 8)), b.shorts(40961, {1})});
             b.setField(ifd0, 0, exif);
             return b.bytes();
         },
         [](const PContainerNode& root) {
             const PContainerNode exif = root.FindContainer("IFD0/EXIF");
             EXPECT_FALSE(exif.GetSubContainer("MakerNote"));
             EXPECT_TRUE(exif.GetDataNode("ColorSpace"));
         }},
        {"2000 maker-note tags all pointing at one 2000-entry note: bounded work",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
             // Following each of the 2000 pointers in full would read 2000 * 2000 = 4 million
             // entries from about 48 KB of tables. No pointer leads back to an IFD being read, so
             // a guard against loops alone would not stop this.
             std::vector<Entry> shorts(2000, b.shorts(1, {1}));
             const quint32 note = b.addIfd(shorts);
             std::vector<Entry> notes(2000, Builder::field(37500, 7, 100, note));
             b.setField(ifd0, 0, b.addIfd(notes));
             return b.bytes();
         },
         [](const PContainerNode& root) {
             const int read = root.FindContainer("IFD0/EXIF/MakerNote").DataNodes();
             // At least 2000 shows that the note was read completely once; at most 10000 allows no
             // more than five full readings.
             EXPECT_GE(read, 2000);
             EXPECT_LE(read, 10000);
         }},
        {"maker note pointer past the end",
         [](Builder& b) {
             const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
             // Even the end of the value, 0xFFFFFF00 + 100 = 0xFFFFFF64, does not wrap in 32 bits,
             // so this row tests a plain offset past the end.
             const quint32 exif = b.addIfd({Builder::field(37500, 7, 100, 0xFFFFFF00u), b.shorts(40961, {1})});
             b.setField(ifd0, 0, exif);
             return b.bytes();
         },
         [](const PContainerNode& root) {
             // The note's own value does not fit: the entry is refused, as any
             // other whose data lies past the end, and the EXIF IFD ends.
             EXPECT_FALSE(root.FindContainer("IFD0/EXIF").GetDataNode("ColorSpace"));
             EXPECT_TRUE(root.GetSubContainer("IFD0"));
         }},
    };
    return cases;
}

TEST(TagReaderMalformed, EachDamagedBlockGivesAPartialTree)
{
    for (bool little : {true, false}) {
        for (const MalformedCase& c : malformedCases()) {
            SCOPED_TRACE(std::string(c.what) + (little ? " (II)" : " (MM)"));
            // A new Builder for each row, since it collects the bytes of a whole block.
            Builder b(little);
            const QByteArray bytes = c.build(b);
            MemFileStruct stream(bytes, 0);
            PContainerNode root;
            // Damage behind a complete header is not a failure, so true is expected for each row.
            // EXPECT rather than ASSERT lets `check` and the remaining rows run after a mismatch.
            EXPECT_TRUE(stream.ReadMetaData(root));
            c.check(root);
        }
    }
}

/// Reads a block and walks the whole tree, touching every value.
void readAndWalk(const QByteArray& block)
{
    MemFileStruct stream(block, 0);
    PContainerNode root;
    // The result is ignored on purpose: a block cut inside its header returns false, and the walk
    // must then cope with an empty tree.
    stream.ReadMetaData(root);
    // A lambda cannot name itself, so the recursion goes through the std::function, captured by
    // reference. It must therefore not outlive this function.
    std::function<void(const PContainerNode&)> walk = [&walk](const PContainerNode& c) {
        for (int i = 0; i < c.DataNodes(); ++i)
            (void)c.GetDataNode(i).GetValue(0).toString();
        for (int i = 0; i < c.SubContainers(); ++i)
            walk(c.GetSubContainer(i));
    };
    walk(root);
    // Runs on the same partial tree with the stream still alive. Its result is dropped; only
    // finishing normally counts.
    stream.GetListOfImages(root, 0xF);
}

TEST(TagReaderMalformed, RealExifBlockTruncatedAtEveryLength)
{
    // A small big-endian block with EXIF, Interoperability and a maker note.
    const QByteArray block = TestJpeg::exifBlock("../shared/corpus/exif-samples/Fujifilm_FinePix_E500.jpg");
    // Without this check an unreadable sample could give an empty block, and the loop would pass
    // after one trivial round.
    ASSERT_GT(block.size(), 1000);
    // Both ends are included: length 0 is an empty block and block.size() the intact one. Lengths
    // 0 to 7 cut the 8-byte header, longer ones the tables or the values.
    for (qsizetype length = 0; length <= block.size(); ++length)
        readAndWalk(block.left(length));
}

TEST(TagReaderMalformed, CorruptedSampleAndByteFlipsOfRealBlocks)
{
    const QByteArray corrupted = TestJpeg::exifBlock("../shared/corpus/exif-samples/corrupted.jpg");
    ASSERT_FALSE(corrupted.isEmpty());
    readAndWalk(corrupted);

    // The fixed seed gives the same damage in each run, so a failing round can be repeated. The
    // generator runs on across the files, so reordering the list or changing the number of rounds
    // changes the damage of later files.
    std::mt19937 random(19);
    for (const char* path : {"../shared/corpus/exif-samples/Nikon_D70.jpg",
                             "../shared/corpus/exif-samples/exif-org/fujifilm-dx10.jpg",
                             "../shared/corpus/exif-samples/gps/DSCN0010.jpg"}) {
        SCOPED_TRACE(path);
        const QByteArray block = TestJpeg::exifBlock(path);
        ASSERT_FALSE(block.isEmpty());
        for (int round = 0; round < 150; ++round) {
            // Each round starts from the intact block. Writing to the copy detaches it, so `block`
            // itself stays unchanged.
            QByteArray damaged = block;
            // Damage lands in the header and tables most of the time.
            const int span = std::min<int>(int(damaged.size()), 512);
            // Up to four bytes change per round; fewer if a position comes twice or a byte gets
            // its old value. `span` is at least 1 thanks to the ASSERT above, so the modulo is
            // defined.
            for (int flip = 0; flip < 4; ++flip)
                damaged[random() % span] = char(random() & 0xFF);
            readAndWalk(damaged);
        }
    }
}

} // namespace
