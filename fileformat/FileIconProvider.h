#pragma once
// The file dialog's icon provider: every file's icon draws its thumbnail
// once loaded (FileIconEngine), and a thumbnail request is queued for the
// provider's worker thread, which loads first a 96-pixel and later a
// 256-pixel thumbnail through its own silent registry. The items the view
// reports as visible go to the front of the queue.
//
// A dialog that closes parks the provider: the worker ends, the queue
// empties and the thumbnails loaded are dropped, so a long session keeps
// nothing of the folders it browsed. Enabling again queues the files that
// icons still show.
//
// Threads: icon() may be called from any thread (the file-system model's
// gatherer); everything else runs in the GUI thread except the job itself.
// The worker's mutex guards the queue, the current request and its path,
// the list of requests handed out and the parked flag. Requests are
// destroyed in the GUI thread only (their pixmaps and icons are GUI-thread
// objects): the worker never holds the last handle of one.

#include "fileformat/FileFormatManager.h"
#include "fileformat/IconPropertyes.h"
#include "fileformat/WorkJobContext.h"

#include <QFileIconProvider>
#include <QModelIndexList>
#include <QObject>

#include <deque>
#include <memory>
#include <vector>

namespace Tavil::Document::FileFormat {

class FileIconProvider : public QObject, public QFileIconProvider, public WorkJobContext {
    Q_OBJECT

public:
    /// Kinds of the worker's results.
    enum { LoadCanceled = 0, SmallLoaded = 1, LargeLoaded = 2 };
    static constexpr unsigned kSmallSize = 96;
    static constexpr unsigned kLargeSize = 256;

    /// Starts the worker, disabled.
    FileIconProvider();
    ~FileIconProvider() override;

    using QFileIconProvider::icon;
    /// The toolkit's icon drawn by a FileIconEngine; queues a request for a file.
    QIcon icon(const QFileInfo& info) const override;
    /// Disabling cancels the load in hand and returns once the worker waits.
    /// Enabling after Park queues the files still shown, then wakes or
    /// restarts the worker.
    void SetEnableJobContext(bool enable) override;
    /// For a dialog that closes: disables, stops the worker, empties the
    /// queue and drops every thumbnail loaded; freed heap goes back to the
    /// system. GUI thread.
    void Park();

    /// The requests waiting, front first (a copy taken under the mutex).
    std::deque<PIconPropertyes> Queue() const;

signals:
    void UpdateIndex(const QModelIndex& index);

public slots:
    /// Re-prioritises the queue from the view's visible items, in paint order.
    void OnGetIndexes(const QModelIndexList& indexes);
    /// Cancels a load of a file outside `folder`.
    void OnChangePath(const QString& folder);

protected:
    void DoFillJobData(void* job) const override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    /// A thumbnail the worker loaded (or its cancel), in the GUI thread while
    /// the worker waits.
    void SignalFromWorkThread(int kind, void* data);
    void MoveToBegin(const QModelIndex& index);
    /// Appends `request` under the mutex.
    void Requeue(const PIconPropertyes& request);
    /// After Park: every request an icon still holds and that lacks a
    /// thumbnail goes back into the queue, once. Mutex held.
    void QueueShownRequests();

    /// Every request icon() handed out; expired ones are pruned as it grows.
    mutable std::vector<std::weak_ptr<IconPropertyes>> issued;
    mutable std::size_t issuedPruneAt = 64;
    bool parked = false;

    mutable std::deque<PIconPropertyes> queue;
    PIconPropertyes current;
    FileFormatManager registry;
    QString currentPath;
};

} // namespace Tavil::Document::FileFormat
