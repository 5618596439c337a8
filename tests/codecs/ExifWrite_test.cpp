// The EXIF block writer: the APP1 segment's layout byte for byte, and the
// written block read back by the tag reader.

#include "JpegFixtures.h"

#include "fileformat/FileSaveOptions.h"
#include "fileformat/TavilSoftware.h"

#include <QDateTime>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

using namespace JpegTest;

namespace {

// `field` is the raw last four bytes of an entry: the value itself if it fits, otherwise its
// offset in the block. A single inline SHORT sits in the upper 16 bits, because the block is
// big-endian.
struct IfdEntry {
    quint16 tag, type;
    quint32 count, field;
};

// The caller must make sure that two bytes exist at `at`; dword likewise needs four.
quint16 word(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}

quint32 dword(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}

/// The entries of the IFD at `offset` of a big-endian TIFF block.
std::vector<IfdEntry> entriesAt(const QByteArray& tiff, quint32 offset)
{
    std::vector<IfdEntry> out;
    const quint16 n = word(tiff, offset);
    for (quint16 i = 0; i < n; ++i) {
        // Entries are 12 bytes each and follow a 2-byte count. In an IFD at offset 8 the first
        // entry is at 10 and the second at 22.
        const qsizetype at = offset + 2 + 12 * i;
        out.push_back({word(tiff, at), word(tiff, at + 2), dword(tiff, at + 4), dword(tiff, at + 8)});
    }
    return out;
}

// The result points into the vector, so the vector has to be kept in a variable for as long as the
// entry is used.
const IfdEntry* find(const std::vector<IfdEntry>& entries, quint16 tag)
{
    for (const IfdEntry& e : entries)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

/// The APP1 payloads written for the store.
std::vector<Segment> exifOf(shared_ptr<MetaData> store)
{
    const QByteArray jpeg = writeWithSegments([&](JpegFileStruct& writer) { writer.WriteExif(store); });
    return segmentsOf(segmentsOf(jpeg), 0xE1);
}

/// The TIFF block of the one APP1 segment written for the store.
QByteArray tiffOf(shared_ptr<MetaData> store)
{
    const std::vector<Segment> app1 = exifOf(store);
    // An EXPECT, because the ASSERT macros can't be used in a function that returns a value; the
    // empty case is therefore handled by hand.
    EXPECT_EQ(app1.size(), 1u);
    if (app1.empty())
        return {};
    EXPECT_EQ(app1[0].payload.left(6), QByteArray("Exif\0\0", 6));
    // With the six-byte prefix cut off, index 0 is the byte-order mark, and offsets stored in the
    // block can be used directly as indexes.
    return app1[0].payload.mid(6);
}

// Packs an entry's attribute with the TIFF type in the upper half and the tag in the lower:
// tagCode(2, 271) is 0x0002010F, an ASCII Make.
constexpr quint32 tagCode(quint32 type, quint32 tag)
{
    return (type << 16) | tag;
}

MetaDataSection* section(shared_ptr<MetaData>& store, const char* path)
{
    return store.rw()->rwGetSection(path).rw();
}

// ASCII values in TIFF end with a zero that counts towards their length, so it is part of the
// expected bytes.
QByteArray softwareBytes()
{
    return TavilSoftware().toUtf8() + '\0';
}

} // namespace

// No store at all means no segment, whereas a store without EXIF sections still gives one that
// holds only the six-byte prefix.
TEST(ExifBlockLayout, EmptyStoresGiveNoSegmentOrAnEmptyOne)
{
    app();
    EXPECT_TRUE(exifOf({}).empty());
    shared_ptr<MetaData> iptcOnly(new MetaData);
    section(iptcOnly, "IPTC")->SetValue("City", QStringLiteral("Rome"), 90u);
    const std::vector<Segment> app1 = exifOf(iptcOnly);
    ASSERT_EQ(app1.size(), 1u);
    EXPECT_EQ(app1[0].payload, QByteArray("Exif\0\0", 6));
}

TEST(ExifBlockLayout, OnlySkippedTagsLeaveTheSoftwareEntryAlone)
{
    app();
    shared_ptr<MetaData> store(new MetaData);
    MetaDataSection* ifd0 = section(store, "IFD0");
    // Image structure and the source's offsets, which would point at random
    // bytes of the new file.
    for (quint32 tag : {256u, 257u, 273u, 279u, 305u, 324u, 325u, 513u, 514u, 700u, 33723u})
        ifd0->SetValue(QByteArray::number(tag).constData(), 1234u, tagCode(4, tag));
    const QByteArray tiff = tiffOf(store);
    // Big-endian mark, the number 42 and the offset of the first IFD, which directly follows this
    // 8-byte header.
    EXPECT_EQ(tiff.left(8), QByteArray("MM\0\x2A\0\0\0\x08", 8));
    const std::vector<IfdEntry> entries = entriesAt(tiff, 8);
    // Tag 305 is among those stored above with the value 1234, so the single entry left is the
    // writer's own Software text, not the stored one.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].tag, 305);
    EXPECT_EQ(entries[0].type, 2);
    const QByteArray software = softwareBytes();
    EXPECT_EQ(entries[0].count, quint32(software.size()));
    EXPECT_EQ(dword(tiff, 8 + 2 + 12), 0u);   // no next IFD
    EXPECT_EQ(tiff.mid(entries[0].field, software.size()), software);
    // Header, entry count, one entry and the next-IFD link take 26 bytes; the text follows at once
    // and nothing comes after it.
    EXPECT_EQ(tiff.size(), 8 + 2 + 12 + 4 + software.size());
}

TEST(ExifBlockLayout, EntriesInStoredOrderThenSoftwareThenPointers)
{
    app();
    shared_ptr<MetaData> store(new MetaData);
    MetaDataSection* ifd0 = section(store, "IFD0");
    ifd0->SetValue("Make", QStringLiteral("Pen"), tagCode(2, 271));
    ifd0->SetValue("Model", QStringLiteral("Nib 5"), tagCode(2, 272));
    ifd0->SetValue("Orientation", 6, tagCode(3, 274));
    ifd0->SetValue("XResolution", 300.0, tagCode(5, 282));
    ifd0->SetValue("YResolution", 300.0, tagCode(5, 283));
    ifd0->SetValue("ResolutionUnit", 2, tagCode(3, 296));
    ifd0->SetValue("DateTime", QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), tagCode(14, 306));
    section(store, "IFD0/EXIF")->SetValue("ExposureTime", 0.125, tagCode(5, 33434));
    section(store, "IFD0/GPS")->SetValue("GPSLatitude", QVariantList{52.0, 31.0, 12.5}, tagCode(5, 2));
    const QByteArray tiff = tiffOf(store);
    const std::vector<IfdEntry> entries = entriesAt(tiff, 8);
    std::vector<quint16> tags;
    for (const IfdEntry& e : entries)
        tags.push_back(e.tag);
    // The stored entries keep the order they were set in, with Software and the EXIF and GPS
    // pointers appended. The checks below index into this order: 0 Make, 1 Model, 2 Orientation, 3
    // XResolution, 6 DateTime, 8 EXIF, 9 GPS.
    EXPECT_EQ(tags, (std::vector<quint16>{271, 272, 274, 282, 283, 296, 306, 305, 34665, 34853}));

    // Orientation: the pixels are saved upright.
    EXPECT_EQ(entries[2].type, 3);
    EXPECT_EQ(entries[2].count, 1u);
    // The stored 6 is replaced by 1. As an inline SHORT it fills the first two of the four bytes,
    // 0x00010000, hence the shift.
    EXPECT_EQ(entries[2].field >> 16, 1u);
    // Three characters and the zero fit inline; five go out of line.
    EXPECT_EQ(entries[0].count, 4u);
    // The bytes of "Pen" and the closing zero, read as one big-endian number.
    EXPECT_EQ(entries[0].field, 0x50656E00u);
    EXPECT_EQ(entries[1].count, 6u);
    EXPECT_EQ(tiff.mid(entries[1].field, 6), QByteArray("Nib 5\0", 6));
    // Values follow one another without padding: the rational after the
    // six bytes of the model.
    EXPECT_EQ(entries[3].field, entries[1].field + 6);
    // A rational is a numerator followed by a denominator, four bytes each. Only the quotient is
    // compared, so the writer may choose any fraction equal to 300.
    EXPECT_EQ(dword(tiff, entries[3].field) / double(dword(tiff, entries[3].field + 4)), 300.0);
    // The date was stored with type code 14 but is written as ASCII: 19 characters such as
    // "2001:02:03 04:05:06" and a zero make 20.
    EXPECT_EQ(entries[6].type, 2);
    EXPECT_EQ(entries[6].count, 20u);

    const std::vector<IfdEntry> gps = entriesAt(tiff, entries[9].field);
    ASSERT_EQ(gps.size(), 1u);
    EXPECT_EQ(gps[0].type, 5);
    EXPECT_EQ(gps[0].count, 3u);
    // The three rationals lie 8 bytes apart, so the second has its numerator at field + 8 and its
    // denominator at field + 12.
    const double expected[] = {52.0, 31.0, 12.5};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(dword(tiff, gps[0].field + 8 * i) / double(dword(tiff, gps[0].field + 8 * i + 4)), expected[i]);
    const std::vector<IfdEntry> exif = entriesAt(tiff, entries[8].field);
    ASSERT_EQ(exif.size(), 1u);
    EXPECT_EQ(exif[0].tag, 33434);
}

TEST(ExifBlockLayout, MakerNoteSubsectionsBecomeSubIfdsOfThePlainMakerNote)
{
    app();
    shared_ptr<MetaData> store(new MetaData);
    section(store, "IFD0")->SetValue("Make", QStringLiteral("Pen"), tagCode(2, 271));
    // IFD0/EXIF gets no value of its own, yet its IFD has to be written, because the maker note
    // hangs from it as tag 37500.
    section(store, "IFD0/EXIF/MakerNote")->SetValue("Unknown (1)", 7, tagCode(3, 1));
    section(store, "IFD0/EXIF/MakerNote/PreviewImage")->SetValue("Unknown (2)", 9u, tagCode(4, 2));
    const QByteArray tiff = tiffOf(store);
    const std::vector<IfdEntry> ifd0 = entriesAt(tiff, 8);
    const IfdEntry* exifPointer = find(ifd0, 34665);
    ASSERT_TRUE(exifPointer);
    const std::vector<IfdEntry> exif = entriesAt(tiff, exifPointer->field);
    const IfdEntry* note = find(exif, 37500);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->type, 7);
    // The field leads straight to an entry count, so the note is a bare IFD without a maker's
    // header in front.
    const std::vector<IfdEntry> noteEntries = entriesAt(tiff, note->field);
    ASSERT_EQ(noteEntries.size(), 2u);
    // The type is UNDEFINED, so the count is in bytes and covers the nested IFD too: 30 for the
    // note's two entries and 18 for the preview's single one, 48 in all. Both values fit inline
    // and add nothing.
    EXPECT_EQ(note->count, 2u + 2 * 12 + 4 + 2 + 12 + 4);
    // The subsection is reached through a SubIFDs pointer placed after the note's own entry.
    EXPECT_EQ(noteEntries[1].tag, 330);
    // Offsets count from the byte-order mark, also inside the maker note.
    const std::vector<IfdEntry> preview = entriesAt(tiff, noteEntries[1].field);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].field, 9u);
}

TEST(ExifBlockLayout, DatesAreRenewedWhenTheStoreHasStd)
{
    app();
    shared_ptr<MetaData> store(new MetaData);
    section(store, "IFD0")->SetValue("Make", QStringLiteral("Pen"), tagCode(2, 271));
    // This value carries no tag code; the writer turns it into DateTimeOriginal, tag 36867, as
    // checked at the end.
    section(store, "/STD")->SetValue("CreationDate", QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7)));
    // The written date has whole seconds only, so a save at 12:00:05.7 reads back as 12:00:05,
    // earlier than the moment it was made. The slack absorbs that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QByteArray tiff = tiffOf(store);
    const std::vector<IfdEntry> ifd0 = entriesAt(tiff, 8);
    // The store has no DateTime entry, so one found here was added by the writer with the current
    // time.
    const IfdEntry* dateTime = find(ifd0, 306);
    ASSERT_TRUE(dateTime);
    const QDateTime written = QDateTime::fromString(QString::fromLatin1(tiff.mid(dateTime->field, 19)),
                                                    QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    EXPECT_GE(written, before.addSecs(-1));
    EXPECT_LE(written, QDateTime::currentDateTime().addSecs(1));
    // No EXIF section was stored either; this IFD exists because the original date has to go into
    // it.
    ASSERT_TRUE(find(ifd0, 34665));
    const std::vector<IfdEntry> exif = entriesAt(tiff, find(ifd0, 34665)->field);
    const IfdEntry* original = find(exif, 36867);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->count, 20u);
    EXPECT_EQ(tiff.mid(original->field, 20), QByteArray("2009:03:04 05:06:07\0", 20));
}

// What the writer wrote, read back by the tag reader through a full save
// and load: the camera file's IFD0, EXIF and GPS entries keep their names
// and values (rationals within their precision), except what the writer
// renews or leaves out.
TEST(ExifRoundTrip, CameraMetadataSurvivesASaveAndReload)
{
    app();
    for (const char* file : {"Canon_40D.jpg", "gps/DSCN0010.jpg", "Nikon_D70.jpg"}) {
        SCOPED_TRACE(file);
        const Loaded original = loadJpeg(readFile(QStringLiteral("../shared/corpus/exif-samples/") + QLatin1String(file)));
        ASSERT_TRUE(original.ok) << qPrintable(original.error);
        shared_ptr<MetaData> store = original.metadata;
        // Tags that must not come back.
        section(store, "IFD0")->SetValue("StripOffsets", 77u, tagCode(4, 273));
        section(store, "IFD0")->SetValue("TileOffsets", 77u, tagCode(4, 324));
        section(store, "IFD0")->SetValue("JPEGInterchangeFormat", 77u, tagCode(4, 513));
        // Accented and Japanese characters show that text beyond ASCII survives the round trip;
        // the loop below compares this value like the camera's own.
        section(store, "IFD0")->SetValue("ImageDescription", QString::fromUtf8("Crêpe café 日本"), tagCode(2, 270));

        FileFormatJpeg codec;
        SmartPtr<FileSaveOptionsBase> request =
            codec.CreateSaveOptions(ColorSpace_RGB, Type_8bit, original.plane.size(), CapExif, {});
        request->SetUsedExif(true);
        request->plane = original.plane;
        request->metadata = store;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        request->device = &buffer;
        ASSERT_TRUE(codec.Save(request, nullptr)) << qPrintable(codec.errorText);
        const Loaded reloaded = loadJpeg(buffer.data());
        ASSERT_TRUE(reloaded.ok) << qPrintable(reloaded.error);

        for (const char* path : {"/IFD0", "/IFD0/EXIF", "/IFD0/GPS"}) {
            SCOPED_TRACE(path);
            // Taken from the store after the edits above, so the comparison is with what was
            // handed to the writer, not with the source file. A section the source lacks is passed
            // over.
            const MetaDataSection::Handle& before = store->GetSection(path);
            if (!before)
                continue;
            const MetaDataSection::Handle& after = reloaded.metadata->GetSection(path);
            ASSERT_TRUE(after);
            for (const MetaDataSection::Entry& entry : before->Entries()) {
                // The lower half of the attribute is the tag and the upper half its type, as
                // packed by tagCode.
                const quint32 tag = entry.attribute.toUInt() & 0xFFFF;
                if (tag == 273 || tag == 324 || tag == 513) {
                    EXPECT_FALSE(after->IsExistValue(entry.name.constData())) << entry.name.constData();
                    continue;
                }
                // DateTime, Orientation and Software are renewed by the writer and checked after
                // the loop. An attribute of zero means the entry has no tag to be written under.
                if (tag == 306 || tag == 274 || tag == 305 || entry.attribute.toUInt() == 0)
                    continue;
                SCOPED_TRACE(entry.name.constData());
                ASSERT_TRUE(after->IsExistValue(entry.name.constData()));
                const QVariant a = entry.value, b = after->GetValue(entry.name.constData());
                // A single value is wrapped in a list of one, so that scalars and arrays such as
                // GPS coordinates go through the same comparison.
                const QVariantList la = a.typeId() == QMetaType::QVariantList ? a.toList() : QVariantList{a};
                const QVariantList lb = b.typeId() == QMetaType::QVariantList ? b.toList() : QVariantList{b};
                ASSERT_EQ(la.size(), lb.size());
                for (qsizetype i = 0; i < la.size(); ++i) {
                    if (la[i].typeId() == QMetaType::Double) {
                        // Rationals only approximate a double. The margin is relative, about
                        // 0.00003 for 300, and the small constant keeps it above zero when the
                        // value is 0.
                        EXPECT_NEAR(la[i].toDouble(), lb[i].toDouble(), std::abs(la[i].toDouble()) * 1e-7 + 1e-9);
                    } else if (la[i].typeId() == QMetaType::QString) {
                        // The reader keeps the terminating zero the writer adds.
                        auto text = [](const QVariant& v) { QString t = v.toString(); while (t.endsWith(QChar(0))) t.chop(1); return t; };
                        EXPECT_EQ(text(la[i]).toStdString(), text(lb[i]).toStdString());
                    } else {
                        EXPECT_TRUE(la[i] == lb[i]) << qPrintable(la[i].toString()) << " / " << qPrintable(lb[i].toString());
                    }
                }
            }
        }
        const MetaDataSection::Handle& ifd0 = reloaded.metadata->GetSection("/IFD0");
        EXPECT_EQ(ifd0->GetValue("Orientation").toUInt(), 1u);
        // The zeros are removed because the reader leaves the terminator in the text.
        EXPECT_EQ(ifd0->GetValue("Software").toString().remove(QChar(0)), TavilSoftware());
        // The time was taken during the save, so five seconds allow for the reload and the
        // comparisons in between.
        EXPECT_GE(ifd0->GetValue("DateTime").toDateTime(), QDateTime::currentDateTime().addSecs(-5));
    }
}
