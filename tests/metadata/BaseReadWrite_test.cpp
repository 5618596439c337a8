/*
 * Checks BaseReadWrite on devices in memory: the byte order of its values, reads at the device's
 * position against reads at a caller's position variable, and the error text or return value of
 * failures. Most tests walk a table whose rows hold the input and the expected outcome.
 * FailingDevice stops reads, writes or seeks on demand, and HugeDevice offers offsets above 32
 * bits without storing data.
 */
#include "metadata/BaseReadWrite.h"

#include "FailingDevice.h"
#include "QtPrinters.h"
#include "ThrownMessage.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Tavil::Document::FileFormat::BaseReadWrite;

constexpr quint16 II = BaseReadWrite::kLittleEndian;
constexpr quint16 MM = BaseReadWrite::kBigEndian;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

/// A stream over a read-only copy of `data`.
struct Reader {
    // The member buffer is declared before stream, so it exists when stream is given its address.
    // It is filled and opened right after, before a test can read.
    Reader(const QByteArray& data, quint16 order) : buffer(), stream(&buffer, order)
    {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
    }
    QBuffer buffer;
    BaseReadWrite stream;
};

// Of the order words tried here, only 0x4D4D is kept as big-endian; zero and the arbitrary 0x1234
// fall back to little-endian, where the bytes 12 34 read as 0x34 * 256 + 0x12 = 0x3412.
TEST(BaseReadWrite, OnlyMMIsBigEndian)
{
    const struct {
        quint16 asked;
        quint16 stored;
        quint16 word;   // of the bytes 12 34
    } cases[] = {
        {0x4949, II, 0x3412},
        {0, II, 0x3412},
        {0x1234, II, 0x3412},
        {0x4D4D, MM, 0x1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        Reader reader(bytes({0x12, 0x34}), c.asked);
        EXPECT_EQ(reader.stream.ByteOrder(), c.stored);
        EXPECT_EQ(reader.stream.ReadWord(), c.word);
    }
}

TEST(BaseReadWrite, ValuesWriteAndReadInBothOrders)
{
    // In IEEE 754, 1.5f is 0x3FC00000 and -1.0 is 0xBFF0000000000000, so the little-endian row has
    // them ending in C0 3F and F0 BF. The sizes 2 + 4 + 4 + 8 give the 18 bytes checked below.
    const struct {
        quint16 order;
        QByteArray expected;
    } cases[] = {
        {II, bytes({0x02, 0x01, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0xBF})},
        {MM, bytes({0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0x3F, 0xC0, 0x00, 0x00, 0xBF, 0xF0, 0, 0, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        BaseReadWrite stream(&buffer, c.order);
        stream.WriteWord(0x0102);
        stream.WriteLong(0x01020304);
        stream.WriteFloat(1.5f);
        stream.WriteDouble(-1.0);
        EXPECT_EQ(buffer.data(), c.expected);
        EXPECT_EQ(stream.Size(), 18u);

        // Writing left the position at the end, so the values can be read back only after a seek
        // to the start.
        ASSERT_TRUE(stream.Seek(0));
        EXPECT_EQ(stream.ReadWord(), 0x0102);
        EXPECT_EQ(stream.ReadLong(), 0x01020304u);
        EXPECT_EQ(stream.ReadFloat(), 1.5f);
        EXPECT_EQ(stream.ReadDouble(), -1.0);
        EXPECT_EQ(stream.Position(), 18u);
    }
}

TEST(BaseReadWrite, PositionalReadsLeaveTheDeviceWhereItWas)
{
    QByteArray data(120, '\0');
    // A word at 100, a long at 102, a float at 106 and a double at 110. Both 0x40200000 as a float
    // and 0x4004000000000000 as a double are 2.5.
    data.replace(100, 18, bytes({0xAB, 0xCD, 0x11, 0x22, 0x33, 0x44, 0x40, 0x20, 0, 0, 0x40, 0x04, 0, 0, 0, 0, 0, 0}));
    Reader reader(data, MM);
    // Position 8 is neither the start nor a place the positional reads touch, so a read that
    // failed to put the device back would show in the Position checks.
    ASSERT_TRUE(reader.stream.Seek(8));

    quint32 position = 100;
    EXPECT_EQ(reader.stream.ReadWord(position), 0xABCD);
    EXPECT_EQ(position, 102u);
    EXPECT_EQ(reader.stream.ReadLong(position), 0x11223344u);
    EXPECT_EQ(position, 106u);
    EXPECT_EQ(reader.stream.ReadFloat(position), 2.5f);
    EXPECT_EQ(position, 110u);
    EXPECT_EQ(reader.stream.ReadDouble(position), 2.5);
    EXPECT_EQ(position, 118u);
    EXPECT_EQ(reader.stream.Position(), 8u);

    unsigned char buffer[8] = {};
    // 116 + 8 runs past the 120 bytes. The variable must move by the 4 bytes delivered, not by the
    // 8 asked for.
    position = 116;
    EXPECT_EQ(reader.stream.ReadBuffer(buffer, 8, position), 4);   // only 4 bytes left
    EXPECT_EQ(position, 120u);
    EXPECT_EQ(reader.stream.Position(), 8u);
    EXPECT_EQ(reader.stream.ReadBuffer(buffer, 8, position), 0);   // at the end: no throw
    EXPECT_EQ(position, 120u);
}

TEST(BaseReadWrite, FailuresThrowTheFileLayerErrors)
{
    const QString readError = QStringLiteral("Read error!");
    const QString writeError = QStringLiteral("Write error!");
    const QString seekError = QStringLiteral("Seek error!");
    const struct {
        const char* what;
        QString expected;
        // A positional read that throws leaves the variable at its starting value, 2 or 50 in the
        // rows below, so the caller still knows where it failed.
        quint32 expectedPosition;   // of the positional variable afterwards
        qint64 readLimit;           // bytes the device delivers before it fails
        std::function<void(BaseReadWrite&, FailingDevice&, quint32&)> call;
    } cases[] = {
        {"GetChar past the end", readError, 0, FailingDevice::kNoLimit,
         [](BaseReadWrite& s, FailingDevice&, quint32&) {
             // The device holds 4 bytes, so position 4 is just behind the last one and nothing is
             // left for GetChar.
             s.Seek(4);
             s.GetChar();
         }},
        {"ReadWord with one byte left", readError, 0, FailingDevice::kNoLimit,
         [](BaseReadWrite& s, FailingDevice&, quint32&) {
             s.Seek(3);
             s.ReadWord();
         }},
        {"ReadDouble on a device that fails after 2 bytes", readError, 0, 2,
         [](BaseReadWrite& s, FailingDevice&, quint32&) { s.ReadDouble(); }},
        {"positional ReadLong past the end", readError, 2, FailingDevice::kNoLimit,
         [](BaseReadWrite& s, FailingDevice&, quint32& p) {
             // A long at 2 needs bytes 2 to 5 and the data ends at 3: the seek succeeds and the
             // read fails. In the next row 50 lies outside the data, so the seek itself is what
             // fails.
             p = 2;
             s.ReadLong(p);
         }},
        {"positional ReadWord beyond the data", seekError, 50, FailingDevice::kNoLimit,
         [](BaseReadWrite& s, FailingDevice&, quint32& p) {
             p = 50;
             s.ReadWord(p);
         }},
        {"positional ReadFloat on a device that cannot seek", seekError, 0, FailingDevice::kNoLimit,
         [](BaseReadWrite& s, FailingDevice& d, quint32& p) {
             d.failSeeks(true);
             s.ReadFloat(p);
         }},
        {"WriteLong on a device full after 2 bytes", writeError, 0, FailingDevice::kNoLimit,
         [](BaseReadWrite& s, FailingDevice&, quint32&) { s.WriteLong(0x01020304); }},
        {"WriteBuffer of text on a full device", writeError, 0, FailingDevice::kNoLimit,
         [](BaseReadWrite& s, FailingDevice&, quint32&) { s.WriteBuffer("abc"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each row keeps limits and failures from carrying over. With room for 2
        // bytes, both the 4-byte long and "abc" with its closing zero fail partway.
        FailingDevice device(bytes({1, 2, 3, 4}), c.readLimit, /*writeLimit=*/2);
        BaseReadWrite stream(&device, II);
        quint32 position = 0;
        EXPECT_EQ(thrownMessage([&] { c.call(stream, device, position); }), c.expected);
        EXPECT_EQ(position, c.expectedPosition);
    }
    // Nothing throws on a stream without a device either; reads fail cleanly.
    BaseReadWrite detached(nullptr, II);
    EXPECT_EQ(thrownMessage([&] { detached.GetChar(); }), readError);
    EXPECT_EQ(thrownMessage([&] { detached.PutChar(1); }), writeError);
    EXPECT_FALSE(detached.Seek(0));
}

/// A 5 GiB device whose byte at position p is p's low byte, without the memory.
class HugeDevice : public QIODevice {
public:
    HugeDevice() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    // The cast comes first so that the shift is done in 64 bits; 5 << 30 does not fit an int.
    qint64 size() const override { return qint64(5) << 30; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, size() - pos());
        for (qint64 i = 0; i < count; ++i)
            data[i] = static_cast<char>(pos() + i);
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(BaseReadWrite, PositionsBeyond4GiBAreRefusedNotWrapped)
{
    HugeDevice device;
    BaseReadWrite stream(&device, MM);
    // Sizes are reported in 32 bits and held at the largest value. Wrapped, 5 GiB would look like
    // 1 GiB.
    EXPECT_EQ(stream.Size(), 0xFFFFFFFFu);

    quint32 position = 0xFFFFFFF0u;
    // Each byte is the low byte of its offset, so the four from 0xFFFFFFF0 are F0 F1 F2 F3, read
    // here as big-endian.
    EXPECT_EQ(stream.ReadLong(position), 0xF0F1F2F3u);
    EXPECT_EQ(position, 0xFFFFFFF4u);
    // After 4 bytes the variable would have to hold 0x100000000, which wraps to 0 in 32 bits, so
    // the read is refused and the variable stays.
    position = 0xFFFFFFFCu;   // the value would end exactly at 4 GiB
    EXPECT_EQ(thrownMessage([&] { stream.ReadLong(position); }), QStringLiteral("Seek error!"));
    EXPECT_EQ(position, 0xFFFFFFFCu);

    unsigned char buffer[16];
    position = 0xFFFFFFF8u;
    // From 0xFFFFFFF8 the variable can advance by 7 at most before it reaches 0xFFFFFFFF, so 7 of
    // the 16 bytes are read.
    EXPECT_EQ(stream.ReadBuffer(buffer, 16, position), 7);   // cut where offsets end
    EXPECT_EQ(position, 0xFFFFFFFFu);

    // 1 << 32 has all its low 32 bits clear, so a position that was merely truncated would come
    // back as 0.
    ASSERT_TRUE(device.seek(qint64(1) << 32));
    EXPECT_EQ(stream.Position(), 0xFFFFFFFFu);
}

TEST(BaseReadWrite, FailedBufferReadsNeverMoveThePositionBackwards)
{
    FailingDevice device(bytes({1, 2, 3, 4, 5, 6}), /*readLimit=*/0);
    BaseReadWrite stream(&device, II);
    ASSERT_TRUE(stream.Seek(1));
    unsigned char buffer[4];
    quint32 position = 4;
    // The seek works but the device delivers nothing and reports an error. Adding the returned -1
    // to the variable would move it from 4 to 3.
    EXPECT_EQ(stream.ReadBuffer(buffer, 2, position), -1);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(stream.Position(), 1u);

    device.failSeeks(true);
    // When the seek is refused no read is tried, and the result is 0 instead of -1.
    EXPECT_EQ(stream.ReadBuffer(buffer, 2, position), 0);
    EXPECT_EQ(position, 4u);
}

TEST(BaseReadWrite, WriteBufferWritesTextWithItsZeroAndBytesAsCounted)
{
    // Text without a count is written with its closing zero, so "abc" takes 4 bytes; with a count
    // exactly that many bytes go out. A null pointer writes nothing, even with a count of 3.
    const struct {
        const char* what;
        std::function<void(BaseReadWrite&)> write;
        QByteArray expected;
    } cases[] = {
        {"text", [](BaseReadWrite& s) { s.WriteBuffer("abc"); }, QByteArray("abc", 4)},
        {"three bytes", [](BaseReadWrite& s) { s.WriteBuffer("abc", 3); }, QByteArray("abc")},
        {"null text", [](BaseReadWrite& s) { s.WriteBuffer(static_cast<const char*>(nullptr)); }, QByteArray()},
        {"null bytes", [](BaseReadWrite& s) { s.WriteBuffer(static_cast<const void*>(nullptr), 3); }, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        BaseReadWrite stream(&buffer, MM);
        c.write(stream);
        EXPECT_EQ(buffer.data(), c.expected);
    }
}

} // namespace
