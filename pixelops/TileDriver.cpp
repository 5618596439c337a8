#include "pixelops/TileDriver.h"

#include "core/FillBySample.h"
#include "core/Grid.h"
#include "resample/SampleConversion.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace Tavil::DataStorage::TileDriver {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Detail::tRegion;
using Grid = tGrid<64u, 64u>;

bool checkArgumentType(const BaseDataProcessing& op, int slot, int channelType)
{
    const int expected = op.ArgumentType(slot);
    if (expected == channelType)
        return true;
    qCritical("Different type of argument%d ( DataChannel: %d, Function: %d )\n", slot, channelType, expected);
    return false;
}

namespace {

template <class T>
T loadBits(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

int askHint(const BaseDataProcessing& op, int count, const void* const* v)
{
    switch (count) {
    case 1: return op.MonotoneHint(v[0]);
    case 2: return op.MonotoneHint(v[0], v[1]);
    case 3: return op.MonotoneHint(v[0], v[1], v[2]);
    case 4: return op.MonotoneHint(v[0], v[1], v[2], v[3]);
    default: return op.MonotoneHint(v[0], v[1], v[2], v[3], v[4]);
    }
}

void callDo(const BaseDataProcessing& op, int count, void* dst, const void* const* s, const SizeT<int>& size)
{
    switch (count) {
    case 1: op.Do(dst, s[0], size); break;
    case 2: op.Do(dst, s[0], s[1], size); break;
    case 3: op.Do(dst, s[0], s[1], s[2], size); break;
    case 4: op.Do(dst, s[0], s[1], s[2], s[3], size); break;
    default: op.Do(dst, s[0], s[1], s[2], s[3], s[4], size); break;
    }
}

/// The result channel, its area to compute and what was clipped from it.
struct RunArea {
    tRegion<int> processed;
    bool clipped = false;
};

/// Region ∩ result ∩ every argument, in 64-bit so that offsets near the int
/// limits cannot overflow; false when nothing is left.
bool findRunArea(const DataProcessingResult& result, const DataProcessingArgument* const* args, int count,
                 RunArea& area)
{
    const RectT<int> bounds = result.region.BoundsBox();
    std::int64_t x0 = std::max(bounds.x0, 0), y0 = std::max(bounds.y0, 0);
    std::int64_t x1 = std::min(bounds.x1, result.channel->size().width);
    std::int64_t y1 = std::min(bounds.y1, result.channel->size().height);
    for (int i = 0; i < count; ++i) {
        const DataProcessingArgument& a = *args[i];
        x0 = std::max<std::int64_t>(x0, a.x);
        y0 = std::max<std::int64_t>(y0, a.y);
        x1 = std::min<std::int64_t>(x1, std::int64_t(a.x) + a.channel->size().width);
        y1 = std::min<std::int64_t>(y1, std::int64_t(a.y) + a.channel->size().height);
    }
    if (x0 >= x1 || y0 >= y1)
        return false;
    // Inside the result channel now, so every edge fits an int.
    const RectT<int> valid{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
    area.processed = result.region;
    if (!valid.contains(bounds)) {
        area.processed.adjust(valid.x0 - bounds.x0, valid.y0 - bounds.y0, valid.x1 - bounds.x1,
                              valid.y1 - bounds.y1);
        area.clipped = true;
    }
    return !area.processed.isEmpty();
}

int tileSteps(const tRegion<int>& region)
{
    int steps = 0;
    for (const RectT<int>& r : region) {
        const RectT<int> nodes = Grid::ElementRect2Nodes(r);
        steps += nodes.width() * nodes.height();
    }
    return steps;
}

/// One run: the fixed facts and the cursors of the result tile in work.
class Run {
public:
    Run(const BaseDataProcessing& op, DataChannel& target, const DataProcessingArgument* const* args, int count)
        : m_op(op), m_target(target), m_args(args), m_count(count), m_force(op.ForceMonotoneHint()), m_writer(&target, -1)
    {
        m_allAligned = true;
        for (int i = 0; i < count; ++i) {
            m_channels[i] = args[i]->channel;
            m_isResult[i] = args[i]->channel == &target;
            m_positions[i] = PointT<int>(args[i]->x, args[i]->y);
            m_allAligned = m_allAligned && args[i]->x % 64 == 0 && args[i]->y % 64 == 0;
        }
    }

    void computeTile(const RectT<int>& area, int tileIndex)
    {
        m_tileIndex = tileIndex;
        if (m_allAligned) {
            computePiece(area);
            return;
        }
        std::array<RectT<int>, kMaxPieces> pieces;
        const int made = partitionByTiles(area, m_positions.data(), m_count, pieces.data());
        for (int i = 0; i < made; ++i)
            computePiece(pieces[i]);
    }

    /// The write cursor first, then the argument cursors, last one first.
    /// With `keepShareable`, cursors on channels other than the result stay
    /// for the next result tile, which often reads the very same record
    /// (single-valued tiles of one value share one).
    void releaseTile(bool keepShareable)
    {
        m_writer.switchTo(-1);
        for (int i = m_count - 1; i >= 0; --i) {
            if (keepShareable && !m_isResult[i])
                continue;
            m_readers[i] = DataChannel::TileReadOnly();
            m_heldTile[i] = -1;
            m_heldRecord[i] = nullptr;
        }
    }

private:
    void computePiece(const RectT<int>& piece)
    {
        const int w = piece.width(), h = piece.height();
        bool anySingle = false;
        for (int i = 0; i < m_count; ++i) {
            openArgumentTile(i, piece.topLeft());
            anySingle = anySingle || m_single[i];
        }
        m_resultOffset = std::ptrdiff_t(piece.y0 & 63) * 64 + (piece.x0 & 63);
        m_piece = piece;
        if (m_force || anySingle) {
            const int r = askHint(m_op, m_count, m_single.data());
            if (r < 0) {
                alignas(8) unsigned char value[8] = {};
                callDo(m_op, m_count, value, m_sources.data(), SizeT<int>(1, 1));
                storeSingleValue(value);
                return;
            }
            // Answers beyond the arguments are no shortcut: never index past them.
            if (r > 0 && r <= m_count) {
                copyArgument(r - 1);
                return;
            }
        }
        const SizeT<int> size = w == 64 ? SizeT<int>(64 * h, 1) : SizeT<int>(w, h);
        callDo(m_op, m_count, resultData(), m_sources.data(), size);
    }

    void openArgumentTile(int i, const PointT<int>& topLeft)
    {
        const DataChannel& channel = *m_channels[i];
        // Inside the valid area, so inside the argument: no overflow, no negatives.
        const int px = topLeft.x - m_positions[i].x;
        const int py = topLeft.y - m_positions[i].y;
        const int index = px / 64 + py / 64 * channel.gridSize().width;
        if (m_heldTile[i] != index) {
            // Another index of the same record shows the same samples under
            // the lock already held. Not for the result channel: the run
            // replaces its records as it goes.
            const TileDescriptor* record = channel.tile(index);
            if (record != m_heldRecord[i] || m_isResult[i]) {
                m_readers[i] = DataChannel::TileReadOnly(&channel, index);
                m_heldRecord[i] = record;
                m_single[i] = m_readers[i].isMonotone() ? m_readers[i].data() : nullptr;
            }
            m_heldTile[i] = index;
        }
        m_sourceOffset[i] = m_single[i] ? 0 : std::ptrdiff_t(py & 63) * 64 + (px & 63);
        m_sources[i] = static_cast<const unsigned char*>(m_readers[i].data()) + m_sourceOffset[i] * channel.elementSize();
    }

    bool wholeTile() const { return m_piece.width() == 64 && m_piece.height() == 64; }

    /// The piece's first result sample. The switch comes only when samples
    /// are written: a shared tile that tileFill or tileCopy replaces is
    /// never copied first.
    void* resultData()
    {
        m_writer.switchTo(m_tileIndex);
        return static_cast<unsigned char*>(m_writer.data()) + m_resultOffset * m_target.elementSize();
    }

    void storeSingleValue(const void* value)
    {
        if (wholeTile()) {
            m_writer.switchTo(-1);
            fillWholeTile(value);
            return;
        }
        const int size = m_target.elementSize();
        fillBySample2D(resultData(), value, size, m_piece.width(), m_piece.height(), 64 * size);
    }

    /// tileFill, but a run of tiles of one value shares the record of the
    /// last one filled instead of asking the single-colour cache each time
    /// (and leaves a tile alone that already shares it).
    void fillWholeTile(const void* value)
    {
        const int size = m_target.elementSize();
        if (m_lastRecord && sameSample(value, m_lastFillValue, size) && m_target.tile(m_lastFilled) == m_lastRecord) {
            if (m_target.tile(m_tileIndex) != m_lastRecord)
                m_target.tileCopy(m_tileIndex, m_target, m_lastFilled);
            m_lastFilled = m_tileIndex;
            return;
        }
        m_target.tileFill(m_tileIndex, value);
        m_lastFilled = m_tileIndex;
        m_lastRecord = m_target.tile(m_tileIndex);
        std::memcpy(m_lastFillValue, value, std::size_t(size));
    }

    /// Compared at the sample's own width (wider loads of narrower stores
    /// stall); bits, so that -0.0 and 0.0 keep their own tiles.
    static bool sameSample(const void* a, const void* b, int size)
    {
        switch (size) {
        case 1: return *static_cast<const std::uint8_t*>(a) == *static_cast<const std::uint8_t*>(b);
        case 2: return loadBits<std::uint16_t>(a) == loadBits<std::uint16_t>(b);
        case 4: return loadBits<std::uint32_t>(a) == loadBits<std::uint32_t>(b);
        default: return std::memcmp(a, b, std::size_t(size)) == 0;
        }
    }

    void copyArgument(int k)
    {
        const DataChannel& source = *m_args[k]->channel;
        if (&source == &m_target && m_heldTile[k] == m_tileIndex && m_sourceOffset[k] == m_resultOffset)
            return; // the piece already holds argument k
        const int resultType = m_target.type();
        if (m_single[k]) {
            alignas(8) unsigned char value[8] = {};
            const void* stored = m_single[k];
            if (source.type() != resultType) {
                convertMemory(value, m_single[k], resultType, source.type(), 1);
                stored = value;
            }
            storeSingleValue(stored);
            return;
        }
        if (source.type() == resultType && wholeTile()) {
            m_writer.switchTo(-1);
            m_target.tileCopy(m_tileIndex, source, m_heldTile[k]);
            return;
        }
        const int resultSize = m_target.elementSize(), sourceSize = source.elementSize();
        convertMemory2D(resultData(), m_sources[k], resultType, source.type(), m_piece.width(), m_piece.height(),
                        resultSize, sourceSize, 64 * resultSize, 64 * sourceSize);
    }

    const BaseDataProcessing& m_op;
    DataChannel& m_target;
    const DataProcessingArgument* const* m_args;
    const int m_count;
    const bool m_force;
    bool m_allAligned = true;
    std::array<PointT<int>, kMaxArguments> m_positions{};
    std::array<const DataChannel*, kMaxArguments> m_channels{};
    std::array<bool, kMaxArguments> m_isResult{};

    int m_tileIndex = -1;
    RectT<int> m_piece;
    std::ptrdiff_t m_resultOffset = 0;
    DataChannel::TileReadWrite m_writer;
    std::array<DataChannel::TileReadOnly, kMaxArguments> m_readers{};
    std::array<int, kMaxArguments> m_heldTile{-1, -1, -1, -1, -1};
    std::array<const TileDescriptor*, kMaxArguments> m_heldRecord{};
    // The tile and record of the last whole-tile fill, and its value.
    int m_lastFilled = -1;
    const TileDescriptor* m_lastRecord = nullptr;
    alignas(8) unsigned char m_lastFillValue[8] = {};
    std::array<const void*, kMaxArguments> m_single{};
    std::array<const void*, kMaxArguments> m_sources{};
    std::array<std::ptrdiff_t, kMaxArguments> m_sourceOffset{};
};

void fillUncovered(DataProcessingResult& result, const tRegion<int>& processed)
{
    alignas(8) unsigned char value[8] = {};
    const int type = result.channel->type();
    if (type == Type_8bit)
        value[0] = result.fillValue;
    else if (!convertMemory(value, &result.fillValue, type, Type_8bit, 1))
        return;
    tRegion<int> rest = result.region;
    rest.Exclude(processed);
    for (const RectT<int>& r : rest)
        result.channel->fillRect(r, value);
}

bool channelsPresent(const DataProcessingResult& result, const DataProcessingArgument* const* args, int count)
{
    // A missing channel is a caller's fault that would crash later; refuse
    // the run before anything is read or written.
    for (int slot = 0; slot <= count; ++slot) {
        if (!(slot == 0 ? result.channel : args[slot - 1]->channel)) {
            qCritical("Missing channel of argument%d\n", slot);
            return false;
        }
    }
    return true;
}

} // namespace

void run(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument* const* args,
         int count, BaseProgressData* progress)
{
    if (!channelsPresent(result, args, count))
        return;
    DataChannel& target = *result.channel;
    if (!checkArgumentType(op, 0, target.type()) || result.region.isEmpty())
        return;
    for (int slot = 1; slot <= count; ++slot)
        if (!checkArgumentType(op, slot, args[slot - 1]->channel->type()))
            return;
    // An operation that takes more arguments than this driver passes would
    // read sources that do not exist; its extra slot is reported as type 0.
    if (!checkArgumentType(op, count + 1, 0))
        return;

    RunArea area;
    if (!findRunArea(result, args, count, area))
        return;
    Run run(op, target, args, count);
    if (progress) {
        progress->total = tileSteps(area.processed);
        progress->current = 0;
    }
    const int tilesPerRow = target.gridSize().width;
    for (const RectT<int>& r : area.processed) {
        const RectT<int> nodes = Grid::ElementRect2Nodes(r);
        for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
            for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
                run.computeTile(Grid::Node2ElementRect(tx, ty) & r, tx + ty * tilesPerRow);
                if (progress) {
                    progress->incStep();
                    if (progress->isCanceled()) {
                        run.releaseTile(false);
                        return;
                    }
                }
                run.releaseTile(true);
            }
        }
    }
    run.releaseTile(false);
    if (area.clipped && result.fillOutside)
        fillUncovered(result, area.processed);
}

} // namespace Tavil::DataStorage::TileDriver
