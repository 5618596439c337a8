/*
 * Turns the raw bytes of tag fields into node values and into text. AppendValues is the main path:
 * it picks a layout by field type, reads numbers through the decode template and text through
 * DecodeText, and appends the results to the node it is given. The other functions are stateless
 * helpers, and the byte order is passed in on each call that needs it.
 */
#include "metadata/TagText.h"

#include <QStringDecoder>

#include <bit>
#include <cstring>

namespace Tavil::Document::FileFormat::TagText {

namespace {

// Builds the number byte by byte, so neither the host's byte order nor the alignment of bytes
// matters. Bytes 01 02 give 0x0102 = 258 in big-endian order and 0x0201 = 513 in little-endian
// order. T must be 2, 4 or 8 bytes wide, since bit_cast needs equal sizes.
template <class T>
T decode(const char* bytes, bool littleEndian)
{
    quint64 bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t shift = 8 * (littleEndian ? i : sizeof(T) - 1 - i);
        // The unsigned char step keeps bytes from 0x80 up from sign-extending into the higher
        // bits.
        bits |= static_cast<quint64>(static_cast<unsigned char>(bytes[i])) << shift;
    }
    if constexpr (sizeof(T) == 2)
        return std::bit_cast<T>(static_cast<quint16>(bits));
    else if constexpr (sizeof(T) == 4)
        return std::bit_cast<T>(static_cast<quint32>(bits));
    else
        return std::bit_cast<T>(bits);
}

} // namespace

quint32 DecodeLong(const unsigned char* bytes, bool littleEndian)
{
    return decode<quint32>(reinterpret_cast<const char*>(bytes), littleEndian);
}

void AppendValues(PDataNode& node, quint16 type, quint32 count, const QByteArray& raw, bool littleEndian)
{
    const char* p = raw.constData();
    switch (type) {
    // Byte-like fields become one value holding the whole array, whatever count says.
    case 1: case 6: case 7:
        node.AddValue(raw);
        return;
    case 2:
        node.AddValue(DecodeText(raw));
        return;
    default:
        break;
    }
    for (quint32 i = 0; i < count; ++i) {
        switch (type) {
        case 3: node.AddValue(int(decode<quint16>(p + 2 * i, littleEndian))); break;
        case 8: node.AddValue(int(decode<qint16>(p + 2 * i, littleEndian))); break;
        case 4: case 13: node.AddValue(decode<quint32>(p + 4 * i, littleEndian)); break;
        case 9: node.AddValue(decode<qint32>(p + 4 * i, littleEndian)); break;
        case 5:
            // Pair i starts at byte 8 * i, numerator first: 1 and 60 give 0.01666... Dividing as
            // doubles makes a zero denominator give infinity or NaN instead of an integer division
            // trap.
            node.AddValue(double(decode<quint32>(p + 8 * i, littleEndian)) /
                          double(decode<quint32>(p + 8 * i + 4, littleEndian)));
            break;
        case 10:
            node.AddValue(double(decode<qint32>(p + 8 * i, littleEndian)) /
                          double(decode<qint32>(p + 8 * i + 4, littleEndian)));
            break;
        case 11: node.AddValue(double(decode<float>(p + 4 * i, littleEndian))); break;
        case 12: node.AddValue(decode<double>(p + 8 * i, littleEndian)); break;
        default: break;
        }
    }
}

// Integer fields qualify only with a single value, rationals and floating-point fields with any
// count, and bytes and text not at all.
bool HasStr(quint16 type, quint32 count)
{
    switch (type) {
    case 3: case 8: case 4: case 9: case 13: return count == 1;
    case 5: case 10: case 11: case 12: return true;
    default: return false;
    }
}

QString ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString DecodeText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input; ConvertInitialBom keeps a leading byte-order mark in the text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    // The decoder runs when its result is converted to QString above, so the error state is
    // meaningful only from here on.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QString UnknownName(unsigned int id)
{
    return QStringLiteral("Unknown (") + QString::number(id) + QLatin1Char(')');
}

QString WithoutTerminator(const QString& text)
{
    // Only trailing zeros go: "a", 0, "b", 0, 0 keeps its inner zero and ends up three characters
    // long.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QChar(0))
        --end;
    return text.left(end);
}

} // namespace Tavil::Document::FileFormat::TagText
