// The paper-surface stage gives the bytes it always gave: texture growing
// (patch search, graph cuts, the order the patches are merged in), the
// height map and the relief, each with one thread and with many, pinned to
// the hashes of the plain sequential code. The cases cover square and
// oblong FFT sizes, patches of 20, 64 and 100 pixels, textures with flat
// areas (ties in the search and the cuts) and soft noise (many seams).

#include "core/DataChannel.h"
#include "drawing/MaxFlow.h"
#include "drawing/SurfaceHeightMap.h"
#include "drawing/SurfaceRelief.h"
#include "drawing/SurfaceStage.h"
#include "drawing/TextureGrowing.h"
#include "tests/drawing/TestPictures.h"

#include <QImage>

#include <gtest/gtest.h>

#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#include <tbb/info.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

template <class T>
void append(Bytes& out, const std::vector<T>& values)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    out.insert(out.end(), bytes, bytes + values.size() * sizeof(T));
}

/// Soft RGB noise, like a scanned paper surface: every pixel differs a
/// little from its neighbours, so cuts meander and seams pile up.
Bytes softNoise(int width, int height, unsigned seed)
{
    Bytes noise(std::size_t(width) * std::size_t(height) * 3);
    std::uint32_t state = seed;
    for (unsigned char& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    Bytes soft(noise.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int d = -2; d <= 2; ++d) {
                    sum += noise[(std::size_t(y) * width + (x + d + width) % width) * 3 + c];
                    sum += noise[(std::size_t((y + d + height) % height) * width + x) * 3 + c];
                }
                soft[(std::size_t(y) * width + x) * 3 + c] = static_cast<unsigned char>(sum / 10);
            }
    return soft;
}

/// The photo-like test picture as RGB: flat areas where many positions
/// tie.
Bytes photoRgb(int width, int height)
{
    const testpictures::Rgba photo = testpictures::syntheticPhoto(width, height);
    Bytes rgb(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i)
        std::memcpy(rgb.data() + i * 3, photo.pixels.data() + i * 4, 3);
    return rgb;
}

/// Grown bytes followed by every placement, in the order reported. The
/// growing without a watcher (the patches merged as soon as they may be)
/// must give the same bytes as the one with (merged in diagonal steps).
Bytes grown(const Bytes& texture, int textureWidth, int textureHeight, int width, int height)
{
    Bytes output(std::size_t(width) * std::size_t(height) * 3, 0xAB);
    std::vector<int> placements;
    const bool ok = growTexture(texture.data(), textureWidth, textureHeight, output.data(), width, height, nullptr,
                                [&](const TexturePlacement& p) {
                                    placements.insert(placements.end(), {p.column, p.row, p.texturePosition.x,
                                                                         p.texturePosition.y});
                                });
    Bytes unwatched(output.size(), 0xCD);
    if (!ok
        || !growTexture(texture.data(), textureWidth, textureHeight, unwatched.data(), width, height, nullptr)
        || unwatched != output)
        return {};
    append(output, placements);
    return output;
}

QImage toImage(const Bytes& rgb, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), rgb.data() + std::size_t(y) * width * 3, std::size_t(width) * 3);
    return image;
}

/// The whole stage as the worker runs it: a first run that grows the
/// height map, then a rerun with another light that takes the map from
/// the cache. Both pictures and the cached map.
Bytes surfaceStage()
{
    QImage texture = toImage(softNoise(150, 130, 7), 150, 130);
    const testpictures::Rgba photo = testpictures::syntheticPhoto(610, 430);
    SurfaceOption options;
    options.apply = true;
    options.texture = &texture;
    options.tiling = 2;
    const HeightMapBuilder build = buildHeightMap;
    Tavil::DataStorage::DataChannel cache;
    SurfaceGeneration remembered;
    Bytes first(photo.pixels), second(photo.pixels);
    if (!runSurfaceStage(options, photo.pixels.data(), first.data(), photo.width, photo.height, cache, nullptr, 0,
                         remembered, build))
        return {};
    options.light = QPointF(0.3, -0.2);
    options.distortion = 9.0f;
    if (!runSurfaceStage(options, photo.pixels.data(), second.data(), photo.width, photo.height, cache, nullptr, 0,
                         remembered, build))
        return {};
    Bytes out;
    append(out, first);
    append(out, second);
    std::vector<float> heights(std::size_t(photo.width) * std::size_t(photo.height));
    if (!buildHeightMap(options, photo.width, photo.height, heights.data(), nullptr))
        return {};
    append(out, heights);
    return out;
}

/// Graph cuts on their own: overlapping patches in an irregular order over
/// a result of `resultPixel` bytes a pixel, from sources of `sourcePixel`
/// bytes, with or without wrap; then the counts and the painted seams.
Bytes graphCuts(bool wrap, int sourcePixel, int resultPixel)
{
    const int width = 230, height = 170, patch = 56;
    const Bytes noise = softNoise(120, 110, 11);
    Bytes source(std::size_t(120) * 110 * std::size_t(sourcePixel));
    for (std::size_t i = 0; i < std::size_t(120) * 110; ++i)
        for (int c = 0; c < sourcePixel; ++c)
            source[i * sourcePixel + c] = c < 3 ? noise[i * 3 + c] : static_cast<unsigned char>(i * 7);
    Bytes result(std::size_t(width) * height * std::size_t(resultPixel));
    MaxFlow flow;
    flow.setWrap(wrap);
    flow.setResult(result.data(), width, height, resultPixel);
    flow.setSource(source.data(), 120, 110, sourcePixel, 3);
    std::vector<std::int64_t> counts;
    for (int k = 0; k < 60; ++k) {
        const Tavil::Detail::PointT<int> from((k * 37) % 64, (k * 23) % 54);
        const Tavil::Detail::PointT<int> to((k * 41) % (width + 20) - 20, (k * 29) % (height + 20) - 20);
        flow.patch(from, to, patch, patch);
        counts.push_back(flow.unknownCount());
        counts.push_back(flow.seamCount());
    }
    Bytes out(result);
    flow.markSeams();
    append(out, result);
    append(out, counts);
    return out;
}

/// Both relief passes, fused and one by one, over height maps with flat
/// zero plateaus (no slope, no height: the upright normal), steps, values
/// beyond 1 and a NaN, on pictures from narrower than the five-tap slopes to
/// wide; lights inside and outside the unit disc.
Bytes reliefPasses()
{
    Bytes out;
    const int sizes[][2] = {{1, 1}, {3, 9}, {5, 5}, {6, 7}, {9, 4}, {37, 23}, {130, 41}};
    const QPointF lights[] = {QPointF(-0.55, -0.55), QPointF(0.9, 0.8), QPointF(0.0, 0.0)};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        const testpictures::Rgba photo = testpictures::syntheticPhoto(width, height);
        std::vector<float> heights(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float h = 0.0f;
                if (x > width / 3)
                    h = 0.5f + 0.45f * std::sin(float(x) * 0.7f) * std::cos(float(y) * 0.4f);
                if (x > 3 * width / 4)
                    h = float((x / 3 + y / 2) % 4) * 0.4f;  // steps, some beyond 1
                heights[std::size_t(y) * width + x] = h;
            }
        if (width * height > 100)
            heights[std::size_t(height / 2) * width + width - 7] = std::nanf("");
        for (const QPointF& light : lights) {
            SurfaceOption options;
            options.light = light;
            options.distortion = light.x() > 0.5 ? 9.0f : 4.0f;
            Bytes fused(photo.pixels), separate(photo.pixels.size(), 7);
            if (!applyRelief(options, photo.pixels.data(), fused.data(), width, height, heights.data(), nullptr)
                || !distortAlongSlopes(options, photo.pixels.data(), separate.data(), width, height, heights.data(),
                                       nullptr)
                || !lightRelief(options, separate.data(), width, height, heights.data(), nullptr))
                return {};
            append(out, fused);
            append(out, separate);
        }
    }
    return out;
}

struct IdentityCase {
    const char* name;
    std::function<Bytes()> compute;
    std::uint64_t sequentialHash;
};

const IdentityCase identityCases[] = {
    {"SoftNoiseSquareFft", [] { return grown(softNoise(160, 160, 1), 160, 160, 620, 450); }, 13486874722009571337ull},
    {"PhotoOblongFft", [] { return grown(photoRgb(300, 180), 300, 180, 500, 400); }, 13466051117667359142ull},
    {"LargePatches", [] { return grown(softNoise(400, 520, 3), 400, 520, 900, 700); }, 407467656998594749ull},
    {"SmallTexture", [] { return grown(softNoise(24, 20, 5), 24, 20, 90, 70); }, 8911657334099905017ull},
    {"OutputBarelyWiderThanOnePatch", [] { return grown(photoRgb(160, 160), 160, 160, 70, 300); }, 1968792605676616765ull},
    {"GraphCutsClipped", [] { return graphCuts(false, 3, 3); }, 13122918506618458366ull},
    {"GraphCutsWrappedFourBytePixels", [] { return graphCuts(true, 4, 4); }, 17284520425184312431ull},
    {"GraphCutsWrappedThreeIntoFour", [] { return graphCuts(true, 3, 4); }, 4261523607787306043ull},
    {"ReliefPasses", reliefPasses, 7960729692213133267ull},
    {"SurfaceStageAndLightRerun", surfaceStage, 2985359981644140833ull},
};

void PrintTo(const IdentityCase& c, std::ostream* out)
{
    *out << c.name;
}

class SurfaceSpeedIdentity : public ::testing::TestWithParam<IdentityCase> {};

} // namespace

TEST_P(SurfaceSpeedIdentity, OneThreadAndManyGiveTheSequentialBytes)
{
    const IdentityCase& c = GetParam();
    Bytes one, many;
    {
        const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = c.compute();
    }
    {
        // At least four threads even on a smaller machine, so that patches
        // really are merged side by side.
        const int threads = std::max(4, tbb::info::default_concurrency());
        const tbb::global_control all(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        many = c.compute();
    }
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(one == many);
    EXPECT_EQ(testpictures::fnv1a(one.data(), one.size()), c.sequentialHash);
}

INSTANTIATE_TEST_SUITE_P(Surface, SurfaceSpeedIdentity, ::testing::ValuesIn(identityCases),
                         [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });
