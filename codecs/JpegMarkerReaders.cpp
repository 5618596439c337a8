// The marker readers run inside jpeg_read_header: libjpeg frames surround
// them, so they hold no object with a destructor while they call back into
// libjpeg, never throw, and report a failed allocation as libjpeg's own
// out-of-memory error.

#include "codecs/FileFormatJpeg.h"
#include "codecs/JpegSources.h"

#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace Tavil::Document::FileFormat {

unsigned int jpeg_getc(j_decompress_ptr cinfo)
{
    jpeg_source_mgr* source = cinfo->src;
    if (source->bytes_in_buffer == 0 && !source->fill_input_buffer(cinfo))
        ERREXIT(cinfo, JERR_CANT_SUSPEND);
    --source->bytes_in_buffer;
    return *source->next_input_byte++;
}

namespace {

/// Reads within one segment: the length field first, then never more than
/// the bytes it still counts.
struct SegmentReader {
    j_decompress_ptr cinfo;
    long remaining;

    explicit SegmentReader(j_decompress_ptr info) : cinfo(info)
    {
        const unsigned int high = jpeg_getc(cinfo);
        remaining = static_cast<long>((high << 8) | jpeg_getc(cinfo)) - 2;
    }

    /// Whether `n` more bytes belong to the segment.
    bool has(long n) const { return remaining >= n; }

    unsigned char byte()
    {
        --remaining;
        return static_cast<unsigned char>(jpeg_getc(cinfo));
    }

    void skip(long n)
    {
        if (n <= 0)
            return;
        remaining -= n;
        cinfo->src->skip_input_data(cinfo, n);
    }

    void skipRest() { skip(remaining); }

    /// Appends `n` bytes to `out`.
    void append(std::vector<unsigned char>& out, long n)
    {
        if (n <= 0)
            return;
        if (!reserve(out, out.size() + static_cast<size_t>(n)))
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
        for (long i = 0; i < n; ++i)
            out.push_back(byte());
    }

    /// Room for `n` bytes. Grown by doubling: segments that add to one
    /// chunk again and again then cost in proportion to their bytes.
    static bool reserve(std::vector<unsigned char>& out, size_t n) noexcept
    {
        try {
            if (n > out.capacity())
                out.reserve(std::max(n, 2 * out.capacity()));
            return true;
        } catch (...) {
            return false;
        }
    }
};

constexpr char kXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";
constexpr long kXmpNamespaceLength = 28;

bool resizeChunks(std::vector<std::vector<unsigned char>>& chunks, size_t n) noexcept
{
    try {
        chunks.resize(n);
        return true;
    } catch (...) {
        return false;
    }
}

bool addComment(std::vector<std::vector<unsigned char>>& comments) noexcept
{
    try {
        comments.emplace_back();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

boolean FileFormatJpeg::ComMarkerParserMethod(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* source = MyJpegSourceMgr::From(cinfo);
    SegmentReader segment(cinfo);
    if (segment.remaining <= 0)
        return TRUE;
    if (!addComment(source->comments))
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    segment.append(source->comments.back(), segment.remaining);
    return TRUE;
}

boolean FileFormatJpeg::ExifMarkerParserMethod(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* source = MyJpegSourceMgr::From(cinfo);
    SegmentReader segment(cinfo);
    const long length = segment.remaining + 2;
    if (!segment.has(4)) {
        segment.skipRest();
        return TRUE;
    }
    char id[kXmpNamespaceLength] = {};
    for (int i = 0; i < 4; ++i)
        id[i] = static_cast<char>(segment.byte());

    if (std::memcmp(id, "Exif", 4) == 0) {
        segment.skip(std::min(2L, segment.remaining));
        // A later EXIF segment replaces an earlier one.
        source->exifBlock.clear();
        segment.append(source->exifBlock, segment.remaining);
    } else if (length > 31 && std::memcmp(id, kXmpNamespace, 4) == 0) {
        for (long i = 4; i < kXmpNamespaceLength; ++i)
            id[i] = static_cast<char>(segment.byte());
        if (std::memcmp(id, kXmpNamespace, kXmpNamespaceLength) == 0) {
            segment.skip(1);
            source->xmpPacket.clear();
            segment.append(source->xmpPacket, segment.remaining);
        }
    }
    segment.skipRest();
    return TRUE;
}

boolean FileFormatJpeg::ICCMarkerParserMethod(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* source = MyJpegSourceMgr::From(cinfo);
    SegmentReader segment(cinfo);
    char id[11] = {};
    if (!segment.has(14)) {
        segment.skipRest();
        return TRUE;
    }
    for (char& c : id)
        c = static_cast<char>(segment.byte());
    if (std::memcmp(id, "ICC_PROFILE", 11) != 0) {
        segment.skipRest();
        return TRUE;
    }
    segment.skip(1);
    const unsigned sequence = segment.byte();
    const unsigned count = segment.byte();
    // The first chunk met fixes the count.
    if (source->iccChunks.empty() && !resizeChunks(source->iccChunks, count))
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    // Chunk 0 and chunks past the count are dropped.
    if (sequence - 1u < source->iccChunks.size())
        segment.append(source->iccChunks[sequence - 1], segment.remaining);
    segment.skipRest();
    return TRUE;
}

boolean FileFormatJpeg::App13MarkerParserMethod(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* source = MyJpegSourceMgr::From(cinfo);
    SegmentReader segment(cinfo);
    char id[16] = {};
    int length = 0;
    // The identifier ends at its zero byte; one without a zero ends after 16.
    while (length < 16 && segment.has(1)) {
        const unsigned char c = segment.byte();
        if (c == 0)
            break;
        id[length++] = static_cast<char>(c);
    }
    if (length >= 9 && std::memcmp(id, "Photoshop", 9) == 0) {
        source->photoshopBlock.clear();
        segment.append(source->photoshopBlock, segment.remaining);
    }
    segment.skipRest();
    return TRUE;
}

} // namespace Tavil::Document::FileFormat
