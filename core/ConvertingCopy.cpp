// oneTBB first: a Qt header defining the "emit" keyword breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include "core/ConvertingCopy.h"

#include "colorconv/PixelFormatCode.h"
#include "core/CMMBuffers.h"
#include "core/CopyArea.h"
#include "core/Grid.h"
#include "core/ImageAccess.h"
#include "core/TileLocking.h"

#include <vector>

namespace Tavil::DataStorage {

using Detail::PointT;
using Detail::RectT;
using Detail::tRegion;
using Grid = tGrid<64u, 64u>;

namespace {

constexpr int kTileSide = DataChannel::kTileSide;
constexpr int kTilePixels = DataChannel::kTileElements;
constexpr int kMaxCursors = PixelFormat::kMaxEntries;
/// Pieces staged before they are converted together on all cores: enough
/// to keep every core busy, few enough to keep the staging small.
constexpr int kBatchPieces = 64;

int storedType(const PixelPlane& image, Channel id)
{
    const DataChannel* channel = image.channel(id);
    return channel ? channel->type() : 0;
}
int storedType(const PyramidLevel& image, Channel id)
{
    return image.hasChannel(id) ? image.channelObject(id)->type() : 0;
}
int storedType(const DataPyramid& image, Channel id)
{
    return image.hasChannel(id) ? image.Level(0).channelObject(id)->type() : 0;
}

/// True when the image holds every channel of `layout` with the entry's
/// sample type: the tile kernels move raw elements of that width, so any
/// other channel would be read or written past its tile.
template <class T>
bool holdsLayout(const T& image, const PixelFormat& layout)
{
    for (int i = 0; i < layout.count(); ++i)
        if (layout.id(i) != Channel_None && storedType(image, layout.id(i)) != layout.type(i))
            return false;
    return true;
}

/// One converted copy between two images: the tile cursors of both sides
/// and the staging of a batch of pieces.
///
/// Pieces are gathered from their source tiles one after the other into
/// the batch's input staging, converted on all cores (each piece by one Do
/// call, as one thread would), and written into their destination tiles
/// one after the other. Only the conversion runs in parallel: the channel
/// objects and their cursors stay in the calling thread. The batches depend
/// only on the area, so the bytes do not depend on the number of threads.
template <class D, class S>
class ConvertedCopy {
public:
    ConvertedCopy(D& dst, const S& src, const CMM::cProcessing& converter, const PixelFormat& input,
                  const PixelFormat& output)
        : m_dst(dst), m_src(src), m_converter(converter), m_input(input), m_output(output),
          m_onePixelIn(static_cast<unsigned char*>(GetCMMInpBuf(static_cast<unsigned long>(input.pixelSize())))),
          m_onePixelOut(static_cast<unsigned char*>(GetCMMOutBuf(static_cast<unsigned long>(output.pixelSize()))))
    {
    }
    ConvertedCopy(const ConvertedCopy&) = delete;
    ConvertedCopy& operator=(const ConvertedCopy&) = delete;

    /// Tiles are let go destination first, each side last cursor first.
    ~ConvertedCopy()
    {
        for (int k = kMaxCursors - 1; k >= 0; --k)
            m_writers[k].switchTo(-1);
        for (int k = kMaxCursors - 1; k >= 0; --k)
            m_readers[k].switchTo(-1);
    }

    /// Copies `source` (inside the source image) to `destination` (inside
    /// the destination image, of the same size), cut along both tile grids.
    void copyRect(const RectT<int>& source, const RectT<int>& destination)
    {
        const PointT<int> shift = destination.topLeft() - source.topLeft();
        const int sourceGridWidth = ImageAccess<S>::gridWidth(m_src);
        const int destinationGridWidth = ImageAccess<D>::gridWidth(m_dst);
        const RectT<int> sourceTiles = Grid::ElementRect2Nodes(source);
        for (int sy = sourceTiles.y0; sy < sourceTiles.y1; ++sy) {
            for (int sx = sourceTiles.x0; sx < sourceTiles.x1; ++sx) {
                const RectT<int> sourcePart = Grid::Node2ElementRect(sx, sy) & source;
                const RectT<int> destinationPart(sourcePart.topLeft() + shift, sourcePart.size());
                const RectT<int> destinationTiles = Grid::ElementRect2Nodes(destinationPart);
                for (int dy = destinationTiles.y0; dy < destinationTiles.y1; ++dy) {
                    for (int dx = destinationTiles.x0; dx < destinationTiles.x1; ++dx) {
                        const RectT<int> piece = Grid::Node2ElementRect(dx, dy) & destinationPart;
                        stagePiece(RectT<int>(piece.topLeft() - shift, piece.size()), sy * sourceGridWidth + sx,
                                   piece, dy * destinationGridWidth + dx);
                    }
                }
            }
        }
    }

    /// Converts and writes the pieces still staged.
    void finish() { flush(); }

private:
    /// One piece lies in one source tile and one destination tile; its
    /// pixels sit at `offset` pixels into the staging.
    struct Piece {
        RectT<int> destination;
        int destinationTile;
        int offset;
    };

    void stagePiece(const RectT<int>& source, int sourceTile, const RectT<int>& destination, int destinationTile)
    {
        const int uniform = getRLockedTiles(m_readers, m_src, m_input, source, sourceTile);
        const int width = destination.width();
        const int height = destination.height();
        if (uniform == m_input.count() && width == kTileSide && height == kTileSide) {
            fillWholeTile(destination, destinationTile);
            return;
        }
        const int count = width * height;
        const int offset = m_stagedPixels;
        m_stagedPixels += count;
        m_inputStaging.resize(static_cast<std::size_t>(m_stagedPixels) * static_cast<std::size_t>(m_input.pixelSize()));
        unsigned char* pixels = m_inputStaging.data() + static_cast<std::size_t>(offset) * m_input.pixelSize();
        const int sourceStart = DataChannel::TileReadOnly::elementOffset(source.topLeft());
        if (width == kTileSide) {
            // Full-width rows are consecutive in the tile.
            channels2Flat(pixels, m_readers, m_input, sourceStart, count);
        } else {
            const int inputRow = width * m_input.pixelSize();
            for (int r = 0; r < height; ++r)
                channels2Flat(pixels + r * inputRow, m_readers, m_input, sourceStart + r * kTileSide, width);
        }
        m_pieces.push_back({destination, destinationTile, offset});
        if (int(m_pieces.size()) == kBatchPieces)
            flush();
    }

    /// Converts the staged pieces, each by one Do call, on all cores, then
    /// writes them into their destination tiles in the order they came.
    void flush()
    {
        if (m_pieces.empty())
            return;
        m_outputStaging.resize(static_cast<std::size_t>(m_stagedPixels) * static_cast<std::size_t>(m_output.pixelSize()));
        const auto convert = [this](std::size_t i) {
            const Piece& piece = m_pieces[i];
            const auto offset = static_cast<std::size_t>(piece.offset);
            m_converter.Do(m_inputStaging.data() + offset * m_input.pixelSize(),
                           m_outputStaging.data() + offset * m_output.pixelSize(),
                           piece.destination.width() * piece.destination.height());
        };
        if (m_pieces.size() == 1) {
            convert(0);
        } else {
            tbb::parallel_for(
                tbb::blocked_range<std::size_t>(0, m_pieces.size(), 1),
                [&](const tbb::blocked_range<std::size_t>& range) {
                    for (std::size_t i = range.begin(); i != range.end(); ++i)
                        convert(i);
                },
                tbb::simple_partitioner());
        }
        for (const Piece& piece : m_pieces) {
            const RectT<int>& destination = piece.destination;
            getWLockedTiles(m_writers, m_dst, m_output, destination, piece.destinationTile);
            const unsigned char* pixels =
                m_outputStaging.data() + static_cast<std::size_t>(piece.offset) * m_output.pixelSize();
            const int destinationStart = DataChannel::TileReadOnly::elementOffset(destination.topLeft());
            const int width = destination.width();
            if (width == kTileSide) {
                flat2Channels(m_writers, pixels, m_output, destinationStart, width * destination.height());
                continue;
            }
            const int outputRow = width * m_output.pixelSize();
            for (int r = 0; r < destination.height(); ++r)
                flat2Channels(m_writers, pixels + r * outputRow, m_output, destinationStart + r * kTileSide, width);
        }
        m_pieces.clear();
        m_stagedPixels = 0;
    }

    /// Every source tile holds one value: convert one pixel and make each
    /// destination tile the shared single-colour tile of its sample.
    void fillWholeTile(const RectT<int>& destination, int destinationTile)
    {
        channels2Flat(m_onePixelIn, m_readers, m_input, 0, 1);
        m_converter.Do(m_onePixelIn, m_onePixelOut, 1);
        int cursor = 0;
        for (int k = 0; k < m_output.count(); ++k) {
            const Channel id = m_output.id(k);
            if (id == Channel_None)
                continue;
            m_writers[cursor++].switchTo(-1);
            ImageAccess<D>::writeChannel(m_dst, id, destination)
                ->tileFill(destinationTile, m_onePixelOut + m_output.entryOffset(k));
        }
    }

    D& m_dst;
    const S& m_src;
    const CMM::cProcessing& m_converter;
    const PixelFormat& m_input;
    const PixelFormat& m_output;
    unsigned char* m_onePixelIn;
    unsigned char* m_onePixelOut;
    std::vector<Piece> m_pieces;
    int m_stagedPixels = 0;
    std::vector<unsigned char> m_inputStaging;
    std::vector<unsigned char> m_outputStaging;
    DataChannel::TileReadWrite m_writers[kMaxCursors];
    DataChannel::TileReadOnly m_readers[kMaxCursors];
};

template <class D, class S>
void copyConverted(D& dst, const S& src, const CMM::cProcessing* converter, const CopyArea& area)
{
    if (area.isEmpty() || !converter || !converter->GetXForm())
        return;
    const PixelFormat input = CMM_PF2PixelFormat(converter->GetXForm()->GetInputFormat());
    const PixelFormat output = CMM_PF2PixelFormat(converter->GetXForm()->GetOutputFormat());
    if (input.count() == 0 || output.count() == 0)
        return;
    // A converter that does not fit is refused whole rather than half done.
    if (!holdsLayout(src, input) || !holdsLayout(dst, output))
        return;
    ConvertedCopy<D, S> copying(dst, src, *converter, input, output);
    for (const RectT<int>& source : area.sourceRects())
        copying.copyRect(source, area.destinationOf(source));
    copying.finish();
}

template <class D, class S>
void copyConvertedRect(D& dst, const S& src, const CMM::cProcessing* converter, const RectT<int>& rect,
                       const PointT<int>& point)
{
    copyConverted(dst, src, converter,
                  CopyArea::fromRect(rect, point, ImageAccess<S>::rect(src), ImageAccess<D>::rect(dst)));
}

template <class D, class S>
void copyConvertedRegion(D& dst, const S& src, const CMM::cProcessing* converter, const tRegion<int>& region,
                         const PointT<int>& offset)
{
    copyConverted(dst, src, converter,
                  CopyArea::fromSourceRegion(region, offset, ImageAccess<S>::rect(src), ImageAccess<D>::rect(dst)));
}

} // namespace

void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* converter, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const tRegion<int>& srcRegion, const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* converter, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}

void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* converter,
          const tRegion<int>& srcRegion, const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const tRegion<int>& srcRegion, const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}

void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* converter, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const tRegion<int>& srcRegion, const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyConvertedRect(dst, src, converter, rect, point);
}
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* converter,
          const tRegion<int>& srcRegion, const PointT<int>& offset)
{
    copyConvertedRegion(dst, src, converter, srcRegion, offset);
}

} // namespace Tavil::DataStorage
