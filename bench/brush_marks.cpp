// Pencil marks on a 4000 x 3000 photo against the bare storage round trip
// of the same boxes (read into the scratch buffer, write back, single-value
// tiles marked, views notified): the ratio is what painting the pixels adds.
// A long diagonal stroke, drawn in pieces, is set against one round trip
// over its whole bounding box, the least that drawing it in one piece costs.

#include "BenchTiming.h"

#include "core/Channel.h"
#include "core/ChannelSet.h"
#include "core/InterleavedAccess.h"
#include "core/MarkMonotones.h"
#include "drawing/BrushMarkGeometry.h"
#include "drawing/DataUtils.h"

#include <cmath>
#include <vector>

using namespace Tavil::DataStorage;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void loadPhoto(DataUtils& data)
{
    data.source = DataPyramid(ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue), Type_8bit, {kWidth, kHeight},
                              DataPyramid::ProfilePtr());
    data.initStroke(false);
}

/// A wavy brush gesture: short segments, as mouse moves deliver them.
std::vector<PointT<float>> gesture()
{
    std::vector<PointT<float>> points;
    for (int i = 0; i <= 3000; ++i) {
        const float t = static_cast<float>(i);
        points.emplace_back(200.0f + t * 1.2f, 1500.0f + 900.0f * std::sin(t * 0.004f));
    }
    return points;
}

/// Reads and writes `box` as a mark would, without painting a pixel.
void roundTrip(DataUtils& data, const RectT<int>& box)
{
    const RectT<int> area = box & data.strokes.rect();
    if (area.isEmpty())
        return;
    if (data.markBuffer.width() < area.width() || data.markBuffer.height() < area.height())
        data.markBuffer.Resize(area.size());
    const auto stride = static_cast<unsigned>(data.markBuffer.width());
    getData(data.strokes.channelReadOnly(area, Channel_Indexed), area, data.markBuffer.data(), stride);
    setData(data.strokes.channelReadWrite(area, Channel_Indexed), area, data.markBuffer.data(), stride);
    markMonotones(data.strokes, area);
    data.strokes.NotifyChanges();
}

} // namespace

int main()
{
    DataUtils data;
    loadPhoto(data);
    const std::vector<PointT<float>> path = gesture();
    constexpr float kRadius = 15.0f;
    constexpr int kRuns = 5;

    // Each run erases first, so that every run paints the same pixels.
    auto paintGesture = [&](int value) {
        data.markValue = value;
        for (std::size_t i = 1; i < path.size(); ++i)
            data.MarkStroke(path[i - 1], path[i], kRadius);
    };
    const double strokes = Bench::bestMilliseconds(kRuns, [&] {
        paintGesture(0);
        paintGesture(1);
    });
    const double strokeTrips = Bench::bestMilliseconds(kRuns, [&] {
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 1; i < path.size(); ++i)
                roundTrip(data, BrushMarks::strokeBox(path[i - 1], path[i], kRadius));
    });
    Bench::report("gesture, 2 x 3000 strokes, radius 15", strokes, "storage round trip", strokeTrips);

    const double discs = Bench::bestMilliseconds(kRuns, [&] {
        for (int value : {0, 2})
            for (const PointT<float>& p : path) {
                data.markValue = value;
                data.MarkCircle(p, kRadius);
            }
    });
    const double discTrips = Bench::bestMilliseconds(kRuns, [&] {
        for (int pass = 0; pass < 2; ++pass)
            for (const PointT<float>& p : path)
                roundTrip(data, BrushMarks::circleBox(p, kRadius));
    });
    Bench::report("discs, 2 x 3001, radius 15", discs, "storage round trip", discTrips);

    const PointT<float> corner0(10.0f, 10.0f), corner1(kWidth - 10.0f, kHeight - 10.0f);
    const double diagonal = Bench::bestMilliseconds(kRuns, [&] {
        data.markValue = 0;
        data.MarkStroke(corner0, corner1, 3.0f);
        data.markValue = 2;
        data.MarkStroke(corner0, corner1, 3.0f);
    });
    const double wholeBox = Bench::bestMilliseconds(kRuns, [&] {
        const RectT<int> box = BrushMarks::strokeBox(corner0, corner1, 3.0f);
        roundTrip(data, box);
        roundTrip(data, box);
    });
    Bench::report("diagonal stroke in pieces, radius 3", diagonal, "one round trip of its box", wholeBox);
    return 0;
}
