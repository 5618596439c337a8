/*
 * Checks when a ViewTimer emits timeout, against a view clock that the fixture replaces with a
 * plain counter. A case starts the timer, moves the counter with passMs and calls check, which
 * compares the clock with the deadline; the last case leaves that call to the toolkit's event
 * loop. Moving the clock alone fires nothing.
 */
#include "ViewTestSupport.h"

#include "view/ViewClock.h"
#include "view/ViewTimer.h"

#include <QSignalSpy>

using namespace Tavil::GPU;

namespace {

/// The view clock held still unless a case moves it.
class ViewTimerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ViewTest::app(); }
    void SetUp() override
    {
        // The source reads m_now at each call, so passMs takes effect at once. It captures the
        // fixture, so TearDown has to replace it.
        setViewClock([this] { return m_now; });
    }
    void TearDown() override { setViewClock(ClockSource()); }

    void passMs(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 5000;
};

} // namespace

TEST_F(ViewTimerTest, FiresWhenTheViewClockReachesTheDeadline)
{
    struct Case {
        const char* name;
        int delay;
        qint64 restartAfter; // -1: no restart
        qint64 passed;
        bool fired;
    };
    const Case cases[] = {
        {"a millisecond short", 100, -1, 99, false},
        {"on the deadline", 100, -1, 100, true},
        {"long after", 30, -1, 1000, true},
        {"no delay", 0, -1, 0, true},
        {"restarted: a millisecond short of the new deadline", 100, 50, 149, false},
        {"restarted: on the new deadline", 100, 50, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewTimer timer;
        QSignalSpy spy(&timer, &ViewTimer::timeout);
        timer.start(c.delay);
        qint64 passed = 0;
        if (c.restartAfter >= 0) {
            passMs(c.restartAfter);
            timer.check();
            passed = c.restartAfter;
            timer.start(c.delay);
        }
        // Only the rest of the time passes here. Restarted after 50 with a delay of 100, the
        // deadline is 150: a further 99 leaves it active, 100 fires it.
        passMs(c.passed - passed);
        timer.check();
        EXPECT_EQ(spy.count(), c.fired ? 1 : 0);
        EXPECT_EQ(timer.isActive(), !c.fired);
        // Later on it has fired, and only once.
        passMs(1000);
        timer.check();
        // A second check past the deadline must not emit again.
        timer.check();
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST_F(ViewTimerTest, StoppedTimerNeverFires)
{
    ViewTimer timer;
    QSignalSpy spy(&timer, &ViewTimer::timeout);
    timer.start(30);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    passMs(1000);
    timer.check();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ViewTimerTest, TheToolkitWakeUpFiresItOnceTheClockHasMoved)
{
    // No call to check: the toolkit timer that wakes it does the looking.
    ViewTimer timer;
    QSignalSpy spy(&timer, &ViewTimer::timeout);
    timer.start(20);
    passMs(20);
    // Waiting runs the event loop, and ends at the first timeout or after ten seconds.
    EXPECT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.count(), 1);
}
