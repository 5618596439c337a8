/*
 * Sleeps for positive times only; a negative one cast to unsigned would become a huge wait.
 */
#include "appframework/SleepyThread.h"

void SleepyThread::thread_msleep(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
