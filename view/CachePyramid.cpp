// The display-colour copy of a pyramid: converted tile by tile from the
// pyramid, or reduced from its finer level where that one is valid.

#include "view/DisplayCache.h"

#include "core/CMMBuffers.h"
#include "core/Grid.h"
#include "core/TileLocking.h"
#include "resample/ScaleData.h"
#include "resample/ScaleHalving.h"

#include <algorithm>

namespace Tavil::GPU {

using namespace DataStorage;
using Tiles = tGrid<64, 64>;

namespace {
// The pixel count of one full tile, 64 * 64. convertTile never hands the converter a longer run,
// so both scratch buffers are sized by it.
constexpr int kRunPixels = 4096;
}

// The whole level starts dirty, so the first Validate over an area fills it. The stored index
// picks both the source level to convert from and, less one, the finer level to reduce from.
void CMM_CachePyramidLevel::Init(CMM_CachePyramid* levelOwner, int levelIndex, const PixelFormat& format,
                                 const Detail::SizeT<int>& size)
{
    owner = levelOwner;
    index = levelIndex;
    plane = PixelPlane(format, size, PixelPlane::ProfilePtr());
    dirty = plane.rect();
}

// Fills the stale parts of rect and then takes rect off the dirty region. Each piece is either
// halved from the finer cache level or converted from the pyramid's level of the same index.
void CMM_CachePyramidLevel::Validate(const DataPyramid& pyramid, const Detail::RectT<int>& rect,
                                     const PixelFormat& sourceFormat, const PixelFormat& cacheFormat,
                                     const PixelFormat& outFormat, const CMM::cProcessing* converter)
{
    // Without a converter the area stays dirty, so a later call that has one still fills it.
    if (!dirty.intersects(rect) || !converter)
        return;
    const std::vector<Detail::RectT<int>> pieces = dirty.rects();
    for (const Detail::RectT<int>& piece : pieces) {
        const Detail::RectT<int> r = piece & rect;
        if (r.isEmpty())
            continue;
        if (index >= 1) {
            CMM_CachePyramidLevel& finer = owner->Level(index - 1);
            // Level sizes round up when halved, so doubling can run past the finer plane. A 99
            // pixel wide level gives a 50 pixel wide one; columns 0 to 50 double to 0 to 100 and
            // are cut back to 99.
            const Detail::RectT<int> r2 =
                Detail::RectT<int>(2 * r.x0, 2 * r.y0, 2 * r.x1, 2 * r.y1) & finer.plane.rect();
            // The finer level is tested but not brought up to date here. One stale spot within r2
            // sends the whole piece to the conversion below.
            if (!finer.dirty.intersects(r2)) {
                // A box reduction of valid display colours: no conversion.
                for (int i = 0; i < cacheFormat.count(); ++i) {
                    const Channel id = cacheFormat.id(i);
                    if (id == Channel_None)
                        continue;
                    scaleData<Scaling_Box>(&plane.channelReadWrite(id), finer.plane.channel(id), r, r2);
                }
                continue;
            }
        }
        const Detail::RectT<int> tiles = Tiles::ElementRect2Nodes(r);
        // Tiles are numbered row by row, so the number is ty * gridWidth + tx. The same number
        // addresses the source level in convertTile, so both levels must have equally wide grids.
        const int gridWidth = plane.channel(cacheFormat.withoutSkips().id(0))->gridSize().width;
        for (int ty = tiles.y0; ty < tiles.y1; ++ty)
            for (int tx = tiles.x0; tx < tiles.x1; ++tx) {
                // Cuts the piece at tile borders: columns 70 to 130 become 70 to 128 in tile 1 and
                // 128 to 130 in tile 2.
                const Detail::RectT<int> area = Tiles::Node2ElementRect(tx, ty) & r;
                convertTile(pyramid, area, ty * gridWidth + tx, sourceFormat, cacheFormat, outFormat, converter);
            }
    }
    dirty.Exclude(rect);
}

// Converts the part of one tile given by area, which must not cross a tile border because the
// offsets below count within a single tile.
void CMM_CachePyramidLevel::convertTile(const DataPyramid& pyramid, const Detail::RectT<int>& area, int tile,
                                        const PixelFormat& sourceFormat, const PixelFormat& cacheFormat,
                                        const PixelFormat& outFormat, const CMM::cProcessing* converter)
{
    const PyramidLevel& source = pyramid.Level(index);
    auto* input = static_cast<unsigned char*>(GetCMMInpBuf(static_cast<unsigned long>(sourceFormat.pixelSize()) * kRunPixels));
    auto* output = static_cast<unsigned char*>(GetCMMOutBuf(static_cast<unsigned long>(outFormat.pixelSize()) * kRunPixels));
    const int sourceChannels = sourceFormat.withoutSkips().count();
    {
        // The inner block bounds the life of the read locks: they are gone before the single-value
        // path at the end fills the cache tile.
        DataChannel::TileReadOnly reads[PixelFormat::kMaxEntries];
        const int uniform = getRLockedTiles(reads, source, sourceFormat, area, tile);
        // One source channel that varies is enough to need the conversion pixel by pixel.
        if (uniform != sourceChannels) {
            DataChannel::TileReadWrite writes[PixelFormat::kMaxEntries];
            getWLockedTiles(writes, plane, cacheFormat, area, tile);
            // Full-width rows follow each other without a gap in the tile, so they go through as
            // one run. Rows 70 to 80 start at offset 6 * 64 = 384 and hold 640 pixels.
            if (area.width() == Tiles::N) {
                const int offset = (area.y0 % Tiles::N) * Tiles::N;
                const int count = area.height() * Tiles::N;
                channels2Flat(input, reads, sourceFormat, offset, count);
                converter->Do(input, output, count);
                flat2Channels(writes, output, outFormat, offset, count);
            } else {
                // Narrower rows have gaps between them and are converted singly. The pixel x = 70,
                // y = 70 lies at offset 6 * 64 + 6 = 390.
                for (int y = area.y0; y < area.y1; ++y) {
                    const int offset = (y % Tiles::N) * Tiles::N + area.x0 % Tiles::N;
                    channels2Flat(input, reads, sourceFormat, offset, area.width());
                    converter->Do(input, output, area.width());
                    flat2Channels(writes, output, outFormat, offset, area.width());
                }
            }
            return;
        }
        // Every source tile holds one value: convert one pixel.
        channels2Flat(input, reads, sourceFormat, 0, 1);
    }
    // The fill below covers the tile even where area is smaller. That is correct because the
    // source has the same value throughout the tile.
    converter->Do(input, output, 1);
    int position = 0;
    for (int i = 0; i < cacheFormat.count(); ++i) {
        const Channel id = cacheFormat.id(i);
        if (id == Channel_None)
            continue;
        // The cache's channels take the converter's non-skip outputs in order.
        int seen = 0;
        // Counts the non-skip outputs until the one at position. With outputs skip, A, B, the
        // first cache channel takes entry 1 and the second entry 2.
        for (int j = 0; j < outFormat.count(); ++j) {
            if (outFormat.id(j) == Channel_None)
                continue;
            if (seen++ == position) {
                plane.channelReadWrite(id).tileFill(tile, output + outFormat.entryOffset(j));
                break;
            }
        }
        ++position;
    }
}

// Rebuilds all levels, each wholly dirty. They keep a plain pointer to this object, so it must
// stay at its address while they are used.
void CMM_CachePyramid::Init(const PixelFormat& format, const Detail::SizeT<int>& size)
{
    m_levels.clear();
    if (size.isEmpty())
        return;
    int count = CalcPyramidLevels(size);
    Detail::SizeT<int> levelSize = size;
    // A size for which no level is counted still gets one level of 64 by 64, and size() then
    // reports that instead of the size passed in.
    if (count == 0) {
        count = 1;
        levelSize = Detail::SizeT<int>(64, 64);
    }
    m_levels.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_levels[static_cast<std::size_t>(i)].Init(this, i, format, levelSize);
        levelSize = Detail::SizeT<int>(std::max((levelSize.width + 1) / 2, 1), std::max((levelSize.height + 1) / 2, 1));
    }
}

void CMM_CachePyramid::SetDirty()
{
    for (CMM_CachePyramidLevel& level : m_levels)
        level.dirty = level.plane.rect();
}

// The rectangle is taken by value because it is reduced from level to level. It is clipped to each
// plane only when included, and the unclipped one is carried on.
void CMM_CachePyramid::SetDirty(const Detail::tRegion<int>& region)
{
    for (Detail::RectT<int> r : region) {
        for (CMM_CachePyramidLevel& level : m_levels) {
            level.dirty.Include(r & level.plane.rect());
            r = Tiles::AlignedRect(Tiles::ShrinkRect(r, 2));
        }
    }
}

// Only the level asked for is filled. Validating finer levels first lets the coarser ones be
// reduced instead of converted.
void CMM_CachePyramid::Validate(const DataPyramid& pyramid, int level, const Detail::RectT<int>& rect,
                                const PixelFormat& cacheFormat, const PixelFormat& outFormat,
                                const CMM::cProcessing* converter)
{
    if (level < 0 || level >= levelCount())
        return;
    Level(level).Validate(pyramid, rect, pyramid.pixelFormat(Filter_Color | Filter_Extra), cacheFormat, outFormat,
                          converter);
}

Detail::SizeT<int> CMM_CachePyramid::size() const
{
    return m_levels.empty() ? Detail::SizeT<int>() : m_levels.front().plane.size();
}

ChannelSet CMM_CachePyramid::channelSet(ChannelFilter filter) const
{
    return m_levels.empty() ? ChannelSet() : m_levels.front().plane.channelSet(filter);
}

} // namespace Tavil::GPU
