#include "view/ViewTimer.h"

#include "view/ViewClock.h"

#include <algorithm>
#include <climits>

namespace Tavil::GPU {

ViewTimer::ViewTimer(QObject* parent) : QObject(parent)
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &ViewTimer::check);
}

void ViewTimer::start(int delayMs)
{
    m_due = viewClockMs() + delayMs;
    m_active = true;
    m_wake.start(delayMs);
}

void ViewTimer::stop()
{
    m_active = false;
    m_wake.stop();
}

void ViewTimer::check()
{
    if (!m_active)
        return;
    const qint64 left = m_due - viewClockMs();
    if (left > 0) {
        // Woken early (a coarse toolkit timer, or a clock held by a test).
        m_wake.start(int(std::min<qint64>(left, INT_MAX)));
        return;
    }
    stop();
    emit timeout();
}

} // namespace Tavil::GPU
