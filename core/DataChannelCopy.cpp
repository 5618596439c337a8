// Writing a channel from another channel or a value: converting copy,
// rectangle copy and rectangle fill.

#include "core/DataChannel.h"

#include "core/FillBySample.h"
#include "core/Grid.h"
#include "resample/SampleConversion.h"

#include <algorithm>
#include <cstdint>

namespace Tavil::DataStorage {

using Detail::PointT;
using Detail::RectT;
using Grid = tGrid<64u, 64u>;

namespace {

// Replaces a null fill value, so that the comparison and the fill have real bytes to read.
constexpr unsigned char kZeros[256] = {};
constexpr int kRowElements = DataChannel::kTileSide;

} // namespace

// Delegating to the sharing copy makes the equal-type case free. Otherwise the result is built
// aside and swapped in at the end.
DataChannel::DataChannel(const DataChannel& other, int type) : DataChannel(other)
{
    if (type == other.m_type)
        return;
    DataChannel converted(other.m_size, type);
    // A refused pair logs once here and leaves the zero channel.
    if (!convertMemory(nullptr, nullptr, type, other.m_type, 0)) {
        // The channel still takes the requested type and size, so callers see the type they asked
        // for, filled with zeros.
        swap(converted);
        return;
    }
    // New channels share one tile everywhere: convert each distinct uniform
    // source record once.
    const TileDescriptor* lastUniformSource = nullptr;
    for (int i = 0; i < other.tileCount(); ++i) {
        const TileDescriptor* source = other.tile(i);
        if (source->isMonotone()) {
            // Only the run just before this tile is remembered. For source records A, A, B, A the
            // second A shares its neighbour's result, while the last A is converted again.
            if (source == lastUniformSource && i > 0) {
                converted.tileCopy(i, converted, i - 1);
                continue;
            }
            unsigned char value[256] = {};
            unsigned char result[256] = {};
            source->getMonotoneValue(value);
            convertMemory(result, value, type, other.m_type, 1);
            converted.tileFill(i, result);
            lastUniformSource = source;
            continue;
        }
        // A mixed tile ends the run. Without this reset, A, mixed, A would make the last tile
        // share the converted mixed tile at i - 1.
        lastUniformSource = nullptr;
        // A fresh record takes the place of the shared zero tile, which spares copying zeros that
        // are about to be overwritten.
        converted.m_tiles[static_cast<std::size_t>(i)] = converted.allocTile();
        TileReadOnly reading(&other, i);
        TileReadWrite writing(&converted, i);
        convertMemory(writing.data(), reading.data(), type, other.m_type, kTileElements);
    }
    swap(converted);
}

void DataChannel::fillRect(const RectT<int>& rect, const void* value)
{
    const RectT<int> area = rect & this->rect();
    if (area.isEmpty())
        return;
    const void* sample = value ? value : kZeros;
    const RectT<int> nodes = Grid::ElementRect2Nodes(area);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const int i = ty * m_gridSize.width + tx;
            // Also right for a partly covered tile, since its samples already equal the fill
            // value. Skipping it keeps the tile shared.
            if (holdsValue(i, sample))
                continue;
            // Only the in-channel part of an edge tile has to be covered.
            const RectT<int> inChannel = Grid::Node2ElementRect(tx, ty) & this->rect();
            // In a channel 100 wide, tile 1 has only columns 64 to 99 inside. A fill reaching
            // column 99 may replace the whole tile, provided that its rows are covered too.
            if (area.contains(inChannel)) {
                tileFill(i, sample);
                continue;
            }
            const RectT<int> piece = inChannel & area;
            TileReadWrite writing(this, i);
            fillBySample2D(writing.elementAddress(piece.topLeft()), sample, m_elementSize, piece.width(),
                           piece.height(), kRowElements * m_elementSize);
        }
    }
}

// Walks the source tiles and splits each one along the destination's tile borders, so that every
// piece lies in one tile on both sides. With a shift of 10, source columns 0 to 63 land on 10 to
// 73 and split into 10 to 63 and 64 to 73.
void DataChannel::copy(const DataChannel& src, const RectT<int>& srcRect, const PointT<int>& dstPoint)
{
    RectT<int> s = srcRect & src.rect();
    if (s.isEmpty())
        return;
    // s placed at dstPoint, clipped to this channel; the far edges are
    // summed in 64 bits, where a point far right cannot overflow.
    const RectT<int> d(std::max(dstPoint.x, 0), std::max(dstPoint.y, 0),
                       static_cast<int>(std::min<std::int64_t>(std::int64_t(dstPoint.x) + s.width(), m_size.width)),
                       static_cast<int>(std::min<std::int64_t>(std::int64_t(dstPoint.y) + s.height(), m_size.height)));
    if (d.isEmpty())
        return;
    // The source keeps its corner and shrinks to the clipped size. This matches only while
    // dstPoint is not negative, because clipping then removes nothing but the far edges.
    s = RectT<int>(s.topLeft(), d.size());
    const PointT<int> shift = d.topLeft() - s.topLeft();
    const bool sameElementSize = m_elementSize == src.m_elementSize;

    const RectT<int> srcNodes = Grid::ElementRect2Nodes(s);
    for (int sy = srcNodes.y0; sy < srcNodes.y1; ++sy) {
        for (int sx = srcNodes.x0; sx < srcNodes.x1; ++sx) {
            const int si = sy * src.m_gridSize.width + sx;
            const RectT<int> srcPart = Grid::Node2ElementRect(sx, sy) & s;
            const RectT<int> dstPart(srcPart.topLeft() + shift, srcPart.size());
            const RectT<int> dstNodes = Grid::ElementRect2Nodes(dstPart);
            for (int dy = dstNodes.y0; dy < dstNodes.y1; ++dy) {
                for (int dx = dstNodes.x0; dx < dstNodes.x1; ++dx) {
                    const int di = dy * m_gridSize.width + dx;
                    const RectT<int> dstPiece = Grid::Node2ElementRect(dx, dy) & dstPart;
                    // A piece of 64 × 64 inside a single source tile can only be that entire tile,
                    // so the shift is a multiple of 64 and the record can be shared. Narrower edge
                    // pieces are written sample by sample.
                    if (sameElementSize && dstPiece.width() == kTileSide && dstPiece.height() == kTileSide) {
                        tileCopy(di, src, si);
                        continue;
                    }
                    const PointT<int> srcOrigin = dstPiece.topLeft() - shift;
                    TileReadWrite writing(this, di);
                    void* target = writing.elementAddress(dstPiece.topLeft());
                    const TileDescriptor* source = src.tile(si);
                    // A uniform source needs just one converted sample and no read cursor.
                    if (source->isMonotone()) {
                        unsigned char value[256] = {};
                        unsigned char converted[256] = {};
                        source->getMonotoneValue(value);
                        const void* sample = value;
                        if (m_type != src.m_type) {
                            // A refused type pair leaves the samples of this piece as they were.
                            if (!convertMemory(converted, value, m_type, src.m_type, 1))
                                continue;
                            sample = converted;
                        }
                        fillBySample2D(target, sample, m_elementSize, dstPiece.width(), dstPiece.height(),
                                       kRowElements * m_elementSize);
                        continue;
                    }
                    TileReadOnly reading(&src, si);
                    // The row strides differ with the element sizes: from float to 8-bit, a source
                    // row takes 64 × 4 = 256 bytes and a target row 64.
                    convertMemory2D(target, reading.elementAddress(srcOrigin), m_type, src.m_type, dstPiece.width(),
                                    dstPiece.height(), m_elementSize, src.m_elementSize,
                                    kRowElements * m_elementSize, kRowElements * src.m_elementSize);
                }
            }
        }
    }
}

} // namespace Tavil::DataStorage
