#pragma once
// Base of a job source run by one WorkThread. The derived class keeps the
// jobs; the thread asks PrepareJobData (mutex held) for the next one and runs
// EvalJob (mutex free). Results go to the GUI thread through SendSignalToGUI
// over a blocking queued connection, so every GUI-thread wait on the worker
// sleeps in 10 ms steps and processes posted events meanwhile.
//
// Qt hands the signal over and back inside its library, unseen by
// ThreadSanitizer: the message is kept here, and both hand-overs are
// announced around it.
//
// The thread is stopped and joined when the application is about to quit:
// after that nothing delivers its blocked signal any more.

#include "core/ProgressData.h"

#include <QMetaObject>

#include <atomic>
#include <functional>

class QObject;

namespace Tavil::Document::FileFormat {

class WorkThread;

class WorkJobContext {
public:
    WorkJobContext();
    WorkJobContext(const WorkJobContext&) = delete;
    WorkJobContext& operator=(const WorkJobContext&) = delete;
    /// Stops and deletes the thread. A derived class whose jobs use its own
    /// members calls DestroyJobContext in its destructor first.
    virtual ~WorkJobContext();

    /// Receives a worker's result in the GUI thread while the worker waits:
    /// `data` stays valid until it returns.
    using Delivery = std::function<void(int kind, void* data)>;

    /// Creates and starts the thread (at low priority) on first use, its
    /// results delivered to `deliver` in `receiver`'s thread; later calls set
    /// the enabled flag and restart a stopped thread.
    void InitJobContext(QObject* receiver, Delivery deliver, bool enabled);
    /// Adds one job under the mutex and wakes the thread. Any thread.
    void FillJobData(void* job) const;
    /// Enables or disables taking jobs; disabling returns once the thread
    /// waits again. GUI thread.
    virtual void SetEnableJobContext(bool enable);
    void WaitEndProcessing();
    bool JobInProcessing() const;
    /// Stops the thread and waits until it has ended. GUI thread.
    void StopJobContext();
    /// StopJobContext, then deletes the thread.
    void DestroyJobContext();
    /// Delivers (kind, data) to the GUI thread and returns once it has been
    /// received; worker thread.
    void SendSignalToGUI(int kind, void* data);

    WorkThread* Thread() const { return thread; }

    /// Handed to the running job; its cancel flag interrupts the job.
    DataStorage::ProgressData progress;

protected:
    /// Adds one job; called with the mutex held.
    virtual void DoFillJobData(void* job) const = 0;
    /// Takes the next job; called with the mutex held. False when none.
    virtual bool PrepareJobData() = 0;
    /// Runs the job taken; called without the mutex.
    virtual void EvalJob() = 0;

    /// Wakes every waiter; the caller holds the mutex.
    void WakeAll() const;

private:
    friend class WorkThread;
    /// Sleeps 10 ms and processes posted events except user input, while `busy`.
    template <class Busy>
    static void WaitWhile(Busy busy);

    struct Message {
        int kind = 0;
        void* data = nullptr;
    };

    WorkThread* thread = nullptr;
    /// Written by the worker before its signal, read by the receiver while
    /// the worker waits.
    Message message;
    mutable std::atomic<bool> filling{false};
    QMetaObject::Connection quitConnection;
};

} // namespace Tavil::Document::FileFormat
