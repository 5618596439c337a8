// Text tags: 'desc' (version 2 text description), 'mluc' (version 4
// multi-localised Unicode), 'text' and 'cprt'.

#include "cmm/IccStream.h"
#include "cmm/Profile.h"
#include "cmm/TagTypes.h"

#include <QIODevice>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Tavil::CMM::TagTypes {

namespace {

// Language and country codes are two ASCII letters packed high byte first: 'e' is 0x65 and 'n' is
// 0x6E, giving 0x656E. loadMultiLocalized compares them with what it reads, and SaveText writes
// the same pair.
constexpr quint16 LanguageEnglish = 0x656E; // 'en'
constexpr quint16 CountryUS = 0x5553;       // 'US'
/// Longest 'mluc' text read, in bytes (10240 UTF-16 code units).
constexpr quint32 MaxMlucBytes = 20480;

/// Bytes up to the first zero, as 8-bit (Latin-1) text.
QString latin1UpToZero(const QByteArray& bytes)
{
    // qstrnlen stops at the array's size, so text without a terminator is taken whole; "ab", zero,
    // "cd" gives "ab".
    return QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

bool readBytes(QDataStream& s, quint32 count, QByteArray& bytes)
{
    bytes.resize(int(count));
    // A short read or an error (-1) differs from count and gives false.
    return s.readRawData(bytes.data(), int(count)) == int(count);
}

bool loadTextDescription(QDataStream& s, quint32 size, QString& text)
{
    quint32 count = 0;
    s >> count;
    // size counts the whole tag: 8 bytes of type base, then this 4-byte count. Testing size < 12
    // first keeps size - 12 from wrapping; with size 20, a count up to 8 passes.
    if (size < 12 || count > size - 12) {
        MarkCorrupt(s, "Invalid TextDescriptionType structure\n");
        return false;
    }
    text.clear();
    // A failed read also leaves count at 0, so the stream status tells an empty description from a
    // truncated one.
    if (count == 0)
        return s.status() == QDataStream::Ok;
    QByteArray bytes;
    if (!readBytes(s, count, bytes))
        return false;
    text = latin1UpToZero(bytes);
    return true;
}

bool loadMultiLocalized(sTagIO& io, QString& text)
{
    QDataStream& s = *io.stream;
    text.clear();
    quint32 records = 0, recordSize = 0;
    s >> records >> recordSize;
    if (s.status() != QDataStream::Ok)
        return false;
    // Any other record layout is skipped, not treated as an error: the caller gets success and
    // empty text.
    if (recordSize != 12)
        return true;
    // The product is taken in 64 bits because records comes from the data and could wrap in 32.
    // The check also bounds the loop below.
    if (!EnsureAvailable(s, quint64(records) * 12))
        return false;

    bool taken = false;
    quint32 length = 0, offset = 0;
    for (quint32 i = 0; i < records; ++i) {
        quint16 language = 0, country = 0;
        quint32 recordLength = 0, recordOffset = 0;
        s >> language >> country >> recordLength >> recordOffset;
        // The first record is a fallback that a later English one replaces, and US ends the
        // search. With fr-FR, en-GB, en-US the third is used; with de-DE, en-GB, en-AU the last
        // is.
        if (language == LanguageEnglish || !taken) {
            taken = true;
            length = recordLength;
            offset = recordOffset;
            if (country == CountryUS)
                break;
        }
    }
    if (s.status() != QDataStream::Ok)
        return false;
    if (!taken || length == 0)
        return true;

    QIODevice* device = s.device();
    // Record offsets count from the start of the tag, not from the end of the record table.
    const qint64 position = io.offset + qint64(offset);
    // The search may stop before the last record, so the stream need not
    // stand at the text even when it follows the table directly.
    if (device->pos() != position && (position > device->size() || !device->seek(position)))
        return true;
    length = std::min(length, MaxMlucBytes);
    // An odd trailing byte is dropped: a length of 7 gives 3 units.
    const quint32 units = length / 2;
    if (!EnsureAvailable(s, quint64(units) * 2))
        return false;
    std::vector<char16_t> utf16(units);
    // Units are read one by one through the stream so that its byte order applies.
    for (char16_t& unit : utf16) {
        quint16 v = 0;
        s >> v;
        unit = char16_t(v);
    }
    if (s.status() != QDataStream::Ok)
        return false;
    text = QString::fromUtf16(utf16.data(), qsizetype(units));
    return true;
}

bool loadPlainText(QDataStream& s, quint32 size, QString& text)
{
    text.clear();
    if (size == 8)
        return true;
    QByteArray bytes;
    // The size < 8 test must come first, or size - 8 would wrap to a huge count.
    if (size < 8 || !readBytes(s, size - 8, bytes)) {
        MarkCorrupt(s, "Invalid plane text structure\n");
        return false;
    }
    text = latin1UpToZero(bytes);
    return true;
}

} // namespace

// ReadTypeBase admits only the four listed types and reports which one was found; the loaders then
// continue from the stream position it leaves. Both 'text' and 'cprt' take the default branch.
bool LoadText(sTagIO& io, quint32 size, QString& text)
{
    QDataStream& s = *io.stream;
    quint32 type = 0;
    if (!ReadTypeBase(s, {icSigTextDescriptionType, icSigMultiLocalizedUnicodeType, icSigTextType, icSigCopyrightType},
                      type))
        return false;
    switch (type) {
    case icSigTextDescriptionType:
        return loadTextDescription(s, size, text);
    case icSigMultiLocalizedUnicodeType:
        return loadMultiLocalized(io, text);
    default:
        return loadPlainText(s, size, text);
    }
}

bool SaveText(sTagIO& io, const QString& text)
{
    QDataStream& s = *io.stream;
    const bool version4 = io.profile && io.profile->IsVersion4();
    const bool plain = io.signature == icSigCharTargetTag || (!version4 && io.signature == icSigCopyrightTag);
    const QByteArray latin1 = text.toLatin1();
    if (plain) {
        s << icTagBase{icSigTextType, 0};
        s.writeRawData(latin1.constData(), int(latin1.size()) + 1); // with its terminating zero
    } else if (!version4) {
        s << icTagBase{icSigTextDescriptionType, 0} << quint32(latin1.size() + 1);
        s.writeRawData(latin1.constData(), int(latin1.size()) + 1);
        // Empty Unicode and ScriptCode parts.
        const char zeros[78] = {};
        s.writeRawData(zeros, 78);
    } else {
        // The text starts at 28: 8 bytes of type base, 8 for record count and size, 12 for the
        // single record. Lengths are in bytes, so "Hi" stores 4, and no terminator is written.
        s << icTagBase{icSigMultiLocalizedUnicodeType, 0} << quint32(1) << quint32(12) << LanguageEnglish
          << CountryUS << quint32(text.size() * 2) << quint32(28);
        for (QChar c : text)
            s << quint16(c.unicode());
    }
    return s.status() == QDataStream::Ok;
}

} // namespace Tavil::CMM::TagTypes
