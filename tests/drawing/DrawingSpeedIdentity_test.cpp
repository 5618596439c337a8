// The default drawing of a real photo keeps its bytes through every speed-up
// of the tone pre-stage and the stroke placement: one thread and many give
// the same drawing, and the hashes pin what the plain sequential code drew.
// A photo has what generated pictures lack: long chains of strokes in the
// same few blocks, strokes cut at the borders, origins tested again and
// again, colours everywhere.

#include "drawing/FilterOptions.h"
#include "drawing/LumbraFilter.h"
#include "tests/drawing/TestPictures.h"

#include <QImage>

#include <gtest/gtest.h>

#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#include <tbb/info.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using Tavil::Detail::RectT;

namespace {

using Bytes = std::vector<unsigned char>;

// A part of a photo (sky, roofs, a street, the picture's borders), RGBA.
QImage photoPart()
{
    const QImage photo(QStringLiteral("../shared/photos/street.jpg"));
    if (photo.isNull())
        return photo;
    return photo.copy(100, 60, 420, 300).convertToFormat(QImage::Format_RGBA8888);
}

Bytes draw(const QImage& photo, bool colourStrokes, int threads)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    LumbraFilter f;
    f.recalcSize(1.0f, RectT<int>(0, 0, photo.width(), photo.height()));
    for (int y = 0; y < photo.height(); ++y)
        std::memcpy(f.input() + std::size_t(y) * photo.width() * 4, photo.constScanLine(y),
                    std::size_t(photo.width()) * 4);
    f.PreFilter(PreFilterOption(), nullptr);
    FilterOption o;
    o.colorStrokes = colourStrokes;
    f.FilterImage(o, nullptr, nullptr);
    return Bytes(f.output(), f.output() + std::size_t(photo.width()) * photo.height() * 4);
}

} // namespace

TEST(DrawingSpeedIdentityTest, DrawingOfAPhotoIsTheSequentialOneOnAnyNumberOfThreads)
{
    const QImage photo = photoPart();
    ASSERT_FALSE(photo.isNull()) << "cannot read ../shared/photos/street.jpg";
    // At least four threads even on a smaller machine, so that strokes
    // really are drawn side by side.
    const int many = std::max(4, tbb::info::default_concurrency());
    struct Case {
        bool colour;
        std::uint64_t hash;
    } const cases[] = {{false, 17346373830522126467ull}, {true, 6322984742523525317ull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour ? "colour strokes" : "grey strokes");
        const Bytes one = draw(photo, c.colour, 1);
        EXPECT_EQ(testpictures::fnv1a(one.data(), one.size()), c.hash);
        EXPECT_TRUE(draw(photo, c.colour, many) == one);
    }
}
