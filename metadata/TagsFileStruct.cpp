/*
 * Holds the out-of-line part of the reader: construction and the byte loading behind the inline
 * GetBit and GetBits.
 */
#include "metadata/TagsFileStruct.h"

namespace Tavil::Document::FileFormat {

TagsFileStruct::TagsFileStruct(QIODevice* device, quint16 byteOrder) : BaseReadWrite(device, byteOrder) {}

TagsFileStruct::~TagsFileStruct() = default;

void TagsFileStruct::NextByte()
{
    m_currentByte = GetChar();
    // The following byte is dropped unexamined: FF 00 A5 delivers FF, then A5.
    if (m_byteStuffing && m_currentByte == 0xFF)
        GetChar();
    m_bitPosition = 7;
}

} // namespace Tavil::Document::FileFormat
