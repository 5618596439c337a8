#pragma once
// Shrinking of a large image when it is opened: every channel of a plane
// resampled into a plane of another size.

#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "resample/PlaneResampleProgress.h"

/// Resamples every channel of `source` (colour, extra and user) into the
/// channel of the same id of `target`, which has its final size and holds
/// those channels with the sample type T. Members: T = unsigned char,
/// unsigned short, float, with Source = Target = PixelPlane.
///
/// A channel holding one value throughout is filled with that value. The
/// others go through a separable cubic convolution (a = -0.75, five taps,
/// weights not normalised; vertical pass, then horizontal), preceded by an
/// integer box reduction when an axis shrinks by more than half. Target
/// index i samples the source at (i + 0.5) × source / target - 0.5, raised
/// to 0; taps are clamped to the image. Equal sizes copy the source. 8- and
/// 16-bit results round half away from zero and saturate; float results may
/// leave 0 ... 1.
///
/// Progress: 1 step per target row and resampled channel for the vertical
/// pass, 3 for the horizontal pass, counted into `progress` (the caller sets
/// its total, e.g. 4 × channel count × target height) and reported through
/// `onProgress`. When the record's cancel flag is set the call stops after
/// the current row: the target holds its single-value channels and the bands
/// written so far.
///
/// Writes nothing when a plane is null or empty, or when a source channel
/// is not of type T or has no target channel of type T.
/// Thread safety: runs on the caller's thread; it writes only the target.
template <class T, class Source, class Target>
void rescaleBSpline(const Source* source, Target* target, Tavil::DataStorage::ProgressData* progress,
                    const PlaneResampleProgress& onProgress = {});
