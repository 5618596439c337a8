#pragma once
// The worker thread of a WorkJobContext: takes one job at a time from its
// context and runs it; sleeps on the wait condition while there is nothing
// to do or it is disabled. Never polls.
//
// Locking: `mutex` guards the context's job source. `enabled` and `stop` are
// changed under it and followed by wakeAll, so no wake is lost between the
// loop's test and its wait.

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace Tavil::Document::FileFormat {

class WorkJobContext;

class WorkThread : public QThread {
    Q_OBJECT

public:
    WorkThread(WorkJobContext* context, bool enabled);
    ~WorkThread() override;

    WorkJobContext* context; ///< not owned
    std::atomic<bool> stop{false};
    std::atomic<bool> waiting{false};
    std::atomic<bool> enabled;
    std::atomic<bool> processing{false};
    QMutex mutex;
    QWaitCondition condition;

signals:
    /// To the GUI thread, over a blocking queued connection: the context's
    /// message is read there while this thread waits. It carries no
    /// arguments, whose array would lie on this thread's stack.
    void SignalToGUI();

protected:
    void run() override;
};

} // namespace Tavil::Document::FileFormat
