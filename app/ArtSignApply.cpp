// Blending the placed signature into a pyramid that is saved or printed.
#include "app/ArtSign.h"

#include "core/InterleavedAccess.h"
#include "core/PixelFormat.h"
#include "pixelops/DataProcessing.h"
#include "pixelops/DataProcessingSelectors.h"

#include <cstdint>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

// The signature turned the way it lies on the image: 90 clockwise, -90
// counter-clockwise (y pointing down).
PixelPlane turned(const PixelPlane& sign, int angle)
{
    // The mapping below reads a source pixel for each target pixel. Whole 32-bit values are moved,
    // so the channel order inside a pixel does not matter; the strides are sw * 4 and sh * 4
    // because both buffers are tightly packed.
    const int sw = sign.size().width;
    const int sh = sign.size().height;
    const PixelFormat format = PixelFormat::qrgbaFormat();
    std::vector<std::uint32_t> in(std::size_t(sw) * sh), out(in.size());
    getData(sign, sign.rect(), in.data(), static_cast<unsigned>(sw * 4), format);
    // The turned picture is sh wide and sw high.
    for (int y = 0; y < sw; ++y)
        for (int x = 0; x < sh; ++x) {
            // With sw = 3 and sh = 2, target pixel (0, 0) comes from source row 1, column 0 for
            // 90, the bottom-left corner, and from row 0, column 2 for -90, the top-right corner.
            const std::size_t from = angle == 90 ? std::size_t(sh - 1 - x) * sw + y : std::size_t(x) * sw + (sw - 1 - y);
            out[std::size_t(y) * sh + x] = in[from];
        }
    PixelPlane result(format, SizeT<int>(sh, sw), sign.profile());
    setData(result, result.rect(), out.data(), static_cast<unsigned>(sh * 4), format);
    return result;
}

} // namespace

void ArtSign::signApplyTo(DataPyramid& pyramid) const
{
    // The three rectangles are left by signUpdateDecor, which therefore has to run after the last
    // change of image, options or size.
    if (imageRect.isEmpty() || targetRect.isEmpty() || visiblePart.isEmpty() || !image.hasChannel(Channel_Alpha))
        return;
    const int sw = image.size().width;
    const int sh = image.size().height;
    const PixelPlane sign = angle == 0 ? image : turned(image, angle);
    // visiblePart is measured in the unturned picture, so its first visible corner is converted to
    // the turned one. For 90 and sh = 20, rows 0 to 15 visible give x = 20 - 15 = 5.
    PointT<int> origin(visiblePart.x0, visiblePart.y0);
    if (angle == 90)
        origin = PointT<int>(sh - visiblePart.y1, visiblePart.x0);
    else if (angle == -90)
        origin = PointT<int>(visiblePart.y0, sw - visiblePart.x1);
    // Where the turned picture's own corner lies on the image; negative when it sticks out. A 200
    // wide picture centred on a 100 wide image has targetRect.x0 = 0 and origin.x = 50, so sx =
    // -50.
    const int sx = targetRect.x0 - origin.x;
    const int sy = targetRect.y0 - origin.y;

    const bool hasAlpha = pyramid.hasChannel(Channel_Alpha);
    DataChannel opaque;
    // The blend takes a destination alpha in any case, so a pyramid without one is treated as
    // fully opaque.
    if (!hasAlpha) {
        opaque = DataChannel(pyramid.size(), Type_8bit);
        const std::uint8_t full = 255;
        opaque.fillRect(RectT<int>(PointT<int>(0, 0), pyramid.size()), &full);
    }
    const DataChannel& destAlpha = hasAlpha ? pyramid.channelReadOnly(Channel_Alpha) : opaque;
    const DataChannel* signAlpha = sign.channel(Channel_Alpha);
    const int at = destAlpha.type();
    const int st = signAlpha->type();

    for (const Channel id : pyramid.channelSet(Filter_Color)) {
        const DataChannel* signChannel = sign.channel(id);
        if (!signChannel)
            continue;
        const auto blend = GetDataProcessing_blend(at, at, at, st, st);
        DataChannel& target = pyramid.channelReadWrite(targetRect, id);
        DataProcessingResult result(&target, targetRect);
        DataProcessing(blend, result, DataProcessingArgument{&target, 0, 0},
                       DataProcessingArgument{&destAlpha, 0, 0}, DataProcessingArgument{signChannel, sx, sy},
                       DataProcessingArgument{signAlpha, sx, sy});
    }
    // The alpha is united after the colour loop, because the colour blends read the destination
    // alpha as it was before the signature.
    if (hasAlpha) {
        const auto unite = GetDataProcessing_alpha_blend(at, at, st);
        DataChannel& alpha = pyramid.channelReadWrite(targetRect, Channel_Alpha);
        DataProcessingResult result(&alpha, targetRect);
        DataProcessing(unite, result, DataProcessingArgument{&alpha, 0, 0},
                       DataProcessingArgument{signAlpha, sx, sy});
        alpha.markMonotones(targetRect);
    }
}
