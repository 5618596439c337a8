// The file layer's pixel work, each against a baseline of the same run:
//  - UniteWithWhite (alpha flattened over white) of a 24 MP RGBA8 plane with
//    0 %, 10 % and 100 % non-opaque tiles, against memcpy of its bytes;
//    opaque tiles are skipped without being copied;
//  - DataStorage2QImage of a 20 MP RGB8 plane without profile, against
//    getData of the same rectangle in the image's byte order;
//  - the same plane with its own profile, against the converter alone on an
//    interleaved buffer of the same pixels.

#include "BenchTiming.h"

#include "cmm/Profile.h"
#include "cmm/ToneCurve.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/DataStorage2QImage.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"
#include "fileformat/FileFormatBase.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Tavil;
using namespace Tavil::DataStorage;
using Tavil::Detail::SizeT;
using Tavil::Document::FileFormat::FileFormatBase;

/// Every tile of every channel holds its own bytes.
void fillDistinct(DataChannel& channel, int seed)
{
    for (int i = 0; i < channel.tileCount(); ++i) {
        DataChannel::TileReadWrite tile(&channel, i);
        auto* bytes = static_cast<unsigned char*>(tile.data());
        for (int o = 0; o < DataChannel::kTileElements; ++o)
            bytes[o] = static_cast<unsigned char>((o * 7 + i + seed) & 0xFF);
    }
}

/// An RGBA8 plane whose alpha tiles are opaque single-value tiles except
/// `percent` % of them, which vary.
PixelPlane rgbaPlane(const SizeT<int>& size, int percent)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, size, nullptr);
    for (Channel id : ChannelSet::standardChannels(ColorSpace_RGB, false))
        fillDistinct(plane.channelWriteOnly(id), int(id));
    DataChannel& alpha = plane.channelWriteOnly(Channel_Alpha);
    const unsigned char opaque = 255;
    for (int i = 0; i < alpha.tileCount(); ++i) {
        if (i % 100 < percent) {
            DataChannel::TileReadWrite tile(&alpha, i);
            auto* bytes = static_cast<unsigned char*>(tile.data());
            for (int o = 0; o < DataChannel::kTileElements; ++o)
                bytes[o] = static_cast<unsigned char>(o & 0xFF);
        } else {
            alpha.tileFill(i, &opaque);
        }
    }
    return plane;
}

void uniteWithWhite()
{
    const SizeT<int> size(6000, 4000);
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * 4;
    std::vector<unsigned char> from(bytes, 1), to(bytes, 0);
    const double baseline = Bench::bestMilliseconds(5, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        Bench::keep(to.data());
    });
    // Copy-on-write gives each written tile fresh memory; this is memcpy's
    // figure when its target is fresh memory too (page faults included).
    const double freshBaseline = Bench::bestMilliseconds(5, [&] {
        std::unique_ptr<unsigned char[]> fresh(new unsigned char[bytes]);
        std::memcpy(fresh.get(), from.data(), bytes);
        Bench::keep(fresh.get());
    });
    Bench::report("memcpy into fresh memory", freshBaseline, "memcpy", baseline);
    for (int percent : {0, 10, 100}) {
        const PixelPlane source = rgbaPlane(size, percent);
        PixelPlane work;
        const double ms = Bench::bestMillisecondsAfter(5, [&] { work = source; }, [&] { FileFormatBase::UniteWithWhite(work); });
        char what[64];
        std::snprintf(what, sizeof what, "UniteWithWhite 24 MP, %d %% non-opaque", percent);
        Bench::report(what, ms, "memcpy", baseline);
        Bench::report(what, ms, "fresh memcpy", freshBaseline);
    }
}

void renderToImage()
{
    const SizeT<int> size(5472, 3648);
    PixelPlane plane(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit, size, nullptr);
    for (Channel id : ChannelSet::standardChannels(ColorSpace_RGB, false))
        fillDistinct(plane.channelWriteOnly(id), int(id));
    const unsigned stride = unsigned(size.width) * 4;
    std::vector<unsigned char> buffer(std::size_t(stride) * std::size_t(size.height));
    const double getDataMs = Bench::bestMilliseconds(5, [&] {
        getData(plane, plane.rect(), buffer.data(), stride, PixelFormat::qrgbaFormat());
        Bench::keep(buffer.data());
    });
    QImage image;
    const double plainMs = Bench::bestMilliseconds(5, [&] {
        DataStorage2QImage(image, plane);
        Bench::keep(image.constBits());
    });
    Bench::report("DataStorage2QImage 20 MP RGB8", plainMs, "getData", getDataMs);

    const CMM::sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    const CMM::cGammaTable curves[3] = {CMM::cGammaTable(256, 1.0f), CMM::cGammaTable(256, 1.0f), CMM::cGammaTable(256, 1.0f)};
    plane.setProfile(CMM::cProfile::CreateRGB(&primaries, curves));
    const SmartPtr<CMM::cProcessing> converter =
        GetProcessingCMM(plane.pixelFormat(Filter_Color | Filter_Extra), plane.profile(), PixelFormat::qrgbaFormat(), nullptr);
    if (!converter) {
        std::printf("no converter for the profiled plane\n");
        return;
    }
    const std::size_t pixels = std::size_t(size.width) * std::size_t(size.height);
    std::vector<unsigned char> input(pixels * 3, 90);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<unsigned char>(i * 13);
    const double converterMs = Bench::bestMilliseconds(5, [&] {
        for (int y = 0; y < size.height; ++y)
            converter->Do(input.data() + std::size_t(y) * size.width * 3, buffer.data() + std::size_t(y) * stride, size.width);
        Bench::keep(buffer.data());
    });
    const double convertedMs = Bench::bestMilliseconds(5, [&] {
        DataStorage2QImage(image, plane);
        Bench::keep(image.constBits());
    });
    Bench::report("DataStorage2QImage 20 MP, own profile", convertedMs, "converter", converterMs);
}

} // namespace

int main()
{
    uniteWithWhite();
    renderToImage();
    return 0;
}
