#pragma once
// Reads and writes binary structures over a QIODevice in either byte order;
// the base of every file-structure class of the file layer.
//
// Reads that run out of data, failed writes and failed positional seeks
// throw FileFormatError ("Read error!", "Write error!", "Seek error!",
// translated in the context "FileFormat"). Seek, Position, Size and both
// ReadBuffer forms report through their results instead.
//
// Positions are unsigned 32-bit as the formats define them. A device
// position or size beyond that range is never wrapped: Position and Size
// saturate at 0xFFFFFFFF, and a positional read whose end would pass it
// fails like a failed seek.
//
// Subclasses may replace GetChar, Seek, Position and the ReadBuffer forms
// (a TIFF library handle, a JPEG source); the composite reads and writes go
// through those virtual primitives.

#include <QtGlobal>

class QIODevice;

namespace Tavil::Document::FileFormat {

class BaseReadWrite {
public:
    static constexpr quint16 kLittleEndian = 0x4949;   // "II"
    static constexpr quint16 kBigEndian = 0x4D4D;      // "MM"

    /// The device is not owned (the caller opens, keeps and closes it); it
    /// may be null until a subclass sets it. Byte order: 0x4D4D stays, every
    /// other value becomes 0x4949.
    BaseReadWrite(QIODevice* device, quint16 byteOrder);
    virtual ~BaseReadWrite();

    BaseReadWrite(const BaseReadWrite&) = delete;
    BaseReadWrite& operator=(const BaseReadWrite&) = delete;

    quint16 ByteOrder() const noexcept { return m_byteOrder; }
    bool IsLittleEndian() const noexcept { return m_byteOrder == kLittleEndian; }
    QIODevice* Device() const noexcept { return m_device; }

    /// One byte; throws "Read error!" when none comes.
    virtual quint8 GetChar();
    /// Absolute seek; the device's success flag. Never throws.
    virtual bool Seek(quint32 position);
    virtual quint32 Position();
    virtual quint32 Size();

    // At the current position; the position advances by the width.
    virtual quint16 ReadWord();
    virtual quint32 ReadLong();
    virtual float ReadFloat();
    virtual double ReadDouble();
    // At `position`, leaving the device where it was; `position` advances by
    // the width. On a throw the device stays where the failure left it and
    // `position` is unchanged.
    virtual quint16 ReadWord(quint32& position);
    virtual quint32 ReadLong(quint32& position);
    virtual float ReadFloat(quint32& position);
    virtual double ReadDouble(quint32& position);

    /// Up to `length` bytes at the current position: the count the device
    /// reports (fewer at the end, -1 when the device fails). Never throws.
    virtual qint64 ReadBuffer(void* buffer, quint32 length);
    /// The same at `position`, restoring the device position; `position`
    /// advances by the (non-negative) count. 0 and nothing changed when the
    /// seek fails. Never throws.
    virtual qint64 ReadBuffer(void* buffer, quint32 length, quint32& position);

    /// One byte; throws "Write error!" when the device takes none.
    virtual void PutChar(quint8 byte);
    // In the stream's byte order, one PutChar per byte.
    virtual void WriteWord(quint16 value);
    virtual void WriteLong(quint32 value);
    virtual void WriteFloat(float value);
    virtual void WriteDouble(double value);
    /// The bytes one by one; nothing for a null pointer.
    virtual void WriteBuffer(const void* bytes, quint32 length);
    /// The text's bytes and its terminating zero; nothing for a null pointer.
    virtual void WriteBuffer(const char* text);

protected:
    /// Stored unchanged: 0x4949 reads little-endian, anything else big-endian.
    void SetByteOrder(quint16 byteOrder) noexcept { m_byteOrder = byteOrder; }
    void SetDevice(QIODevice* device) noexcept { m_device = device; }

    /// Throws FileFormatError with the translated text.
    [[noreturn]] static void ThrowReadError();
    [[noreturn]] static void ThrowWriteError();
    [[noreturn]] static void ThrowSeekError();

private:
    template <class T>
    T readValue();
    template <class T>
    T readValueAt(quint32& position);
    template <class T>
    void writeValue(T value);

    quint16 m_byteOrder;
    QIODevice* m_device;
};

} // namespace Tavil::Document::FileFormat
