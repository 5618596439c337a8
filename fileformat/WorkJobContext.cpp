/*
 * Owns a worker thread from first use to its join and carries jobs to it and results back.
 * FillJobData queues a job under the mutex and wakes the worker; the job's results return through
 * SendSignalToGUI, which holds the worker until the receiver is done. Since the worker can be
 * stuck in that delivery, waits on it go through WaitWhile, which keeps events flowing.
 */
#include "fileformat/WorkJobContext.h"

#include "appframework/SleepyThread.h"
#include "core/HandOver.h"
#include "fileformat/WorkThread.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace Tavil::Document::FileFormat {

WorkJobContext::WorkJobContext() = default;

WorkJobContext::~WorkJobContext()
{
    // Does nothing if a derived destructor has already destroyed the thread.
    DestroyJobContext();
}

void WorkJobContext::InitJobContext(QObject* receiver, Delivery deliver, bool enabled)
{
    if (!thread) {
        thread = new WorkThread(this, enabled);
        thread->moveToThread(thread);
        // The receiver must live in another thread than the worker, or the blocking delivery would
        // wait for itself.
        QObject::connect(
            thread, &WorkThread::SignalToGUI, receiver,
            [this, deliver = std::move(deliver)] {
                HandOver::acquire(this);
                deliver(message.kind, message.data);
                HandOver::release(this);
            },
            Qt::BlockingQueuedConnection);
        // Once the event loop has ended nothing would deliver the worker's
        // blocked signal: stop it while events are still processed.
        if (QCoreApplication* app = QCoreApplication::instance())
            quitConnection = QObject::connect(app, &QCoreApplication::aboutToQuit, receiver,
                                              [this] { StopJobContext(); });
    } else if (thread->enabled != enabled) {
        QMutexLocker lock(&thread->mutex);
        thread->enabled = enabled;
        thread->condition.wakeAll();
    }
    if (!thread->isRunning()) {
        thread->stop = false;
        thread->start(QThread::LowPriority);
    }
}

void WorkJobContext::FillJobData(void* job) const
{
    if (!thread)
        return;
    QMutexLocker lock(&thread->mutex);
    // While the mutex is held here the worker can neither take a job nor go back to waiting. The
    // flag makes JobInProcessing count only a job already running, not a worker held up at the
    // mutex.
    filling = true;
    DoFillJobData(job);
    filling = false;
    thread->condition.wakeAll();
}

void WorkJobContext::WakeAll() const
{
    if (thread)
        thread->condition.wakeAll();
}

void WorkJobContext::SetEnableJobContext(bool enable)
{
    if (!thread)
        return;
    // Stopped when a previous event loop quit: a new run starts it again.
    if (enable && !thread->isRunning()) {
        thread->stop = false;
        thread->start(QThread::LowPriority);
    }
    if (thread->enabled == enable)
        return;
    {
        QMutexLocker lock(&thread->mutex);
        thread->enabled = enable;
        thread->condition.wakeAll();
    }
    // Waits only after the lock is released, because the worker needs the mutex to reach its
    // waiting state.
    if (!enable)
        WaitEndProcessing();
}

template <class Busy>
void WorkJobContext::WaitWhile(Busy busy)
{
    // The events processed may include the worker's delivery, so the deliver callback can run
    // inside this loop; the condition is tested afresh after each pass.
    while (busy()) {
        SleepyThread::thread_msleep(10);
        // The worker may be blocked delivering its signal to this thread.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void WorkJobContext::WaitEndProcessing()
{
    // The worker waiting for its own job to end would never return.
    if (!thread || QThread::currentThread() == thread)
        return;
    WaitWhile([this] { return JobInProcessing(); });
}

bool WorkJobContext::JobInProcessing() const
{
    // A thread that is not running processes nothing; waiting on it would never end.
    return thread && thread->isRunning() && !thread->waiting && (!filling || thread->processing);
}

void WorkJobContext::StopJobContext()
{
    if (!thread)
        return;
    {
        QMutexLocker lock(&thread->mutex);
        thread->stop = true;
        // Also makes the worker skip a job it has taken but not begun; one already in EvalJob runs
        // until it returns.
        thread->enabled = false;
        thread->condition.wakeAll();
    }
    // Events are processed until the thread has ended; a bare wait() would block this thread while
    // the worker waits for it to take a delivery.
    WaitWhile([this] { return !thread->isFinished() && thread->isRunning(); });
    thread->wait();
    // Pairs with the release at the end of WorkThread::run.
    HandOver::acquire(thread);
}

void WorkJobContext::DestroyJobContext()
{
    if (!thread)
        return;
    // The connection's lambda holds this object and must not fire once it is gone.
    QObject::disconnect(quitConnection);
    StopJobContext();
    // Only after the join, since a QThread must not be deleted while running.
    delete thread;
    thread = nullptr;
}

void WorkJobContext::SendSignalToGUI(int kind, void* data)
{
    if (!thread)
        return;
    // One slot is enough: the emit below returns only after the receiver has read it, so no second
    // message can overwrite it.
    message = {kind, data};
    HandOver::release(this);
    emit thread->SignalToGUI();
    HandOver::acquire(this);
}

} // namespace Tavil::Document::FileFormat
