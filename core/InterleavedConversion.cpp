// Interleaved reads and writes through a colour converter, and reads that
// expand palette indices.

#include "core/InterleavedAccess.h"

#include "colorconv/PixelFormatCode.h"
#include "core/Grid.h"
#include "core/ImageAccess.h"
#include "core/InterleavedRows.h"
#include "core/TileLocking.h"

#include <cstring>

namespace Tavil::DataStorage {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;
using Interleaved::pixelOffset;

namespace {

constexpr int kRowElements = DataChannel::kTileSide;
// Largest pixel a code can name: 4-byte samples, 15 colours and 7 extras.
constexpr int kMaxCodePixel = 4 * (15 + 7);
// Largest stored pixel: 16 entries of 8 bytes.
constexpr int kMaxStoredPixel = 16 * 8;

/// The converter's storage side must name channels the image holds with
/// exactly their sample type: its samples are moved raw.
template <class C>
bool holdsLayout(const C& image, const PixelFormat& layout)
{
    for (int i = 0; i < layout.count(); ++i) {
        const Channel id = layout.id(i);
        if (id == Channel_None)
            continue;
        const DataChannel* channel = ImageAccess<C>::readChannel(image, id, RectT<int>());
        if (!channel || channel->type() != layout.type(i))
            return false;
    }
    return true;
}

/// What a converting access needs: the channel layout on the storage side,
/// the size of an interleaved pixel on the caller's side, and the part of
/// the rectangle inside the image.
struct ConvertedAccess {
    PixelFormat stored;
    int pixelSize = 0;
    RectT<int> clip;
};

/// Fills `access` for a read (the converter turns stored pixels into the
/// caller's) or a write (the other way round); false when there is nothing
/// to move: no transform, a layout without code, a pixel too large, a
/// rectangle outside the image, or channels the image does not hold.
template <class C>
bool prepareConverted(const C& image, const RectT<int>& rect, const CMM::cProcessing& converter, bool reading,
                      ConvertedAccess& access)
{
    const CMM::cXForm* xform = converter.GetXForm();
    if (!xform)
        return false;
    access.pixelSize = CMM_PF2PixelSize(reading ? xform->GetOutputFormat() : xform->GetInputFormat());
    access.stored = CMM_PF2PixelFormat(reading ? xform->GetInputFormat() : xform->GetOutputFormat());
    if (access.stored.count() == 0 || access.pixelSize <= 0 || access.pixelSize > kMaxCodePixel)
        return false;
    access.clip = rect & ImageAccess<C>::rect(image);
    return !access.clip.isEmpty() && holdsLayout(image, access.stored);
}

/// Calls visit(part, tile) for each tile the clip touches, with the part of
/// the clip inside that tile, row of tiles by row of tiles.
template <class C, class Visit>
void forEachTilePart(const C& image, const RectT<int>& clip, Visit visit)
{
    const int gridWidth = ImageAccess<C>::gridWidth(image);
    const RectT<int> nodes = Grid::ElementRect2Nodes(clip);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty)
        for (int tx = nodes.x0; tx < nodes.x1; ++tx)
            visit(Grid::Node2ElementRect(tx, ty) & clip, ty * gridWidth + tx);
}

template <class C>
void tGetDataConverted(const C& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
                       const CMM::cProcessing* converter)
{
    ConvertedAccess access;
    if (!prepareConverted(image, rect, *converter, true, access))
        return;
    const PixelFormat& stored = access.stored;
    const int pixelSize = access.pixelSize;

    alignas(8) unsigned char staged[kRowElements * kMaxStoredPixel];
    alignas(8) unsigned char pixel[kMaxCodePixel];
    DataChannel::TileReadOnly cursors[PixelFormat::kMaxEntries];
    forEachTilePart(image, access.clip, [&](const RectT<int>& part, int tile) {
        auto* out = static_cast<unsigned char*>(buffer) + pixelOffset(rect, part, rowStride, pixelSize);
        const int uniform = getRLockedTiles(cursors, image, stored, part, tile);
        int elementOffset = DataChannel::TileReadOnly::elementOffset(part.topLeft());
        if (uniform == stored.count()) {
            // Every channel is single-coloured here: one conversion.
            channels2Flat(staged, cursors, stored, 0, 1);
            converter->Do(staged, pixel, 1);
            for (int y = part.y0; y < part.y1; ++y, out += rowStride)
                fillBySample(out, pixel, pixelSize, part.width());
            return;
        }
        for (int y = part.y0; y < part.y1; ++y, out += rowStride, elementOffset += kRowElements) {
            channels2Flat(staged, cursors, stored, elementOffset, part.width());
            converter->Do(staged, out, part.width());
        }
    });
}

template <class C>
void tSetDataConverted(C& image, const RectT<int>& rect, const void* buffer, unsigned rowStride,
                       const CMM::cProcessing* converter)
{
    ConvertedAccess access;
    if (!prepareConverted(image, rect, *converter, false, access))
        return;
    const PixelFormat& stored = access.stored;
    const int pixelSize = access.pixelSize;

    alignas(8) unsigned char staged[kRowElements * kMaxStoredPixel];
    DataChannel::TileReadWrite cursors[PixelFormat::kMaxEntries];
    forEachTilePart(image, access.clip, [&](const RectT<int>& part, int tile) {
        const auto* in = static_cast<const unsigned char*>(buffer) + pixelOffset(rect, part, rowStride, pixelSize);
        getWLockedTiles(cursors, image, stored, part, tile);
        int elementOffset = DataChannel::TileReadOnly::elementOffset(part.topLeft());
        for (int y = part.y0; y < part.y1; ++y, in += rowStride, elementOffset += kRowElements) {
            converter->Do(in, staged, part.width());
            flat2Channels(cursors, staged, stored, elementOffset, part.width());
        }
    });
}

template <class C>
void tGetDataPalette(const C& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
                     const DataPalette& palette)
{
    constexpr int kPixel = 4;
    const RectT<int> clip = rect & ImageAccess<C>::rect(image);
    if (clip.isEmpty())
        return;
    const DataChannel* indices = ImageAccess<C>::readChannel(image, Channel_Indexed, clip);
    if (!indices || indices->type() != Type_8bit)
        return;
    const std::uint32_t* entries = palette.entries();
    forEachTilePart(image, clip, [&](const RectT<int>& part, int tile) {
        auto* out = static_cast<unsigned char*>(buffer) + pixelOffset(rect, part, rowStride, kPixel);
        if (indices->isTileMonotone(tile)) {
            unsigned char index = 0;
            indices->getTileMonotoneValue(tile, &index);
            Interleaved::fillRows(out, &entries[index], kPixel, part.width(), part.height(), kPixel, rowStride);
            return;
        }
        const DataChannel::TileReadOnly cursor(indices, tile);
        const auto* in = static_cast<const unsigned char*>(cursor.elementAddress(part.topLeft()));
        for (int y = part.y0; y < part.y1; ++y, out += rowStride, in += kRowElements)
            for (int x = 0; x < part.width(); ++x)
                std::memcpy(out + x * kPixel, &entries[in[x]], kPixel);
    });
}

} // namespace

void getData(const PixelPlane& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter)
{
    tGetDataConverted(image, rect, buffer, rowStride, converter);
}

void getData(const PyramidLevel& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter)
{
    tGetDataConverted(image, rect, buffer, rowStride, converter);
}

void getData(const DataPyramid& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter)
{
    tGetDataConverted(image, rect, buffer, rowStride, converter);
}

void setData(PixelPlane& image, const RectT<int>& rect, const void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter)
{
    tSetDataConverted(image, rect, buffer, rowStride, converter);
}

void setData(PyramidLevel& image, const RectT<int>& rect, const void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter)
{
    tSetDataConverted(image, rect, buffer, rowStride, converter);
}

void setData(DataPyramid& image, const RectT<int>& rect, const void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter)
{
    tSetDataConverted(image, rect, buffer, rowStride, converter);
}

void getData(const PixelPlane& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const DataPalette& palette)
{
    tGetDataPalette(image, rect, buffer, rowStride, palette);
}

void getData(const PyramidLevel& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const DataPalette& palette)
{
    tGetDataPalette(image, rect, buffer, rowStride, palette);
}

void getData(const DataPyramid& image, const RectT<int>& rect, void* buffer, unsigned rowStride,
             const DataPalette& palette)
{
    tGetDataPalette(image, rect, buffer, rowStride, palette);
}

} // namespace Tavil::DataStorage
