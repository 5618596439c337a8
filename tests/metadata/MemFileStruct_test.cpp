/*
 * Exercises a reader and writer over a byte buffer in memory. The tests mix byte, word and long
 * access with seeks, because these all share one position, and compare the whole buffer afterwards
 * to catch stray writes or growth. Errors show in two ways: Seek returns false, while reads throw
 * a message.
 */
#include "metadata/MemFileStruct.h"

#include "QtPrinters.h"
#include "ThrownMessage.h"

#include <gtest/gtest.h>

namespace {

using Tavil::Document::FileFormat::BaseReadWrite;
using Tavil::Document::FileFormat::MemFileStruct;

TEST(MemFileStruct, WritesIntoItsOwnGrowingBuffer)
{
    MemFileStruct file(BaseReadWrite::kBigEndian);
    EXPECT_EQ(file.Size(), 0u);
    file.WriteWord(0);
    file.WriteLong(0x11223344);
    // Patch the placeholder, then append at the end again.
    ASSERT_TRUE(file.Seek(0));
    file.WriteWord(0xABCD);
    // The patch left the position at 2; without this seek the next byte would overwrite 0x11.
    ASSERT_TRUE(file.Seek(file.Size()));
    file.PutChar(0x55);
    EXPECT_EQ(file.Data(), QByteArray("\xAB\xCD\x11\x22\x33\x44\x55", 7));
    EXPECT_EQ(file.Size(), 7u);
    quint32 position = 2;
    EXPECT_EQ(file.ReadLong(position), 0x11223344u);
}

TEST(MemFileStruct, HoldsItsOwnCopyOfTheBytes)
{
    std::vector<unsigned char> source = {0x12, 0x34, 0x56};
    MemFileStruct file(source, 0);
    // If the buffer were shared with the source, the word read below would be 0x3400 instead of
    // 0x3412.
    source[0] = 0;
    EXPECT_EQ(file.ByteOrder(), BaseReadWrite::kLittleEndian);
    EXPECT_EQ(file.Position(), 0u);
    EXPECT_EQ(file.ReadWord(), 0x3412);

    const unsigned char raw[] = {1, 2};
    MemFileStruct fromPointer(raw, 2, BaseReadWrite::kBigEndian);
    EXPECT_EQ(fromPointer.ReadWord(), 0x0102);
    // A null pointer gives an empty buffer, whatever length comes with it.
    MemFileStruct fromNull(nullptr, 2, 0);
    EXPECT_EQ(fromNull.Size(), 0u);
}

TEST(MemFileStruct, ByteReadsKeepTheDevicePositionForEveryOtherAccess)
{
    MemFileStruct file(QByteArray("\x01\x02\x03\x04\x05", 5), BaseReadWrite::kBigEndian);
    EXPECT_EQ(file.GetChar(), 0x01);
    EXPECT_EQ(file.GetChar(), 0x02);
    EXPECT_EQ(file.Position(), 2u);
    EXPECT_EQ(file.Device()->pos(), 2);
    EXPECT_EQ(file.ReadWord(), 0x0304);
    EXPECT_EQ(file.GetChar(), 0x05);
    EXPECT_EQ(thrownMessage([&] { file.GetChar(); }), QStringLiteral("Read error!"));
    // The failed read has not moved the position.
    EXPECT_EQ(file.Position(), 5u);
    ASSERT_TRUE(file.Seek(1));
    EXPECT_EQ(file.GetChar(), 0x02);
    file.PutChar(0xAA);   // lands after the byte just read
    EXPECT_EQ(file.GetChar(), 0x04);
    EXPECT_EQ(file.Data(), QByteArray("\x01\x02\xAA\x04\x05", 5));
}

TEST(MemFileStruct, SeeksPastTheEndFailWithoutGrowingTheBuffer)
{
    MemFileStruct file(QByteArray(16, '\1'), BaseReadWrite::kLittleEndian);
    EXPECT_FALSE(file.Seek(0xFFFFFFF0u));   // an offset from a damaged block
    EXPECT_FALSE(file.Seek(17));
    EXPECT_EQ(file.Data().size(), 16);
    // The end itself is a valid position, where appending starts; 17 above is the first one
    // refused.
    EXPECT_TRUE(file.Seek(16));
    quint32 position = 1000000;
    EXPECT_EQ(thrownMessage([&] { file.ReadLong(position); }), QStringLiteral("Seek error!"));
    EXPECT_EQ(file.Data().size(), 16);
}

} // namespace
