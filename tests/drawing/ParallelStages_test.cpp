// Every stage that runs on all cores gives the bytes of one core, and those
// of the plain sequential order: each case runs once with one thread and
// once with all, on a picture large enough to be split into many blocks,
// and the hash pins what the sequential code computed.

#include "core/InterleavedAccess.h"
#include "drawing/DataUtils.h"
#include "drawing/GaussianBlur.h"
#include "drawing/ImageBlend.h"
#include "drawing/LumbraFilterThread.h"
#include "drawing/MotionBlur.h"
#include "drawing/RadialBlur.h"
#include "drawing/StrokeStage.h"
#include "drawing/Rgba8.h"
#include "drawing/SurfaceRelief.h"
#include "drawing/TextureGrowing.h"
#include "drawing/ToneStage.h"
#include "resample/ChannelBuffers.h"
#include "tests/drawing/TestPictures.h"

#include <QImage>

#include <gtest/gtest.h>

#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#include <tbb/info.h>
#pragma pop_macro("emit")

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::DataPyramid;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

using Bytes = std::vector<unsigned char>;

// Hashes the memory of the elements, not their values, so the element type must have no padding.
// Equal hashes of float data therefore stand for equal bits, not for nearly equal numbers.
template <class T>
std::uint64_t hashOf(const std::vector<T>& values)
{
    return testpictures::fnv1a(reinterpret_cast<const unsigned char*>(values.data()), values.size() * sizeof(T));
}

/// The bytes `compute` makes with one thread and with all of them.
struct Runs {
    Bytes one, all;
};

Runs oneAndAll(const std::function<Bytes()>& compute)
{
    Runs runs;
    {
        // The limit lasts as long as this object lives. TBB applies the smallest limit among the
        // live ones, so the block has to end before the second run; otherwise that run would be
        // held to one thread too.
        const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        runs.one = compute();
    }
    // At least four threads even on a smaller machine, so that blocks
    // really run side by side.
    const int threads = std::max(4, tbb::info::default_concurrency());
    const tbb::global_control many(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    runs.all = compute();
    return runs;
}

template <class T>
void append(Bytes& out, const std::vector<T>& values)
{
    // The old size is kept before the resize because it is where the new bytes start. The copy is
    // skipped for an empty vector, whose data pointer may be null.
    const std::size_t at = out.size(), bytes = values.size() * sizeof(T);
    out.resize(at + bytes);
    if (bytes > 0)
        std::memcpy(out.data() + at, values.data(), bytes);
}

Bytes toneMaps()
{
    const testpictures::Rgba photo = testpictures::syntheticPhoto(300, 420);
    const std::size_t n = std::size_t(photo.width) * std::size_t(photo.height);
    std::vector<float> tone(n), edges(n), activity(n);
    computeToneMaps(ToneMaps{photo.width, photo.height, photo.pixels.data(), tone.data(), edges.data(),
                             activity.data()},
                    PreFilterOption(), nullptr);
    // The floats go in as raw bytes, so a difference in the last bit of any of the three maps
    // changes the result. At 300 x 420 each map adds 126000 * 4 = 504000 bytes.
    Bytes out;
    append(out, tone);
    append(out, edges);
    append(out, activity);
    return out;
}

Bytes blurs()
{
    const testpictures::Rgba photo = testpictures::syntheticPhoto(333, 250);
    // The fourth channel is not selected. The output buffers start as zeros, so bytes that a blur
    // leaves alone are the same in both runs.
    const bool selected[4] = {true, true, true, false};
    std::vector<float> temp(std::size_t(photo.width) * std::size_t(photo.height));
    Bytes out;
    for (float sigma : {6.0f, 0.4f}) {  // the recursive and the classic form
        Bytes blurred(photo.pixels.size());
        Bluring_fast<unsigned char, unsigned char>(photo.width, photo.height, 4, selected, photo.pixels.data(),
                                                   blurred.data(), temp.data(), sigma);
        append(out, blurred);
    }
    return out;
}

Bytes motionAndRadialBlurs()
{
    const testpictures::Rgba photo = testpictures::syntheticPhoto(301, 217);
    Bytes out;
    // Each blur gets a fresh zeroed buffer, so nothing from the one before can leak into its
    // bytes. The success check runs inside compute and therefore applies to both thread counts.
    const auto run = [&](auto blur) {
        Bytes blurred(photo.pixels.size());
        EXPECT_TRUE(blur(blurred.data()));
        append(out, blurred);
    };
    run([&](unsigned char* dst) { return motionBlur(photo.pixels.data(), dst, photo.width, photo.height, 33, 9); });
    run([&](unsigned char* dst) { return radialBlur(photo.pixels.data(), dst, photo.width, photo.height, 7, 0); });
    run([&](unsigned char* dst) { return radialBlur(photo.pixels.data(), dst, photo.width, photo.height, 7, 1); });
    return out;
}

Bytes mixing()
{
    const testpictures::Rgba a = testpictures::syntheticPhoto(320, 240);
    testpictures::Rgba b(320, 240, 10, 200, 90, 128);
    // Since 7 and 256 share no factor, i * 7 cut to a byte goes through all 256 mask values before
    // it repeats; pixel 37 gets 259 - 256 = 3.
    Bytes mask(std::size_t(320) * 240);
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = static_cast<unsigned char>(i * 7);
    Bytes mixed(a.pixels.size()), interpolated(a.pixels.size());
    mixImage(a.pixels.data(), b.pixels.data(), mixed.data(), mask.data(), SizeT<int>(320, 240));
    // The mixed picture is the second input here, so a difference in the mixing shows up in both
    // halves of the output.
    interpolateImage(a.pixels.data(), mixed.data(), interpolated.data(), 320, 240, 0.37);
    Bytes out;
    append(out, mixed);
    append(out, interpolated);
    return out;
}

Bytes relief()
{
    const testpictures::Rgba photo = testpictures::syntheticPhoto(300, 230);
    std::vector<float> heights(std::size_t(photo.width) * std::size_t(photo.height));
    // The product of sine and cosine lies between -1 and 1, so the heights stay between 0 and 1.
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            heights[std::size_t(y) * photo.width + x] = 0.5f + 0.5f * std::sin(x * 0.11f) * std::cos(y * 0.07f);
    SurfaceOption options;
    options.distortion = 4.0f;
    // The relief is applied in place, with one buffer as source and target. If a block read pixels
    // that another block had already replaced, the bytes would depend on timing and the two runs
    // could differ.
    Bytes out(photo.pixels);
    EXPECT_TRUE(applyRelief(options, out.data(), out.data(), photo.width, photo.height, heights.data(), nullptr));
    return out;
}

Bytes grownTexture()
{
    Bytes texture(std::size_t(40) * 36 * 3);
    // The multiplication and shift scatter the bytes without a random generator, so the texture is
    // the same in each run: the first three bytes are 0, 187 and 119.
    for (std::size_t i = 0; i < texture.size(); ++i)
        texture[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    Bytes output(std::size_t(260) * 190 * 3);
    // The callback appends without a lock, so this relies on growTexture reporting placements one
    // at a time.
    std::vector<TexturePlacement> placements;
    EXPECT_TRUE(growTexture(texture.data(), 40, 36, output.data(), 260, 190, nullptr,
                            [&](const TexturePlacement& p) { placements.push_back(p); }));
    // Adding the placements also pins their order and position, which the pixels alone might not
    // reveal. Each number is cut to its low byte, so 260 is stored as 4.
    for (const TexturePlacement& p : placements)
        for (int v : {p.column, p.row, p.texturePosition.x, p.texturePosition.y})
            output.push_back(static_cast<unsigned char>(v));
    return output;
}

/// Strokes placed side by side must be the strokes the greedy order would
/// place: grey and colour strokes, short strokes and long slanted ones that
/// reach across blocks, on a photo split into many blocks.
Bytes strokePlacement()
{
    const testpictures::Rgba photo = testpictures::syntheticPhoto(320, 230);
    const std::size_t n = std::size_t(photo.width) * std::size_t(photo.height);
    std::vector<float> tone(n), edges(n), activity(n);
    computeToneMaps(ToneMaps{photo.width, photo.height, photo.pixels.data(), tone.data(), edges.data(),
                             activity.data()},
                    PreFilterOption(), nullptr);
    FilterOption longStrokes;
    longStrokes.maxLength = 60.0f;
    longStrokes.angle = 30.0f;
    FilterOption colour;
    colour.colorStrokes = true;
    // Copied after length and angle were set, so it combines the long slanted strokes with colour.
    FilterOption longColour = longStrokes;
    longColour.colorStrokes = true;
    Bytes out;
    // The tone maps are computed once and shared by the four option sets, while each set draws
    // into its own zeroed picture.
    for (const FilterOption& options : {FilterOption(), longStrokes, colour, longColour}) {
        Bytes drawing(photo.pixels.size());
        placeStrokes(StrokeMaps{photo.width, photo.height, photo.pixels.data(), tone.data(), edges.data(),
                                activity.data(), drawing.data()},
                     options, nullptr, nullptr);
        append(out, drawing);
    }
    return out;
}

/// A photo with a ring of blur marks and a dot of photo marks.
std::unique_ptr<DataUtils> markedPhoto(const SizeT<int>& size)
{
    auto data = std::make_unique<DataUtils>();
    const testpictures::Rgba photo = testpictures::syntheticPhoto(size.width, size.height);
    // The source has to be filled before the marks are made. The mark calls further down take
    // their kind from markValue, so it is set ahead of each group.
    data->source = DataPyramid(rgba8Format(), size, nullptr);
    Tavil::DataStorage::setData(data->source, data->source.rect(), photo.pixels.data(), unsigned(size.width * 4),
                                rgba8Format());
    data->initStroke(false);
    data->pushState(Change_Strokes);
    data->markValue = 2;
    const float cx = size.width * 0.5f, cy = size.height * 0.5f, r = size.height * 0.3f;
    // One stroke ends at the angle where the next begins, and the last ends at a full turn, so the
    // ring is closed. For 420 x 333 its radius is 99.9 and each of the 32 chords is about 19.6
    // long.
    for (int i = 0; i < 32; ++i) {
        const double a0 = 2 * M_PI * i / 32, a1 = 2 * M_PI * (i + 1) / 32;
        data->MarkStroke({cx + r * float(std::cos(a0)), cy + r * float(std::sin(a0))},
                         {cx + r * float(std::cos(a1)), cy + r * float(std::sin(a1))}, 3.0f);
    }
    data->markValue = 1;
    // At a tenth of width and height the dot lies well outside the ring, so the two kinds of marks
    // do not touch.
    data->MarkCircle({size.width * 0.1f, size.height * 0.1f}, 6.0f);
    return data;
}

Bytes strokeMask()
{
    const SizeT<int> size(420, 333);
    auto data = markedPhoto(size);
    // calcStrokes has to run first: it turns the marks into the mask that is then copied out, one
    // byte per pixel.
    EXPECT_TRUE(data->calcStrokes(nullptr));
    Bytes mask(std::size_t(size.width) * std::size_t(size.height));
    ChannelToBuf<unsigned char>(&data->mask, RectT<int>(0, 0, size.width, size.height), mask.data(), size);
    return mask;
}

/// A whole worker run with every stage: masks, blur, pre-stage, strokes,
/// mixing, coloration, a grown surface and the write into the plane; or,
/// without a surface, grey strokes over the photo turned grey.
Bytes workerRunWith(bool greyBackground)
{
    const SizeT<int> size(360, 270);
    auto data = markedPhoto(size);
    // The texture is a local object that the options refer to by pointer, so it must stay alive
    // until the worker has finished. waitForRun below makes sure of that.
    QImage texture(24, 20, QImage::Format_RGB32);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            texture.setPixel(x, y, qRgb((x * 41 + y * 13) % 256, (x * 7 + y * 67) % 256, (x * y * 5) % 256));
    PreFilterOption pre;
    FilterOption strokes;
    strokes.colorStrokes = true;
    BluringOption blur;
    blur.kind = 2;
    blur.order = 1;
    // The grey variant turns the surface off through surface.apply; the texture pointer is still
    // set.
    if (greyBackground) {
        strokes.colorStrokes = false;
        blur.kind = 1;
        blur.gray = true;
    }
    SurfaceOption surface;
    surface.apply = !greyBackground;
    surface.texture = &texture;
    surface.tiling = 2;
    // The thread works on data through a plain pointer. As data is declared earlier, it is
    // destroyed after the thread.
    LumbraFilterThread thread(data.get());
    thread.setFilterParam(pre, strokes, blur, surface, 0.4f, 0.8f, nullptr);
    thread.progressData().reset();
    thread.progressData().from = 0.0f;
    thread.progressData().to = 1.0f;
    thread.start();
    // The plane may be read only after this returns, because until then the worker can still be
    // writing to it. The failure flag is read after the wait for the same reason.
    thread.waitForRun();
    EXPECT_FALSE(thread.failed());
    const auto& plane = data->workPlane;
    // The buffer is sized from the plane itself, at 4 bytes per pixel, so it fits whatever size
    // the run produced.
    Bytes pixels(std::size_t(plane.size().width) * plane.size().height * 4);
    Tavil::DataStorage::getData(plane, plane.rect(), pixels.data(), unsigned(plane.size().width * 4), rgba8Format());
    return pixels;
}

// The case table stores functions without parameters, so each variant of the worker run needs a
// small wrapper.
Bytes workerRun()
{
    return workerRunWith(false);
}

Bytes workerRunOverGreyPhoto()
{
    return workerRunWith(true);
}

struct StageCase {
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    Bytes (*compute)();
    // Fixes the exact output bytes. A deliberate change to what a stage computes needs a new value
    // here, even if both thread counts still agree.
    std::uint64_t sequentialHash;
};

const StageCase stageCases[] = {
    {"TonePreStage", toneMaps, 8138332766060048469ull},
    {"GaussianBlurs", blurs, 5421555815532968287ull},
    {"MotionAndRadialBlurs", motionAndRadialBlurs, 13897602523232846025ull},
    {"MixingAndColoration", mixing, 13644006511223525977ull},
    {"Relief", relief, 16562816926202598715ull},
    {"TextureGrowing", grownTexture, 3982851787829232987ull},
    {"StrokePlacement", strokePlacement, 14371279660306679250ull},
    {"StrokeMask", strokeMask, 5237493286367541445ull},
    {"WorkerRun", workerRun, 14114748805351880633ull},
    {"WorkerRunOverGreyPhoto", workerRunOverGreyPhoto, 13125857406891288505ull},
};

class ParallelStages : public ::testing::TestWithParam<StageCase> {};

} // namespace

TEST_P(ParallelStages, OneThreadAndAllThreadsGiveTheSequentialBytes)
{
    const StageCase& c = GetParam();
    const Runs runs = oneAndAll(c.compute);
    // Two empty outputs would compare equal, so an empty one ends the test here. Below, a mismatch
    // between the runs means the bytes depend on the thread count, while a wrong hash alone means
    // that both runs agree on bytes other than the pinned ones.
    ASSERT_FALSE(runs.one.empty());
    EXPECT_TRUE(runs.one == runs.all);
    EXPECT_EQ(hashOf(runs.one), c.sequentialHash);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ParallelStages, ::testing::ValuesIn(stageCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });
