/*
 * Turns raw device bytes into numbers and back in the stream's byte order. Sequential typed reads
 * fetch their bytes through ReadBuffer and assemble them in decode; the positional forms wrap the
 * same read between saving and restoring the device position. Typed and block writes are split
 * into single bytes that go out through PutChar, so a subclass that replaces these primitives also
 * redirects the composite calls. The shared state is the device with its current position and the
 * byte order, which is looked up again for each value.
 */
#include "metadata/BaseReadWrite.h"

#include "fileformat/FileFormatError.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace Tavil::Document::FileFormat {

namespace {

constexpr quint64 kMaxPosition = std::numeric_limits<quint32>::max();

/// Same-size unsigned integer of a value type, for swapping bytes.
template <class T>
struct Bits;
template <>
struct Bits<quint16> {
    using type = quint16;
};
template <>
struct Bits<quint32> {
    using type = quint32;
};
template <>
struct Bits<float> {
    using type = quint32;
};
template <>
struct Bits<double> {
    using type = quint64;
};

/// The value of `bytes` (as they lie in the stream) in the given order.
template <class T>
T decode(const unsigned char* bytes, bool littleEndian)
{
    // Bytes are placed by significance, so the host's own byte order plays no part: the bytes 12
    // 34 (hex) give 0x3412 in little-endian and 0x1234 in big-endian order.
    typename Bits<T>::type bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t shift = 8 * (littleEndian ? i : sizeof(T) - 1 - i);
        // The cast must come before the shift: the last byte of a double moves by 56 bits, which
        // only a 64-bit operand can hold.
        bits |= static_cast<typename Bits<T>::type>(bytes[i]) << shift;
    }
    return std::bit_cast<T>(bits);
}

[[noreturn]] void throwTranslated(const char* text)
{
    // The lookup happens at throw time, in the language then installed. The context must equal the
    // one in the callers' QT_TRANSLATE_NOOP marks, or no translation is found.
    throw FileFormatError(QCoreApplication::translate("FileFormat", text));
}

} // namespace

BaseReadWrite::BaseReadWrite(QIODevice* device, quint16 byteOrder)
    : m_byteOrder(byteOrder == kBigEndian ? kBigEndian : kLittleEndian), m_device(device)
{
}

BaseReadWrite::~BaseReadWrite() = default;

void BaseReadWrite::ThrowReadError()
{
    throwTranslated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

void BaseReadWrite::ThrowWriteError()
{
    throwTranslated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
}

void BaseReadWrite::ThrowSeekError()
{
    throwTranslated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
}

quint8 BaseReadWrite::GetChar()
{
    char c;
    // A null device counts as a failed read. Since ThrowReadError does not return, `c` is used
    // only after getChar has filled it.
    if (!m_device || !m_device->getChar(&c))
        ThrowReadError();
    return static_cast<quint8>(c);
}

bool BaseReadWrite::Seek(quint32 position)
{
    return m_device && m_device->seek(position);
}

quint32 BaseReadWrite::Position()
{
    if (!m_device)
        return 0;
    // Clamped while still 64 bits wide: casting first would turn a position of 5 GiB into 1 GiB.
    return static_cast<quint32>(std::clamp<qint64>(m_device->pos(), 0, kMaxPosition));
}

quint32 BaseReadWrite::Size()
{
    if (!m_device)
        return 0;
    return static_cast<quint32>(std::clamp<qint64>(m_device->size(), 0, kMaxPosition));
}

template <class T>
T BaseReadWrite::readValue()
{
    unsigned char bytes[sizeof(T)];
    // Both a short read and -1 differ from the width and throw. The comparison is signed so that
    // -1 stays -1. Bytes taken by a short read are not given back.
    if (ReadBuffer(bytes, sizeof(T)) != static_cast<qint64>(sizeof(T)))
        ThrowReadError();
    return decode<T>(bytes, IsLittleEndian());
}

template <class T>
T BaseReadWrite::readValueAt(quint32& position)
{
    // The position after the value must stay a 32-bit offset.
    if (position + quint64(sizeof(T)) > kMaxPosition)
        ThrowSeekError();
    // Taken before the seek, because the seek overwrites the only record of where sequential
    // reading stood.
    const quint32 saved = Position();
    if (!Seek(position))
        ThrowSeekError();
    const T value = readValue<T>();
    Seek(saved);
    // Advanced last, so a throw from the seek or the read leaves the caller's offset unchanged.
    position += sizeof(T);
    return value;
}

quint16 BaseReadWrite::ReadWord()
{
    return readValue<quint16>();
}

quint32 BaseReadWrite::ReadLong()
{
    return readValue<quint32>();
}

float BaseReadWrite::ReadFloat()
{
    return readValue<float>();
}

double BaseReadWrite::ReadDouble()
{
    return readValue<double>();
}

quint16 BaseReadWrite::ReadWord(quint32& position)
{
    return readValueAt<quint16>(position);
}

quint32 BaseReadWrite::ReadLong(quint32& position)
{
    return readValueAt<quint32>(position);
}

float BaseReadWrite::ReadFloat(quint32& position)
{
    return readValueAt<float>(position);
}

double BaseReadWrite::ReadDouble(quint32& position)
{
    return readValueAt<double>(position);
}

qint64 BaseReadWrite::ReadBuffer(void* buffer, quint32 length)
{
    if (!m_device)
        return -1;
    return m_device->read(static_cast<char*>(buffer), length);
}

// The request is cut before reading: at position 0xFFFFFFF0 at most 15 bytes are asked for, so
// adding the count cannot wrap the offset.
qint64 BaseReadWrite::ReadBuffer(void* buffer, quint32 length, quint32& position)
{
    // Bytes past the 32-bit range have no offset to continue from.
    length = static_cast<quint32>(std::min<quint64>(length, kMaxPosition - position));
    const quint32 saved = Position();
    if (!Seek(position))
        return 0;
    const qint64 count = ReadBuffer(buffer, length);
    Seek(saved);
    // A failed read (-1) must not move the position backwards.
    if (count > 0)
        position += static_cast<quint32>(count);
    return count;
}

void BaseReadWrite::PutChar(quint8 byte)
{
    if (!m_device || !m_device->putChar(static_cast<char>(byte)))
        ThrowWriteError();
}

template <class T>
void BaseReadWrite::writeValue(T value)
{
    const auto bits = std::bit_cast<typename Bits<T>::type>(value);
    const bool little = IsLittleEndian();
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t shift = 8 * (little ? i : sizeof(T) - 1 - i);
        // The cast keeps the low eight bits of the shifted value: 0x1234 in big-endian order
        // shifts by 8, then 0, and writes 12, 34. If PutChar throws midway, the bytes before it
        // are already written.
        PutChar(static_cast<quint8>(bits >> shift));
    }
}

void BaseReadWrite::WriteWord(quint16 value)
{
    writeValue(value);
}

void BaseReadWrite::WriteLong(quint32 value)
{
    writeValue(value);
}

void BaseReadWrite::WriteFloat(float value)
{
    writeValue(value);
}

void BaseReadWrite::WriteDouble(double value)
{
    writeValue(value);
}

void BaseReadWrite::WriteBuffer(const void* bytes, quint32 length)
{
    if (!bytes)
        return;
    const auto* p = static_cast<const quint8*>(bytes);
    for (quint32 i = 0; i < length; ++i)
        PutChar(p[i]);
}

void BaseReadWrite::WriteBuffer(const char* text)
{
    if (!text)
        return;
    // strlen leaves out the terminator, which the next line adds: "ab" takes three bytes and an
    // empty text one.
    WriteBuffer(text, static_cast<quint32>(std::strlen(text)));
    PutChar(0);
}

} // namespace Tavil::Document::FileFormat
