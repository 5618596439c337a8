#pragma once
// The row loops between libpng and planes: reading plain and Adam7 files
// at full size with a preview, or reduced by 2, 4 or 8 straight away, and
// writing plain and Adam7 rows. Included by the PNG reader and writer only.
//
// Interlaced files are read without libpng's deinterlacing: libpng hands
// out the rows of each pass reduced to the pass, and the loops place each
// pass pixel themselves. A full read keeps the even rows (passes 1 to 6) in
// memory and stores every row once; beyond a memory budget, and in reduced
// reads, rows of the second, fourth and sixth pass are first read back from
// the plane, since they add columns to rows earlier passes stored. A
// reduced read inflates only the passes whose pixels lie on the reduction's
// grid (at 8, the first pass only).

#include "codecs/PngAdapters.h"
#include "codecs/PngFileStruct.h"
#include "codecs/ProgressIsolation.h"
#include "codecs/RowStrips.h"
#include "core/InterleavedAccess.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ProgressHelper.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace Tavil::Document::FileFormat {

namespace Adam7 {

inline constexpr unsigned kRowStart[7] = {0, 0, 4, 0, 2, 0, 1};
inline constexpr unsigned kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
inline constexpr unsigned kColStart[7] = {0, 4, 0, 2, 0, 1, 0};
inline constexpr unsigned kColStep[7] = {8, 8, 4, 4, 2, 2, 1};

inline unsigned Rows(unsigned height, int pass)
{
    return height > kRowStart[pass] ? (height - kRowStart[pass] + kRowStep[pass] - 1) / kRowStep[pass] : 0;
}
inline unsigned Cols(unsigned width, int pass)
{
    return width > kColStart[pass] ? (width - kColStart[pass] + kColStep[pass] - 1) / kColStep[pass] : 0;
}
inline bool Empty(unsigned width, unsigned height, int pass)
{
    return Rows(height, pass) == 0 || Cols(width, pass) == 0;
}
/// Passes whose pixels all lie on the grid of multiples of the factor.
inline int PassesOnGrid(unsigned factor)
{
    return factor >= 8 ? 1 : factor >= 4 ? 3 : factor >= 2 ? 5 : 7;
}
/// Passes that add columns to rows earlier passes stored.
inline bool RefillsRows(int pass)
{
    return pass == 1 || pass == 3 || pass == 5;
}
inline int RowsRead(unsigned width, unsigned height, int passes)
{
    int total = 0;
    for (int pass = 0; pass < passes; ++pass)
        if (!Empty(width, height, pass))
            total += static_cast<int>(Rows(height, pass));
    return total;
}

} // namespace Adam7

template <class T, class Array, DataStorage::ChannelType Type, DataStorage::ColorSpace Space>
void PngFileStruct::Processing(DataStorage::PixelPlane& image, DataStorage::PixelPlane* preview, unsigned factor,
                               bool alpha, DataStorage::ProgressData* progress)
{
    using namespace DataStorage;
    using Rect = Detail::RectT<int>;
    const unsigned width = png_get_image_width(png, info);
    const unsigned height = png_get_image_height(png, info);
    const unsigned cIn = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    const unsigned f = factor ? factor : 1;
    const unsigned smallWidth = (width + f - 1) / f;
    const unsigned smallHeight = (height + f - 1) / f;
    const unsigned cOut = (Space == ColorSpace_Gray ? 1u : 3u) + (alpha ? 1u : 0u);
    const PixelFormat format(ChannelSet::standardChannels(Space, alpha), Type);
    const unsigned pixelBytes = cOut * sizeof(T);

    // The planes are replaced before any row is read.
    const ChannelSet channels = ChannelSet::standardChannels(Space, true);
    const bool reduced = preview == nullptr;
    const unsigned imageWidth = reduced ? smallWidth : width;
    const unsigned imageHeight = reduced ? smallHeight : height;
    {
        PixelPlane fresh(channels, Type, Detail::SizeT<int>(int(imageWidth), int(imageHeight)), nullptr);
        image.swap(fresh);
    }
    if (preview) {
        PixelPlane fresh(channels, Type, Detail::SizeT<int>(int(smallWidth), int(smallHeight)), nullptr);
        preview->swap(fresh);
    }

    Array adapter(rowBytes, *this, cOut);
    RowStrips<T> imageRows(image, format, imageWidth, cOut);
    std::optional<RowStrips<T>> previewRows;
    if (preview)
        previewRows.emplace(*preview, format, smallWidth, cOut);
    auto copyPixel = [&](T* to, unsigned toPixel, const T* from, unsigned fromPixel) {
        std::memcpy(to + std::size_t(toPixel) * cOut, from + std::size_t(fromPixel) * cOut, pixelBytes);
    };
    // A preview row from an image row: pixels 0, f, 2f, ...
    auto previewFrom = [&](const T* row, unsigned y) {
        if (preview && y % f == 0) {
            T* out = previewRows->Row(y / f);
            for (unsigned x = 0; x < smallWidth; ++x)
                copyPixel(out, x, row, x * f);
        }
    };
    // A whole row of `width` pixels from the raw row.
    auto loadRow = [&](T* row) {
        if constexpr (requires { adapter.CopiesRaw(); }) {
            if (adapter.CopiesRaw()) {
                std::memcpy(row, adapter.data(), std::size_t(width) * pixelBytes);
                return;
            }
        }
        for (unsigned x = 0; x < width; ++x)
            adapter.LoadPixel(row, int(x * cOut), int(x * cIn));
    };
    ProgressHelper steps(progress);

    // Even rows of an Adam7 image in memory (passes 1 to 6 fill them).
    const std::size_t evenRowsBytes = std::size_t(width) * ((height + 1) / 2) * pixelBytes;

    if (!interlaced) {
        const unsigned outRows = reduced ? smallHeight : height;
        ProgressIsolation isolation(progress, int(outRows));
        for (unsigned j = 0; j < outRows; ++j) {
            ReadRow(adapter.data());
            T* row = imageRows.Row(j);
            if (reduced) {
                for (unsigned i = 0; i < smallWidth; ++i)
                    adapter.LoadPixel(row, int(i * cOut), int(i * f * cIn));
                if (f > 1 && j + 1 < outRows)
                    for (unsigned skip = 1; skip < f; ++skip)
                        ReadRow(adapter.data());
            } else {
                loadRow(row);
                previewFrom(row, j);
            }
            steps.NextStep();
        }
    } else if ((!reduced || f == 1) && evenRowsBytes <= interlacedRowBudget) {
        // Passes 1 to 5 cover the even columns of the even rows, pass 6 their
        // odd columns, pass 7 the odd rows whole: the even rows wait in memory
        // and every row reaches the plane once, in order.
        ProgressIsolation isolation(progress, Adam7::RowsRead(width, height, 7));
        std::vector<T> evenRows(std::size_t(width) * ((height + 1) / 2) * cOut + cOut);
        auto evenRow = [&](unsigned y) { return evenRows.data() + std::size_t(y / 2) * width * cOut; };
        for (int pass = 0; pass < 6; ++pass) {
            if (Adam7::Empty(width, height, pass))
                continue;
            for (unsigned y = Adam7::kRowStart[pass]; y < height; y += Adam7::kRowStep[pass]) {
                ReadRow(adapter.data());
                unsigned k = 0;
                T* row = evenRow(y);
                for (unsigned x = Adam7::kColStart[pass]; x < width; x += Adam7::kColStep[pass], ++k)
                    adapter.LoadPixel(row, int(x * cOut), int(k * cIn));
                steps.NextStep();
            }
        }
        // Pass 7 holds exactly the odd rows, in order.
        for (unsigned y = 0; y < height; ++y) {
            T* row = imageRows.Row(y);
            if (y % 2 == 0) {
                std::memcpy(row, evenRow(y), std::size_t(width) * pixelBytes);
            } else {
                ReadRow(adapter.data());
                loadRow(row);
                steps.NextStep();
            }
            previewFrom(row, y);
        }
    } else {
        // Reduced reads inflate only the passes on the reduction's grid.
        // Rows of the second, fourth and sixth pass add columns to rows that
        // earlier passes stored, so those are read back from the plane first.
        const int onGrid = Adam7::PassesOnGrid(f);
        const int passes = reduced ? onGrid : 7;
        std::vector<T> row(std::size_t(cOut) * imageWidth + cOut);
        std::vector<T> previewRow(preview ? std::size_t(cOut) * smallWidth + cOut : 0);
        const unsigned rowStride = imageWidth * pixelBytes;
        const unsigned previewStride = smallWidth * pixelBytes;
        auto store = [&](PixelPlane& plane, const std::vector<T>& buffer, unsigned y, unsigned w, unsigned stride) {
            setData(plane, Rect(0, int(y), int(w), int(y) + 1), buffer.data(), stride, format);
        };
        ProgressIsolation isolation(progress, Adam7::RowsRead(width, height, passes));
        for (int pass = 0; pass < passes; ++pass) {
            if (Adam7::Empty(width, height, pass))
                continue;
            const bool toPreview = !reduced && pass < onGrid;
            for (unsigned y = Adam7::kRowStart[pass]; y < height; y += Adam7::kRowStep[pass]) {
                const unsigned imageRow = reduced ? y / f : y;
                if (Adam7::RefillsRows(pass)) {
                    getData(image, Rect(0, int(imageRow), int(imageWidth), int(imageRow) + 1), row.data(), rowStride,
                            format);
                    if (toPreview)
                        getData(*preview, Rect(0, int(y / f), int(smallWidth), int(y / f) + 1), previewRow.data(),
                                previewStride, format);
                }
                ReadRow(adapter.data());
                unsigned k = 0;
                for (unsigned x = Adam7::kColStart[pass]; x < width; x += Adam7::kColStep[pass], ++k)
                    adapter.LoadPixel(row.data(), int((reduced ? x / f : x) * cOut), int(k * cIn));
                store(image, row, imageRow, imageWidth, rowStride);
                if (toPreview && y % f == 0) {
                    for (unsigned x = Adam7::kColStart[pass]; x < width; x += Adam7::kColStep[pass])
                        if (x % f == 0)
                            copyPixel(previewRow.data(), x / f, row.data(), x);
                    store(*preview, previewRow, y / f, smallWidth, previewStride);
                }
                steps.NextStep();
            }
        }
    }
    imageRows.Flush();
    if (previewRows)
        previewRows->Flush();

    if (!alpha) {
        const T opaque = std::numeric_limits<T>::max();
        image.channelWriteOnly(Channel_Alpha).fillRect(image.rect(), &opaque);
        if (preview)
            preview->channelWriteOnly(Channel_Alpha).fillRect(preview->rect(), &opaque);
    }
}

template <class T, class Array>
void PngFileStruct::SaveProcessing(const SmartPtr<FileSaveOptionsBase>& request, const DataStorage::PixelPlane& plane,
                                   DataStorage::ProgressData* progress)
{
    using namespace DataStorage;
    using Rect = Detail::RectT<int>;
    const ColorSpace space = plane.channelSet(Filter_Color).colorSpace();
    const ChannelType type = sizeof(T) == 2 ? Type_16bit : Type_8bit;
    const PixelFormat format(ChannelSet::standardChannels(space, request->ActualUsedAlpha()), type);
    const unsigned width = unsigned(plane.size().width);
    const unsigned height = unsigned(plane.size().height);
    const unsigned c = png_get_channels(png, info);
    const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    // Sized from the pixel format getData writes, whatever the header says.
    const unsigned samples = unsigned(format.pixelSize()) / sizeof(T);
    if (samples != c)
        throw FileFormatError(FileFormatText("Unsupported color space!"));

    Array planeRow(samples * width);
    std::vector<T> out(std::size_t(samples) * width + samples);
    ProgressHelper steps(progress);
    ProgressIsolation isolation(progress, interlaced ? Adam7::RowsRead(width, height, 7) : int(height));
    auto fetch = [&](unsigned y) {
        getData(plane, Rect(0, int(y), int(width), int(y) + 1), planeRow.data(), samples * width * sizeof(T), format);
    };
    if (!interlaced) {
        for (unsigned y = 0; y < height; ++y) {
            fetch(y);
            for (unsigned i = 0; i < samples * width; ++i)
                out[i] = static_cast<T>(planeRow.Array::Save(i));
            WriteRow(out.data());
            steps.NextStep();
        }
        return;
    }
    for (int pass = 0; pass < 7; ++pass) {
        if (Adam7::Empty(width, height, pass))
            continue;
        for (unsigned y = Adam7::kRowStart[pass]; y < height; y += Adam7::kRowStep[pass]) {
            fetch(y);
            unsigned o = 0;
            for (unsigned x = Adam7::kColStart[pass]; x < width; x += Adam7::kColStep[pass])
                for (unsigned s = 0; s < samples; ++s)
                    out[o++] = static_cast<T>(planeRow.Array::Save(x * samples + s));
            WriteRow(out.data());
            steps.NextStep();
        }
    }
}

} // namespace Tavil::Document::FileFormat
