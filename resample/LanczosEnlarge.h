#pragma once
// Enlarging the drawing, made at the reduced working size, back to the size
// of the loaded image for saving and printing.

#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "resample/PlaneResampleProgress.h"

namespace ns_Lanczos {

/// The Lanczos-3 kernel: 1 at 0; 0 for |x| >= 3 and NaN; otherwise, with
/// p = π·|x| (formed in double, then single precision),
/// sin(p / 3) × 3 sin(p) / p², in single precision.
float Lanczos(float x);

} // namespace ns_Lanczos

/// Resamples level 0 of `source` into `target`, a plane of the final size
/// holding the source's colour, alpha and mask channels with the sample
/// type T (user channels are left alone). Members: T = unsigned char,
/// unsigned short, float, with Source = DataPyramid, Target = PixelPlane.
///
/// A channel holding one value throughout is filled with that value. The
/// others go through a normalised, separable Lanczos-3 filter (seven taps,
/// kernel sampled into a table in steps of 0.1 / scale, scale the larger of
/// the two axis ratios). The call only enlarges: when both ratios are below
/// 1 nothing but the single-value channels is written; equal sizes, or one
/// axis enlarging while the other shrinks, are resampled. Positions, rounding
/// and saturation as for rescaleBSpline.
///
/// Progress and cancellation as for rescaleBSpline (the callback is told 0
/// before anything else is done).
///
/// Writes nothing when the pyramid has no levels, the target is empty, or a
/// resampled channel is not of type T or has no target channel of type T.
/// Thread safety: runs on the caller's thread; reading level 0 updates the
/// pyramid's bookkeeping, so nobody else may use the pyramid meanwhile.
template <class T, class Source, class Target>
void rescaleLanczos(const Source& source, Target& target, Tavil::DataStorage::ProgressData* progress,
                    const PlaneResampleProgress& onProgress = {});
