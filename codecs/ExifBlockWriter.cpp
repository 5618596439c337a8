// The metadata store's "IFD0" section and its subsections rebuilt as a
// TIFF-structured block in one APP1 "Exif" segment: values converted from
// their stored form, offsets computed afresh, image-structure and offset
// tags left out, the orientation reset, dates and Software renewed.

#include "codecs/JpegFileStruct.h"
#include "codecs/MemIfdStruct.h"

#include "fileformat/TavilSoftware.h"
#include "metadata/Rational.h"
#include "metadata/TagTree.h"
#include "metadata/TiffTagTable.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace Tavil::Document::FileFormat {

namespace {

// Limit for the whole payload, the six "Exif" bytes included. It stays below the 65533 bytes that
// a JPEG segment's 16-bit length can cover.
constexpr quint32 kMaxPayload = 65530;
// An internal type just past TIFF's 1 to 13. ValueToTag turns it into ASCII text, so it does not
// reach the file.
constexpr unsigned kTypeDateTime = 14;
constexpr quint16 kTagOrientation = 274;

/// Tags never written: image structure of the source, its offsets (they
/// would point at random bytes of the new file), and what the writer adds
/// itself.
bool isSkipped(unsigned tag)
{
    // 305 is Software: the stored entry is dropped here, while SaveTiffIfd writes the current one
    // into IFD0 without asking this function.
    static constexpr unsigned kSkipped[] = {
        256, 257, 258, 262, 273, 277, 278, 279, 284, 288, 289, 305,
        324, 325,   // tile offsets and byte counts
        513, 514,   // the source's thumbnail offset and length
        530, 700, 33723, 34377, 37724};
    return std::find(std::begin(kSkipped), std::end(kSkipped), tag) != std::end(kSkipped);
}

QVariantList elementsOf(const QVariant& value)
{
    // A single value becomes a list of one, so ValueToTag can loop over both forms. An empty list
    // stays empty and gives a Length of 0.
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    return QVariantList{value};
}

QDateTime dateTimeOf(const QVariant& value)
{
    // Exif writes dates with colons, which the general conversion does not read, so that form is
    // tried first. Other text falls through to toDateTime and may end up invalid.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QDateTime exif = QDateTime::fromString(value.toString(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (exif.isValid())
            return exif;
    }
    return value.toDateTime();
}

/// The type chosen by a tag-name table mask; 0 when none fits.
unsigned typeOfMask(quint32 mask)
{
    // Bit n of the mask stands for type n, so 8 gives 3. Of the masks with two bits, 10 (types 1
    // and 3) and 24 (types 3 and 4) take the higher type; other combinations give 0.
    switch (mask) {
    case 2: return 1;
    case 4: return 2;
    case 8: case 10: return 3;
    case 16: case 24: return 4;
    case 32: return 5;
    case 64: return 6;
    case 128: return 7;
    case 256: return 8;
    case 512: return 9;
    case 1024: return 10;
    case 2048: return 11;
    case 4096: return 12;
    case 8192: return 13;
    case 16384: return kTypeDateTime;
    default: return 0;
    }
}

void writeLongAt(MemFileStruct& file, quint32 position, quint32 value)
{
    // Overwrites four bytes in place, then returns to the end so that a following write appends
    // instead of overwriting.
    file.Seek(position);
    file.WriteLong(value);
    file.Seek(file.Size());
}

quint32 readLongAt(MemFileStruct& file, quint32 position)
{
    return file.ReadLong(position);
}

void append(MemFileStruct& file, const QByteArray& bytes)
{
    file.Seek(file.Size());
    file.WriteBuffer(bytes.constData(), quint32(bytes.size()));
}

} // namespace

// Fills the node with id, type, count and value, or returns false for an entry that cannot be
// written, which the caller then skips. The attribute, where usable, packs the type above the
// 16-bit id: 0xE0132 is type 14, id 0x0132 = 306. Otherwise the entry's name is looked up in the
// tag table.
bool JpegFileStruct::ValueToTag(const MetaDataSection::Entry& entry, PDataNode& node)
{
    bool isNumber = false;
    const quint32 code = entry.attribute.toUInt(&isNumber);
    unsigned id = 0;
    unsigned type = 0;
    if (isNumber && code != 0 && code / 65536 <= kTypeDateTime) {
        id = code & 0xFFFF;
        type = code >> 16;
    } else {
        const auto row = std::find_if(TiffTagTable.begin(), TiffTagTable.end(),
                                      [&](const TiffTag_t& t) { return t.name == entry.name; });
        if (row == TiffTagTable.end())
            return false;
        id = row->id;
        type = typeOfMask(row->types);
    }
    // Reached with 0 by a table mask that fits no type, and also by a code below 65536, which
    // holds an id but no type.
    if (type == 0)
        return false;

    node.SetAttribute(QStringLiteral("Id"), id);
    const QVariantList elements = elementsOf(entry.value);
    switch (type) {
    // Byte types are taken as one block, so Length is the number of bytes rather than of list
    // elements.
    case 1: case 6: case 7: {
        const QByteArray bytes = entry.value.toByteArray();
        node.SetAttribute(QStringLiteral("Type"), type);
        node.SetAttribute(QStringLiteral("Length"), quint32(bytes.size()));
        node.SetValue(bytes);
        return true;
    }
    case 2: {
        // Counted in bytes of the UTF-8 form, ended by one zero as TIFF
        // requires: counting characters would cut non-ASCII text.
        QByteArray bytes = entry.value.toString().toUtf8();
        if (!bytes.endsWith('\0'))
            bytes.append('\0');
        node.SetAttribute(QStringLiteral("Type"), 2);
        node.SetAttribute(QStringLiteral("Length"), quint32(bytes.size()));
        node.SetValue(bytes);
        return true;
    }
    case kTypeDateTime: {
        QByteArray bytes = dateTimeOf(entry.value).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
        // The date text has 19 characters and the twentieth byte is its closing zero. An invalid
        // date gives empty text and so twenty zeros.
        bytes.resize(20, '\0');
        node.SetAttribute(QStringLiteral("Type"), 2);
        node.SetAttribute(QStringLiteral("Length"), 20u);
        node.SetValue(bytes);
        return true;
    }
    default:
        break;
    }
    node.SetAttribute(QStringLiteral("Type"), type);
    node.SetAttribute(QStringLiteral("Length"), quint32(elements.size()));
    bool first = true;
    for (const QVariant& element : elements) {
        QVariant value;
        if (type == 3 || type == 4 || type == 13)
            value = element.toUInt();
        else if (type == 8 || type == 9)
            value = element.toInt();
        else
            value = element.toDouble();
        // The first element sets the node's value and later ones are added behind it. Rationals
        // are held as doubles here and become fractions in WriteTag.
        if (first)
            node.SetValue(value);
        else
            node.AddValue(value);
        first = false;
    }
    return true;
}

// Appends one 12-byte directory entry: tag, type, count and a four-byte value field. Returns the
// position of that field when it holds an offset the caller must still shift, or 0 when the value
// sits in the field itself. 0 cannot be a real position, since `entries` starts with the two-byte
// entry count.
quint32 JpegFileStruct::WriteTag(const PDataNode& node, MemFileStruct& entries, MemIfdStruct& data)
{
    const quint32 count = node.GetAttribute(QStringLiteral("Length")).toUInt();
    const quint16 tag = quint16(node.Id());
    const quint16 type = quint16(node.GetAttribute(QStringLiteral("Type")).toUInt());
    entries.Seek(entries.Size());
    entries.WriteWord(tag);
    entries.WriteWord(type);
    entries.WriteLong(count);

    unsigned width = 1;
    bool alwaysOutOfLine = false;
    switch (type) {
    case 3: case 8: width = 2; break;
    case 4: case 9: case 11: case 13: width = 4; break;
    // Eight bytes never fit the value field. The flag decides only for a count of 0, which then
    // gets an offset as well.
    case 5: case 10: case 12: width = 8; alwaysOutOfLine = true; break;
    default: width = 1; break;
    }
    auto writeValue = [&](BaseReadWrite& file, quint32 i) {
        const int index = int(std::min<quint32>(i, 0x7FFFFFFF));
        switch (type) {
        case 6: file.PutChar(quint8(node.GetCharValue(index))); break;
        case 3: file.WriteWord(quint16(node.GetUIntValue(index))); break;
        case 8: file.WriteWord(quint16(node.GetIntValue(index))); break;
        case 4: case 13: file.WriteLong(node.GetUIntValue(index)); break;
        case 9: file.WriteLong(quint32(node.GetIntValue(index))); break;
        case 11: file.WriteFloat(float(node.GetDoubleValue(index))); break;
        case 5: {
            const URational r(node.GetDoubleValue(index));
            file.WriteLong(r.numerator);
            file.WriteLong(r.denominator);
            break;
        }
        case 10: {
            const SRational r(node.GetDoubleValue(index));
            file.WriteLong(quint32(r.numerator));
            file.WriteLong(quint32(r.denominator));
            break;
        }
        case 12: file.WriteDouble(node.GetDoubleValue(index)); break;
        default: file.PutChar(node.GetUCharValue(index)); break;
        }
    };

    // The product is formed in 64 bits so that a huge count cannot wrap round to a small one. Two
    // 16-bit values fill the field exactly; three need 6 bytes and go to `data`.
    if (alwaysOutOfLine || quint64(count) * width > 4) {
        const quint32 valueField = entries.Size();
        // Counted from the start of `data` for now, because the final size of the entries, which
        // come before it, is not known yet.
        entries.WriteLong(data.Size());
        data.Seek(data.Size());
        for (quint32 i = 0; i < count; ++i)
            writeValue(data, i);
        return valueField;
    }
    for (quint32 i = 0; i < count; ++i)
        writeValue(entries, i);
    // Short values sit at the front of the field and zeros fill the rest: one 16-bit value is
    // followed by two zero bytes.
    for (quint32 used = count * width; used < 4; ++used)
        entries.PutChar(0);
    return 0;
}

// Appends the entry that points to a finished sub-block and moves the block into `data`. Names
// other than the four tested get the general sub-directory tag 330. The returned field position
// needs the same later shift as one from WriteTag.
quint32 JpegFileStruct::WriteIfdTag(const QByteArray& shortName, MemIfdStruct& sub, MemFileStruct& entries,
                                    MemIfdStruct& data)
{
    quint16 tag = 330;
    quint16 type = 4;
    quint32 count = 1;
    if (shortName == "EXIF") {
        tag = 34665;
    } else if (shortName == "GPS") {
        tag = 34853;
    } else if (shortName == "Interoperability") {
        tag = 40965;
    } else if (shortName == "MakerNote") {
        tag = 37500;
        type = 7;
        // A maker note is stored as raw bytes, so its count is the block's size, not 1.
        count = sub.Size();
    }
    entries.Seek(entries.Size());
    entries.WriteWord(tag);
    entries.WriteWord(type);
    entries.WriteLong(count);
    const quint32 valueField = entries.Size();
    const quint32 at = data.Size();
    entries.WriteLong(at);
    // Offsets inside the block count from its own start. Adding `at` makes them count from the
    // start of `data`, and the recorded positions let the next level shift them again. This must
    // come before the append, which copies the bytes.
    for (quint32 q : sub.relocations) {
        writeLongAt(sub, q, readLongAt(sub, q) + at);
        data.relocations.push_back(at + q);
    }
    append(data, sub.Data());
    return valueField;
}

// Builds one directory and appends it to `out` as entry count, entries, next link and then the
// out-of-line data. Subsections are built first by recursion, each in its own block. Every offset
// written is listed in `out.relocations`, so that an enclosing level can move the block. Returns
// the number of entries; at 0, `out` is untouched.
unsigned JpegFileStruct::SaveTiffIfd(const MetaDataSection& section, MemIfdStruct& out, quint32 next)
{
    MemFileStruct entries(ByteOrder());
    // Holds the place of the entry count, which is known only after skipped entries and empty
    // subsections are left out.
    entries.WriteWord(0);
    MemIfdStruct data(ByteOrder());
    std::vector<quint32> patches;
    unsigned n = 0;
    auto write = [&](const PDataNode& node) {
        if (const quint32 field = WriteTag(node, entries, data))
            patches.push_back(field);
        ++n;
    };

    for (const MetaDataSection::Entry& entry : section.Entries()) {
        PDataNode node;
        if (!ValueToTag(entry, node) || isSkipped(node.Id()))
            continue;
        if (node.Id() == kTagOrientation) {
            // The pixels are saved upright.
            node.SetValue(1);
            node.SetAttribute(QStringLiteral("Length"), 1u);
        }
        write(node);
    }
    if (section.ShortName() == "IFD0") {
        PDataNode node;
        if (ValueToTag(MetaDataSection::Entry("Software", TavilSoftware()), node))
            write(node);
    }
    for (const MetaDataSection::Handle& sub : section.Subsections()) {
        MemIfdStruct block(ByteOrder());
        // A subsection without a writable entry returns 0 and gets no pointer tag.
        if (SaveTiffIfd(*sub, block, 0) > 0) {
            patches.push_back(WriteIfdTag(sub->ShortName(), block, entries, data));
            ++n;
        }
    }
    if (n == 0)
        return 0;

    // b is where this directory starts in `out`: 8 behind the TIFF header, 0 in a fresh sub-block.
    const quint32 b = out.Size();
    entries.Seek(0);
    entries.WriteWord(quint16(n));
    entries.Seek(entries.Size());
    entries.WriteLong(next);
    // Taken after the next link is written, so e is the distance from the directory's start to its
    // data.
    const quint32 e = entries.Size();
    for (quint32 p : patches) {
        // Turns an offset within `data` into one within `out`. A directory at 8 with one entry has
        // e = 2 + 12 + 4 = 18, so data offset 0 becomes 26.
        writeLongAt(entries, p, readLongAt(entries, p) + b + e);
        out.relocations.push_back(b + p);
    }
    // Offsets inside nested blocks move by the same b + e, but they lie in the data part, so their
    // own positions move by it too. This has to happen before `data` is appended below.
    for (quint32 q : data.relocations) {
        writeLongAt(data, q, readLongAt(data, q) + b + e);
        out.relocations.push_back(b + e + q);
    }
    append(entries, data.Data());
    append(out, entries.Data());
    return n;
}

// Changes the caller's metadata as well as writing it: the dates are set in the store first, so
// the directory built afterwards contains them. Without a "/STD" section neither date is renewed.
void JpegFileStruct::SaveTiffTags(shared_ptr<MetaData>& metadata, MemFileStruct& out)
{
    if (!metadata || !metadata->IsExistSection("IFD0"))
        return;
    if (metadata->IsExistSection("/STD")) {
        const QVariant created = metadata->GetSection("/STD")->GetValue("CreationDate");
        if (created.isValid())
            metadata.rw()->rwGetSection("/IFD0/EXIF").rw()->SetValue("DateTimeOriginal", dateTimeOf(created),
                                                                      QVariant(0xE9003u));
        metadata.rw()->rwGetSection("/IFD0").rw()->SetValue("DateTime", QDateTime::currentDateTime(),
                                                             QVariant(0xE0132u));
    }
    MemIfdStruct block(ByteOrder());
    block.WriteWord(ByteOrder());
    block.WriteWord(42);
    // The first directory follows this 8-byte header directly, which matches the b that
    // SaveTiffIfd takes from the block's size.
    block.WriteLong(8);
    SaveTiffIfd(*metadata->GetSection("IFD0"), block, 0);
    append(out, block.Data());
}

// Belongs between jpeg_start_compress and the first scanline, where libjpeg accepts extra markers.
void JpegFileStruct::WriteExif(shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return;
    // Settled before the blocks are created, since each takes its byte order when constructed.
    if (ByteOrder() != kBigEndian && ByteOrder() != kLittleEndian)
        SetByteOrder(kBigEndian);
    MemFileStruct block(ByteOrder());
    SaveTiffTags(metadata, block);
    // The length is given because the two zero bytes belong to the identifier and would otherwise
    // end the string.
    QByteArray payload("Exif\0\0", 6);
    payload += block.Data();
    // A block too large for one segment is left out; the save goes on.
    if (payload.size() > qsizetype(kMaxPayload))
        return;
    jpeg_compress_struct* cinfo = m_compress.get();
    const auto* bytes = reinterpret_cast<const JOCTET*>(payload.constData());
    const auto length = static_cast<unsigned int>(payload.size());
    Call([cinfo, bytes, length] { jpeg_write_marker(cinfo, JPEG_APP0 + 1, bytes, length); });
}

} // namespace Tavil::Document::FileFormat
