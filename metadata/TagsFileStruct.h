#pragma once
// The tag reader over a byte-order stream, base of the TIFF, camera-raw and
// in-memory file structures. So far it carries the bit reader that decodes
// lossless-JPEG and Huffman-coded sensor data; the TIFF/EXIF/GPS/IPTC tag
// reading grows here on the same class.

#include "metadata/BaseReadWrite.h"
#include "metadata/HuffmanNode.h"

namespace Tavil::Document::FileFormat {

class TagsFileStruct : public BaseReadWrite {
public:
    /// The device is not owned. Byte order as for BaseReadWrite. The bit
    /// reader starts with no byte loaded and byte stuffing off.
    TagsFileStruct(QIODevice* device, quint16 byteOrder);
    ~TagsFileStruct() override;

    // Bit reader, inline because raw decoding calls it per sample. Bits come
    // most significant first; the end of the data is the "Read error!" of
    // GetChar. One GetChar per byte, no allocation.

    /// With byte stuffing on, the byte that follows a 0xFF (JPEG scan data)
    /// is read and dropped.
    void SetByteStuffing(bool on) noexcept { m_byteStuffing = on; }
    bool ByteStuffing() const noexcept { return m_byteStuffing; }

    /// Loads the next byte (skipping a stuffed byte) and starts at its bit 7.
    void NextByte();
    /// The next bit, 0 or 1.
    int GetBit()
    {
        if (m_bitPosition < 0)
            NextByte();
        return (m_currentByte >> m_bitPosition--) & 1;
    }
    /// The next n bits as a number (the last 32 of them when n is larger);
    /// 0 for n = 0.
    unsigned int GetBits(unsigned int n)
    {
        // As many bits at once as the current byte still holds: the same
        // result as n single GetBit calls, with one shift and mask per byte.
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
    /// Walks the tree from `node` one bit per level to a leaf and returns its
    /// symbol; 0 for a null tree or when the walk meets a missing child.
    quint8 GetHufValue(const HuffmanNode* node)
    {
        while (node && node->left)
            node = GetBit() ? node->right.get() : node->left.get();
        return node ? node->symbol : 0;
    }

protected:
    quint8 m_currentByte = 0;
    int m_bitPosition = -1;   // next bit to deliver (7 .. 0); -1: no byte loaded
    bool m_byteStuffing = false;
};

} // namespace Tavil::Document::FileFormat
