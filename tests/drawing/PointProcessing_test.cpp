#include "drawing/PointProcessing.h"

#include "PointProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using namespace PointProcessingTest;
using namespace Tavil::DataStorage;

namespace {

constexpr int kNeighbourDx[] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourDy[] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Bits of a probe's record besides the eight neighbour bits.
constexpr std::uint32_t kWrongValue = 1u << 8;
constexpr std::uint32_t kVisitedTwice = 1u << 9;
constexpr std::uint32_t kVisited = 1u << 10;

/// A value that names its position, exact as a float.
float code(int x, int y)
{
    return static_cast<float>(y * 1024 + x + 1);
}

PointT<int> globalPosition(const PointT<int>& tile, unsigned int offset)
{
    return {tile.x * 64 + static_cast<int>(offset & 63), tile.y * 64 + static_cast<int>(offset >> 6)};
}

/// What a probe sees at element o of the walk's current tile: which
/// neighbours the border rule lets it read held their codes in `source`,
/// and kWrongValue when the element or a read neighbour did not.
template <bool border, class Walk, class Source>
std::uint32_t neighbourBits(const Walk& walk, Source& source, unsigned int o, BorderFlags flags)
{
    const PointT<int> p = globalPosition(walk.currentTile(), o);
    const unsigned int present =
        border && walk.tileBorder() ? presentNeighbours(walk.outside(flags)) : Neighbour::kAll;
    std::uint32_t bits = 0;
    if (source.template elementT<float>(o) != code(p.x, p.y))
        bits |= kWrongValue;
    for (int k = 0; k < Neighbour::Count; ++k) {
        if (!(present & (1u << k)))
            continue;
        if (source.template neighbourT<float, border>(k, o, flags) == code(p.x + kNeighbourDx[k], p.y + kNeighbourDy[k]))
            bits |= 1u << k;
        else
            bits |= kWrongValue;
    }
    return bits;
}

/// Stores a probe's bits, marking a second visit.
void record(std::uint32_t& out, std::uint32_t bits)
{
    out = bits | kVisited | (out & kVisited ? kVisitedTwice : 0u);
}

/// Records the elements a walk hands it, in order.
class RecordingKernel : public SimplePointProcessingT<RecordingKernel> {
public:
    explicit RecordingKernel(const DataChannel* mask = nullptr)
    {
        if (mask)
            m_mask.emplace(mask);
    }

    void prepareForCheck(const PointT<int>& tile)
    {
        if (m_mask)
            m_mask->prepare(tile);
    }
    int checkTile(const PointT<int>&) const { return m_mask ? m_mask->checkTile() : 1; }
    bool isElementSelected(unsigned int o) const { return m_mask->isFree(o); }
    void prepareForProcessing(const PointT<int>&) {}
    void processPoint(unsigned int o) { visited.push_back(globalPosition(currentTile(), o)); }

    std::vector<PointT<int>> visited;

private:
    std::optional<MaskCheck> m_mask;
};

/// Reads every neighbour that the border rule lets it read from a channel
/// of code(x, y) and records, per element, which neighbours it saw with the
/// right value.
class NeighbourProbe : public PointProcessingWithNeighborsT<NeighbourProbe> {
public:
    NeighbourProbe(DataChannel* record, const DataChannel* source) : m_record(record), m_source(source) {}

    void prepareForProcessing(const PointT<int>& tile)
    {
        m_record.prepare(tile);
        m_source.prepare(tile);
    }

    template <bool border>
    void processPoint(unsigned int o, BorderFlags flags)
    {
        record(m_record.elementT<std::uint32_t>(o), neighbourBits<border>(*this, m_source, o, flags));
    }

private:
    RWDataChannelPositionHolder m_record;
    RODataChannelPosHolderWithNeighbors m_source;
};

/// The coarsening walk's view: for each coarse element, which neighbours
/// of its fine centre it saw with the right value.
class CoarseningProbe : public PointProcessingWithNeighborsT<CoarseningProbe>, public CoarseningNoT {
public:
    CoarseningProbe(DataChannel* coarse, const DataChannel* fine) : CoarseningNoT(coarse, fine) {}

    void prepareForCheck(const PointT<int>& tile) { m_fine.prepare(tile); }
    int checkTile(const PointT<int>&) const { return 2; }
    void prepareForProcessing(const PointT<int>& tile) { prepareCoarse(tile); }

    template <bool border>
    void processPoint(unsigned int o, BorderFlags flags)
    {
        record(m_coarse.elementT<std::uint32_t>(coarseOffset(o)), neighbourBits<border>(*this, m_fine, o, flags));
    }
};

/// The neighbours of (x, y) that lie inside `rect`.
std::uint32_t expectedNeighbours(const RectT<int>& rect, int x, int y)
{
    std::uint32_t bits = 0;
    for (int k = 0; k < Neighbour::Count; ++k)
        if (rect.contains(x + kNeighbourDx[k], y + kNeighbourDy[k]))
            bits |= 1u << k;
    return bits;
}

DataChannel codedChannel(const SizeT<int>& size)
{
    DataChannel channel(size, Type_float);
    paint<float>(channel, code);
    return channel;
}

TEST(PointProcessingTileWalk, VisitsEveryElementOfTheRectOnceTileByTileInRowOrder)
{
    const DataChannel channel(SizeT<int>(200, 140), Type_8bit);
    const RectT<int> rects[] = {
        channel.rect(),           // partial tiles at the right and bottom
        RectT<int>(10, 5, 150, 70), // starts and ends inside tiles
        RectT<int>(64, 0, 128, 3),  // one full-width piece, three rows
        RectT<int>(63, 63, 65, 65), // four tiles of one element each
    };
    for (const RectT<int>& rect : rects) {
        SCOPED_TRACE(testing::Message() << "rect " << rect.x0 << "," << rect.y0 << "," << rect.x1 << "," << rect.y1);
        std::vector<PointT<int>> expected;
        const RectT<int> tiles = TileGrid::ElementRect2Nodes(rect);
        for (int ty = tiles.y0; ty < tiles.y1; ++ty)
            for (int tx = tiles.x0; tx < tiles.x1; ++tx)
                for (RectT<int>::iterator it(TileGrid::Node2ElementRect(tx, ty) & rect); it; ++it)
                    expected.push_back(*it);

        BaseProgressData progress;
        RecordingKernel kernel;
        kernel.processRectImpl(rect, &progress);
        EXPECT_EQ(kernel.visited, expected);
        EXPECT_EQ(progress.current, tiles.width() * tiles.height());
    }
}

TEST(PointProcessingTileWalk, MaskTilesDecideBetweenAllElementsNoneAndTestedOnes)
{
    // Tile 0 single-valued 0: every element; tile 1 single-valued 5: none;
    // tile 2 mixed: only the elements that read 0.
    DataChannel mask(SizeT<int>(192, 10), Type_8bit);
    paint<unsigned char>(mask, [](int x, int y) { return x >= 128 ? (x + y) % 2 : (x < 64 ? 0 : 5); });
    mask.markMonotones(mask.rect());
    ASSERT_TRUE(mask.isTileMonotone(0));
    ASSERT_TRUE(mask.isTileMonotone(1));
    ASSERT_FALSE(mask.isTileMonotone(2));

    BaseProgressData progress;
    RecordingKernel kernel(&mask);
    kernel.processRectImpl(mask.rect(), &progress);

    std::vector<PointT<int>> expected;
    for (RectT<int>::iterator it(RectT<int>(0, 0, 64, 10)); it; ++it)
        expected.push_back(*it);
    for (RectT<int>::iterator it(RectT<int>(128, 0, 192, 10)); it; ++it)
        if ((it.x() + it.y()) % 2 == 0)
            expected.push_back(*it);
    EXPECT_EQ(kernel.visited, expected);
    EXPECT_EQ(progress.current, 3) << "a skipped tile still counts its step";
}

TEST(PointProcessingTileWalk, CancelStopsAfterTheCurrentTileAndNullProgressCompletes)
{
    const DataChannel channel(SizeT<int>(192, 128), Type_8bit);
    CancelAtStep progress(2);
    RecordingKernel cancelled;
    cancelled.processRectImpl(channel.rect(), &progress);
    EXPECT_EQ(progress.current, 2);
    ASSERT_EQ(cancelled.visited.size(), 2u * 4096u) << "two whole tiles, nothing of the rest";
    EXPECT_EQ(cancelled.visited.back(), PointT<int>(127, 63));

    RecordingKernel complete;
    complete.processRectImpl(channel.rect(), nullptr);
    EXPECT_EQ(complete.visited.size(), 6u * 4096u);
}

TEST(PointProcessingNeighbourWalk, ReadsNeighboursAcrossTileEdgesAndLeavesOutThoseOutsideTheRect)
{
    struct Case {
        const char* name;
        SizeT<int> size;
        RectT<int> rect;
    };
    const Case cases[] = {
        {"whole channel, partial edge tiles", {150, 140}, {0, 0, 150, 140}},
        {"last pieces one element wide and high", {129, 65}, {0, 0, 129, 65}},
        {"tile-aligned channel", {128, 128}, {0, 0, 128, 128}},
        {"rect inside the channel", {200, 200}, {10, 63, 130, 129}},
        {"one element wide across tiles", {130, 130}, {64, 0, 65, 130}},
        {"one row high across tiles", {130, 130}, {0, 63, 130, 64}},
        {"single element", {1, 1}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataChannel source = codedChannel(c.size);
        DataChannel record(c.size, 4);
        NeighbourProbe probe(&record, &source);
        probe.processRectImpl(c.rect, nullptr);

        int failures = 0;
        for (RectT<int>::iterator it(record.rect()); it && failures < 5; ++it) {
            const std::uint32_t got = at<std::uint32_t>(record, it.x(), it.y());
            const std::uint32_t expected =
                c.rect.contains(it.x(), it.y()) ? expectedNeighbours(c.rect, it.x(), it.y()) | kVisited : 0u;
            if (got != expected) {
                ADD_FAILURE() << "element " << it.x() << "," << it.y() << ": record " << std::hex << got
                              << ", expected " << expected;
                ++failures;
            }
        }
    }
}

TEST(PointProcessingCoarseningWalk, EachCoarseElementSeesItsFineBlockOnce)
{
    // Odd and even fine sizes; 130 × 131 spans two coarse tiles each way,
    // so fine tiles land in every quarter of a coarse tile.
    const SizeT<int> sizes[] = {{5, 5}, {6, 6}, {7, 4}, {130, 131}, {129, 128}, {256, 66}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << "fine " << size.width << "x" << size.height);
        const DataChannel fine = codedChannel(size);
        DataChannel coarse(SizeT<int>(size.width / 2, size.height / 2), 4);
        BaseProgressData progress;
        CoarseningProbe probe(&coarse, &fine);
        probe.processRectImpl(fine.rect(), &progress);

        int failures = 0;
        for (RectT<int>::iterator it(coarse.rect()); it && failures < 5; ++it) {
            const std::uint32_t got = at<std::uint32_t>(coarse, it.x(), it.y());
            const std::uint32_t expected = expectedNeighbours(fine.rect(), 2 * it.x() + 1, 2 * it.y() + 1) | kVisited;
            if (got != expected) {
                ADD_FAILURE() << "coarse " << it.x() << "," << it.y() << ": record " << std::hex << got
                              << ", expected " << expected;
                ++failures;
            }
        }
        // A tile without odd elements (a last column or row of one even
        // element) counts no step.
        const SizeT<int> grid = TileGrid::CalcGridSize(size);
        const int gw = grid.width - (size.width % 64 == 1 ? 1 : 0);
        const int gh = grid.height - (size.height % 64 == 1 ? 1 : 0);
        EXPECT_EQ(progress.current, gw * gh);
    }
}

TEST(PointProcessingCoarseningWalk, CancelStopsAfterTheCurrentTile)
{
    const DataChannel fine = codedChannel(SizeT<int>(256, 64));
    DataChannel coarse(SizeT<int>(128, 32), 4);
    CancelAtStep progress(1);
    CoarseningProbe probe(&coarse, &fine);
    probe.processRectImpl(fine.rect(), &progress);
    EXPECT_EQ(progress.current, 1);
    EXPECT_NE(at<std::uint32_t>(coarse, 31, 31), 0u);
    EXPECT_EQ(at<std::uint32_t>(coarse, 32, 0), 0u);
}

} // namespace
