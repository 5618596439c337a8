#include "fileformat/WorkThread.h"

#include "fileformat/WorkJobContext.h"

namespace Tavil::Document::FileFormat {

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
        condition.wait(&mutex);
        waiting = false;
        mutex.unlock();
    }
    processing = false;
}

} // namespace Tavil::Document::FileFormat
