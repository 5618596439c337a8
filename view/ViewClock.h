#pragma once
// The view's one monotonic clock: the texture-upload budget and the
// animation read it. Tests inject a fake.
//
// GUI thread only.

#include <QtGlobal>

#include <functional>

namespace Tavil::GPU {

/// Milliseconds from some fixed start, never going back.
using ClockSource = std::function<qint64()>;

qint64 viewClockMs();
/// Replaces the clock; an empty source restores the monotonic one.
void setViewClock(ClockSource source);
/// Ticks of 10 ms, the unit of the upload budget.
inline qint64 viewClockTicks()
{
    return viewClockMs() / 10;
}

} // namespace Tavil::GPU
