#include "fileformat/FileIconProvider.h"

#include "core/HandOver.h"
#include "fileformat/FileIconEngine.h"
#include "fileformat/WorkThread.h"

#include <QFileSystemModel>
#include <QImage>
#include <QMutexLocker>

#include <algorithm>
#include <unordered_set>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Tavil::Document::FileFormat {

namespace {

/// The thumbnail loads free many blocks of decoded rows and tiles; glibc
/// keeps freed heap (in the worker's arena too) until asked to give it back.
void ReturnFreedHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

FileIconProvider::FileIconProvider() : current(std::make_shared<IconPropertyes>())
{
    registry.SetSilentMode(true);
    InitJobContext(this, [this](int kind, void* data) { SignalFromWorkThread(kind, data); }, false);
}

FileIconProvider::~FileIconProvider()
{
    // The job in hand uses the queue and the registry: end it first.
    DestroyJobContext();
}

QIcon FileIconProvider::icon(const QFileInfo& info) const
{
    auto request = std::make_shared<IconPropertyes>(info, QFileIconProvider::icon(info));
    if (!info.isDir())
        FillJobData(&request);
    return QIcon(new FileIconEngine(request));
}

void FileIconProvider::SetEnableJobContext(bool enable)
{
    if (enable && Thread()) {
        QMutexLocker lock(&Thread()->mutex);
        if (parked)
            QueueShownRequests();
    }
    progress.canceled = !enable;
    WorkJobContext::SetEnableJobContext(enable);
}

void FileIconProvider::Park()
{
    if (!Thread())
        return;
    SetEnableJobContext(false);
    StopJobContext();
    // Released after the lock: the engines may still hold the requests.
    std::deque<PIconPropertyes> dropped;
    {
        QMutexLocker lock(&Thread()->mutex);
        dropped.swap(queue);
        currentPath.clear();
        parked = true;
        std::erase_if(issued, [](const std::weak_ptr<IconPropertyes>& r) { return r.expired(); });
        for (const std::weak_ptr<IconPropertyes>& handle : issued) {
            if (const PIconPropertyes request = handle.lock()) {
                request->smallThumbnail = QPixmap();
                request->largeThumbnail = QPixmap();
                request->hasSmall = request->hasLarge = false;
                request->visible = false;
            }
        }
    }
    dropped.clear();
    ReturnFreedHeap();
}

void FileIconProvider::QueueShownRequests()
{
    parked = false;
    std::unordered_set<const IconPropertyes*> queued;
    for (const PIconPropertyes& request : queue)
        queued.insert(request.get());
    std::erase_if(issued, [](const std::weak_ptr<IconPropertyes>& r) { return r.expired(); });
    for (const std::weak_ptr<IconPropertyes>& handle : issued) {
        PIconPropertyes request = handle.lock();
        if (request && !(request->hasSmall && request->hasLarge) && queued.insert(request.get()).second)
            queue.push_back(std::move(request));
    }
}

std::deque<PIconPropertyes> FileIconProvider::Queue() const
{
    QMutexLocker lock(&Thread()->mutex);
    return queue;
}

void FileIconProvider::DoFillJobData(void* job) const
{
    const PIconPropertyes& request = *static_cast<PIconPropertyes*>(job);
    queue.push_back(request);
    issued.push_back(request);
    if (issued.size() >= issuedPruneAt) {
        std::erase_if(issued, [](const std::weak_ptr<IconPropertyes>& r) { return r.expired(); });
        issuedPruneAt = std::max<std::size_t>(64, 2 * issued.size());
    }
}

bool FileIconProvider::PrepareJobData()
{
    currentPath.clear();
    if (queue.empty())
        return false;
    current = queue.front();
    queue.pop_front();
    currentPath = current->FilePath();
    return true;
}

void FileIconProvider::EvalJob()
{
    PIconPropertyes request = current;
    // Written by the GUI thread only while this thread is blocked in a signal.
    const bool needSmall = !request->hasSmall;
    const bool needLarge = !request->hasLarge;
    if (needSmall || needLarge) {
        QImage image;
        const unsigned size = needSmall ? kSmallSize : kLargeSize;
        if (registry.LoadThumbnail(currentPath, image, size, &progress))
            SendSignalToGUI(needSmall ? SmallLoaded : LargeLoaded, &image);
        else if (progress.isCanceled())
            SendSignalToGUI(LoadCanceled, nullptr);
    }
    PIconPropertyes spent = std::make_shared<IconPropertyes>();
    {
        QMutexLocker lock(&Thread()->mutex);
        spent.swap(current);
        currentPath.clear();
    }
    // The icons may have gone meanwhile, leaving this thread the last
    // holder; a request's pixmaps and icon are freed in the GUI thread.
    QMetaObject::invokeMethod(
        this, HandedOverCall([held = std::move(request), spent = std::move(spent)] {}), Qt::QueuedConnection);
}

void FileIconProvider::Requeue(const PIconPropertyes& request)
{
    QMutexLocker lock(&Thread()->mutex);
    queue.push_back(request);
}

void FileIconProvider::SignalFromWorkThread(int kind, void* data)
{
    const PIconPropertyes request = current;
    const auto* image = static_cast<const QImage*>(data);
    switch (kind) {
    case SmallLoaded:
    case LargeLoaded: {
        const bool small = kind == SmallLoaded;
        (small ? request->smallThumbnail : request->largeThumbnail) = QPixmap::fromImage(*image);
        (small ? request->hasSmall : request->hasLarge) = true;
        if (!request->isValid()) {
            Requeue(request);
            return;
        }
        if (!(small ? request->hasLarge : request->hasSmall))
            Requeue(request);
        emit UpdateIndex(request->index);
        break;
    }
    case LoadCanceled: {
        QMutexLocker lock(&Thread()->mutex);
        queue.push_back(request);
        WakeAll();
        break;
    }
    default:
        break;
    }
}

void FileIconProvider::OnGetIndexes(const QModelIndexList& indexes)
{
    {
        QMutexLocker lock(&Thread()->mutex);
        for (const PIconPropertyes& request : queue)
            request->visible = false;
    }
    // Backwards, so the first visible item ends at the front.
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it)
        MoveToBegin(*it);
    QMutexLocker lock(&Thread()->mutex);
    if (queue.size() >= 2)
        std::stable_sort(queue.begin(), queue.end(), Greater);
}

void FileIconProvider::MoveToBegin(const QModelIndex& index)
{
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    bool complete = false;
    {
        QMutexLocker lock(&Thread()->mutex);
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (it->use_count() == 1) {
                // No icon shows this file any more: drop it, and leave the
                // rest of the walk to a later report.
                queue.erase(it);
                return;
            }
            if ((*it)->FilePath() != path)
                continue;
            const PIconPropertyes request = *it;
            queue.erase(it);
            request->index = index;
            request->visible = true;
            complete = request->hasSmall && request->hasLarge;
            if (!complete) {
                queue.push_front(request);
                WakeAll();
            }
            break;
        }
    }
    if (complete)
        emit UpdateIndex(index);
}

void FileIconProvider::OnChangePath(const QString& folder)
{
    QMutexLocker lock(&Thread()->mutex);
    if (!currentPath.isEmpty() && QFileInfo(currentPath).absolutePath() != folder)
        progress.cancel();
}

} // namespace Tavil::Document::FileFormat

// The meta-object stays in this object file rather than in the folder's
// shared moc unit: any user of another class of this folder pulls that unit,
// and with it the default registry of codecs/.
#include "moc_FileIconProvider.cpp"
