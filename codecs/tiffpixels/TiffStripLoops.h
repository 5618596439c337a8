#pragma once
// The strip loops: every stored row in ascending order (skipped rows of a
// reduction included, as subsampled strips hand rows out in call order),
// every factor-th row staged into a band of output lines. Chunky images
// take one pass; planar images one pass per staged sample plane, each
// writing only its own channel (a palette: the colours, then Alpha). The
// full read samples every step-th line of each pass into the preview. Rows
// that do not decode cost no staging and no write.

#include "codecs/ProgressIsolation.h"
#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffReadTargets.h"
#include "codecs/tiffpixels/TiffStaging.h"
#include "codecs/tiffpixels/TiffStripBand.h"

#include <optional>

namespace Tavil::Document::FileFormat::TiffPixels {

template <class T, class Adapter>
void ReadStrips(TiffFileStruct& file, const ReadFrame& frame, Adapter& raw, ReadTargets& to)
{
    const unsigned passes = frame.planar ? PlanarPasses(frame) : 1;
    const unsigned f = to.previewStep;
    const unsigned sampleStride = frame.planar ? 1 : frame.samples;

    // A row beyond the budget is left out undecoded. A planar row that does
    // not decode throws; a chunky one is left out.
    auto readRow = [&](std::uint32_t row, unsigned pass) {
        if (!to.budget.TakeRow(row, static_cast<std::uint16_t>(frame.planar ? pass : 0), frame.decodedBytes))
            return false;
        if (frame.planar) {
            file.ReadScanline(raw.data(), row, static_cast<unsigned short>(pass));
            return true;
        }
        return file.ReadScanline(raw.data(), row);
    };

    // Each planar pass writes only the channels it fills, so no pass reads
    // back what the earlier ones wrote.
    auto runPass = [&](unsigned pass, const DataStorage::PixelFormat& format, unsigned entries) {
        StripBand<T> band(to.image, format, frame.flags, frame.size, entries);
        std::optional<StripBand<T>> preview;
        if (to.preview)
            preview.emplace(*to.preview, format, frame.flags, to.previewSize, entries);
        LineWalk walk;
        walk.first = std::int64_t(StripSourceColumn(frame.flags, frame.width, 0, frame.factor)) * sampleStride;
        walk.step = StripColumnStep(frame.flags, frame.factor) * sampleStride;
        walk.count = frame.size.width;
        walk.pixelStep = band.PixelStep();
        try {
            for (std::uint32_t k = 0; k < frame.size.height; ++k) {
                for (std::uint32_t skipped = 1; k > 0 && skipped < frame.factor; ++skipped)
                    readRow((k - 1) * frame.factor + skipped, pass);
                const bool decoded = readRow(k * frame.factor, pass);
                to.tally.Count(decoded);
                if (!decoded) {
                    // A lost row keeps the plane's fill: the bands end
                    // around it, so nothing is staged or written for it.
                    band.Flush();
                    if (preview)
                        preview->Flush();
                    to.steps.NextStep();
                    continue;
                }
                T* line = band.Line(k);
                if (frame.planar)
                    StagePlane<T>(raw, walk, line, frame, pass, true);
                else
                    StageChunky<T>(raw, walk, line, frame);
                if (preview && k % f == 0)
                    SamplePreviewLine(line, walk.pixelStep, preview->Line(k / f), preview->PixelStep(),
                                      to.previewSize.width, f, entries);
                to.steps.NextStep();
            }
        } catch (...) {
            // A cancelled or failed load keeps the lines staged so far.
            band.Flush();
            if (preview)
                preview->Flush();
            throw;
        }
        band.Flush();
        if (preview)
            preview->Flush();
    };

    ProgressIsolation isolation(to.progress, int(std::uint64_t(passes) * frame.size.height));
    if (!frame.planar) {
        runPass(0, to.format, frame.entries);
        return;
    }
    for (unsigned pass = 0; pass < passes; ++pass) {
        const DataStorage::ChannelSet channels = PassChannels(to.channels, frame, pass);
        const DataStorage::PixelFormat format(channels, to.type);
        runPass(pass, format, unsigned(format.count()));
    }
}

} // namespace Tavil::Document::FileFormat::TiffPixels
