/*
 * Reads the time from an injected source when one is set, and otherwise from a timer started once,
 * at the first reading that needs it.
 */
#include "view/ViewClock.h"

#include <QElapsedTimer>

namespace Tavil::GPU {

namespace {

ClockSource& source()
{
    static ClockSource clock;
    return clock;
}

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

qint64 viewClockMs()
{
    return source() ? source()() : monotonicMs();
}

void setViewClock(ClockSource clock)
{
    source() = std::move(clock);
}

} // namespace Tavil::GPU
