#pragma once
// The records the texture library's reader and list model share.

#include <QString>

#include <cstdint>

/// One picture of a library folder.
struct s_item
{
    int32_t type = 0;         ///< 1 png, 2 bmp, 3 jpg/jpeg, 4 tif/tiff
    int32_t headerOffset = 0; ///< file position of the member's local header
};

namespace ZipFormat {

constexpr uint32_t endSignature = 0x06054b50;
constexpr uint32_t centralSignature = 0x02014b50;
constexpr uint32_t localSignature = 0x04034b50;
constexpr int endRecordSize = 22;
constexpr int centralHeaderSize = 46;
constexpr int localHeaderSize = 30;
constexpr int maxCommentLength = 32767;
/// No library picture inflates to more than this (a 4096 × 4096 RGBA BMP
/// is 64 MB); a header saying more is refused before anything is allocated.
constexpr uint32_t maxMemberSize = 96u * 1024u * 1024u;
/// The most bytes deflate can give for one byte of its data.
constexpr uint64_t maxDeflateRatio = 1032;

inline uint16_t read16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t read32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

/// Picture type code of a member's own name (extension lower-cased; the
/// whole name when it has no dot); 0 for anything else.
int pictureType(const QString& ownName);
/// The extension text given to the codec registry for a type code.
QString typeExtension(int type);

} // namespace ZipFormat
