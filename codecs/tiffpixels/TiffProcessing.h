/*
 * Reads a TIFF's layout, replaces the caller's planes, decodes into them and then settles the
 * alpha channel. Both Processing overloads end in ReadPixels, and differ in the factor and in
 * whether a preview is passed. The layout is loaded and checked before the planes are touched, so
 * a file refused at that stage leaves them as they were. The strip and tile loops share one
 * ReadTargets, which carries the planes, the tally of decoded blocks and the read budget.
 */
#pragma once
// The TIFF pixel reader, one template for every sample adapter: the reduced
// read (every factor-th pixel) and the full read, which fills a preview of
// every step-th pixel in the same pass. Both place pixels upright by the
// Orientation tag. Included only by the files that instantiate it for the
// TIFF adapters (TiffProcessing*.cpp), so the loops compile once per
// adapter.

#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffReadFrame.h"
#include "codecs/tiffpixels/TiffReadTargets.h"
#include "codecs/tiffpixels/TiffStraightAlpha.h"
#include "codecs/tiffpixels/TiffStripLoops.h"
#include "codecs/tiffpixels/TiffTileLoops.h"

#include <limits>
#include <type_traits>

namespace Tavil::Document::FileFormat {

namespace TiffPixels {

template <class T, class Adapter, DataStorage::ChannelType CT>
void ReadPixels(TiffFileStruct& file, DataStorage::ColorSpace space, DataStorage::PixelPlane& image,
                unsigned factor, DataStorage::PixelPlane* preview, unsigned previewSize,
                DataStorage::ProgressData* progress)
{
    using namespace DataStorage;
    // A factor above 1 selects the smaller thumbnail cap. sizeof(T) lets the frame check staging
    // sizes for the element type this instantiation uses.
    const ReadFrame frame = LoadReadFrame(file.Handle(), space, factor, factor > 1, sizeof(T));
    ReadBudget budget(file.Handle(), frame.compression);
    const unsigned step = preview ? PreviewStep(frame.width, frame.height, previewSize) : 1;
    const ReducedSize previewStored = PreviewSize(frame.width, frame.height, step);
    // The staged pixels carry alpha only when the file has it, while the planes below always have
    // an alpha channel. The gap is filled after the read.
    const ChannelSet staged = ChannelSet::standardChannels(space, frame.alpha);
    const PixelFormat format(staged, CT);
    Adapter raw(unsigned(frame.decodedBytes));

    {
        // The plane gets the upright size, with the sides swapped for orientations 5 to 8. The
        // inner scope ends the life of what fresh holds after the swap before any decoding begins.
        PixelPlane fresh(ChannelSet::standardChannels(space, true), CT, OrientedSize(frame.flags, frame.size),
                         nullptr);
        image.swap(fresh);
    }
    if (preview) {
        PixelPlane fresh(ChannelSet::standardChannels(space, true), CT, OrientedSize(frame.flags, previewStored),
                         nullptr);
        preview->swap(fresh);
    }
    ProgressHelper steps(progress);
    DecodeTally tally;
    ReadTargets targets{image, format, staged, CT, preview, step, previewStored, progress, steps, tally, budget};
    if (frame.tiled)
        ReadTiles<T>(file, frame, raw, targets);
    else
        ReadStrips<T>(file, frame, raw, targets);
    // Throws when rows or tiles failed and none decoded, so the alpha steps below run only on
    // planes that received something or had nothing to fail. The caller's planes are already
    // replaced by then.
    tally.Finish();
    // The preview was filled from the same decoded samples, so it needs the same conversion as the
    // image.
    if (frame.alpha && HasAssociatedAlpha(file.Handle())) {
        MakeAlphaStraight<T>(image);
        if (preview)
            MakeAlphaStraight<T>(*preview);
    }

    // Without file alpha the loops staged no alpha values, so the channel is written here in one
    // fill. Opaque is 1 for float, 255 for 8-bit and 65535 for 16-bit elements; the float maximum
    // would be far beyond full opacity.
    if (!frame.alpha) {
        const T opaque = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
        image.channelWriteOnly(Channel_Alpha).fillRect(image.rect(), &opaque);
        if (preview)
            preview->channelWriteOnly(Channel_Alpha).fillRect(preview->rect(), &opaque);
    }
}

} // namespace TiffPixels

template <class T, class Array, DataStorage::ChannelType CT>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& image, unsigned factor,
                                DataStorage::ProgressData* progress)
{
    // With no preview the step stays 1 and previewSize is not used. A factor of 1 is accepted and
    // is held to the full-load cap.
    TiffPixels::ReadPixels<T, Array, CT>(*this, space, image, factor, nullptr, 0, progress);
}

template <class T, class Array, DataStorage::ChannelType CT>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& image,
                                DataStorage::PixelPlane& preview, unsigned previewSize,
                                DataStorage::ProgressData* progress)
{
    // The factor is fixed at 1 because the reduced size and the preview are separate results: the
    // image keeps its full size and only the preview is sampled.
    TiffPixels::ReadPixels<T, Array, CT>(*this, space, image, 1, &preview, previewSize, progress);
}

} // namespace Tavil::Document::FileFormat

/// Both reads of one adapter, for the instantiating files.
#define LUMBRA_TIFF_PROCESSING(T, A, CT)                                                                       \
    template void Tavil::Document::FileFormat::TiffFileStruct::Processing<T, Tavil::Document::FileFormat::A, CT>( \
        Tavil::DataStorage::ColorSpace, Tavil::DataStorage::PixelPlane&, unsigned,                             \
        Tavil::DataStorage::ProgressData*);                                                                     \
    template void Tavil::Document::FileFormat::TiffFileStruct::Processing<T, Tavil::Document::FileFormat::A, CT>( \
        Tavil::DataStorage::ColorSpace, Tavil::DataStorage::PixelPlane&, Tavil::DataStorage::PixelPlane&,      \
        unsigned, Tavil::DataStorage::ProgressData*);
