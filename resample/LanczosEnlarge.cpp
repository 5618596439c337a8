/*
 * Enlarges the colour and extra channels of a pyramid level into a plane with a seven-tap Lanczos
 * filter. The entry function checks every channel first, fills the single-valued ones directly and
 * hands the rest to the shared band engine. Each axis gets its own weights, but both are sampled
 * through one table object built from the larger of the two ratios. Since the sampled weights need
 * not sum to 1, row sums go along so that the engine can normalise each result.
 */
#include "resample/LanczosEnlarge.h"

#include "resample/BandResampler.h"
#include "resample/RescalePositions.h"
#include "resample/SampleTypeSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using namespace Tavil::DataStorage;
using namespace Tavil::DataStorage::BandResampling;

namespace ns_Lanczos {

// Three-lobed kernel sinc(a) × sinc(a / 3), even in x. Zero is answered first because the closing
// division by p × p would be 0 / 0.
float Lanczos(float x)
{
    const float a = std::fabs(x);
    if (a == 0.0f)
        return 1.0f;
    // Written as a negation so that NaN also yields 0.
    if (!(a < 3.0f))
        return 0.0f;
    const float p = static_cast<float>(std::numbers::pi * static_cast<double>(a));
    return (std::sin(p / 3.0f) * (3.0f * std::sin(p))) / (p * p);
}

} // namespace ns_Lanczos

namespace {

/// The kernel sampled in steps of 0.1 / scale, n = 40 × scale entries: the
/// weight of a tap at signed distance d on an axis of ratio s is entry
/// |round(d × s / 0.1)|, 0 past the table's end.
class LanczosTable {
public:
    explicit LanczosTable(float scale)
        : m_scale(scale), m_entries(RescalePositions::roundedHalfAway(scale * 4.0f / 0.1f))
    {
    }

    float weight(float distance, float ratio) const
    {
        // With scale and ratio 2, distance 0.26 gives 0.52 / 0.1 = 5.2, so step 5, and the kernel
        // is read at 5 × 0.1 / 2 = 0.25. On the axis with the smaller ratio the argument shrinks
        // by ratio / scale, which widens the kernel there.
        const std::int64_t q = RescalePositions::roundedHalfAway((distance * ratio) / 0.1f);
        const std::int64_t j = q < 0 ? -q : q;
        // Only seven entries per row or column are ever looked up, so each
        // is evaluated as needed rather than tabulated for every step.
        return j < m_entries ? ns_Lanczos::Lanczos(static_cast<float>(j) * 0.1f / m_scale) : 0.0f;
    }

private:
    float m_scale;
    std::int64_t m_entries;
};

/// Seven taps per target index, at source positions index - 3 ... index + 3.
std::vector<AxisFilter<7>> lanczosAxis(int sourceSize, int targetSize, float ratio, const LanczosTable& table)
{
    std::vector<AxisFilter<7>> filters;
    for (const AxisPosition& p : axisPositions(sourceSize, targetSize)) {
        AxisFilter<7> filter{p.index, {}};
        // The tap at index + k lies frac - k from the target position: with frac 0.25 the
        // distances run from 3.25 (k = -3) to -2.75 (k = 3).
        for (int k = -3; k <= 3; ++k)
            filter.weight[static_cast<std::size_t>(k + 3)] = table.weight(p.frac - static_cast<float>(k), ratio);
        filters.push_back(filter);
    }
    return filters;
}

std::vector<float> weightSums(const std::vector<AxisFilter<7>>& filters)
{
    std::vector<float> sums;
    sums.reserve(filters.size());
    for (const AxisFilter<7>& filter : filters) {
        float sum = 0.0f;
        for (const float w : filter.weight)
            sum += w;
        sums.push_back(sum);
    }
    return sums;
}

} // namespace

template <class T, class Source, class Target>
void rescaleLanczos(const Source& source, Target& target, ProgressData* progress,
                    const PlaneResampleProgress& onProgress)
{
    if (source.levelCount() == 0 || source.size().isEmpty() || target.size().isEmpty())
        return;
    const ChannelSet ids = source.channelSet(Filter_Color | Filter_Extra);
    // All channels are checked before anything is written or reported, so one mismatch leaves the
    // whole target untouched.
    for (const Channel id : ids) {
        const DataChannel* into = target.channel(id);
        if (source.channelReadOnly(id).type() != sampleTypeCode<T>() || !into ||
            into->type() != sampleTypeCode<T>())
            return;
    }
    RowProgress rows(progress, onProgress);
    rows.start();

    // Filled channels skip the engine and therefore add no steps to the progress count.
    std::vector<Channel> resampled;
    for (const Channel id : ids)
        if (!fillIfSingleValue<T>(source.channelReadOnly(id), target.channelWriteOnly(id)))
            resampled.push_back(id);

    const Tavil::Detail::SizeT<int> from = source.size();
    const Tavil::Detail::SizeT<int> to = target.size();
    const float sx = static_cast<float>(to.width) / static_cast<float>(from.width);
    const float sy = static_cast<float>(to.height) / static_cast<float>(from.height);
    const float scale = std::max(sx, sy);
    // Tests the larger ratio, so one axis may still shrink: 100 × 100 to 150 × 50 goes on with
    // scale 1.5. Single-valued channels are already filled when this returns.
    if (scale < 1.0f)
        return;

    const LanczosTable table(scale);
    SeparableFilter<7> filter{lanczosAxis(from.height, to.height, sy, table),
                              lanczosAxis(from.width, to.width, sx, table), {}};
    filter.rowSums = weightSums(filter.rows);
    std::vector<ChannelPair> pairs;
    for (const Channel id : resampled)
        pairs.push_back({&source.channelReadOnly(id), &target.channelWriteOnly(id)});
    resampleBands<T, 7>(pairs, filter, rows);
}

template void rescaleLanczos<unsigned char, DataPyramid, PixelPlane>(const DataPyramid&, PixelPlane&, ProgressData*,
                                                                      const PlaneResampleProgress&);
template void rescaleLanczos<unsigned short, DataPyramid, PixelPlane>(const DataPyramid&, PixelPlane&,
                                                                       ProgressData*, const PlaneResampleProgress&);
template void rescaleLanczos<float, DataPyramid, PixelPlane>(const DataPyramid&, PixelPlane&, ProgressData*,
                                                              const PlaneResampleProgress&);
