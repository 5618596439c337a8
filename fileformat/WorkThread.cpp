#include "fileformat/WorkThread.h"

#include "core/HandOver.h"
#include "fileformat/WorkJobContext.h"

namespace Tavil::Document::FileFormat {

namespace {

/// QWaitCondition::wait unlocks and relocks the mutex inside Qt's library,
/// unseen by ThreadSanitizer, while QMutex's own lock and unlock announce
/// themselves: the wait announces both, so the tool follows the mutex.
void waitAnnounced(QWaitCondition& condition, QMutex& mutex)
{
    QtTsan::mutexPreUnlock(&mutex, 0u);
    QtTsan::mutexPostUnlock(&mutex, 0u);
    condition.wait(&mutex);
    QtTsan::mutexPreLock(&mutex, 0u);
    QtTsan::mutexPostLock(&mutex, 0u, 0);
}

} // namespace

WorkThread::WorkThread(WorkJobContext* owner, bool enable) : context(owner), enabled(enable) {}

WorkThread::~WorkThread() = default;

void WorkThread::run()
{
    // `stop` is cleared by the starter before start(): clearing it here would
    // lose a stop requested before the thread got going, and the stopper
    // would wait for ever.
    while (!stop) {
        processing = false;
        mutex.lock();
        if (enabled && context->PrepareJobData()) {
            processing = true;
            mutex.unlock();
            if (enabled) {
                context->progress.reset();
                context->EvalJob();
            }
            continue;
        }
        if (stop) {
            mutex.unlock();
            break;
        }
        waiting = true;
        waitAnnounced(condition, mutex);
        waiting = false;
        mutex.unlock();
    }
    processing = false;
    // The stopper learns of the end inside Qt's library, unseen by
    // ThreadSanitizer: announced here, taken after QThread::wait.
    HandOver::release(this);
}

} // namespace Tavil::Document::FileFormat
