#pragma once
// The tile loop: tile rows outer, tiles inner, each tile (every sample plane
// a planar image stages) decoded, every factor-th pixel of every factor-th
// row staged at its upright position, and the staged tile written with one
// setData; a tile that does not decode is not written at all. The full read
// also samples every step-th line and pixel of the laid-out tile into the
// preview. Packed tile rows that end in padding bits
// are copied out row by row so each row's samples start at index 0.

#include "codecs/ProgressIsolation.h"
#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffReadTargets.h"
#include "codecs/tiffpixels/TiffStaging.h"

#include <cstring>
#include <vector>

namespace Tavil::Document::FileFormat::TiffPixels {

/// Every step-th line and pixel of a laid-out tile of `lines` lines of
/// `length` pixels, appended line by line.
template <class T>
inline void SamplePreviewTile(const T* tile, std::uint32_t lines, std::uint32_t length, unsigned step,
                              unsigned entries, T* out)
{
    const std::uint32_t outLength = (length + step - 1) / step;
    for (std::uint32_t a = 0; a < lines; a += step)
        SamplePreviewLine(tile + std::size_t(a) * length * entries, std::ptrdiff_t(entries),
                          out + std::size_t(a / step) * outLength * entries, std::ptrdiff_t(entries), outLength,
                          step, entries);
}

template <class T, class Adapter>
void ReadTiles(TiffFileStruct& file, const ReadFrame& frame, Adapter& raw, ReadTargets& to)
{
    TIFF* tif = file.Handle();
    const OrientationFlags& flags = frame.flags;
    const ReducedSize tile = frame.reducedTile;
    const unsigned n = frame.entries;
    std::vector<T> staged(CheckedElements(std::uint64_t(tile.width) * tile.height, n, sizeof(T)));
    const unsigned stride = TileStride(flags, tile, n, sizeof(T));
    const unsigned f = to.previewStep;
    std::vector<T> previewStaged;
    if (to.preview) {
        const ReducedSize previewTile = PreviewTileSize(frame.tile, f);
        previewStaged.resize(CheckedElements(std::uint64_t(previewTile.width) * previewTile.height, n, sizeof(T)));
    }
    const std::uint32_t lines = flags.transpose ? tile.width : tile.height;
    const std::uint32_t length = flags.transpose ? tile.height : tile.width;

    // Row r of the decoded tile starts at sample r × rowBytes × 8 ÷ bits
    // unless its padding splits a sample; then it is copied out.
    const bool aligned = (std::uint64_t(frame.rowBytes) * 8) % frame.bits == 0;
    Adapter rowCopy(aligned ? 0u : unsigned(frame.rowBytes));
    auto row = [&](std::uint32_t r, std::int64_t& base) -> const Adapter& {
        if (aligned) {
            base = std::int64_t(std::uint64_t(r) * frame.rowBytes * 8 / frame.bits);
            return raw;
        }
        std::memcpy(rowCopy.bytes(), raw.bytes() + std::size_t(r) * frame.rowBytes, frame.rowBytes);
        base = 0;
        return rowCopy;
    };

    const unsigned planes = frame.planar ? PlanarPasses(frame) : 1;
    const unsigned sampleStride = frame.planar ? 1 : frame.samples;
    ProgressIsolation isolation(to.progress, int(TileCount(frame.size, tile)));
    for (std::uint32_t ty = 0; ty < frame.size.height; ty += tile.height) {
        for (std::uint32_t tx = 0; tx < frame.size.width; tx += tile.width) {
            const std::uint32_t x = tx * frame.factor, y = ty * frame.factor;
            // The channels of sample planes that did not decode keep the
            // plane's fill: they are neither staged nor written.
            DataStorage::ChannelSet lost;
            for (unsigned p = 0; p < planes; ++p) {
                const auto sample = static_cast<std::uint16_t>(frame.planar ? p : 0);
                // A tile beyond the budget is left out undecoded.
                const bool decoded = to.budget.TakeTile(TIFFComputeTile(tif, x, y, 0, sample), frame.decodedBytes) &&
                                     TIFFReadTile(tif, raw.data(), x, y, 0, sample) >= 0;
                to.tally.Count(decoded);
                if (!decoded) {
                    lost |= frame.planar ? PassChannels(to.channels, frame, p) : to.channels;
                    continue;
                }
                for (std::uint32_t i = 0; i < tile.height; ++i) {
                    LineWalk walk;
                    const Adapter& source = row(i * frame.factor, walk.first);
                    walk.step = std::int64_t(frame.factor) * sampleStride;
                    walk.count = tile.width;
                    const std::size_t at = TileStagePixel(flags, tile, i, 0);
                    const std::size_t next = tile.width > 1 ? TileStagePixel(flags, tile, i, 1) : at + 1;
                    walk.pixelStep = (std::ptrdiff_t(next) - std::ptrdiff_t(at)) * n;
                    T* out = staged.data() + at * n;
                    if (frame.planar)
                        StagePlane<T>(source, walk, out, frame, p, false);
                    else
                        StageChunky<T>(source, walk, out, frame);
                }
            }
            if (lost.hasChannels(to.channels)) {
                to.steps.NextStep();
                continue;
            }
            const DataStorage::PixelFormat format = lost.isEmpty() ? to.format : to.format.skipped(lost);
            DataStorage::setData(to.image, TileRect(flags, frame.size, tile, tx, ty), staged.data(), stride, format);
            if (to.preview) {
                SamplePreviewTile(staged.data(), lines, length, f, n, previewStaged.data());
                DataStorage::setData(*to.preview, PreviewTileRect(flags, to.previewSize, frame.tile, f, x, y),
                                     previewStaged.data(), PreviewTileStride(flags, frame.tile, f, n, sizeof(T)),
                                     format);
            }
            to.steps.NextStep();
        }
    }
}

} // namespace Tavil::Document::FileFormat::TiffPixels
