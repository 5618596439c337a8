/*
 * Takes one file through up to five ways of reading it: pixels, thumbnail, metadata, image list
 * and whole document. readEveryRoad() runs them in a fixed order, each with fresh result objects,
 * and writes an outcome line for those that get as far as a result. The image list is the one road
 * that works on the tag readers directly, so it brings its own file detection, EXIF search and
 * catch of format errors. A refusal does not stop the roads after it.
 */
#include "tests/fuzz/targets/ReadRoads.h"

#include "codecs/JpegSizedTags.h"
#include "codecs/TiffFileStruct.h"
#include "document/DocumentData.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatManager.h"
#include "metadata/MemFileStruct.h"
#include "metadata/TagTreeConverters.h"

#include <QBuffer>
#include <QFile>
#include <QTextStream>

using namespace Tavil;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

namespace {

// Flushed at once, so the lines of finished roads survive if a later one crashes the process. A
// null report turns the output off.
void line(QTextStream* report, const char* road, bool ok, const QString& details)
{
    if (report)
        *report << road << (ok ? " ok " : " refused ") << details << '\n' << Qt::flush;
}

QString sizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

/// The EXIF block of the first APP1 "Exif" segment before the scan; empty
/// when there is none. Walks the markers only, never the scan.
QByteArray exifBlockOf(const QByteArray& jpeg)
{
    qsizetype at = 2;
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    // A marker and its length field take 4 bytes, which must be present before they are read.
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        const qsizetype length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        // The scan data after 0xDA has no segment structure to walk, and a length below 2 cannot
        // even cover its own field.
        if (marker == 0xDA || length < 2)
            break;
        if (marker == 0xE1 && jpeg.mid(at + 4, 6) == QByteArray("Exif\0\0", 6))
            return jpeg.mid(at + 10, length - 8);
        // The length leaves out the 2 marker bytes: a segment at 2 with length 16 is followed by
        // one at 20.
        at += 2 + length;
    }
    return {};
}

/// The tag reader's tree and image list over a TIFF-structured reader.
template <class Reader>
void readTags(Reader& reader, QTextStream* report)
{
    PContainerNode root;
    const bool read = reader.ReadMetaData(root);
    // The list and the conversion run even when ReadMetaData() returned false, so they are
    // exercised on whatever tree it left. The converted metadata is thrown away; only the number
    // of images is reported.
    const QStringList images = reader.GetListOfImages(root, ~0u);
    shared_ptr<MetaData> store(new MetaData);
    NodeContainerToMetaData(store, root);
    line(report, "imagelist", read, QStringLiteral("%1 images").arg(images.size()));
}

void imageListRoad(const QString& path, QTextStream* report);

/// The image list as the codecs read it: inside their catch rule, since
/// opening the file (libtiff) and sizing embedded JPEG data may throw.
void guardedImageListRoad(const QString& path, QTextStream* report)
{
    // Only FileFormatError counts as a refusal; an exception of another type passes through to the
    // caller.
    try {
        imageListRoad(path, report);
    } catch (const FileFormatError& error) {
        line(report, "imagelist", false, error.Message());
    }
}

void imageListRoad(const QString& path, QTextStream* report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // peek leaves the position at the start, where both the TIFF reader and the read below begin.
    const QByteArray head = file.peek(4);
    // The two byte orders of classic TIFF. A file that is neither this nor a JPEG returns without
    // a report line.
    if (head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4)) {
        TiffFileStruct reader(&file);
        readTags(reader, report);
        return;
    }
    if (!head.startsWith("\xFF\xD8"))
        return;
    // Enough of the file for its metadata segments; the scan is not needed.
    const QByteArray exif = exifBlockOf(file.read(1 << 20));
    if (exif.isEmpty())
        return;
    JpegSizedTags<MemFileStruct> reader(exif, quint16(0));
    readTags(reader, report);
}

} // namespace

void readEveryRoad(const FileFormatManager& registry, const QString& path, QTextStream* report, const QString& only)
{
    // An empty only selects every road. The comparison is exact, so an unknown name runs none.
    const auto wanted = [&only](const char* road) { return only.isEmpty() || only == QLatin1String(road); };
    if (wanted("load")) {
        DataStorage::PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage thumbnail;
        const bool ok = registry.LoadPlane(path, plane, metadata, &thumbnail, nullptr);
        line(report, "load", ok,
             ok ? sizeText(plane.size().width, plane.size().height) + QStringLiteral(" thumbnail ") +
                      sizeText(thumbnail.width(), thumbnail.height())
                : registry.LastErrorText());
    }
    if (wanted("thumbnail")) {
        QImage image;
        const bool ok = registry.LoadThumbnail(path, image, 256, nullptr);
        line(report, "thumbnail", ok, ok ? sizeText(image.width(), image.height()) : registry.LastErrorText());
    }
    if (wanted("metadata")) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            for (FileFormatBase* codec : registry.Codecs()) {
                // The check may move the file position, so the file is rewound both before it and
                // before the metadata is read.
                if (!file.seek(0) || !codec->CanLoadFile(&file) || !file.seek(0))
                    continue;
                shared_ptr<MetaData> metadata(new MetaData);
                // Most codecs read metadata only with the pixels: "none".
                const bool read = codec->LoadMetaInfo(&file, metadata);
                // Reported as ok even when nothing was read; the word at the end tells the two
                // apart. Only the first codec that accepts the file is tried, and without one
                // there is no line.
                line(report, "metadata", true,
                     QString::fromLatin1(codec->Extension()) + (read ? QStringLiteral(" read") : QStringLiteral(" none")));
                break;
            }
    }
    if (wanted("imagelist"))
        guardedImageListRoad(path, report);
    if (wanted("document")) {
        snapshots_t snapshots;
        const bool ok = registry.LoadData(path, snapshots, nullptr);
        const SnapshotInfo* picked = snapshots.Picked();
        // Without a picked snapshot or its document, a default size stands in, so a null pointer
        // is not followed.
        const Tavil::Detail::SizeT<int> size =
            picked && picked->document ? picked->document->Size() : Tavil::Detail::SizeT<int>();
        line(report, "document", ok, ok ? sizeText(size.width, size.height) : registry.LastErrorText());
    }
}
