// The file dialog's state record: what it looks like and where it was,
// kept from one run of the program to the next.

#include "fileformat/TavilFileDialog.h"

#include "fileformat/FileSideBar.h"
#include "fileformat/FileUrlModel.h"
#include "fileformat/HeaderWidget.h"

#include <QDataStream>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIODevice>

#include <new>

namespace Tavil::Document::FileFormat {

namespace {

constexpr qint32 kMagic = 190;
constexpr qint32 kVersion = 3;
constexpr int kHistoryKept = 5;

// Pinned, so records written under this toolkit version read the same
// after an upgrade.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// The toolkit reserves room for a list's stated count before reading it,
// so a damaged count would ask for gigabytes: every element takes at least
// four bytes, and a count the rest of the record cannot hold is refused.
template <class List>
void readList(QDataStream& stream, List& list)
{
    list.clear();
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count > stream.device()->bytesAvailable() / 4) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        typename List::value_type value;
        stream >> value;
        if (stream.status() == QDataStream::Ok)
            list.append(value);
    }
}

// The same guard for the splitter's own record: its marker, its version
// and then the list of pane sizes.
bool splitterStateFits(const QByteArray& state)
{
    QDataStream stream(state);
    qint32 marker = 0, version = 0;
    quint32 count = 0;
    stream >> marker >> version >> count;
    return stream.status() == QDataStream::Ok && count <= stream.device()->bytesAvailable() / 4;
}

// The header's record holds lists of its own; a damaged count there makes
// the toolkit's reservation fail, which is a refused record, not an error.
bool restoreHeader(QHeaderView& header, const QByteArray& state)
{
    try {
        return header.restoreState(state);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

QByteArray TavilFileDialog::saveState() const
{
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << kMagic << kVersion << splitter->saveState() << sidebarUrls() << history() << lastVisitedDirectory()
           << treeView->header()->saveState() << qint32(viewMode()) << saveGeometry() << qint32(ThumbnailSize())
           << qint32(MinThumbnailSize()) << qint32(MaxThumbnailSize());
    return record;
}

bool TavilFileDialog::restoreState(const QByteArray& state)
{
    if (state.isEmpty())
        return false;
    QDataStream stream(state);
    stream.setVersion(kStreamVersion);
    qint32 magic = 0, version = 0;
    stream >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return false;

    QByteArray splitterState, headerState, geometry;
    QList<QUrl> places;
    QStringList paths;
    QString folder;
    qint32 mode = 0, thumbnail = 0, minimum = 0, maximum = 0;
    // Missing fields at the end read as empty or zero.
    stream >> splitterState;
    readList(stream, places);
    readList(stream, paths);
    stream >> folder >> headerState >> mode >> geometry >> thumbnail >> minimum >> maximum;

    restoreGeometry(geometry);
    if (!splitterStateFits(splitterState) || !splitter->restoreState(splitterState))
        return false;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() >= 2 && sizes.at(0) == 0 && sizes.at(1) == 0) {
        for (int i = 0; i < sizes.size(); ++i)
            sizes[i] = splitter->widget(i)->sizeHint().width();
        splitter->setSizes(sizes);
    }
    setSidebarUrls(places);
    while (paths.size() > kHistoryKept)
        paths.removeFirst();
    setHistory(paths);
    const QString lastFolder = lastVisitedDirectory();
    setDirectory(lastFolder.isEmpty() ? folder : lastFolder);
    if (!restoreHeader(*treeView->header(), headerState))
        return false;
    if (minimum != 0 && maximum != 0) {
        HeaderWidget* header = thumbView->header();
        header->SetRange(minimum, maximum);
        header->SetValue(thumbnail);
    }
    setViewMode(ViewMode(mode));
    return true;
}

} // namespace Tavil::Document::FileFormat
