// The tile-wise drivers, run with a probe operation that records the calls.

#include "PixelOpsTestSupport.h"

#include "pixelops/DataProcessing.h"
#include "pixelops/TileDriver.h"

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

#include <climits>

using namespace PixelOpsTest;
using Tavil::DataStorage::DataProcessing;
using Tavil::DataStorage::TileDriver::kMaxPieces;
using Tavil::DataStorage::TileDriver::partitionByTiles;

namespace {

/// result(x, y) should be 1 + Σ argument samples at (x − ax, y − ay).
void expectSumOfShifted(const DataChannel& result, const RectT<int>& area,
                        const std::vector<std::pair<PointT<int>, int>>& argsAndSeeds)
{
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            // The sum starts at 1 for the one the probe adds, and the cast wraps it modulo 256 as
            // the 8-bit samples do: 1 + 200 + 100 = 301 is expected as 45.
            unsigned sum = 1;
            for (const auto& [p, seed] : argsAndSeeds)
                sum += pattern(x - p.x, y - p.y, seed);
            ASSERT_EQ(at<std::uint8_t>(result, x, y), std::uint8_t(sum)) << x << "," << y;
        }
}

} // namespace

TEST(TileDriver, OffsetArgumentCutsATileIntoFourPiecesInRowMajorOrder)
{
    auto source = patternChannel(256, 256);
    // The result starts at 9 so that a write outside the target area shows up in the two neighbour
    // checks at the end.
    auto result = makeChannel<std::uint8_t>(256, 256, -1, [](int, int) { return 9; });
    ProbeOperation op(1);
    DataProcessingResult target(result.get(), RectT<int>(64, 64, 128, 128));
    DataProcessing(op, target, arg(*source, 10, 20));

    // The argument's tile borders lie at 64 + 10 = 74 and 64 + 20 = 84 in result coordinates. They
    // cut the tile from 64 to 128 into widths 10 and 54 and heights 20 and 44.
    const std::vector<SizeT<int>> expected = {{10, 20}, {54, 20}, {10, 44}, {54, 44}};
    EXPECT_EQ(op.doSizes(), expected);
    expectSumOfShifted(*result, RectT<int>(64, 64, 128, 128), {{{10, 20}, 0}});
    EXPECT_EQ(at<std::uint8_t>(*result, 63, 64), 9);
    EXPECT_EQ(at<std::uint8_t>(*result, 128, 127), 9);
}

TEST(TileDriver, CallsTypesFirstThenForceOnceThenOnePieceStepAtATime)
{
    auto a = patternChannel(64, 64);
    auto result = makeChannel<std::uint8_t>(64, 64, -1, [](int, int) { return 0; });
    ProbeOperation op(2);
    DataProcessingResult target(result.get());
    DataProcessing(op, target, arg(*a), arg(*a));
    std::string kinds;
    // A type query is written as its slot digit and other calls as their own letter, which makes
    // the whole call order one comparable string.
    for (const ProbeCall& c : op.calls)
        kinds += c.kind == 'T' ? char('0' + c.slot) : c.kind;
    // Slot 3 is the check that the operation takes no more than two arguments.
    EXPECT_EQ(kinds, "0123FD");
}

TEST(TileDriver, AlignedArgumentsIncludingNegativeOffsetsGiveOneRunPerTile)
{
    auto a = patternChannel(256, 320, 3);
    auto b = patternChannel(200, 200, 5);
    auto result = makeChannel<std::uint8_t>(192, 192, -1, [](int, int) { return 0; });
    ProbeOperation op(2);
    DataProcessingResult target(result.get());
    // Offsets 64 and -128 are multiples of the tile size 64, so the argument's tile borders fall
    // on those of the result and no tile is cut.
    DataProcessing(op, target, arg(*a, 64, -128), arg(*b));

    // Valid area: x from 64 (a starts there) to 192, y from 0 to 192.
    const std::vector<SizeT<int>> sizes = op.doSizes();
    // Two tile columns and three tile rows lie in the valid area, hence six.
    ASSERT_EQ(sizes.size(), 6u);
    // Uncut tiles are handed over as one run of 64 * 64 = 4096 samples instead of 64 rows.
    for (const SizeT<int>& s : sizes)
        EXPECT_EQ(s, SizeT<int>(64 * 64, 1));
    expectSumOfShifted(*result, RectT<int>(64, 0, 192, 192), {{{64, -128}, 3}, {{0, 0}, 5}});
    EXPECT_EQ(at<std::uint8_t>(*result, 63, 10), 0);
}

TEST(TileDriver, UnalignedArgumentsGiveAtMostNPlusOneSquaredPiecesAndExactSamples)
{
    struct Case {
        std::vector<PointT<int>> positions;
        int maxPieces;
    };
    // With n arguments each axis of a tile is cut at most n times, giving (n + 1)² pieces: 9 for
    // two arguments, 36 for five. The offset -64 * 3 + 5 = -187 still leaves the 400-wide source
    // covering the area, up to column 213.
    const Case cases[] = {
        {{{10, 20}, {-30, 5}}, 9},
        {{{1, 2}, {-3, 40}, {17, -63}, {-64 * 3 + 5, 33}, {50, 50}}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positions.size());
        std::vector<SmartPtr<DataChannel>> channels;
        std::vector<DataProcessingArgument> args;
        std::vector<std::pair<PointT<int>, int>> expected;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            channels.push_back(patternChannel(400, 400, int(i) * 11));
            args.push_back(arg(*channels.back(), c.positions[i].x, c.positions[i].y));
            expected.push_back({c.positions[i], int(i) * 11});
        }
        auto result = makeChannel<std::uint8_t>(256, 256, -1, [](int, int) { return 0; });
        ProbeOperation op(int(args.size()));
        DataProcessingResult target(result.get(), RectT<int>(64, 64, 192, 192));
        // DataProcessing takes its arguments one by one, so the count picks the call. Only two and
        // five are handled; a case with another count needs its own branch.
        if (args.size() == 2)
            DataProcessing(op, target, args[0], args[1]);
        else
            DataProcessing(op, target, args[0], args[1], args[2], args[3], args[4]);
        // The region spans 2 × 2 result tiles. At most four times the per-tile bound may occur,
        // and more than four shows that tiles really were cut.
        EXPECT_LE(int(op.doSizes().size()), 4 * c.maxPieces);
        EXPECT_GT(int(op.doSizes().size()), 4);
        expectSumOfShifted(*result, RectT<int>(64, 64, 192, 192), expected);
    }
}

TEST(TileDriver, PartitionCoversTheAreaWithPiecesInsideOneTileOfEveryArgument)
{
    // The sets include negative offsets and offsets near both ends of int, where plain int
    // arithmetic on the positions can overflow.
    const std::vector<std::vector<PointT<int>>> positionSets = {
        {{0, 0}},
        {{10, 20}},
        {{-1, -1}, {63, 1}},
        {{INT_MAX - 5, INT_MIN + 3}, {-70, 130}},
        {{1, 2}, {3, 4}, {5, 6}, {-7, -8}, {9, -10}},
    };
    // The area is 61 × 61 and lies within one result tile: x from 67 to 128, y from 128 to 189.
    const RectT<int> area(64 + 3, 128, 128, 128 + 61);
    for (const auto& positions : positionSets) {
        SCOPED_TRACE(positions.size());
        RectT<int> pieces[kMaxPieces];
        const int made = partitionByTiles(area, positions.data(), int(positions.size()), pieces);
        ASSERT_GE(made, 1);
        ASSERT_LE(made, int((positions.size() + 1) * (positions.size() + 1)));
        long covered = 0;
        for (int i = 0; i < made; ++i) {
            const RectT<int>& p = pieces[i];
            ASSERT_FALSE(p.isEmpty());
            ASSERT_TRUE(area.contains(p));
            covered += long(p.width()) * p.height();
            for (const PointT<int>& pos : positions) {
                // First and last sample of the piece lie in the same argument tile.
                const long long fx = (long long)p.x0 - pos.x, lx = (long long)p.x1 - 1 - pos.x;
                const long long fy = (long long)p.y0 - pos.y, ly = (long long)p.y1 - 1 - pos.y;
                // Rounds down rather than toward zero: -1 gives (-1 - 63) / 64 = -1, so it belongs
                // to a different tile than 0. Plain division would put both in tile 0.
                auto tileOf = [](long long v) { return v >= 0 ? v / 64 : (v - 63) / 64; };
                EXPECT_EQ(tileOf(fx), tileOf(lx));
                EXPECT_EQ(tileOf(fy), tileOf(ly));
            }
            if (i > 0) {
                const RectT<int>& q = pieces[i - 1];
                EXPECT_TRUE(p.y0 > q.y0 || (p.y0 == q.y0 && p.x0 > q.x0)) << "row-major order";
            }
        }
        // Each piece is inside the area, so a gap lowers the total and an overlap raises it.
        EXPECT_EQ(covered, long(area.width()) * area.height());
    }
}

TEST(TileDriver, SingleValuedArgumentsOnAWholeTileGiveASharedSingleValuedTile)
{
    auto a = makeChannel<std::uint8_t>(128, 100, -1, [](int, int) { return 7; });
    a->tileFill(0, "\x07");
    auto b = makeChannel<std::uint8_t>(128, 100, -1, [](int, int) { return 0; });
    b->tileFill(0, "\x05");
    auto result = makeChannel<std::uint8_t>(128, 100, -1, [](int x, int y) { return x + y; });
    ProbeOperation op(2);
    // -1 asks for one value computed once for the tile, 0 for a normal run. The vector counts
    // arguments from 0, whereas a positive answer names them from 1.
    op.answer = [](const std::vector<bool>& single) { return single[0] && single[1] ? -1 : 0; };
    DataProcessingResult target(result.get(), RectT<int>(0, 0, 128, 100));
    DataProcessing(op, target, arg(*a), arg(*b));

    // Tile 0 (whole): one 1 × 1 Do and a shared single-valued tile.
    EXPECT_TRUE(result->isTileMonotone(0));
    EXPECT_EQ(at<std::uint8_t>(*result, 5, 5), 13);
    // Tile 1 is not monotone in the arguments (written samples): computed.
    EXPECT_EQ(at<std::uint8_t>(*result, 70, 5), 8);
    EXPECT_EQ(op.doSizes().front(), SizeT<int>(1, 1));
}

TEST(TileDriver, SingleValuedArgumentOnPartOfATileIsFilledSampleBySample)
{
    auto a = makeChannel<std::uint8_t>(64, 64, -1, [](int, int) { return 0; });
    a->tileFill(0, "\x21");
    auto result = makeChannel<std::uint8_t>(64, 64, -1, [](int, int) { return 200; });
    ProbeOperation op(1);
    op.answer = [](const std::vector<bool>& single) { return single[0] ? -1 : 0; };
    // The region covers just 10 × 20 samples of the tile, so the result can't take a shared
    // single-valued tile without losing the 200s around it.
    DataProcessingResult target(result.get(), RectT<int>(10, 10, 20, 30));
    DataProcessing(op, target, arg(*a));
    EXPECT_FALSE(result->isTileMonotone(0));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(at<std::uint8_t>(*result, x, y), RectT<int>(10, 10, 20, 30).contains(x, y) ? 0x22 : 200);
}

TEST(TileDriver, AnswerNamingAnArgumentSharesItsTileOrConvertsIt)
{
    auto a = patternChannel(64, 64);
    auto same = patternChannel(64, 64, 9);
    auto words = makeChannel<std::uint16_t>(64, 64, -2, [](int x, int y) { const int p = pattern(x, y, 4);
        // The added 3 must vanish in integer division: p = 10 gives 2573, and 2573 / 257 = 10. It
        // is left out at 255, as 257 * 255 = 65535 is already the 16-bit maximum.
        return 257 * p + (p < 255 ? 3 : 0); // ÷ 257 drops the 3
    });
    auto result = makeChannel<std::uint8_t>(64, 64, -1, [](int, int) { return 0; });
    {
        ProbeOperation op(2);
        op.force = true;
        op.answer = [](const std::vector<bool>&) { return 2; };
        DataProcessingResult target(result.get());
        DataProcessing(op, target, arg(*a), arg(*same));
        EXPECT_EQ(result->tile(0), same->tile(0)) << "a whole tile of the same type is shared";
        EXPECT_EQ(op.count('D'), 0);
    }
    {
        ProbeOperation op(2);
        // Slot 2 must be declared 16-bit, or the driver's type check would refuse the run and
        // leave the result at 0.
        op.types()[2] = -2;
        op.force = true;
        op.answer = [](const std::vector<bool>&) { return 2; };
        DataProcessingResult target(result.get());
        DataProcessing(op, target, arg(*a), arg(*words));
        // An 8-bit result can't share a 16-bit tile, so the samples are converted into a tile of
        // its own.
        EXPECT_NE(result->tile(0), words->tile(0));
        for (int y = 0; y < 64; y += 7)
            for (int x = 0; x < 64; x += 5)
                ASSERT_EQ(at<std::uint8_t>(*result, x, y), pattern(x, y, 4)) << "16-bit values divided by 257";
    }
}

TEST(TileDriver, InPlaceAnswerOneLeavesTheTileUntouchedAndUncopied)
{
    auto result = patternChannel(64, 64);
    DataChannel sharer(*result); // shares tile 0: a write would copy it
    auto other = patternChannel(64, 64, 1);
    const auto* before = result->tile(0);
    ProbeOperation op(2);
    op.force = true;
    // Answer 1 names the first argument, which is the result itself at the same position, so its
    // samples are already in place.
    op.answer = [](const std::vector<bool>&) { return 1; };
    for (const RectT<int>& area : {RectT<int>(0, 0, 64, 64), RectT<int>(5, 6, 30, 40)}) {
        DataProcessingResult target(result.get(), area);
        DataProcessing(op, target, arg(*result), arg(*other));
    }
    EXPECT_EQ(result->tile(0), before);
    EXPECT_EQ(sharer.tile(0), before);
    EXPECT_EQ(op.count('D'), 0);
}

TEST(TileDriver, InPlaceRunComputesFromTheOldSamples)
{
    auto result = patternChannel(130, 70);
    auto b = patternChannel(130, 70, 2);
    ProbeOperation op(2);
    DataProcessingResult target(result.get());
    DataProcessing(op, target, arg(*result), arg(*b));
    // The old samples are gone by now, so they are recomputed from the pattern with seed 0.
    // Reading an already written sample would add the 1 and b's value twice.
    expectSumOfShifted(*result, result->rect(), {{{0, 0}, 0}, {{0, 0}, 2}});
}

TEST(TileDriver, FillsTheUncoveredPartOfTheRegionOnlyWhenAsked)
{
    auto half = patternChannel(50, 100);
    ProbeOperation op(1);
    op.types()[0] = -2;
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill);
        auto result = makeChannel<std::uint16_t>(100, 100, -2, [](int, int) { return 7; });
        // The probe writes 8-bit sums: a 16-bit result just needs the right halves.
        DataProcessingResult target(result.get(), RectT<int>(0, 0, 150, 100));
        target.fillOutside = fill;
        // fillValue is given on the 8-bit scale and widened for a 16-bit result: 255 * 257 =
        // 65535.
        target.fillValue = 255;
        DataProcessing(op, target, arg(*half));
        EXPECT_EQ(at<std::uint16_t>(*result, 60, 50), fill ? 65535 : 7);
        EXPECT_EQ(at<std::uint16_t>(*result, 99, 99), fill ? 65535 : 7);
        EXPECT_NE(at<std::uint16_t>(*result, 10, 10), 7) << "the covered half is computed";
    }
}

TEST(TileDriver, RegionPastTheResultEdgeComputesTheInsideAndFillsNothing)
{
    auto a = patternChannel(300, 300);
    auto result = makeChannel<std::uint8_t>(100, 100, -1, [](int, int) { return 7; });
    ProbeOperation op(1);
    // Clipping to the result leaves 0 to 100 on both axes. The argument covers all of that, so
    // although filling is on, no sample is left for it.
    DataProcessingResult target(result.get(), RectT<int>(-20, -20, 150, 150));
    target.fillOutside = true;
    target.fillValue = 99;
    DataProcessing(op, target, arg(*a));
    expectSumOfShifted(*result, result->rect(), {{{0, 0}, 0}});
}

TEST(TileDriver, ProgressCountsTilesAndCancelStopsAfterTheFinishedTile)
{
    auto a = patternChannel(128, 64);
    {
        auto result = makeChannel<std::uint8_t>(128, 128, -1, [](int, int) { return 0; });
        auto square = patternChannel(100, 100);
        BaseProgressData progress;
        ProbeOperation op(1);
        // A 100 × 100 region touches 2 × 2 tiles; partly covered tiles count as whole ones in the
        // progress.
        DataProcessingResult target(result.get(), RectT<int>(0, 0, 100, 100));
        DataProcessing(op, target, arg(*square), &progress);
        EXPECT_EQ(progress.total.load(), 4);
        EXPECT_EQ(progress.current.load(), 4);
    }
    // One pass cancels before the run and the other inside the first Do. Both expect one finished
    // tile, so a cancel takes effect after a tile is done, not before the first.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        auto result = makeChannel<std::uint8_t>(128, 64, -1, [](int, int) { return 0; });
        BaseProgressData progress;
        if (before)
            progress.cancel();
        ProbeOperation op(1);
        op.onDo = [&] { progress.cancel(); };
        DataProcessingResult target(result.get());
        target.fillOutside = true;
        DataProcessing(op, target, arg(*a), &progress);
        EXPECT_EQ(progress.current.load(), 1);
        EXPECT_EQ(at<std::uint8_t>(*result, 10, 10), std::uint8_t(1 + pattern(10, 10)));
        EXPECT_EQ(at<std::uint8_t>(*result, 70, 10), 0) << "the second tile is not computed";
    }
}

TEST(TileDriver, RefusedRunsWriteOneCriticalLineAndChangeNothing)
{
    auto bytes = patternChannel(64, 64);
    struct Case {
        const char* name;
        int arity;      // of the operation
        int slot0Type;  // the operation's result type
        bool nullArgument;
        bool nullResult;
        const char* line;
    };
    // The result channel is 16-bit (-2). Only the first row declares a different result type; the
    // others match it so that their own error is the one reported. An argument that isn't passed
    // counts as type 0.
    const Case cases[] = {
        {"result type", 1, -1, false, false, "Different type of argument0 ( DataChannel: -2, Function: -1 )\n"},
        {"argument type", 1, -2, false, false, "Different type of argument1 ( DataChannel: -1, Function: -2 )\n"},
        {"fewer arguments than the operation", 2, -2, false, false,
         "Different type of argument2 ( DataChannel: 0, Function: -1 )\n"},
        {"null argument", 1, -2, true, false, "Missing channel of argument1\n"},
        {"null result", 1, -2, false, true, "Missing channel of argument0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = makeChannel<std::uint16_t>(64, 64, -2, [](int, int) { return 5; });
        const auto* before = result->tile(0);
        ProbeOperation op(c.arity);
        op.types()[0] = c.slot0Type;
        // The change is keyed on the case's name, so renaming that row would quietly drop it.
        if (std::string(c.name) == "argument type")
            op.types()[1] = -2;
        BaseProgressData progress;
        progress.total = 77;
        TestSupport::CriticalLog capture;
        DataProcessingResult target(c.nullResult ? nullptr : result.get(), RectT<int>(0, 0, 64, 64));
        DataProcessingArgument a = arg(*bytes);
        if (c.nullArgument)
            a.channel = nullptr;
        DataProcessing(op, target, a, &progress);
        EXPECT_EQ(capture.lines(), QStringList{QString::fromLatin1(c.line)});
        EXPECT_EQ(op.count('D') + op.count('H') + op.count('F'), 0);
        EXPECT_EQ(result->tile(0), before);
        EXPECT_EQ(progress.total.load(), 77);
    }
}

TEST(TileDriver, EmptyOrUnreachableAreasRunNothing)
{
    struct Case {
        const char* name;
        RectT<int> region;
        PointT<int> position;
        SizeT<int> argumentSize;
        SizeT<int> resultSize;
    };
    // INT_MAX - 10 plus the width 64 overflows an int; a wrapped right edge must not make the
    // argument look reachable. INT_MIN puts the right edge at INT_MIN + 64, far left of the
    // region.
    const Case cases[] = {
        {"empty region", RectT<int>(5, 5, 5, 50), {0, 0}, {64, 64}, {64, 64}},
        {"region outside the result", RectT<int>(-50, 0, -1, 64), {0, 0}, {64, 64}, {64, 64}},
        {"argument near INT_MAX", RectT<int>(0, 0, 64, 64), {INT_MAX - 10, 0}, {64, 64}, {64, 64}},
        {"argument near INT_MIN", RectT<int>(0, 0, 64, 64), {INT_MIN, INT_MIN + 5}, {64, 64}, {64, 64}},
        {"empty argument", RectT<int>(0, 0, 64, 64), {0, 0}, {0, 0}, {64, 64}},
        {"empty result", RectT<int>(0, 0, 64, 64), {0, 0}, {64, 64}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = patternChannel(c.argumentSize.width, c.argumentSize.height);
        auto result = makeChannel<std::uint8_t>(c.resultSize.width, c.resultSize.height, -1, [](int, int) { return 3; });
        ProbeOperation op(1);
        BaseProgressData progress;
        progress.total = 77;
        DataProcessingResult target(result.get(), c.region);
        // Filling is on, yet sample (0, 0) must stay 3: when no argument sample meets the region,
        // the run ends without filling.
        target.fillOutside = true;
        target.fillValue = 9;
        DataProcessing(op, target, arg(*a, c.position.x, c.position.y), &progress);
        EXPECT_EQ(op.count('D') + op.count('H'), 0);
        EXPECT_EQ(progress.total.load(), 77);
        if (!result->size().isEmpty()) {
            EXPECT_EQ(at<std::uint8_t>(*result, 0, 0), 3);
        }
    }
}

TEST(TileDriver, OneByOneChannelsAtAFarOffsetComputeTheirOneSample)
{
    auto a = makeChannel<std::uint8_t>(1, 1, -1, [](int, int) { return 40; });
    auto result = SmartPtr<DataChannel>(new DataChannel(SizeT<int>(3000, 3000), -1));
    ProbeOperation op(1);
    DataProcessingResult target(result.get());
    // The argument's only sample lands on the last result sample, the one place where both
    // overlap. The other tiles must cause no Do.
    DataProcessing(op, target, arg(*a, 2999, 2999));
    EXPECT_EQ(at<std::uint8_t>(*result, 2999, 2999), 41);
    EXPECT_EQ(op.doSizes(), std::vector<SizeT<int>>{SizeT<int>(1, 1)});
}

TEST(DataProcessingResult, ConstructorsCopyTheRegionAndLeaveTheFillOff)
{
    DataChannel channel(SizeT<int>(70, 30), -1);
    Tavil::Detail::tRegion<int> region(RectT<int>(1, 2, 3, 4));
    const DataProcessingResult fromRect(&channel, RectT<int>(5, 6, 7, 8));
    const DataProcessingResult fromRegion(&channel, region);
    const DataProcessingResult whole(&channel);
    // Including another rectangle after construction shows whether fromRegion holds its own copy;
    // its bounds must stay (1, 2, 3, 4).
    region.Include(RectT<int>(10, 10, 20, 20));
    EXPECT_EQ(fromRect.region.BoundsBox(), RectT<int>(5, 6, 7, 8));
    EXPECT_EQ(fromRegion.region.BoundsBox(), RectT<int>(1, 2, 3, 4));
    EXPECT_EQ(whole.region.BoundsBox(), RectT<int>(0, 0, 70, 30));
    for (const DataProcessingResult* r : {&fromRect, &fromRegion, &whole}) {
        EXPECT_FALSE(r->fillOutside);
        EXPECT_EQ(r->fillValue, 0);
    }
}

TEST(TileDriver, SingleValuedTilesDerivedFromTheTileIndexGiveEachTileItsOwnValue)
{
    // Runs of equal values share one record; a change of value must not
    // reuse the previous tile's record.
    auto valueOf = [](int i) { return std::uint8_t(i / 3 * 10 + 1); };
    SmartPtr<DataChannel> a(new DataChannel(SizeT<int>(640, 192), -1));
    SmartPtr<DataChannel> b(new DataChannel(SizeT<int>(640, 192), -1));
    for (int i = 0; i < a->tileCount(); ++i) {
        // i / 3 * 10 + 1 gives runs of three: tiles 0 to 2 hold 1, tiles 3 to 5 hold 11. The last
        // of the 30 tiles holds 91, so adding 6 never wraps.
        const std::uint8_t v = valueOf(i), w = 5;
        a->tileFill(i, &v);
        b->tileFill(i, &w);
    }
    auto result = patternChannel(640, 192);
    ProbeOperation op(2);
    op.answer = [](const std::vector<bool>& single) { return single[0] && single[1] ? -1 : 0; };
    DataProcessingResult target(result.get());
    DataProcessing(op, target, arg(*a), arg(*b));
    for (int i = 0; i < result->tileCount(); ++i) {
        ASSERT_TRUE(result->isTileMonotone(i)) << i;
        // The channel is ten tiles wide, so i splits into column i % 10 and row i / 10; 3 and 5
        // pick a sample inside the tile.
        const PointT<int> p((i % 10) * 64 + 3, (i / 10) * 64 + 5);
        ASSERT_EQ(at<std::uint8_t>(*result, p.x, p.y), std::uint8_t(valueOf(i) + 6)) << i;
    }
    EXPECT_EQ(op.count('D'), result->tileCount()) << "one element per tile";
}

TEST(TileDriver, ArgumentTilesSharingOneVaryingRecordAreReadAtEveryIndex)
{
    // Every tile of `shared` is the same record; the result's tiles differ
    // through the second argument, which has its own tiles.
    auto shared = patternChannel(256, 64, 7);
    // Tiles 1 to 3 are replaced by tile 0, so the samples of shared repeat every 64 columns.
    for (int i = 1; i < shared->tileCount(); ++i)
        shared->tileCopy(i, *shared, 0);
    auto b = patternChannel(256, 64, 3);
    auto result = SmartPtr<DataChannel>(new DataChannel(SizeT<int>(256, 64), -1));
    ProbeOperation op(2);
    DataProcessingResult target(result.get());
    DataProcessing(op, target, arg(*shared), arg(*b));
    // x % 64 reads shared as a copy of tile 0, while b uses the full x. A tile skipped because its
    // first argument hadn't changed would lack b's own samples.
    for (int y = 0; y < 64; y += 9)
        for (int x = 0; x < 256; x += 5)
            ASSERT_EQ(at<std::uint8_t>(*result, x, y), std::uint8_t(1 + pattern(x % 64, y, 7) + pattern(x, y, 3)));
}

TEST(TileDriver, InPlaceRunOverSingleValuedTilesOfOneRecord)
{
    // The result is the first argument and all its tiles share one record:
    // every tile must be read as it was, not as the run left the previous one.
    SmartPtr<DataChannel> result(new DataChannel(SizeT<int>(320, 64), -1));
    const std::uint8_t forty = 40;
    result->fillRect(result->rect(), &forty);
    auto b = patternChannel(320, 64, 2);
    ProbeOperation op(2);
    DataProcessingResult target(result.get());
    DataProcessing(op, target, arg(*result), arg(*b));
    // 41 is the old 40 plus the probe's 1. Writing into the common record would make later tiles
    // start from already changed samples. Steps of 7 along row 11 visit all five tiles.
    for (int x = 0; x < 320; x += 7)
        ASSERT_EQ(at<std::uint8_t>(*result, x, 11), std::uint8_t(41 + pattern(x, 11, 2))) << x;
}
