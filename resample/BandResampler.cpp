#include "resample/BandResampler.h"

#include "core/Rect.h"
#include "resample/ChannelBuffers.h"
#include "resample/InterleavedRescaleWeights.h"
#include "resample/RescalePositions.h"
#include "resample/SampleStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Tavil::DataStorage::BandResampling {

namespace {

using Detail::RectT;
using Detail::SizeT;

constexpr int kBand = 64;

std::size_t area(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

/// Scratch memory of one call, sized once for the largest band.
template <class T>
struct BandScratch {
    std::vector<T> sourceRows;     ///< the band's source rows, source width apart
    std::vector<float> vertical;   ///< vertical-pass result, kBand rows of source width
    std::vector<float> byColumn;   ///< the same transposed: kBand lanes per source column, edges replicated
    std::vector<float> rows;       ///< horizontal-pass result, kBand rows of target width
    std::vector<float> divisors;   ///< normalisation, kBand lanes per target column
    std::vector<T> out;            ///< the band's target rows, target width apart
};

/// Source rows [first, last] that the target rows [y0, y0 + rows) reach.
template <int Taps>
std::pair<int, int> sourceSpan(const SeparableFilter<Taps>& filter, int y0, int rows, int sourceHeight)
{
    constexpr int half = Taps / 2;
    // Indexes never decrease along the axis: the band's first and last rows
    // bound every tap.
    const int first = std::max(filter.rows[static_cast<std::size_t>(y0)].index - half, 0);
    const int last = std::min(filter.rows[static_cast<std::size_t>(y0 + rows - 1)].index + half, sourceHeight - 1);
    return {first, last};
}

/// One target row of the vertical pass: acc = sum over the taps, in tap
/// order from 0, of sample × weight; rows clamped to the source.
template <class T, int Taps>
void verticalRow(float* acc, const T* sourceRows, int width, int first, int sourceHeight,
                 const AxisFilter<Taps>& filter)
{
    constexpr int half = Taps / 2;
    std::fill(acc, acc + width, 0.0f);
    for (int k = 0; k < Taps; ++k) {
        const int row = std::clamp(filter.index + k - half, 0, sourceHeight - 1);
        const T* samples = sourceRows + area(width, row - first);
        const float w = filter.weight[static_cast<std::size_t>(k)];
        // Each element adds its taps in order, so the vectorised loop gives
        // the same bits as a per-element loop.
        for (int x = 0; x < width; ++x)
            acc[x] += static_cast<float>(samples[x]) * w;
    }
}

/// Transposes `rows` rows of the vertical result into kBand-lane columns,
/// with `half` copies of the first and last column on either side, so that
/// the horizontal taps need no clamping.
void transposePadded(float* byColumn, const float* vertical, int width, int rows, int half)
{
    for (int r = 0; r < rows; ++r) {
        const float* row = vertical + area(width, r);
        for (int x = 0; x < width; ++x)
            byColumn[area(x + half, kBand) + r] = row[x];
        for (int p = 0; p < half; ++p) {
            byColumn[area(p, kBand) + r] = row[0];
            byColumn[area(width + half + p, kBand) + r] = row[width - 1];
        }
    }
}

/// The horizontal pass over all kBand lanes of target columns [first,
/// first + count), into acc (kBand lanes per column).
template <int Taps>
void filterColumns(float* acc, const float* byColumn, const AxisFilter<Taps>* columns, int count)
{
    for (int c = 0; c < count; ++c, acc += kBand) {
        const AxisFilter<Taps>& filter = columns[c];
        // Padding shifts source column x to slot x + half: tap k of the
        // column reads slot index + k.
        const float* taps = byColumn + area(filter.index, kBand);
        // The sum starts from 0 (which turns a first product of -0 into +0).
        const float w0 = filter.weight[0];
        for (int l = 0; l < kBand; ++l)
            acc[l] = 0.0f + taps[l] * w0;
        for (int k = 1; k < Taps; ++k) {
            const float w = filter.weight[static_cast<std::size_t>(k)];
            const float* lane = taps + area(k, kBand);
            for (int l = 0; l < kBand; ++l)
                acc[l] += lane[l] * w;
        }
    }
}

/// The horizontal pass over every target column, each result divided by
/// its divisor when `divisors` is given; the results go back into rows,
/// target width apart. Columns are taken in groups whose rows fill a cache
/// line, so the write-back touches each row once per group.
template <int Taps>
void horizontalPass(float* rows, const float* byColumn, const std::vector<AxisFilter<Taps>>& columns,
                    const float* divisors, int rowCount)
{
    constexpr int group = 16;
    alignas(64) float acc[group * kBand];
    const int width = static_cast<int>(columns.size());
    for (int i0 = 0; i0 < width; i0 += group) {
        const int count = std::min(group, width - i0);
        filterColumns<Taps>(acc, byColumn, columns.data() + i0, count);
        if (divisors) {
            const float* divide = divisors + area(i0, kBand);
            for (int j = 0; j < count * kBand; ++j)
                acc[j] /= divide[j];
        }
        for (int l = 0; l < rowCount; ++l) {
            float* row = rows + area(width, l) + i0;
            for (int c = 0; c < count; ++c)
                row[c] = acc[c * kBand + l];
        }
    }
}

/// Divisor of (row y, column i): sum over the column's taps, in order from
/// 0, of rowSum(y) × column weight. Lanes past the band's rows are never
/// stored; they take row sums of 1.
template <int Taps>
void bandDivisors(float* divisors, const SeparableFilter<Taps>& filter, int y0, int rows)
{
    alignas(64) float rowSums[kBand];
    for (int r = 0; r < kBand; ++r)
        rowSums[r] = r < rows ? filter.rowSums[static_cast<std::size_t>(y0 + r)] : 1.0f;
    for (std::size_t i = 0; i < filter.columns.size(); ++i) {
        const AxisFilter<Taps>& column = filter.columns[i];
        float* lanes = divisors + i * kBand;
        std::fill(lanes, lanes + kBand, 0.0f);
        for (int k = 0; k < Taps; ++k) {
            const float w = column.weight[static_cast<std::size_t>(k)];
            for (int r = 0; r < kBand; ++r)
                lanes[r] += rowSums[r] * w;
        }
    }
}

} // namespace

std::vector<AxisPosition> axisPositions(int sourceSize, int targetSize)
{
    std::vector<AxisPosition> positions(static_cast<std::size_t>(std::max(targetSize, 0)));
    for (int i = 0; i < targetSize; ++i) {
        // The shared centre-aligned mapping, raised to 0; it splits f into
        // an integer and a fraction exactly, so their sum is f again.
        const RescalePosition p = mapRescalePosition(i, sourceSize, targetSize);
        const float f = static_cast<float>(p.index) + p.t;
        const int r = RescalePositions::truncatedToInt(f + 0.5f);
        positions[static_cast<std::size_t>(i)] = {std::min(r, sourceSize - 1), f - static_cast<float>(r)};
    }
    return positions;
}

RowProgress::RowProgress(ProgressData* progress, const PlaneResampleProgress& callback)
    : m_progress(progress), m_callback(callback)
{
}

void RowProgress::start()
{
    if (m_callback)
        m_callback(0);
}

bool RowProgress::rowDone(int n)
{
    if (m_progress) {
        if (m_progress->isCanceled())
            return false;
        if (n == 1)
            m_progress->incStep();
        else
            m_progress->addStep(n);
    }
    m_counter += n;
    return true;
}

void RowProgress::bandDone()
{
    if (m_callback)
        m_callback(m_counter);
}

template <class T>
bool fillIfSingleValue(const DataChannel& source, DataChannel& target)
{
    if (!source.isMonotone())
        return false;
    const T value = source.getMonotoneT<T>();
    target.fillRect(target.rect(), &value);
    return true;
}

template <class T, int Taps>
bool resampleBands(const std::vector<ChannelPair>& channels, const SeparableFilter<Taps>& filter,
                   RowProgress& progress)
{
    if (channels.empty() || filter.rows.empty() || filter.columns.empty())
        return true;
    constexpr int half = Taps / 2;
    const SizeT<int> sourceSize = channels.front().source->size();
    const int targetWidth = static_cast<int>(filter.columns.size());
    const int targetHeight = static_cast<int>(filter.rows.size());
    const bool normalised = !filter.rowSums.empty();

    int maxSpan = 0;
    for (int y0 = 0; y0 < targetHeight; y0 += kBand) {
        const auto [first, last] = sourceSpan(filter, y0, std::min(kBand, targetHeight - y0), sourceSize.height);
        maxSpan = std::max(maxSpan, last - first + 1);
    }
    BandScratch<T> scratch;
    scratch.sourceRows.resize(area(sourceSize.width, maxSpan));
    scratch.vertical.resize(area(sourceSize.width, kBand));
    // Zeroed once: lanes past the last band's rows are computed but never
    // stored, and must hold ordinary numbers.
    scratch.byColumn.assign(area(sourceSize.width + 2 * half, kBand), 0.0f);
    scratch.rows.resize(area(targetWidth, kBand));
    scratch.divisors.assign(normalised ? area(targetWidth, kBand) : 0, 1.0f);
    scratch.out.resize(area(targetWidth, kBand));

    for (int y0 = 0; y0 < targetHeight; y0 += kBand) {
        const int rows = std::min(kBand, targetHeight - y0);
        const auto [first, last] = sourceSpan(filter, y0, rows, sourceSize.height);
        if (normalised)
            bandDivisors(scratch.divisors.data(), filter, y0, rows);
        for (const ChannelPair& pair : channels) {
            ChannelToBuf<T>(pair.source, RectT<int>(0, first, sourceSize.width, last + 1), scratch.sourceRows.data(),
                            SizeT<int>(sourceSize.width, last - first + 1));
            for (int r = 0; r < rows; ++r) {
                verticalRow<T, Taps>(scratch.vertical.data() + area(sourceSize.width, r), scratch.sourceRows.data(),
                                     sourceSize.width, first, sourceSize.height,
                                     filter.rows[static_cast<std::size_t>(y0 + r)]);
                if (!progress.rowDone(1))
                    return false;
            }
            transposePadded(scratch.byColumn.data(), scratch.vertical.data(), sourceSize.width, rows, half);
            horizontalPass<Taps>(scratch.rows.data(), scratch.byColumn.data(), filter.columns,
                                 normalised ? scratch.divisors.data() : nullptr, rows);
            for (int r = 0; r < rows; ++r) {
                storeSamples<T>(scratch.out.data() + area(targetWidth, r), scratch.rows.data() + area(targetWidth, r),
                                targetWidth);
                if (!progress.rowDone(3))
                    return false;
            }
            BufToChannel<T>(pair.target, RectT<int>(0, y0, targetWidth, y0 + rows), scratch.out.data(),
                            SizeT<int>(targetWidth, kBand));
            progress.bandDone();
        }
    }
    return true;
}

template bool fillIfSingleValue<unsigned char>(const DataChannel&, DataChannel&);
template bool fillIfSingleValue<unsigned short>(const DataChannel&, DataChannel&);
template bool fillIfSingleValue<float>(const DataChannel&, DataChannel&);
template bool resampleBands<unsigned char, 5>(const std::vector<ChannelPair>&, const SeparableFilter<5>&,
                                              RowProgress&);
template bool resampleBands<unsigned short, 5>(const std::vector<ChannelPair>&, const SeparableFilter<5>&,
                                               RowProgress&);
template bool resampleBands<float, 5>(const std::vector<ChannelPair>&, const SeparableFilter<5>&, RowProgress&);
template bool resampleBands<unsigned char, 7>(const std::vector<ChannelPair>&, const SeparableFilter<7>&,
                                              RowProgress&);
template bool resampleBands<unsigned short, 7>(const std::vector<ChannelPair>&, const SeparableFilter<7>&,
                                               RowProgress&);
template bool resampleBands<float, 7>(const std::vector<ChannelPair>&, const SeparableFilter<7>&, RowProgress&);

} // namespace Tavil::DataStorage::BandResampling
