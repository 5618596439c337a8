// The ICC profile as APP2 chunks and the IPTC records as one Photoshop
// APP13 segment, written between jpeg_start_compress and the first row.

#include "codecs/JpegFileStruct.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "metadata/MemFileStruct.h"

#include <algorithm>

namespace Tavil::Document::FileFormat {

namespace {

constexpr quint32 kIccChunk = 65519;   // 65,533 segment bytes less the 14 of the chunk header
constexpr quint32 kMaxIccChunks = 255; // the chunk counters are one byte

QByteArray Latin1(const QString& text)
{
    return text.toLatin1();
}

} // namespace

QByteArray IptcRecords(const MetaDataSection& section, QByteArray (*encode)(const QString&))
{
    MemFileStruct body(BaseReadWrite::kBigEndian);
    auto writeRecord = [&](quint8 dataset, QByteArray bytes) {
        // The length field is 16 bits: a longer text is cut, not misframed.
        bytes.truncate(0xFFFF);
        body.PutChar(0x1C);
        body.PutChar(0x02);
        body.PutChar(dataset);
        body.WriteWord(quint16(bytes.size()));
        body.WriteBuffer(bytes.constData(), quint32(bytes.size()));
    };
    for (const MetaDataSection::Entry& entry : section.Entries()) {
        const quint8 dataset = quint8(entry.attribute.toUInt() & 0xFF);
        if (dataset != 0) {
            // A dataset met several times (keywords) is a list: one record
            // per element, so that every element survives.
            const QVariantList values = entry.value.typeId() == QMetaType::QVariantList ? entry.value.toList()
                                                                                        : QVariantList{entry.value};
            for (const QVariant& value : values)
                writeRecord(dataset, encode(value.toString()));
        } else if (entry.name == "RecordVersion") {
            body.PutChar(0x1C);
            body.PutChar(0x02);
            body.PutChar(0x00);
            body.WriteWord(2);
            body.WriteWord(quint16(entry.value.toUInt()));
        }
    }
    return body.Data();
}

void JpegFileStruct::WriteProfile(const unsigned char* data, quint32 length)
{
    if (!data || length == 0)
        return;
    const quint32 chunks = length / kIccChunk + (length % kIccChunk != 0 ? 1 : 0);
    // A counter that wrapped would make readers reassemble a wrong profile.
    if (chunks > kMaxIccChunks)
        throw FileFormatError(FileFormatText("The colour profile is too large for a JPEG file!"));
    jpeg_compress_struct* cinfo = m_compress.get();
    for (quint32 k = 1; k <= chunks; ++k) {
        const unsigned char* piece = data + (k - 1) * kIccChunk;
        const quint32 size = std::min(kIccChunk, length - (k - 1) * kIccChunk);
        Call([cinfo, piece, size, k, chunks] {
            jpeg_write_m_header(cinfo, JPEG_APP0 + 2, size + 14);
            for (const char c : {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'})
                jpeg_write_m_byte(cinfo, c);
            jpeg_write_m_byte(cinfo, int(k));
            jpeg_write_m_byte(cinfo, int(chunks));
            for (quint32 i = 0; i < size; ++i)
                jpeg_write_m_byte(cinfo, piece[i]);
        });
    }
}

void JpegFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return;
    const MetaDataSection::Handle& iptc = metadata->GetSection("IPTC");
    if (!iptc || iptc->Entries().empty())
        return;

    const QByteArray records = IptcRecords(*iptc, Latin1);
    MemFileStruct segment(kBigEndian);
    segment.WriteBuffer("Photoshop 3.0");   // with its zero byte
    segment.WriteBuffer("8BIM", 4);
    segment.WriteWord(0x0404);
    segment.WriteWord(0);   // empty name, padded to even length
    segment.WriteLong(quint32(records.size()));
    segment.WriteBuffer(records.constData(), quint32(records.size()));
    if (records.size() % 2 != 0)
        segment.PutChar(0);

    jpeg_compress_struct* cinfo = m_compress.get();
    const auto* bytes = reinterpret_cast<const JOCTET*>(segment.Data().constData());
    const auto length = static_cast<unsigned int>(segment.Data().size());
    Call([cinfo, bytes, length] { jpeg_write_marker(cinfo, JPEG_APP0 + 13, bytes, length); });
}

} // namespace Tavil::Document::FileFormat
