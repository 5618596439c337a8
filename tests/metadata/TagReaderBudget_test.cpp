// Blocks whose entries expand to far more values than their bytes hold
// (entries sharing data, IFDs repeating thumbnails): the read stays in
// proportion to the block, says so once, and keeps the rest of the block.

#include "metadata/MemFileStruct.h"
#include "metadata/TagsFileStruct.h"

#include "QtPrinters.h"
#include "TiffBlockBuilder.h"
#include "tests/support/CriticalLog.h"
#include "tests/support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include <functional>

using namespace Tavil::Document::FileFormat;
using TestTiff::Builder;
using TestTiff::Entry;

namespace {

/// What a tree holds: one per number, the bytes of byte arrays and texts.
quint64 heldValues(const PContainerNode& c)
{
    quint64 total = 0;
    for (int i = 0; i < c.DataNodes(); ++i) {
        const PDataNode node = c.GetDataNode(i);
        for (int v = 0; v < node.Values(); ++v) {
            const QVariant value = node.GetValue(v);
            // A byte array or text is one variant however long it is, so it counts by size: a
            // 30,000-byte array adds 30,000, not 1. Otherwise copied blocks would hardly show in
            // the total.
            if (value.typeId() == QMetaType::QByteArray)
                total += quint64(value.toByteArray().size());
            else if (value.typeId() == QMetaType::QString)
                total += quint64(value.toString().size());
            else
                total += 1;
        }
    }
    // Nested containers such as EXIF below IFD0 count towards the same total.
    for (int i = 0; i < c.SubContainers(); ++i)
        total += heldValues(c.GetSubContainer(i));
    return total;
}

QByteArray values(quint32 size, char fill = '\x11')
{
    return QByteArray(qsizetype(size), fill);
}

/// `n` copies of an entry whose values lie at `offset`.
std::vector<Entry> sharing(quint32 n, quint16 firstId, quint16 type, quint32 count, quint32 offset)
{
    // Ids run upwards from `firstId`: 2000 entries from 1000 take 1000 to 2999. No data is written
    // here, so `offset` must come from an earlier append().
    std::vector<Entry> entries;
    for (quint32 i = 0; i < n; ++i)
        entries.push_back(Builder::field(quint16(firstId + i), type, count, offset));
    return entries;
}

// One crafted block and the tag that proves the reader went on after cutting the costly entries
// short.
struct BudgetCase {
    const char* what;
    std::function<QByteArray(Builder&)> build;
    /// The tag read after the costly ones, which must still be there.
    const char* keptPath;
    // The name given by the description step, so an unlisted id appears as "Unknown (40000)".
    const char* keptTag;
};

const std::vector<BudgetCase>& budgetCases()
{
    static const std::vector<BudgetCase> cases = {
        {"SHORTs sharing one array, then a plain tag",
         [](Builder& b) {
             // A SHORT takes two bytes, so 16,000 of them cover the array. With 2000 entries
             // pointing at it, about 56 KB of block would expand to 32 million values.
             const quint32 data = b.append(values(32000));
             std::vector<Entry> entries = sharing(2000, 1000, 3, 16000, data);
             entries.push_back(b.shorts(40000, {7}));
             b.setFirstIfd(b.addIfd(entries));
             return b.bytes();
         },
         "IFD0", "Unknown (40000)"},
        {"RATIONALs and DOUBLEs sharing one array",
         [](Builder& b) {
             // RATIONALs and DOUBLEs take eight bytes each, so 4000 of either fill the 32,000
             // bytes.
             const quint32 data = b.append(values(32000));
             std::vector<Entry> entries = sharing(1000, 1000, 5, 4000, data);
             const std::vector<Entry> doubles = sharing(1000, 3000, 12, 4000, data);
             entries.insert(entries.end(), doubles.begin(), doubles.end());
             // Appended last although its id is lower than the others, so that it comes after the
             // costly entries.
             entries.push_back(b.shorts(274, {6}));
             b.setFirstIfd(b.addIfd(entries));
             return b.bytes();
         },
         "IFD0", "Orientation"},
        {"UNDEFINED arrays sharing one block",
         [](Builder& b) {
             const quint32 data = b.append(values(30000));
             std::vector<Entry> entries = sharing(2000, 1000, 7, 30000, data);
             entries.push_back(b.shorts(274, {6}));
             b.setFirstIfd(b.addIfd(entries));
             return b.bytes();
         },
         "IFD0", "Orientation"},
        {"EXIF IFD with shared LONGs, then a plain EXIF tag",
         [](Builder& b) {
             const quint32 data = b.append(values(32000));
             // The pointer to the EXIF IFD is written as 0 first and filled in by setField() once
             // that IFD has been added and its offset is known. The GPS and maker note cases work
             // the same way.
             const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
             b.setFirstIfd(ifd0);
             std::vector<Entry> entries = sharing(2000, 1000, 4, 8000, data);
             entries.push_back(b.shorts(40961, {1}));
             b.setField(ifd0, 0, b.addIfd(entries));
             return b.bytes();
         },
         "IFD0/EXIF", "ColorSpace"},
        {"GPS IFD with shared SRATIONALs",
         [](Builder& b) {
             const quint32 data = b.append(values(32000));
             // Orientation follows the GPS pointer in IFD0, so it shows whether reading goes on
             // after the sub-IFD.
             const quint32 ifd0 = b.addIfd({Builder::field(34853, 4, 1, 0), b.shorts(274, {6})});
             b.setFirstIfd(ifd0);
             b.setField(ifd0, 0, b.addIfd(sharing(2000, 100, 10, 4000, data)));
             return b.bytes();
         },
         "IFD0", "Orientation"},
        {"maker note whose entries share one array",
         [](Builder& b) {
             const quint32 data = b.append(values(32000));
             const quint32 ifd0 = b.addIfd({Builder::field(34665, 4, 1, 0)});
             b.setFirstIfd(ifd0);
             const quint32 note = b.addIfd(sharing(2000, 1, 3, 16000, data));
             b.setField(ifd0, 0, b.addIfd({Builder::field(37500, 7, 12, note), b.shorts(40961, {1})}));
             return b.bytes();
         },
         "IFD0/EXIF", "ColorSpace"},
        {"IPTC tags sharing one record block",
         [](Builder& b) {
             // Each record is 15 bytes: five of header, whose length field says 10, then
             // "keyword.." and a zero. The 2000 records make 30,000 bytes, and 1000 entries point
             // at them, so a full read would give two million keywords.
             QByteArray records;
             for (int i = 0; i < 2000; ++i)
                 records.append(QByteArray("\x1C\x02\x19\x00\x0A" "keyword..", 14)).append('\0');
             const quint32 data = b.append(records);
             std::vector<Entry> entries(1000, Builder::field(33723, 7, quint32(records.size()), data));
             entries.push_back(b.shorts(274, {6}));
             b.setFirstIfd(b.addIfd(entries));
             return b.bytes();
         },
         "IFD0", "Orientation"},
        {"IFD chain whose every IFD repeats the whole block as its thumbnail",
         [](Builder& b) {
             b.append(values(30000));
             // Here the kept tag stands in the first IFD, ahead of the thumbnails.
             quint32 previous = b.addIfd({b.shorts(274, {6})});
             b.setFirstIfd(previous);
             for (int i = 0; i < 1500; ++i) {
                 // Each IFD names 30,000 bytes from offset 8, just past the TIFF header, as its
                 // thumbnail. Copying them for all 1500 IFDs would take 45 million bytes.
                 const quint32 ifd = b.addIfd({b.longs(513, {8}), b.longs(514, {30000})});
                 // The link can be set only now, as an IFD's offset is not known before it is
                 // added.
                 b.setNext(previous, ifd);
                 previous = ifd;
             }
             return b.bytes();
         },
         "IFD0", "Orientation"},
    };
    return cases;
}

TEST(TagReaderBudget, ValuesStayInProportionToTheBlockAndTheRestIsRead)
{
    for (const BudgetCase& c : budgetCases()) {
        SCOPED_TRACE(c.what);
        Builder b(true);
        const QByteArray block = c.build(b);
        ASSERT_LT(block.size(), 100000);
        // Has to exist before the read so that it catches what the reader logs.
        TestSupport::CriticalLog log;
        MemFileStruct stream(block, 0);
        PContainerNode root;
        EXPECT_TRUE(stream.ReadMetaData(root));
        // The limit is eight values per byte of block: about 450,000 for the first case instead of
        // 32 million.
        EXPECT_LE(heldValues(root), 8 * quint64(block.size()));
        // Exactly one line: the cut must be reported, but not again for each entry it affects.
        EXPECT_EQ(log.lines().size(), 1) << log.joined().toStdString();
        EXPECT_TRUE(root.FindContainer(c.keptPath).GetDataNode(c.keptTag)) << c.keptPath << "/" << c.keptTag;
    }
}

TEST(TagReaderBudget, TheSharedBuilderBlockIsBoundedAndItsValuesStartRight)
{
    // The block the crafted-file tables reuse: 2,700 entries × 16,000 SHORTs.
    const QByteArray block = TestSupport::Hostile::expandingTagBlock();
    // 65527 bytes is the most one JPEG APP1 segment can carry: 65535 less the two length bytes and
    // the six of "Exif" with its zeros.
    ASSERT_LE(block.size(), 65527);
    TestSupport::CriticalLog log;
    MemFileStruct stream(block, 0);
    PContainerNode root;
    EXPECT_TRUE(stream.ReadMetaData(root));
    EXPECT_LE(heldValues(root), 8 * quint64(block.size()));
    EXPECT_EQ(log.lines().size(), 1);
    // The first entries fit the budget and are read whole.
    const PDataNode first = root.FindContainer("IFD0").GetDataNode(0);
    ASSERT_TRUE(first);
    // Asserted because value 15999 is read next. The SHORTs count up from 0, so the last one
    // equals its index, which shows that the entry was neither cut nor shifted.
    ASSERT_EQ(first.Values(), 16000);
    EXPECT_EQ(first.GetValue(15999), QVariant(15999));
}

TEST(TagReaderBudget, SoundCameraBlocksReadWithoutAComplaint)
{
    // The path is relative, so the test depends on the working directory; the count at the end
    // fails if too few files were found.
    QDirIterator files("../shared/corpus/exif-samples", {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains("invalid") || path.contains("corrupted"))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        // The APP1 "Exif" block, wherever it stands among the segments.
        const qsizetype at = jpeg.indexOf(QByteArray("Exif\0\0", 6));
        // `at` is -1 when nothing was found. Four bytes stand before the text: the marker's 0xFF
        // and 0xE1, then the segment length, so a smaller `at` would index before the array.
        if (at < 4 || quint8(jpeg[at - 3]) != 0xE1)
            continue;
        // The length is big-endian and counts its own two bytes and the six of "Exif" with its
        // zeros. Bytes 0x01 0x10 give 272, which leaves a block of 264 bytes, hence the 8 taken
        // off below.
        const qsizetype length = (quint8(jpeg[at - 2]) << 8) | quint8(jpeg[at - 1]);
        SCOPED_TRACE(path.toStdString());
        TestSupport::CriticalLog log;
        MemFileStruct stream(jpeg.mid(at + 6, length - 8), 0);
        PContainerNode root;
        // The result is ignored on purpose: this test is only about the log staying empty.
        stream.ReadMetaData(root);
        EXPECT_TRUE(log.lines().isEmpty()) << log.joined().toStdString();
        ++read;
    }
    // Without this the test would pass having read nothing.
    EXPECT_GT(read, 10);
}

} // namespace
