// IPTC-IIM records from Photoshop image resources and the TIFF IPTC tag.

#include "metadata/TagsFileStruct.h"

#include "fileformat/FileFormatError.h"
#include "metadata/MemFileStruct.h"
#include "metadata/TagText.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace Tavil::Document::FileFormat {

namespace {

struct IdName {
    unsigned int id;
    const char* name;
};

// Searched from the start by id, so the rows need no particular order; the first row with a
// matching id supplies the name.
constexpr IdName kIptcNames[] = {
    {0, "RecordVersion"},
    {1, "ObjectTypeReference"},
    {4, "ObjectAttributeReference"},
    {5, "ObjectName"},
    {7, "EditStatus"},
    {8, "EditorialUpdate"},
    {10, "Urgency"},
    {12, "SubjectReference"},
    {15, "Category"},
    {20, "SupplementalCategory"},
    {22, "FixtureIdentifier"},
    {25, "Keywords"},
    {26, "ContentLocationCode"},
    {27, "ContentLocationName"},
    {30, "ReleaseDate"},
    {35, "ReleaseTime"},
    {37, "ExpirationDate"},
    {38, "ExpirationTime"},
    {40, "SpecialInstructions"},
    {42, "ActionAdvised"},
    {55, "DateCreated"},
    {60, "TimeCreated"},
    {62, "DigitalCreationDate"},
    {63, "DigitalCreationTime"},
    {65, "OriginatingProgram"},
    {70, "ProgramVersion"},
    {75, "ObjectCycle"},
    {80, "Creator"},
    {85, "Creator's jobtitle"},
    {90, "City"},
    {92, "SubLocation"},
    {95, "SubLocation"},
    {100, "Country code"},
    {101, "Country"},
    {103, "OriginalTransmissionReference"},
    {105, "Headline"},
    {110, "Credit"},
    {115, "Source"},
    {116, "CopyrightNotice"},
    {118, "Contact"},
    {120, "Caption"},
    {122, "Writer"},
    {125, "RasterizedCaption"},
    {130, "ImageType"},
    {131, "ImageOrientation"},
    {135, "LanguageIdentifier"},
    {150, "AudioType"},
    {151, "AudioSamplingRate"},
    {152, "AudioSamplingResolution"},
    {153, "AudioDuration"},
    {154, "AudioOutcue"},
    {200, "ObjDataPreviewFileFormat"},
    {201, "ObjDataPreviewFileFormatVer"},
    {202, "ObjDataPreviewData"},
};

// The first two bytes of a dataset, 1C then 02 (hex), read as one big-endian word. Datasets with
// another marker are skipped by their length.
constexpr quint16 kApplicationRecord = 0x1C02;

} // namespace

// Examines just the one resource at the current stream position and does not search onward for id
// 0x0404. A true result from Find8BIMSegment implies at least one data byte, since it refuses size
// 0.
bool TagsFileStruct::ReadIPTC(PContainerNode parent)
{
    std::vector<unsigned char> data;
    if (!Find8BIMSegment(data, 0x0404))
        return false;
    return ParseIPTC(parent, data.data(), static_cast<quint32>(data.size()));
}

// Reads one resource in stream order: signature, id, padded name, size, data. On false the stream
// stays where reading stopped, so a caller that wants to try something else must seek back itself.
bool TagsFileStruct::Find8BIMSegment(std::vector<unsigned char>& out, quint16 id)
{
    try {
        char signature[4];
        for (char& c : signature)
            c = static_cast<char>(GetChar());
        // The explicit length is needed because the four characters have no terminating zero.
        if (QByteArray(signature, 4) != "8BIM")
            return false;
        if (ReadWord() != id)
            return false;
        const quint8 nameLength = GetChar();
        for (quint8 i = 0; i < nameLength; ++i)
            GetChar();
        // An empty name takes 1 + 0 + 1 = 2 bytes, a name of 3 takes 4 without padding, and a name
        // of 4 takes 6. Missing this byte would shift the size field that follows.
        if (nameLength % 2 == 0)
            GetChar();   // length byte and name together take an even count
        const quint32 size = ReadLong();
        if (size == 0)
            return false;
        // The size comes from the file: nothing beyond the bytes left.
        const quint32 position = Position();
        // The position is compared first so that the unsigned subtraction cannot wrap. This also
        // bounds the allocation below by what the stream can still deliver.
        const quint32 total = Size();
        if (position > total || size > total - position)
            return false;
        out.assign(size, 0);
        if (ReadBuffer(out.data(), size) != static_cast<qint64>(size))
            return false;
        // Data of odd size is followed by a pad byte: 5 data bytes occupy 6, and the next resource
        // starts after them.
        if (size % 2 != 0)
            GetChar();
        return true;
    } catch (const FileFormatError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TagsFileStruct::ParseIPTC(PContainerNode parent, const unsigned char* bytes, quint32 size)
{
    // An existing IPTC container is reused, so a second block under the same parent adds to the
    // values of the first.
    PContainerNode container = parent.GetSubContainer(QStringLiteral("Name"), QStringLiteral("IPTC"));
    if (!container) {
        container = PContainerNode(QStringLiteral("IPTC"));
        parent.AddNode(container);
    }
    // Big-endian regardless of the byte order of this reader. The records are parsed from a
    // separate stream, so this reader's own position does not move.
    MemFileStruct records(bytes, size, kBigEndian);
    try {
        while (records.Position() < records.Size()) {
            const quint16 marker = records.ReadWord();
            const quint8 dataset = records.GetChar();
            quint64 length = records.ReadWord();
            if (length & 0x8000)
                length = (length << 16) + records.ReadWord();
            // A length past the data ends the parse before anything is
            // allocated or skipped for it.
            if (length > records.Size() - records.Position())
                return false;
            if (marker != kApplicationRecord) {
                // The length check above keeps this target within the buffer, so the sum cannot
                // wrap and the loop goes on at the next dataset.
                records.Seek(records.Position() + static_cast<quint32>(length));
                continue;
            }
            // Repeated datasets share one node: three Keywords entries (25) become three values of
            // the node with Id 25.
            PDataNode node = container.GetDataNode(QStringLiteral("Id"), int(dataset));
            if (!node) {
                node = PDataNode();
                node.SetAttribute(QStringLiteral("Id"), int(dataset));
                container.AddNode(node);
            }
            // Dataset 0 carries a binary number and is stored as an int; the other datasets are
            // treated as text.
            if (dataset == 0) {
                node.AddValue(int(records.ReadWord()));
            } else {
                QByteArray text(static_cast<qsizetype>(length), '\0');
                if (records.ReadBuffer(text.data(), static_cast<quint32>(length)) != static_cast<qint64>(length))
                    return false;
                // Text ends at its first zero byte, so "ab", zero, "cd" is kept as "ab". The
                // stream has still moved past the full length.
                const qsizetype zero = text.indexOf('\0');
                if (zero >= 0)
                    text.truncate(zero);
                node.AddValue(TagText::DecodeText(text));
            }
            SetIPTCDescription(node);
        }
    } catch (const FileFormatError&) {
        // Values added before the data ran out remain in the container; false therefore does not
        // mean that nothing was stored.
        return false;
    }
    // Reached also for an empty block, which leaves an IPTC container without new values.
    return true;
}

void TagsFileStruct::SetIPTCDescription(PDataNode node)
{
    const unsigned int id = node.Id();
    // An id without a row is no error: the node then gets the name that UnknownName makes from the
    // id.
    const auto found = std::find_if(std::begin(kIptcNames), std::end(kIptcNames),
                                    [id](const IdName& row) { return row.id == id; });
    node.SetAttribute(QStringLiteral("Name"),
                      found == std::end(kIptcNames) ? TagText::UnknownName(id) : QString::fromLatin1(found->name));
}

bool TagsFileStruct::ParseXMP(PContainerNode parent, const unsigned char*, quint32)
{
    // Recognised and not kept: the packet is neither stored nor written back.
    parent.GetSubContainer(QStringLiteral("Name"), QStringLiteral("XMP"));
    return false;
}

} // namespace Tavil::Document::FileFormat
