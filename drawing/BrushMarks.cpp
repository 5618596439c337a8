// DataUtils: writing pencil marks into the strokes pyramid.

#include "drawing/BrushMarkGeometry.h"
#include "drawing/DataUtils.h"

#include "core/Channel.h"
#include "core/InterleavedAccess.h"
#include "core/MarkMonotones.h"

using Tavil::MatrixDynamic;
using Tavil::DataStorage::Channel_Indexed;
using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::DataPyramid;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

// The part of a mark's box inside the marks; empty when there is nothing
// to mark into (no photo loaded yet).
RectT<int> markArea(const DataPyramid& strokes, const RectT<int>& box)
{
    if (strokes.levelCount() == 0 || !strokes.hasChannel(Channel_Indexed))
        return RectT<int>();
    return box & strokes.rect();
}

// Loads the marks under `area` into the scratch buffer, growing it when it
// is too small in either direction.
void readMarks(const DataPyramid& strokes, const RectT<int>& area, MatrixDynamic<unsigned char>& buffer)
{
    if (buffer.width() < area.width() || buffer.height() < area.height())
        buffer.Resize(area.size());
    const DataChannel& channel = strokes.channelReadOnly(area, Channel_Indexed);
    getData(channel, area, buffer.data(), static_cast<unsigned>(buffer.width()));
}

// Stores the buffer back, lets uniform tiles become shared single-value
// tiles again (an erased or filled area then costs no tile memory), and
// tells the views.
void writeMarks(DataPyramid& strokes, const RectT<int>& area, const MatrixDynamic<unsigned char>& buffer)
{
    DataChannel& channel = strokes.channelReadWrite(area, Channel_Indexed);
    setData(channel, area, buffer.data(), static_cast<unsigned>(buffer.width()));
    markMonotones(strokes, area);
    strokes.NotifyChanges();
}

} // namespace

void DataUtils::MarkCircle(const PointT<float>& centre, float radius)
{
    const RectT<int> box = BrushMarks::circleBox(centre, radius);
    const RectT<int> area = markArea(strokes, box);
    if (area.isEmpty())
        return;
    readMarks(strokes, area, markBuffer);
    BrushMarks::paintCircle(markBuffer, area, box, radius, markValue);
    writeMarks(strokes, area, markBuffer);
}

void DataUtils::MarkStroke(const PointT<float>& from, const PointT<float>& to, float radius)
{
    if (from == to)
        return;
    const RectT<int> box = BrushMarks::strokeBox(from, to, radius);
    const RectT<int> area = markArea(strokes, box);
    // A piece wholly outside the image marks nothing, however it is split;
    // leaving it at once keeps a wild pointer position from making millions
    // of pieces.
    if (area.isEmpty())
        return;
    if (BrushMarks::needsSplitting(from, to, radius)) {
        const PointT<float> middle((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f);
        MarkStroke(from, middle, radius);
        MarkStroke(middle, to, radius);
        return;
    }
    readMarks(strokes, area, markBuffer);
    BrushMarks::paintStroke(markBuffer, area, box, from, to, radius, markValue);
    writeMarks(strokes, area, markBuffer);
}
