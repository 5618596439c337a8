// The file dialog's thumbnails: time until every visible item of a folder of
// 200 photos shows its 96-pixel thumbnail through the provider's worker
// (queue, blocking hand-over, pixmap in the GUI thread), against
// LoadThumbnail of the same files in a plain loop.
//
// The photos are made at start in a temporary folder from ../shared/photos:
// copies of the JPEG files when the registry reads JPEG, else PNG files of
// the photos scaled to 1600 pixels wide.
//
//   xvfb-run -a ./build/bench/bench_thumbnail_provider   (or QT_QPA_PLATFORM=offscreen)

#include "BenchTiming.h"

#include "fileformat/FileFormatManager.h"
#include "fileformat/FileIconProvider.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace Tavil::Document::FileFormat;

constexpr int kFiles = 200;
constexpr int kRuns = 2;

QStringList makePhotos(const QString& folder, const FileFormatManager& registry)
{
    const QFileInfoList sources = QDir(QStringLiteral("../shared/photos")).entryInfoList({QStringLiteral("*.jpg")});
    if (sources.isEmpty())
        return {};
    const bool jpeg = registry.IsSupportedExtension(QStringLiteral("jpg"), FileFormatManager::ActionLoad);
    QList<QImage> scaled;
    if (!jpeg)
        for (const QFileInfo& source : sources)
            scaled.append(QImage(source.filePath()).scaledToWidth(1600, Qt::SmoothTransformation));
    QStringList files;
    for (int i = 0; i < kFiles; ++i) {
        const int which = i % int(sources.size());
        const QString path = QStringLiteral("%1/photo%2.%3").arg(folder).arg(i, 3, 10, QLatin1Char('0'))
                                 .arg(jpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
        const bool made = jpeg ? QFile::copy(sources[which].filePath(), path) : scaled[which].save(path, "PNG", 90);
        if (!made)
            return {};
        files.append(path);
    }
    return files;
}

/// Milliseconds from enabling the provider until every item shows its small thumbnail.
double providerRun(const QStringList& files)
{
    QStandardItemModel model;
    FileIconProvider provider;
    QList<QIcon> icons;
    QList<PIconPropertyes> requests;
    QModelIndexList visible;
    for (const QString& path : files) {
        icons.append(provider.icon(QFileInfo(path)));
        requests.append(provider.Queue().back());
        auto* item = new QStandardItem;
        item->setData(path, QFileSystemModel::FilePathRole);
        model.appendRow(item);
        visible.append(item->index());
    }
    provider.OnGetIndexes(visible);
    return Bench::bestMilliseconds(1, [&] {
        provider.SetEnableJobContext(true);
        const auto shown = [&] {
            return std::all_of(requests.begin(), requests.end(), [](const PIconPropertyes& r) { return r->hasSmall; });
        };
        while (!shown())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    FileFormatManager registry;
    registry.SetSilentMode(true);
    const QStringList files = makePhotos(folder.path(), registry);
    if (files.size() != kFiles) {
        std::fprintf(stderr, "cannot make the photos from ../shared/photos (run from the project root)\n");
        return 1;
    }
    std::printf("%d photos (%s) in %s\n", kFiles, qPrintable(QFileInfo(files.front()).suffix()), qPrintable(folder.path()));

    const double plain = Bench::bestMilliseconds(kRuns, [&] {
        for (const QString& path : files) {
            QImage image;
            if (!registry.LoadThumbnail(path, image, FileIconProvider::kSmallSize, nullptr))
                std::fprintf(stderr, "no thumbnail: %s\n", qPrintable(path));
            Bench::keep(&image);
        }
    });
    double provider = 1e300;
    for (int run = 0; run < kRuns; ++run)
        provider = std::min(provider, providerRun(files));
    Bench::report("every visible 96-px thumbnail shown", provider, "LoadThumbnail loop", plain);
    return 0;
}
