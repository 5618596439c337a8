#pragma once
// Sleeping the calling thread, shared by the shell and the file layer's
// waits on their worker threads (QThread's own sleep, made reachable).

#include <QThread>

class SleepyThread : public QThread {
public:
    /// Sleeps the calling thread for `milliseconds`.
    static void thread_msleep(int milliseconds);
};
