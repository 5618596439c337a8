// The bit reader on raw decoding's inner loop: a few megabytes of generated
// Huffman-coded data (a lossless-JPEG-style difference table: a code, then
// that many extra bits) decoded through MemFileStruct (GetHufValue, GetBits),
// against a plain inline bit reader over the same byte array, walking the
// same tree, measured in the same run. Target: within 2x of it.

#include "BenchTiming.h"

#include "metadata/HuffmanNode.h"
#include "metadata/MemFileStruct.h"

#include <QByteArray>

#include <array>
#include <cstdio>
#include <random>

namespace {

using Tavil::Document::FileFormat::HuffmanNode;
using Tavil::Document::FileFormat::MemFileStruct;

// The lossless-JPEG luminance DC table: difference categories 0 to 11.
const std::array<quint8, 16> kCounts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const std::array<quint8, 12> kSymbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

struct Code {
    quint32 bits = 0;
    int length = 0;
};

/// Canonical codes of the table, as the tree assigns them.
std::array<Code, 12> canonicalCodes()
{
    std::array<Code, 12> codes{};
    quint32 code = 0;
    size_t next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < kCounts[length - 1]; ++i)
            codes[kSymbols[next++]] = {code++, length};
        code <<= 1;
    }
    return codes;
}

class BitWriter {
public:
    explicit BitWriter(bool stuffing) : m_stuffing(stuffing) {}
    void put(quint32 bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = static_cast<quint8>(m_byte << 1 | ((bits >> i) & 1));
            if (++m_filled == 8) {
                m_bytes.append(static_cast<char>(m_byte));
                if (m_stuffing && m_byte == 0xFF)
                    m_bytes.append('\0');
                m_byte = 0;
                m_filled = 0;
            }
        }
    }
    QByteArray finish()
    {
        while (m_filled)
            put(1, 1);
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint8 m_byte = 0;
    int m_filled = 0;
    bool m_stuffing;
};

/// Symbols weighted towards small differences, as in a smooth image.
QByteArray encode(size_t symbols, bool stuffing)
{
    const auto codes = canonicalCodes();
    std::mt19937 random(7);
    std::geometric_distribution<int> category(0.3);
    BitWriter writer(stuffing);
    for (size_t i = 0; i < symbols; ++i) {
        const int symbol = std::min(category(random), 11);
        writer.put(codes[symbol].bits, codes[symbol].length);
        writer.put(random() & ((1u << symbol) - 1), symbol);
    }
    return writer.finish();
}

/// The baseline: the same bit rules over a byte pointer, inline.
struct PlainBitReader {
    const quint8* data;
    bool stuffing;
    quint8 current = 0;
    int position = -1;

    void nextByte()
    {
        current = *data++;
        if (stuffing && current == 0xFF)
            ++data;
        position = 7;
    }
    int getBit()
    {
        if (position < 0)
            nextByte();
        return (current >> position--) & 1;
    }
    unsigned int getBits(unsigned int n)
    {
        unsigned int result = 0;
        while (n > 0) {
            if (position < 0)
                nextByte();
            const unsigned int available = static_cast<unsigned int>(position) + 1;
            const unsigned int take = n < available ? n : available;
            result = (result << take) | ((current >> (available - take)) & ((1u << take) - 1));
            position -= static_cast<int>(take);
            n -= take;
        }
        return result;
    }
    quint8 getHufValue(const HuffmanNode* node)
    {
        while (node && node->left)
            node = getBit() ? node->right.get() : node->left.get();
        return node ? node->symbol : 0;
    }
};

template <class Reader>
quint64 decode(Reader& reader, size_t symbols, const HuffmanNode* tree)
{
    quint64 sum = 0;
    for (size_t i = 0; i < symbols; ++i) {
        const quint8 category = reader.getHufValue(tree);
        sum += category + reader.getBits(category);
    }
    return sum;
}

/// MemFileStruct under the names decode() uses.
struct StreamReader {
    MemFileStruct& stream;
    quint8 getHufValue(const HuffmanNode* node) { return stream.GetHufValue(node); }
    unsigned int getBits(unsigned int n) { return stream.GetBits(n); }
};

void run(bool stuffing)
{
    const size_t symbols = 4'000'000;
    const QByteArray data = encode(symbols, stuffing);
    const auto tree = HuffmanNode::BuildTree(kCounts.data(), kSymbols.data(), kSymbols.size());

    quint64 plainSum = 0;
    const double plain = Bench::bestMilliseconds(5, [&] {
        PlainBitReader reader{reinterpret_cast<const quint8*>(data.constData()), stuffing};
        plainSum = decode(reader, symbols, tree.get());
    });
    quint64 streamSum = 0;
    const double stream = Bench::bestMilliseconds(5, [&] {
        MemFileStruct file(data, 0);
        file.SetByteStuffing(stuffing);
        StreamReader reader{file};
        streamSum = decode(reader, symbols, tree.get());
    });
    if (plainSum != streamSum)
        std::printf("MISMATCH: %llu vs %llu\n", static_cast<unsigned long long>(plainSum),
                    static_cast<unsigned long long>(streamSum));
    std::printf("%.1f MB, %zu symbols, byte stuffing %s\n", data.size() / 1e6, symbols, stuffing ? "on" : "off");
    Bench::report("MemFileStruct GetHufValue+GetBits", stream, "plain inline bit reader", plain);
}

} // namespace

int main()
{
    run(false);
    run(true);
    return 0;
}
