// The thumbnail worker reads a folder of a few hundred pictures while the
// GUI thread opens photos through the same layers: codecs, metadata reader,
// profile registry, colour transforms and tile storage. Every result must be
// the one a quiet process gives. Built under ThreadSanitizer
// (./test.sh --tsan) this is where races between the two show.
// LUMBRA_STRESS_CYCLES sets the number of rounds (1 by default).

#include "FileFormatTestSupport.h"

#include "colorconv/DataStorage2QImage.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FileIconEngine.h"
#include "fileformat/FileIconProvider.h"
#include "metadata/MetaData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileSystemModel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace FileFormatTest;

namespace {

int stressCycles()
{
    bool ok = false;
    const int cycles = qEnvironmentVariableIntValue("LUMBRA_STRESS_CYCLES", &ok);
    return ok && cycles > 0 ? cycles : 1;
}

const QString kShared = QStringLiteral("../shared/");

/// Pictures of every codec, with EXIF, GPS, profiles, orientations, and some
/// damaged ones, from the shared folders.
QStringList folderSources()
{
    struct Pattern {
        const char* folder;
        const char* filter;
    };
    const Pattern patterns[] = {
        {"photos", "*.jpg"},
        {"corpus/exif-samples", "*.jpg"},
        {"corpus/exif-samples/exif-org", "*.jpg"},
        {"corpus/exif-samples/gps", "*.jpg"},
        {"corpus/exif-samples/orientation", "*.jpg"},
        {"corpus/exif-samples/invalid", "*.jpg"},
        {"corpus/exif-samples/tiff", "*.tiff"},
        {"corpus/pngsuite/png", "*.png"},
        {"corpus/bmpsuite/g", "*.bmp"},
        {"corpus/bmpsuite/q", "*.bmp"},
    };
    QStringList files;
    for (const Pattern& p : patterns)
        for (const QFileInfo& info :
             QDir(kShared + QLatin1String(p.folder)).entryInfoList({QLatin1String(p.filter)}, QDir::Files, QDir::Name))
            files.append(info.absoluteFilePath());
    return files;
}

/// What the GUI thread opens meanwhile: photos, a camera JPEG with GPS, a
/// TIFF, a PNG with chromaticities and a BMP with a profile. Mostly small,
/// so that the worker, which waits for the GUI thread to take each result,
/// gets through the folder in a few seconds.
QStringList openedFiles()
{
    QStringList files;
    for (const char* name :
         {"photos/lighthouse.jpg", "photos/street.jpg", "corpus/exif-samples/gps/DSCN0010.jpg", "corpus/exif-samples/tiff/Arbitro.tiff",
          "corpus/pngsuite/png/ccwn2c08.png", "corpus/bmpsuite/q/rgb24prof.bmp"})
        files.append(QFileInfo(kShared + QLatin1String(name)).absoluteFilePath());
    return files;
}

void hashSection(QCryptographicHash& hash, const MetaDataSection& section)
{
    hash.addData(section.FullPath());
    for (const MetaDataSection::Entry& entry : section.Entries()) {
        hash.addData(entry.name);
        hash.addData(entry.value.toString().toUtf8());
    }
    for (const MetaDataSection::Handle& sub : section.Subsections())
        hashSection(hash, *sub);
}

/// What one open gives: the pixels as the screen shows them (through the
/// image's profile and the transform cache), and the metadata.
struct Opened {
    bool loaded = false;
    QSize size;
    QByteArray pixels;
    QByteArray metadata;
    bool operator==(const Opened&) const = default;
};

/// Opens as the window does: a registry of its own, the file by name.
Opened openAsTheWindowDoes(const QString& path)
{
    Opened result;
    const FileFormatManager registry;
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    result.loaded = registry.LoadPlane(path, plane, metadata, nullptr, nullptr);
    if (!result.loaded)
        return result;
    QImage image;
    EXPECT_TRUE(DataStorage2QImage(image, plane));
    result.size = image.size();
    result.pixels = QCryptographicHash::hash(
        QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha1);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hashSection(hash, *metadata->GetSection(nullptr));
    result.metadata = hash.result();
    return result;
}

QByteArray pixelsOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char*>(argb.constBits()), argb.sizeInBytes());
}

/// An icon painted at the small thumbnail's size.
QByteArray paintedAtSmallSize(const QIcon& icon)
{
    const int side = int(FileIconProvider::kSmallSize);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
    }
    return pixelsOf(image);
}

/// How an icon whose request holds `thumbnail` as its small one paints.
QByteArray paintedAtSmallSize(const QImage& thumbnail)
{
    auto request = std::make_shared<IconPropertyes>();
    request->smallThumbnail = QPixmap::fromImage(thumbnail);
    request->hasSmall = true;
    return paintedAtSmallSize(QIcon(new FileIconEngine(request)));
}

/// A folder of `count` links to the sources, round the list again and again.
QStringList makeFolder(const QString& folder, const QStringList& sources, int count)
{
    QStringList links;
    for (int i = 0; i < count; ++i) {
        const QString& source = sources.at(i % sources.size());
        const QString link = QStringLiteral("%1/%2-%3").arg(folder).arg(i, 3, 10, QLatin1Char('0')).arg(QFileInfo(source).fileName());
        EXPECT_TRUE(QFile::link(source, link)) << link.toStdString();
        links.append(link);
    }
    return links;
}

TEST(ThumbnailWorkerStress, OpeningOnTheGuiThreadWhileTheWorkerReadsAFolderGivesTheQuietResults)
{
    app();
    const QStringList sources = folderSources();
    ASSERT_GT(sources.size(), 100) << "the shared pictures are missing";
    const QStringList opened = openedFiles();

    // The quiet results: every opened file and every source's small
    // thumbnail, with no other thread at work.
    std::map<QString, Opened> expectedOpen;
    for (const QString& path : opened) {
        expectedOpen[path] = openAsTheWindowDoes(path);
        ASSERT_TRUE(expectedOpen[path].loaded) << path.toStdString();
    }
    std::map<QString, QByteArray> expectedSmall;
    {
        FileFormatManager registry;
        registry.SetSilentMode(true);
        for (const QString& path : sources) {
            QImage image;
            if (registry.LoadThumbnail(path, image, FileIconProvider::kSmallSize, nullptr))
                expectedSmall[path] = paintedAtSmallSize(image);
        }
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList links = makeFolder(dir.path(), sources, 300);

    const int cycles = stressCycles();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE(testing::Message() << "cycle " << cycle);
        // A fresh dialog's provider and model: the model's gatherer asks for
        // icons on its own thread while the worker loads thumbnails.
        FileIconProvider provider;
        QFileSystemModel model;
        model.setIconProvider(&provider);
        provider.SetEnableJobContext(true);
        QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
        model.setRootPath(dir.path());
        ASSERT_TRUE(loaded.wait(20000));

        // Open on the GUI thread until the worker has read the folder; the
        // worker's results are delivered between opens.
        int opens = 0;
        const auto idle = [&] { return provider.Queue().empty() && !provider.JobInProcessing(); };
        do {
            const QString& path = opened.at(opens % opened.size());
            EXPECT_EQ(openAsTheWindowDoes(path), expectedOpen[path]) << path.toStdString();
            ++opens;
            QCoreApplication::processEvents();
        } while (!idle() || opens < opened.size());
        provider.SetEnableJobContext(false);

        // Every picture in the folder shows the thumbnail a quiet load gives.
        int compared = 0;
        for (const QString& link : links) {
            const auto expected = expectedSmall.find(QFile::symLinkTarget(link));
            if (expected == expectedSmall.end())
                continue;
            SCOPED_TRACE(link.toStdString());
            const QModelIndex index = model.index(link);
            ASSERT_TRUE(index.isValid());
            const QIcon icon = qvariant_cast<QIcon>(model.data(index, Qt::DecorationRole));
            EXPECT_EQ(paintedAtSmallSize(icon), expected->second);
            ++compared;
        }
        EXPECT_GT(compared, 200);
    }
}

} // namespace
