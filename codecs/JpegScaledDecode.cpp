// Decoding into a plane at 1/1 .. 1/8, turned upright by the EXIF
// orientation while the rows arrive: rows are gathered in bands of up to 64
// and each band is stored with one write, as rows or, transposed, as columns.

#include "codecs/JpegFileStruct.h"
#include "codecs/JpegSources.h"
#include "codecs/ProgressIsolation.h"

#include "core/HandOver.h"
#include "core/InterleavedAccess.h"
#include "core/MarkMonotones.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ImageSizeCheck.h"
#include "fileformat/ProgressHelper.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Qt's emit macro clashes with a tbb function name.
#pragma push_macro("emit")
#undef emit
#include <tbb/task_group.h>
#pragma pop_macro("emit")

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr unsigned kBandRows = 64;

struct Placement {
    bool transpose;
    bool farEnd;
    bool mirror;
};

Placement placementOf(unsigned orientation)
{
    switch (orientation) {
    case 2: return {false, false, true};
    case 3: return {false, true, true};
    case 4: return {false, true, false};
    case 5: return {true, false, false};
    case 6: return {true, true, false};
    case 7: return {true, true, true};
    case 8: return {true, false, true};
    default: return {false, false, false};
    }
}

ColorSpace planeSpaceOf(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_GRAYSCALE: return ColorSpace_Gray;
    case JCS_RGB: return ColorSpace_RGB;
    case JCS_CMYK: return ColorSpace_CMYK;
    default: return ColorSpace_None;
    }
}

void reversePixels(JSAMPLE* row, unsigned width, unsigned components)
{
    for (unsigned i = 0, j = width - 1; i < j; ++i, --j)
        std::swap_ranges(row + i * components, row + (i + 1) * components, row + j * components);
}

template <unsigned C>
void transposeBand(const JSAMPLE* rows, JSAMPLE* columns, unsigned count, unsigned width)
{
    // Written in order, read across the band's rows: the rows' few cache
    // lines in use stay loaded while a plane row fills.
    const size_t rowBytes = size_t(width) * C;
    for (unsigned i = 0; i < width; ++i) {
        const JSAMPLE* from = rows + size_t(i) * C;
        for (unsigned s = 0; s < count; ++s, from += rowBytes, columns += C)
            std::memcpy(columns, from, C);
    }
}

/// The band's rows (count × width pixels) as its columns (width × count).
void transposeBand(const JSAMPLE* rows, JSAMPLE* columns, unsigned count, unsigned width, unsigned components)
{
    switch (components) {
    case 1: transposeBand<1>(rows, columns, count, width); break;
    case 3: transposeBand<3>(rows, columns, count, width); break;
    default: transposeBand<4>(rows, columns, count, width); break;
    }
}

/// Every 8 × 8 block of the largest component costs at least one bit in a
/// Huffman-coded stream, so data shorter than that cannot hold the image.
/// Arithmetic coding spends next to nothing on a flat block (a flat
/// gigapixel fits in a few hundred bytes), and a file cut short decodes on
/// as zeros: there images up to 2^16 blocks (2048 × 2048 pixels) always
/// decode, larger ones need the same bit per block. So a few bytes never
/// make libjpeg walk a gigapixel; a photograph holds several bits a block.
constexpr qint64 kBlocksPerByte = 8;
constexpr qint64 kArithmeticFreeBlocks = qint64(1) << 16;

void checkDataCanHold(const jpeg_decompress_struct& cinfo, qint64 dataBytes)
{
    if (dataBytes < 0)
        return;
    const qint64 blocks = ((qint64(cinfo.image_width) + 7) / 8) * ((qint64(cinfo.image_height) + 7) / 8);
    const qint64 free = cinfo.arith_code ? kArithmeticFreeBlocks : 0;
    if (blocks > std::max(free, dataBytes * kBlocksPerByte))
        throw FileFormatError(FileFormatText("Bad image size!"));
}

/// Bytes libjpeg may hold for one decode. A file of several scans keeps the
/// coefficients of the whole image (128 bytes per block and component)
/// until its last scan; a sound file holds at least a bit or two per block,
/// so 128 bytes for each of its bytes is never reached, and the floor keeps
/// small files of large images loading.
constexpr qint64 kDecoderMemoryFloor = qint64(256) << 20;
constexpr qint64 kDecoderMemoryPerDataByte = 128;
/// For a device whose size is unknown.
constexpr qint64 kDecoderMemoryUnknownData = qint64(1) << 30;

qint64 decoderMemoryLimit(qint64 dataBytes)
{
    if (dataBytes < 0)
        return kDecoderMemoryUnknownData;
    return std::max(kDecoderMemoryFloor, std::min(dataBytes, qint64(1) << 40) * kDecoderMemoryPerDataByte);
}

/// Scans libjpeg may take. Each walks the blocks of its components again;
/// progressive scripts have ten or so, a few dozen per component at most,
/// while a crafted file repeats a scan thousands of times. Small images may
/// have many, large ones fewer, so that the walks stay near 25 M blocks.
constexpr int kMinScanLimit = 100;
constexpr int kMaxScanLimit = 1000;
constexpr qint64 kScanWalkBlocks = 25'000'000;

/// The coefficient buffer libjpeg allocates for a file of several scans; 0
/// for a single-scan file, which it decodes a row of blocks at a time.
qint64 coefficientBytes(const jpeg_decompress_struct& cinfo)
{
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components)
        return 0;
    qint64 bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        // Rows and columns of blocks are padded to whole MCUs.
        const qint64 columns = qint64(component.width_in_blocks) + component.h_samp_factor;
        const qint64 rows = qint64(component.height_in_blocks) + component.v_samp_factor;
        bytes += columns * rows * DCTSIZE2 * qint64(sizeof(JCOEF));
    }
    return bytes;
}

int scanLimit(const jpeg_decompress_struct& cinfo)
{
    qint64 blocks = 1;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return int(std::clamp<qint64>(kScanWalkBlocks / blocks, kMinScanLimit, kMaxScanLimit));
}

} // namespace

void JpegFileStruct::ReadScaledImage(PixelPlane& plane, unsigned scale, bool withAlpha, unsigned orientation,
                                     ProgressData* progress, DecodePurpose purpose)
{
    jpeg_decompress_struct* cinfo = m_decompress.get();
    cinfo->scale_num = 1;
    cinfo->scale_denom = std::max(scale, 1u);
    const Placement place = placementOf(orientation);

    // Sizes first, before libjpeg or we allocate anything for the image.
    Call([cinfo] { jpeg_calc_output_dimensions(cinfo); });
    const ColorSpace space = planeSpaceOf(cinfo->out_color_space);
    if (space == ColorSpace_None)
        throw FileFormatError(FileFormatText("Unsupported color space!"));
    const unsigned width = cinfo->output_width;
    const unsigned height = cinfo->output_height;
    const unsigned components = static_cast<unsigned>(cinfo->out_color_components);
    CheckImageSize(width, height, components + (withAlpha ? 1 : 0), purpose);
    checkDataCanHold(*cinfo, m_source->dataSize());
    const qint64 memoryLimit = decoderMemoryLimit(m_source->dataSize());
    if (coefficientBytes(*cinfo) > memoryLimit)
        throw FileFormatError(FileFormatText("Image is too large!"));
    // libjpeg's own guard for what it allocates beyond that: it has no
    // backing store, so an array over the limit fails the decode.
    cinfo->mem->max_memory_to_use = static_cast<long>(memoryLimit);
    m_error.maxScans = scanLimit(*cinfo);

    Call([cinfo] { jpeg_start_decompress(cinfo); });

    using Size = Tavil::Detail::SizeT<int>;
    const Size size = place.transpose ? Size(int(height), int(width)) : Size(int(width), int(height));
    {
        PixelPlane fresh(ChannelSet::standardChannels(space, withAlpha), Type_8bit, size, nullptr);
        plane.swap(fresh);
    }
    const PixelFormat format(ChannelSet::standardChannels(space, false), Type_8bit);
    const bool invertCmyk = space == ColorSpace_CMYK && cinfo->saw_Adobe_marker;

    const size_t rowBytes = size_t(width) * components;
    // Two bands: libjpeg decodes one on this thread while the other is
    // stored into the plane on another, so storing costs no time of its own.
    struct Band {
        std::vector<JSAMPLE> rows;
        std::vector<JSAMPLE> columns;
        int first = 0;
        unsigned count = 0;
    };
    Band bands[2];
    for (Band& band : bands) {
        band.rows.resize(rowBytes * kBandRows);
        if (place.transpose)
            band.columns.resize(band.rows.size());
    }
    auto store = [&plane, &format, &place, rowBytes, width, components](Band& band) {
        const unsigned rows = band.count;
        if (place.transpose) {
            transposeBand(band.rows.data(), band.columns.data(), rows, width, components);
            setData(plane, Tavil::Detail::RectT<int>(band.first, 0, band.first + int(rows), int(width)),
                    band.columns.data(), rows * components, format);
        } else {
            setData(plane, Tavil::Detail::RectT<int>(0, band.first, int(width), band.first + int(rows)),
                    band.rows.data(), unsigned(rowBytes), format);
        }
    };
    tbb::task_group storing;
    // oneTBB hands the band over inside its own library, unseen by
    // ThreadSanitizer: the hand-over (HandedOverCall) and the return are
    // announced to it.
    char handBack = 0;
    // Every way out waits for the band being stored: it uses the buffers.
    struct WaitOnExit {
        tbb::task_group& group;
        char* handBack;
        ~WaitOnExit()
        {
            try {
                group.wait();
            } catch (...) {
            }
            HandOver::acquire(handBack);
        }
    } waitOnExit{storing, &handBack};

    ProgressIsolation stage(progress, int(height));
    ProgressHelper steps(progress);

    unsigned decoded = 0;
    int current = 0;
    while (decoded < height) {
        Band& band = bands[current];
        // From the far end the first band is the short one, so that every
        // band after it ends on a multiple of 64 in the plane.
        const unsigned left = height - decoded;
        const unsigned rows = place.farEnd && decoded == 0 ? left - (left - 1) / kBandRows * kBandRows
                                                           : std::min(left, kBandRows);
        unsigned got = 0;
        while (got < rows) {
            JSAMPROW pointers[kBandRows];
            const unsigned want = rows - got;
            for (unsigned i = 0; i < want; ++i) {
                const unsigned slot = place.farEnd ? rows - 1 - (got + i) : got + i;
                pointers[i] = band.rows.data() + slot * rowBytes;
            }
            JDIMENSION n = 0;
            Call([cinfo, &pointers, want, &n] { n = jpeg_read_scanlines(cinfo, pointers, want); });
            if (n == 0)
                throw FileFormatError(FileFormatText("Read error!"));
            for (JDIMENSION i = 0; i < n; ++i) {
                JSAMPLE* row = pointers[i];
                if (place.mirror)
                    reversePixels(row, width, components);
                if (invertCmyk) {
                    // Adobe writers store CMYK inverted.
                    for (size_t b = 0; b < rowBytes; ++b)
                        row[b] = JSAMPLE(255 - row[b]);
                }
                steps.NextStep();
            }
            got += n;
        }
        // Where the band lands: rows first..first+rows, or those columns.
        band.first = int(place.farEnd ? height - decoded - rows : decoded);
        band.count = rows;
        storing.wait();
        HandOver::acquire(&handBack);
        storing.run(HandedOverCall([&store, &band, &handBack] {
            store(band);
            HandOver::release(&handBack);
        }));
        decoded += rows;
        current ^= 1;
    }
    storing.wait();
    HandOver::acquire(&handBack);

    if (withAlpha) {
        const JSAMPLE opaque = 255;
        plane.channelWriteOnly(Channel_Alpha).fillRect(plane.rect(), &opaque);
        // Covered tiles are single-value tiles already; only the edge tiles
        // were written. The colour channels are not scanned: that would cost
        // a pass over the whole image.
        plane.channel(Channel_Alpha)->markMonotones(plane.rect());
    }
    Call([cinfo] { jpeg_finish_decompress(cinfo); });
}

} // namespace Tavil::Document::FileFormat
