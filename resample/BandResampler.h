#pragma once
// The separable two-pass engine shared by the plane resamplers (cubic
// shrinking on load, Lanczos enlarging): bands of 64 target rows, a vertical
// pass from a band of source rows into float rows, then a horizontal pass
// into the target's samples.

#include "core/DataChannel.h"
#include "core/ProgressData.h"
#include "resample/PlaneResampleProgress.h"

#include <array>
#include <vector>

namespace Tavil::DataStorage::BandResampling {

/// Where one target row (or column) sits on the source axis: the nearest
/// source index and the signed distance to it, -0.5 <= frac < 0.5.
struct AxisPosition {
    int index;
    float frac;
};

/// Centre-aligned positions of the D target indexes on a source axis of S
/// samples: f = (i + 0.5) × S / D - 0.5 in single precision, raised to 0
/// when negative; r = (int)(f + 0.5); index = min(r, S - 1); frac = f - r.
/// Requires S, D >= 1.
std::vector<AxisPosition> axisPositions(int sourceSize, int targetSize);

/// The filter of one target row or column: Taps weights for the source
/// indexes index - Taps / 2 ... index + Taps / 2, clamped to the source.
template <int Taps>
struct AxisFilter {
    int index;
    std::array<float, Taps> weight;
};

template <int Taps>
struct SeparableFilter {
    std::vector<AxisFilter<Taps>> rows;     ///< one per target row
    std::vector<AxisFilter<Taps>> columns;  ///< one per target column
    /// Empty: results are used as summed. Otherwise one weight sum per
    /// target row, and each result is divided by the sum over the column's
    /// taps of rowSum × column weight.
    std::vector<float> rowSums;
};

/// Counts finished target rows into the progress record and the callback,
/// and answers whether to go on.
class RowProgress {
public:
    RowProgress(ProgressData* progress, const PlaneResampleProgress& callback);
    /// Tells the callback 0.
    void start();
    /// After one target row worth n steps: false when the record asks to
    /// stop (then nothing is counted); otherwise counts n steps.
    bool rowDone(int n);
    /// Tells the callback the running count.
    void bandDone();

private:
    ProgressData* m_progress;
    const PlaneResampleProgress& m_callback;
    int m_counter = 0;
};

/// One channel to resample: the source (of the filter's source size) and
/// the target (of its target size), both of sample type T.
struct ChannelPair {
    const DataChannel* source;
    DataChannel* target;
};

/// When `source` holds one value throughout, fills the whole `target` with
/// it and returns true; otherwise returns false. T is the channels' type.
template <class T>
bool fillIfSingleValue(const DataChannel& source, DataChannel& target);

/// Resamples every pair with the filter, band by band (each band through
/// every channel, in the given order). Per channel and target row it counts
/// 1 step in the vertical pass and 3 in the horizontal pass. On
/// cancellation it stops after the current row; that band of that channel
/// is not written, nor anything after it. Returns false when cancelled.
/// T is unsigned char, unsigned short or float.
template <class T, int Taps>
bool resampleBands(const std::vector<ChannelPair>& channels, const SeparableFilter<Taps>& filter,
                   RowProgress& progress);

} // namespace Tavil::DataStorage::BandResampling
