#pragma once
// How the resamplers of whole planes report progress to a progress bar.

#include <functional>

/// Called with 0 when a plane resampler starts and with its running row
/// count after each band of 64 target rows of a channel: 4 per target row
/// and resampled channel (1 for the vertical pass, 3 for the horizontal
/// pass). A bar whose range is 0 ... 4 × channel count × target height
/// follows the work by showing the value. Called on the resampler's thread.
using PlaneResampleProgress = std::function<void(int rowsDone)>;
