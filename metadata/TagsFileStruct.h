#pragma once
// The tag reader over a byte-order stream, base of the TIFF, camera-raw and
// in-memory file structures: TIFF headers and IFD chains (EXIF, GPS,
// Interoperability, sub-IFDs, maker notes), IPTC records and Photoshop image
// resources into a tag tree, the list of images a TIFF-structured file holds,
// and the bit reader that decodes lossless-JPEG and Huffman-coded sensor data.
//
// One reader serves one block on one thread. Damaged blocks never throw out
// of ReadMetaData: a chain that cannot be read ends, everything read before
// stays in the tree.

#include "metadata/BaseReadWrite.h"
#include "metadata/HuffmanNode.h"
#include "metadata/TagTree.h"

#include <QByteArray>
#include <QStringList>

#include <set>
#include <vector>

namespace Tavil::Document::FileFormat {

class TagsFileStruct : public BaseReadWrite {
public:
    /// The device is not owned. Byte order as for BaseReadWrite. The bit
    /// reader starts with no byte loaded and byte stuffing off.
    TagsFileStruct(QIODevice* device, quint16 byteOrder);
    ~TagsFileStruct() override;

    // --- TIFF header and IFDs ------------------------------------------

    /// Seeks the device to 0, reads the byte-order mark and takes it as the
    /// stream's order ("II" little-endian, anything else big-endian).
    quint16 ReadFormat();
    /// Header and IFD chain into `root` ("IFD0", "IFD1" ...). False only when
    /// the 8-byte header cannot be read.
    virtual bool ReadMetaData(PContainerNode root);
    /// The maker note of `tag` into a "MakerNote" container below
    /// `container`. The base reads a plain entry table at the tag's data.
    virtual void ReadMakerNote(PContainerNode container, PDataNode tag);
    /// Names one maker-note tag; the base gives "Unknown (<id>)".
    virtual void SetMakerNoteDescription(PDataNode tag);

    /// One IFD chain below `parent`. IFDs of one named chain merge into one
    /// container; "IFD" numbers them. True when the chain ended normally,
    /// false when a read failed (what was read stays) or the nesting is too
    /// deep. The stream position is restored.
    bool ReadIFD(PContainerNode parent, quint32 offset, QByteArray baseName);
    /// A GPS IFD chain into the "GPS" container below `parent`.
    bool ReadGPS(PContainerNode parent, quint32 offset);
    /// One 12-byte entry at the current position into `node`; the stream
    /// ends 12 bytes further. Throws "Bad TIFF tag!" on a type above 13 and
    /// a read error when the values do not fit in the data.
    void GetTiffTag(PDataNode node);

    /// Name, value text and (for the date-time tags) date value of a TIFF,
    /// EXIF or Interoperability tag.
    static void SetDescription(PDataNode node);
    static void SetGPSDescription(PDataNode node);

    // --- IPTC and Photoshop image resources ----------------------------

    /// The image resource 0x0404 at the current position, parsed into an
    /// "IPTC" container below `parent`.
    bool ReadIPTC(PContainerNode parent);
    /// One image resource at the current position: true when it is "8BIM"
    /// with id `id`; `out` then holds its data and the stream stands after it.
    bool Find8BIMSegment(std::vector<unsigned char>& out, quint16 id);
    /// Record-2 IIM datasets into the "IPTC" container below `parent`; false
    /// when a record runs past the data (the records before it stay).
    bool ParseIPTC(PContainerNode parent, const unsigned char* bytes, quint32 size);
    static void SetIPTCDescription(PDataNode node);
    /// XMP packets are recognised and not kept: adds nothing, returns false.
    bool ParseXMP(PContainerNode parent, const unsigned char* bytes, quint32 size);

    // --- Image list ----------------------------------------------------

    /// Tree paths of the images (IFDs, sub-IFDs, camera preview) whose kind
    /// (ImageData_t) shares a bit with `kindMask`, pages first, each kind
    /// largest first. The stream must still be open: embedded JPEG data is
    /// sized through JpegImageSize.
    QStringList GetListOfImages(PContainerNode root, unsigned int kindMask);

    /// Width and height of the JPEG data at a stream offset or in a byte
    /// array. The JPEG header reader lives with the codecs, which this
    /// library must not link: their file structures override these. The base
    /// knows no size (false), so such images are not listed. May throw.
    virtual bool JpegImageSize(quint32 offset, quint32& width, quint32& height);
    virtual bool JpegImageSize(const QByteArray& data, quint32& width, quint32& height);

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

private:
    void readMakerNoteKeepingGoing(PContainerNode container, PDataNode tag);
    void appendThumbnail(PContainerNode container, quint32 offset, quint32 length);
    /// Starts the guards of one whole read.
    void startRead();
    /// Ends one whole read: one critical line when entries were refused.
    void finishRead();
    /// Counts one entry against the read's budget; "Bad TIFF tag!" when spent.
    /// Outside a whole read nothing is counted.
    void takeEntry();
    /// Counts the values of one entry, or of a thumbnail, against the read's
    /// budget; false (and the entry is refused) when they would overspend it.
    bool takeValues(quint64 bytes, quint64 values);
    /// GetTiffTag that says whether the entry was kept: a refused entry's
    /// values are neither read nor allocated, and the stream still ends 12
    /// bytes after the entry.
    bool readTag(PDataNode node);
    /// Reads `entries` entries at the current position, each counted against
    /// the read's budget, and hands every kept one to `keep(PDataNode)`.
    template <class Keep> void readEntries(quint16 entries, Keep keep);
    /// The chain walk of IFD and GPS chains: visited offsets, entry counts,
    /// next-IFD links, and the stream position restored however it ends.
    /// `readIfd(offset, entries)` reads each IFD's non-empty entry table.
    template <class ReadIfd> bool walkChain(quint32 offset, ReadIfd readIfd);
    /// Runs `readChain()` inside the nesting guard; at the outermost level
    /// it is a whole read, with its budget started and finished around it.
    template <class ReadChain> bool readNested(ReadChain readChain);
    bool readIfdChain(PContainerNode parent, quint32 offset, const QByteArray& baseName);
    bool readGpsChain(PContainerNode parent, quint32 offset);

protected:
    /// Deepest nesting of IFDs inside IFDs (EXIF in IFD0, Interoperability
    /// in EXIF, sub-IFDs ...); real files use three or four levels.
    static constexpr int kMaxIfdDepth = 8;

    /// Guards for one whole read: every IFD offset read so far, so that a
    /// pointer back into any IFD (not only the chain's own) ends there, and
    /// the current nesting depth.
    std::set<quint32> m_visitedIfds;
    int m_ifdDepth = 0;
    /// Entries a whole read may still take. Entries of a sound block lie in
    /// distinct bytes, so a twelfth of the data bounds them; IFDs or maker
    /// notes that overlap or are pointed at again and again would otherwise
    /// cost time and memory quadratic in the block size.
    quint64 m_entriesLeft = 0;
    /// Value bytes and values the entries of a whole read may still expand
    /// to, and how many entries were refused for want of them. Entries that
    /// share their data (a few KB of SHORTs named by thousands of entries)
    /// would otherwise cost memory and time far beyond the block's bytes.
    quint64 m_valueBytesLeft = 0;
    quint64 m_valuesLeft = 0;
    quint64 m_refusedEntries = 0;

    quint8 m_currentByte = 0;
    int m_bitPosition = -1;   // next bit to deliver (7 .. 0); -1: no byte loaded
    bool m_byteStuffing = false;
};

} // namespace Tavil::Document::FileFormat
