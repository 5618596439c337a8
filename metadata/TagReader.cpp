// TIFF header, IFD chains, entries, GPS IFDs and the base maker-note reader.

#include "metadata/TagsFileStruct.h"

#include "fileformat/FileFormatError.h"
#include "metadata/TagText.h"

#include <QCoreApplication>
#include <QIODevice>

#include <new>

namespace Tavil::Document::FileFormat {

namespace {

constexpr quint16 kTagIptc = 33723;
constexpr quint16 kTagExif = 34665;
constexpr quint16 kTagGps = 34853;
constexpr quint16 kTagInteroperability = 40965;
constexpr quint16 kTagSubIfds = 330;
constexpr quint16 kTagMakerNote = 37500;
constexpr quint16 kTagThumbnailOffset = 513;
constexpr quint16 kTagThumbnailLength = 514;

constexpr quint16 kTypeIfd = 13;

// What the entries of one whole read may expand to. A sound block names
// each byte of its values once (a maker note and an IPTC tag twice: as the
// tag's bytes and as the entries or records within), so four times the
// block's size is never reached; the floor covers tiny blocks. No real file
// holds millions of numbers in its tags (the largest are colour maps and
// strip tables of some 100,000), and each costs far more in the tree than
// its two or four bytes in the file.
constexpr quint64 kValueBytesPerBlockByte = 4;
constexpr quint64 kValueBytesFloor = 64 * 1024;
constexpr quint64 kMaxValuesPerRead = quint64(1) << 22;

/// Bytes per value of a TIFF field type; type 0 is read as one LONG.
quint32 typeSize(quint16 type)
{
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: case 0: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;   // 1 BYTE, 2 ASCII, 6 SBYTE, 7 UNDEFINED
    }
}

/// How many values an entry adds to its node: BYTE, ASCII, SBYTE and
/// UNDEFINED give one array or text.
quint64 valuesOf(quint16 type, quint64 count)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    default: return count;
    }
}

[[noreturn]] void throwBadTag()
{
    throw FileFormatError(QCoreApplication::translate("FileFormat", QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!")));
}

/// Counts the nesting depth of IFD reads.
class NestingGuard {
public:
    explicit NestingGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_depth;
};

} // namespace

quint16 TagsFileStruct::ReadFormat()
{
    // The one direct seek of the tag logic: the header lies at the device's
    // own start, whatever a subclass maps positions to.
    if (Device())
        Device()->seek(0);
    else
        Seek(0);
    const quint16 mark = ReadWord();
    SetByteOrder(mark);
    return mark;
}

bool TagsFileStruct::ReadMetaData(PContainerNode root)
{
    quint32 firstIfd = 0;
    try {
        ReadFormat();
        ReadWord();   // magic number: recognising the file is the caller's job
        firstIfd = ReadLong();
    } catch (const FileFormatError&) {
        return false;
    }
    ReadIFD(root, firstIfd, "IFD");
    return true;
}

void TagsFileStruct::startRead()
{
    m_visitedIfds.clear();
    const quint64 size = Size();
    m_entriesLeft = size / 12 + 16;
    m_valueBytesLeft = kValueBytesPerBlockByte * size + kValueBytesFloor;
    m_valuesLeft = kMaxValuesPerRead;
    m_refusedEntries = 0;
}

void TagsFileStruct::finishRead()
{
    if (m_refusedEntries == 0)
        return;
    qCritical("TagsFileStruct::ReadMetaData() : %llu tag entries refused, their values exceed what a block of "
              "%llu bytes holds\n",
              static_cast<unsigned long long>(m_refusedEntries), static_cast<unsigned long long>(Size()));
}

void TagsFileStruct::takeEntry()
{
    if (m_ifdDepth == 0)
        return;   // a maker note read on its own is bounded by its entry count
    if (m_entriesLeft == 0)
        throwBadTag();
    --m_entriesLeft;
}

bool TagsFileStruct::takeValues(quint64 bytes, quint64 values)
{
    if (m_ifdDepth == 0)
        return true;   // a single entry outside a whole read is bounded by the data alone
    if (bytes > m_valueBytesLeft || values > m_valuesLeft) {
        ++m_refusedEntries;
        return false;
    }
    m_valueBytesLeft -= bytes;
    m_valuesLeft -= values;
    return true;
}

void TagsFileStruct::GetTiffTag(PDataNode node)
{
    readTag(node);
}

bool TagsFileStruct::readTag(PDataNode node)
{
    const quint16 id = ReadWord();
    quint16 type = ReadWord();
    if (type > 13)
        throwBadTag();
    quint64 count = ReadLong();
    if (count == 0)
        count = 1;
    if (id == kTagIptc && type == 4) {
        // IPTC stored as LONGs: the value is the byte block.
        type = 7;
        count *= 4;
        if (count > 0xFFFFFFFFu)
            throwBadTag();
    }

    unsigned char field[4];
    if (ReadBuffer(field, 4) != 4)
        ThrowReadError();

    node.SetAttribute(QStringLiteral("Id"), int(id));
    node.SetAttribute(QStringLiteral("Type"), int(type));
    node.SetAttribute(QStringLiteral("Length"), static_cast<unsigned int>(count));

    const bool littleEndian = IsLittleEndian();
    if (type == 0) {
        node.AddValue(TagText::DecodeLong(field, littleEndian));
        node.SetAttribute(QStringLiteral("Pointer"), 0u);
        return true;
    }

    // 64-bit size: count × width cannot overflow, and what does not fit in
    // the data is refused before anything is allocated for it.
    const quint64 size = count * typeSize(type);
    QByteArray raw;
    quint32 pointer = 0;
    if (size <= 4) {
        raw = QByteArray(reinterpret_cast<const char*>(field), static_cast<qsizetype>(size));
    } else {
        const quint32 offset = TagText::DecodeLong(field, littleEndian);
        if (quint64(offset) + size > Size())
            ThrowReadError();
        // Values in the entry itself are bounded by the entry budget; those
        // elsewhere may be shared by any number of entries.
        if (!takeValues(size, valuesOf(type, count)))
            return false;
        raw = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
        quint32 position = offset;
        if (ReadBuffer(raw.data(), static_cast<quint32>(size), position) != static_cast<qint64>(size))
            ThrowReadError();
        pointer = offset;
    }

    TagText::AppendValues(node, type, static_cast<quint32>(count), raw, littleEndian);

    if (TagText::HasStr(type, static_cast<quint32>(count)))
        node.SetAttribute(QStringLiteral("Str"), TagText::ValueText(node.GetValue(0)));
    if ((type == 4 || type == 9 || type == kTypeIfd) && count == 1)
        pointer = TagText::DecodeLong(field, littleEndian);
    node.SetAttribute(QStringLiteral("Pointer"), pointer);
    return true;
}

template <class ReadChain>
bool TagsFileStruct::readNested(ReadChain readChain)
{
    if (m_ifdDepth >= kMaxIfdDepth)
        return false;
    const bool wholeRead = m_ifdDepth == 0;
    if (wholeRead)
        startRead();
    bool ended = false;
    {
        NestingGuard guard(m_ifdDepth);
        ended = readChain();
    }
    if (wholeRead)
        finishRead();
    return ended;
}

template <class ReadIfd>
bool TagsFileStruct::walkChain(quint32 offset, ReadIfd readIfd)
{
    const quint32 start = Position();
    try {
        while (offset >= 8 && m_visitedIfds.insert(offset).second) {
            if (!Seek(offset))
                ThrowSeekError();
            const quint16 entries = ReadWord();
            if (entries != 0)
                readIfd(offset, entries);
            offset = ReadLong();
        }
    } catch (const FileFormatError&) {
        Seek(start);
        return false;
    } catch (const std::bad_alloc&) {
        Seek(start);
        return false;
    }
    Seek(start);
    return true;
}

template <class Keep>
void TagsFileStruct::readEntries(quint16 entries, Keep keep)
{
    for (quint16 i = 0; i < entries; ++i) {
        takeEntry();
        PDataNode node;
        if (readTag(node))
            keep(node);
    }
}

bool TagsFileStruct::ReadIFD(PContainerNode parent, quint32 offset, QByteArray baseName)
{
    return readNested([&] { return readIfdChain(parent, offset, baseName); });
}

bool TagsFileStruct::ReadGPS(PContainerNode parent, quint32 offset)
{
    return readNested([&] { return readGpsChain(parent, offset); });
}

bool TagsFileStruct::readIfdChain(PContainerNode parent, quint32 offset, const QByteArray& baseName)
{
    int ifdCounter = 0;
    int subIfdCounter = 0;
    return walkChain(offset, [&](quint32 ifdOffset, quint16 entries) {
        PContainerNode container = parent.GetSubContainer(QStringLiteral("Name"), QString::fromLatin1(baseName));
        if (!container) {
            container = PContainerNode();
            QByteArray name = baseName;
            if (baseName == "IFD")
                name += QByteArray::number(ifdCounter++);
            container.SetAttribute(QStringLiteral("Name"), name);
            container.SetAttribute(QStringLiteral("IFD"), ifdOffset);
            parent.AddNode(container);
        }

        quint32 thumbnailOffset = 0;
        quint32 thumbnailLength = 0;
        readEntries(entries, [&](PDataNode node) {
            SetDescription(node);
            const unsigned int id = node.Id();
            const unsigned int type = node.GetAttribute(QStringLiteral("Type")).toUInt();
            if (id == kTagIptc) {
                const QByteArray block = node.GetByteArrayValue(0);
                ParseIPTC(parent, reinterpret_cast<const unsigned char*>(block.constData()),
                          static_cast<quint32>(block.size()));
            } else if (id == kTagExif) {
                ReadIFD(container, node.GetUIntValue(0), "EXIF");
            } else if (id == kTagGps) {
                ReadGPS(container, node.GetUIntValue(0));
            } else if (id == kTagInteroperability) {
                ReadIFD(container, node.GetUIntValue(0), "Interoperability");
            } else if (id == kTagSubIfds) {
                for (int v = 0; v < node.Values(); ++v)
                    ReadIFD(container, node.GetUIntValue(v), "SubIFD" + QByteArray::number(subIfdCounter++));
            } else if (id == kTagMakerNote) {
                readMakerNoteKeepingGoing(container, node);
            } else if (type == kTypeIfd) {
                ReadIFD(container, node.GetUIntValue(0), "SubIFD" + QByteArray::number(subIfdCounter++));
            } else {
                if (id == kTagThumbnailOffset)
                    thumbnailOffset = node.GetUIntValue(0);
                else if (id == kTagThumbnailLength)
                    thumbnailLength = node.GetUIntValue(0);
                container.AddNode(node);
            }
        });
        appendThumbnail(container, thumbnailOffset, thumbnailLength);
    });
}

bool TagsFileStruct::readGpsChain(PContainerNode parent, quint32 offset)
{
    return walkChain(offset, [&](quint32, quint16 entries) {
        PContainerNode container = parent.GetSubContainer(QStringLiteral("Name"), QStringLiteral("GPS"));
        if (!container) {
            container = PContainerNode(QStringLiteral("GPS"));
            parent.AddNode(container);
        }
        readEntries(entries, [&](PDataNode node) {
            SetGPSDescription(node);
            container.AddNode(node);
        });
    });
}

void TagsFileStruct::readMakerNoteKeepingGoing(PContainerNode container, PDataNode tag)
{
    // Most maker notes are not plain IFDs (vendor headers, offsets relative
    // to the note, private types). A note that cannot be read keeps what was
    // read of it and must not end the EXIF IFD around it: the tags after it
    // (ColorSpace, PixelXDimension, Interoperability ...) would be lost, and
    // a later save would drop them.
    const quint32 afterEntry = Position();
    try {
        ReadMakerNote(container, tag);
    } catch (const FileFormatError&) {
    } catch (const std::bad_alloc&) {
    }
    Seek(afterEntry);
}

void TagsFileStruct::appendThumbnail(PContainerNode container, quint32 offset, quint32 length)
{
    if (offset == 0 || length == 0)
        return;
    // A length from the file is trusted only as far as the data reaches:
    // a thumbnail past the end is damaged, and a huge length must not
    // allocate.
    if (quint64(offset) + length > Size() || !takeValues(length, 1))
        return;
    QByteArray bytes(static_cast<qsizetype>(length), '\0');
    quint32 position = offset;
    ReadBuffer(bytes.data(), length, position);
    PDataNode array(QStringLiteral("JPEGInterchangeFormatArray"), bytes);
    array.SetAttribute(QStringLiteral("Type"), 0);
    container.AddNode(array);
}

void TagsFileStruct::ReadMakerNote(PContainerNode container, PDataNode tag)
{
    const quint32 start = Position();
    const quint32 note = tag.GetAttribute(QStringLiteral("Pointer")).toUInt();
    if (!Seek(note))
        ThrowSeekError();
    const quint16 entries = ReadWord();
    // A count whose table runs past the data is no entry table (a vendor
    // header read as a count): nothing of it is kept.
    if (entries != 0 && quint64(note) + 2 + quint64(entries) * 12 <= Size()) {
        PContainerNode makerNote = container.GetSubContainer(QStringLiteral("Name"), QStringLiteral("MakerNote"));
        if (!makerNote) {
            makerNote = PContainerNode(QStringLiteral("MakerNote"));
            container.AddNode(makerNote);
        }
        readEntries(entries, [&](PDataNode node) {
            SetMakerNoteDescription(node);
            makerNote.AddNode(node);
        });
    }
    Seek(start);
}

void TagsFileStruct::SetMakerNoteDescription(PDataNode tag)
{
    tag.SetAttribute(QStringLiteral("Name"), TagText::UnknownName(tag.Id()));
}

} // namespace Tavil::Document::FileFormat
