/*
 * Checks the bit reading of MemFileStruct: fixed widths, byte stuffing and Huffman codes, all of
 * which take bits from one running position in the stream. Wide reads are compared with repeated
 * single-bit reads, and AllocationCounter shows that decoding leaves the heap alone.
 */
#include "metadata/HuffmanNode.h"
#include "metadata/MemFileStruct.h"

#include "AllocationCounter.h"
#include "QtPrinters.h"
#include "ThrownMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using Tavil::Document::FileFormat::HuffmanNode;
using Tavil::Document::FileFormat::MemFileStruct;

MemFileStruct streamOf(std::initializer_list<int> values)
{
    std::vector<unsigned char> bytes;
    for (int v : values)
        bytes.push_back(static_cast<unsigned char>(v));
    return MemFileStruct(bytes, 0);
}

std::unique_ptr<HuffmanNode> treeFor5And7()
{
    // Entry n counts the codes of n + 1 bits. The other 14 entries are zero, which leaves the bits
    // 11 without a symbol.
    const std::array<quint8, 16> counts = {1, 1};   // 0 -> 5, 10 -> 7
    const quint8 symbols[] = {5, 7};
    return HuffmanNode::BuildTree(counts.data(), symbols, 2);
}

TEST(BitReader, DeliversBitsMostSignificantFirstAcrossBytes)
{
    MemFileStruct stream(QByteArray("\xA5\x0F", 2), 0);
    EXPECT_EQ(stream.GetBits(0), 0u);
    EXPECT_EQ(stream.GetBits(4), 0xAu);
    // The 8 bits straddle two bytes: the 5 left over from A5, then the 0 that opens 0F.
    EXPECT_EQ(stream.GetBits(8), 0x50u);
    EXPECT_EQ(stream.GetBits(4), 0xFu);
    EXPECT_EQ(thrownMessage([&] { stream.GetBit(); }), QStringLiteral("Read error!"));
}

TEST(BitReader, GetBitsAgreesWithSingleBitsForAnyWidths)
{
    std::mt19937 random(12345);
    QByteArray data(4096, '\0');
    for (char& c : data)
        c = static_cast<char>(random());
    MemFileStruct whole(data, 0);
    MemFileStruct single(data, 0);
    whole.SetByteStuffing(true);
    single.SetByteStuffing(true);
    for (int i = 0; i < 1500; ++i) {
        // Widths run from 0 to 16, so 1500 reads take at most 3000 bytes plus the stuffed ones,
        // out of 4096.
        const unsigned int n = random() % 17;
        unsigned int expected = 0;
        for (unsigned int b = 0; b < n; ++b)
            expected = expected << 1 | static_cast<unsigned int>(single.GetBit());
        ASSERT_EQ(whole.GetBits(n), expected) << "read " << i << ", width " << n;
    }
    MemFileStruct wide(QByteArray("\xDE\xAD\xBE\xEF\x01", 5), 0);
    EXPECT_EQ(wide.GetBits(4), 0xDu);
    // Starting 4 bits in, a 32-bit read touches five bytes: the E of DE, then AD BE EF, then the
    // upper 0 of 01.
    EXPECT_EQ(wide.GetBits(32), 0xEADBEEF0u);
}

TEST(BitReader, ByteStuffingDropsTheByteAfter0xFF)
{
    const struct {
        bool stuffing;
        unsigned int second;
    } cases[] = {{true, 0x80}, {false, 0x00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stuffing);
        MemFileStruct stream = streamOf({0xFF, 0x00, 0x80});
        stream.SetByteStuffing(c.stuffing);
        EXPECT_EQ(stream.GetBits(8), 0xFFu);
        EXPECT_EQ(stream.GetBits(8), c.second);
    }
}

TEST(BitReader, HuffmanValuesWalkTheTreeBitByBit)
{
    const auto tree = treeFor5And7();
    ASSERT_TRUE(tree);
    MemFileStruct stream = streamOf({0b10011000});
    EXPECT_EQ(stream.GetHufValue(tree.get()), 7);   // 1 0
    EXPECT_EQ(stream.GetHufValue(tree.get()), 5);   // 0
    EXPECT_EQ(stream.GetHufValue(tree.get()), 0);   // 1 1: no such code
    EXPECT_EQ(stream.GetBits(3), 0u);               // the walk took exactly two bits
    // Without a tree the result is 0 and no bit is needed: all eight are used up by now, yet only
    // the next call throws.
    EXPECT_EQ(stream.GetHufValue(nullptr), 0);
    EXPECT_EQ(thrownMessage([&] { stream.GetHufValue(tree.get()); }), QStringLiteral("Read error!"));
}

TEST(BitReader, DecodingAllocatesNothing)
{
    const auto tree = treeFor5And7();
    QByteArray data(1024, '\x5A');
    MemFileStruct stream(data, 0);
    const auto before = AllocationCounter::total();
    unsigned int sum = 0;
    // A round takes at most 3 + 2 bits, so 1000 rounds stay within the 8192 bits of data.
    for (int i = 0; i < 1000; ++i)
        sum += stream.GetBits(3) + stream.GetHufValue(tree.get());
    EXPECT_EQ(AllocationCounter::total(), before);
    EXPECT_GT(sum, 0u);
}

} // namespace
