#pragma once
// rescaleBytes2 driving a progress bar. An adapter for widget code: whoever
// includes this header links Qt Widgets; the resample library itself does not.

#include "resample/InterleavedRescale.h"

#include <QProgressBar>

namespace Tavil {

/// Same result as rescaleBytes2. After each destination row, when both bar
/// and rowCounter are non-null, increments *rowCounter and, when the new
/// value is a multiple of step, shows it on the bar. The caller sets the
/// bar's range and the counter's start value, so one counter can run across
/// several calls. A step below 1 never updates the bar.
/// Thread safety: the bar is a widget; call from the GUI thread.
inline void rescaleProgress(unsigned char* dst, int dstWidth, int dstHeight, int dstBytesPerPixel,
                            const unsigned char* src, int srcWidth, int srcHeight,
                            int srcBytesPerPixel, QProgressBar* bar, int* rowCounter, int step)
{
    if (!bar || !rowCounter) {
        rescaleBytes2(dst, dstWidth, dstHeight, dstBytesPerPixel, src, srcWidth, srcHeight,
                      srcBytesPerPixel);
        return;
    }
    rescaleBytes2(dst, dstWidth, dstHeight, dstBytesPerPixel, src, srcWidth, srcHeight,
                  srcBytesPerPixel, [bar, rowCounter, step] {
                      ++*rowCounter;
                      if (step > 0 && *rowCounter % step == 0)
                          bar->setValue(*rowCounter);
                  });
}

}   // namespace Tavil
