#include "metadata/TagsFileStruct.h"

#include "metadata/HuffmanNode.h"

namespace Tavil::Document::FileFormat {

TagsFileStruct::TagsFileStruct(QIODevice* device, quint16 byteOrder) : BaseReadWrite(device, byteOrder) {}

TagsFileStruct::~TagsFileStruct() = default;

void TagsFileStruct::NextByte()
{
    m_currentByte = GetChar();
    if (m_byteStuffing && m_currentByte == 0xFF)
        GetChar();
    m_bitPosition = 7;
}

int TagsFileStruct::GetBit()
{
    if (m_bitPosition < 0)
        NextByte();
    return (m_currentByte >> m_bitPosition--) & 1;
}

unsigned int TagsFileStruct::GetBits(unsigned int n)
{
    // Takes as many bits at once as the current byte still holds: the same
    // result as n single GetBit calls, with a shift and a mask per byte.
    unsigned int result = 0;
    while (n > 0) {
        if (m_bitPosition < 0)
            NextByte();
        const unsigned int available = static_cast<unsigned int>(m_bitPosition) + 1;
        const unsigned int take = n < available ? n : available;
        const unsigned int bits = (m_currentByte >> (available - take)) & ((1u << take) - 1);
        // Two shifts, so that taking all 32 bits at once stays defined.
        result = (result << (take - 1) << 1) | bits;
        m_bitPosition -= static_cast<int>(take);
        n -= take;
    }
    return result;
}

quint8 TagsFileStruct::GetHufValue(const HuffmanNode* node)
{
    while (node && node->left)
        node = GetBit() ? node->right.get() : node->left.get();
    return node ? node->symbol : 0;
}

} // namespace Tavil::Document::FileFormat
