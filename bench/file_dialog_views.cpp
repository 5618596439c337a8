// One paint of the file dialog's thumbnail view over a folder of 10,000
// files, with the thumbnail provider hearing the report of the visible
// items (its queue walked and sorted on every paint), against the same
// paint with the report unconnected. Runs offscreen in a temporary home.
//
//   ./build/bench/bench_file_dialog_views [files]

#include "BenchTiming.h"

#include "fileformat/TavilFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Tavil::Document::FileFormat;

namespace {

bool waitFor(const std::function<bool()>& done, int milliseconds = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    // Nothing of the user's: settings and the dialog's state record go to
    // a home of the benchmark's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir folder;
    for (int i = 0; i < files; ++i) {
        QFile file(folder.filePath(QStringLiteral("photo %1.png").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }

    QWidget parent;
    auto dialog = std::make_unique<TavilFileDialog>(&parent);
    dialog->resize(1100, 800);
    dialog->setDirectory(folder.path());
    dialog->setViewMode(TavilFileDialog::Thumbnail);
    dialog->show();
    QFileSystemModel* model = dialog->model();
    FileDialogThumbView* view = dialog->thumbView;
    if (!waitFor([&] { return model->rowCount(view->rootIndex()) == files; })) {
        std::fprintf(stderr, "the folder was not listed\n");
        return 1;
    }
    // Every file's icon is asked for once the view has shown it; let the
    // provider's queue fill with the folder's requests.
    const int stride = std::max(1, view->verticalScrollBar()->pageStep());
    for (int y = 0; y <= view->verticalScrollBar()->maximum(); y += stride) {
        view->verticalScrollBar()->setValue(y);
        view->viewport()->repaint();
    }
    waitFor([&] { return dialog->iconProvider().Queue().size() >= std::size_t(files) * 9 / 10; }, 30000);
    const std::size_t queued = dialog->iconProvider().Queue().size();

    // One paint per scroll position, a spread over the whole folder.
    const int maximum = view->verticalScrollBar()->maximum();
    const auto paints = [&] {
        for (int step = 0; step <= 20; ++step) {
            view->verticalScrollBar()->setValue(maximum * step / 20);
            view->viewport()->repaint();
        }
    };
    const int paintsPerRun = 21;

    const double connected = Bench::bestMilliseconds(5, paints) / paintsPerRun;
    QObject::disconnect(view, &FileDialogThumbView::SendIndexes, &dialog->iconProvider(),
                        &FileIconProvider::OnGetIndexes);
    const double bare = Bench::bestMilliseconds(5, paints) / paintsPerRun;

    std::printf("thumbnail view, %d files, %zu queued requests, %d visible items\n", files, queued,
                int(view->itemsMeeting(view->viewport()->rect()).size()));
    Bench::report("one paint, provider connected", connected, "the paint unconnected", bare);
    dialog.reset();
    return 0;
}
