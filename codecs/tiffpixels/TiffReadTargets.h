#pragma once
// What the strip and tile loops write into: the image plane and, for the
// full read, the preview plane with its step, plus the progress, the
// decode tally, the decode budget and the staged pixel format they share.

#include "codecs/tiffpixels/TiffReadFrame.h"
#include "codecs/tiffpixels/TiffStrileBytes.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "fileformat/ProgressHelper.h"

#include <cstddef>
#include <cstdint>

namespace Tavil::Document::FileFormat::TiffPixels {

struct ReadTargets {
    DataStorage::PixelPlane& image;
    const DataStorage::PixelFormat& format;   // of `channels`, every entry of `type`
    DataStorage::ChannelSet channels;          // staged: the colours, Alpha when the file has it
    DataStorage::ChannelType type;
    DataStorage::PixelPlane* preview = nullptr;   // null: the reduced read
    unsigned previewStep = 1;
    ReducedSize previewSize;                      // stored orientation
    DataStorage::ProgressData* progress = nullptr;
    ProgressHelper& steps;
    DecodeTally& tally;
    ReadBudget& budget;
};

/// Preview pixel i of a line is line pixel i × step, all its elements.
template <class T>
inline void SamplePreviewLine(const T* line, std::ptrdiff_t lineStep, T* out, std::ptrdiff_t outStep,
                              std::uint32_t count, unsigned step, unsigned entries)
{
    const std::ptrdiff_t from = lineStep * std::ptrdiff_t(step);
    for (std::uint32_t i = 0; i < count; ++i, line += from, out += outStep)
        for (unsigned e = 0; e < entries; ++e)
            out[e] = line[e];
}

} // namespace Tavil::Document::FileFormat::TiffPixels
