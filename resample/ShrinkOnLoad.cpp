/*
 * Resamples all channels of a plane in stages: it checks their types before writing, fills those
 * holding a single value, averages whole blocks when the shrink is strong, then applies a five-tap
 * filter per axis. The filter tables depend on the size the passes really read, so they are built
 * after the block stage has settled it. The averaged copies live in a local vector that the
 * channel pairs point into, so it must not grow or end before the band resampler returns.
 */
#include "resample/ShrinkOnLoad.h"

#include "resample/BandResampler.h"
#include "resample/ChannelBuffers.h"
#include "resample/SampleTypeSupport.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Tavil::DataStorage;
using namespace Tavil::DataStorage::BandResampling;
using Tavil::Detail::SizeT;

namespace {

/// The cubic convolution kernel (a = -0.75) at distance z >= 0, in the
/// order of operations the shrinker's results are defined by.
float cubicKernel(float z)
{
    // Halfway between two samples the near taps (z = 0.5) get 0.59375 and the far ones (z = 1.5)
    // get -0.09375, which add up to 1. Both formulas give 0 at z = 1.
    if (z < 1.0f)
        return ((1.25f * z) * z) * z - z * (2.25f * z) + 1.0f;
    if (z < 2.0f)
        return ((-0.75f * z) * z) * z + (3.75f * z) * z + (-6.0f * z) + 3.0f;
    return 0.0f;
}

/// Five taps per target index, at source positions index - 2 ... index + 2.
std::vector<AxisFilter<5>> cubicAxis(int sourceSize, int targetSize)
{
    std::vector<AxisFilter<5>> filters;
    for (const AxisPosition& p : axisPositions(sourceSize, targetSize)) {
        // With frac = 0.25 the taps lie 2.25, 1.25, 0.25, 0.75 and 1.75 away, so the first weighs
        // 0. With frac = 0 only the middle tap counts, with weight 1.
        AxisFilter<5> filter{p.index, {}};
        for (int k = -2; k <= 2; ++k)
            filter.weight[static_cast<std::size_t>(k + 2)] = cubicKernel(std::fabs(p.frac - static_cast<float>(k)));
        filters.push_back(filter);
    }
    return filters;
}

/// floor(source / target) in single precision, at least 1.
int boxFactor(int source, int target)
{
    // 1000 to 300 gives 3; enlarging 100 to 300 gives 0, raised to 1. The target must not be 0.
    const int k = static_cast<int>(std::floor(static_cast<float>(source) / static_cast<float>(target)));
    return k < 1 ? 1 : k;
}

int reducedLength(int length, int factor)
{
    // Rounds up so a partial last block keeps its own element: 1000 by 3 gives 334. The sum is
    // 64-bit so it cannot overflow.
    return static_cast<int>((std::int64_t(length) + factor - 1) / factor);
}

} // namespace

template <class T, class Source, class Target>
void rescaleBSpline(const Source* source, Target* target, ProgressData* progress,
                    const PlaneResampleProgress& onProgress)
{
    if (!source || !target || source->size().isEmpty() || target->size().isEmpty())
        return;
    const ChannelSet ids = source->channelSet(Filter_Color | Filter_Extra | Filter_User);
    // All channels are checked before the first write, so a mismatch in the last one still leaves
    // the target untouched.
    for (const Channel id : ids) {
        const DataChannel* into = target->channel(id);
        if (source->channel(id)->type() != sampleTypeCode<T>() || !into || into->type() != sampleTypeCode<T>())
            return;
    }

    std::vector<Channel> resampled;
    for (const Channel id : ids)
        if (!fillIfSingleValue<T>(*source->channel(id), target->channelWriteOnly(id)))
            resampled.push_back(id);

    // Shrinking by more than half first averages whole blocks, so the cubic
    // passes read at most about twice the target size along an axis.
    SizeT<int> from = source->size();
    const SizeT<int> to = target->size();
    std::vector<DataChannel> reduced;
    // One strongly shrinking axis is enough to reduce both: 1000 x 800 to 300 x 400 gives factors
    // 3 and 2, although the height is only halved.
    if (to.width < from.width / 2 || to.height < from.height / 2) {
        const int kx = boxFactor(from.width, to.width);
        const int ky = boxFactor(from.height, to.height);
        if (kx > 1 || ky > 1) {
            from = SizeT<int>(reducedLength(from.width, kx), reducedLength(from.height, ky));
            // Reserved up front: the pairs below point into the vector.
            reduced.reserve(resampled.size());
            for (const Channel id : resampled) {
                reduced.emplace_back(from, sampleTypeCode<T>());
                reduceBoxed<T>(source->channel(id), &reduced.back(), kx, ky);
            }
        }
    }

    std::vector<ChannelPair> pairs;
    // reduced[i] belongs to resampled[i]; without a block stage the source channel is read
    // directly.
    for (std::size_t i = 0; i < resampled.size(); ++i)
        pairs.push_back({reduced.empty() ? source->channel(resampled[i]) : &reduced[i],
                         &target->channelWriteOnly(resampled[i])});
    SeparableFilter<5> filter{cubicAxis(from.height, to.height), cubicAxis(from.width, to.width), {}};
    RowProgress rows(progress, onProgress);
    rows.start();
    resampleBands<T, 5>(pairs, filter, rows);
}

template void rescaleBSpline<unsigned char, PixelPlane, PixelPlane>(const PixelPlane*, PixelPlane*, ProgressData*,
                                                                     const PlaneResampleProgress&);
template void rescaleBSpline<unsigned short, PixelPlane, PixelPlane>(const PixelPlane*, PixelPlane*, ProgressData*,
                                                                      const PlaneResampleProgress&);
template void rescaleBSpline<float, PixelPlane, PixelPlane>(const PixelPlane*, PixelPlane*, ProgressData*,
                                                             const PlaneResampleProgress&);
