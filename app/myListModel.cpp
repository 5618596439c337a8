/*
 * Serves the names and pictures of one library folder straight from a ZIP file. setList() picks
 * the folder's entries, and data() turns a row into a header position for loadFName() or
 * loadImage(). A picture passes from readMember() through the codec loader to a QImage, either by
 * storedBytesImage() or by the general conversion. All reads share one QFile, so each begins with
 * its own seek. Positions that failed are remembered and not tried again.
 */
#include "app/myListModel.h"

#include "colorconv/DataStorage2QImage.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"
#include "metadata/MetaData.h"

#include <QBuffer>
#include <QFile>

#include <zlib.h>

#include <limits>

using namespace ZipFormat;
using Tavil::DataStorage::PixelPlane;

namespace {

using namespace Tavil::DataStorage;

/// Textures are used as stored: an 8-bit RGB member is copied straight,
/// an 8-bit grey one has its grey byte spread into red, green and blue, with
/// no colour conversion either way. False for every other plane.
bool storedBytesImage(const PixelPlane& plane, QImage& image)
{
    const ColorSpace space = plane.channelSet(Filter_Color).colorSpace();
    if (plane.colorChannelType() != Type_8bit || (space != ColorSpace_RGB && space != ColorSpace_Gray) ||
        plane.size().isEmpty())
        return false;
    const bool alpha = plane.hasChannel(Channel_Alpha);
    QImage out(plane.size().width, plane.size().height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // True means only that the plane was of a kind handled here. image is left untouched, still
    // null from loadImage(), which then counts the member as failed.
    if (out.isNull())
        return true;
    const PixelFormat rgba = PixelFormat::qrgbaFormat();
    if (space == ColorSpace_RGB) {
        getData(plane, plane.rect(), out.bits(), unsigned(out.bytesPerLine()), rgba);
        image = std::move(out);
        return true;
    }
    // Packed grey (and alpha) at the start of each row, then spread from
    // the row's end back, so the bytes not yet spread are never overwritten.
    const int packed = alpha ? 2 : 1;
    // The grey bytes lie packed at the front of the row they will fill. With alpha, pixel 3 is
    // read from bytes 6 and 7 and written to 12 to 15; going left to right, pixel 0 would
    // overwrite pixel 1's bytes first.
    const int width = plane.size().width;
    getData(plane, plane.rect(), out.bits(), unsigned(out.bytesPerLine()),
            PixelFormat(ChannelSet::standardChannels(ColorSpace_Gray, alpha), Type_8bit));
    const int red = rgba.offset(Channel_Red), green = rgba.offset(Channel_Green), blue = rgba.offset(Channel_Blue);
    const int opacity = rgba.offset(Channel_Alpha);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        for (int x = width - 1; x >= 0; --x) {
            // Both values are copied out before any write, since for x = 0 the source and the
            // target overlap.
            const uchar gray = row[x * packed];
            const uchar a = alpha ? row[x * packed + 1] : uchar(255);
            uchar* pixel = row + std::size_t(x) * 4;
            pixel[red] = pixel[green] = pixel[blue] = gray;
            pixel[opacity] = a;
        }
    }
    image = std::move(out);
    return true;
}

} // namespace

// The model works on the caller's file and folder lists, so both must stay valid for as long as it
// is asked for data.
myListModel::myListModel(QFile* file, QList<QList<s_item>>* folderLists, QObject* parent)
    : QAbstractListModel(parent), file(file), folderLists(folderLists)
{
    // Members are decoded while the list paints: a failure must not open a box there.
    loader.SetSilentMode(true);
}

myListModel::~myListModel() = default;

bool myListModel::setList(const QModelIndex& folder)
{
    if (!folder.isValid() || !folderLists)
        return false;
    // The index belongs to the folder view's model, whose UserRole value is the position in
    // folderLists. An out-of-range number leaves the previous folder selected.
    const int list = folder.model()->data(folder, Qt::UserRole).toInt();
    if (list < 0 || list >= folderLists->size())
        return false;
    // This points into *folderLists, so adding or removing lists there can leave it dangling until
    // setList() runs again.
    currentList = &(*folderLists)[list];
    return true;
}

int myListModel::rowCount(const QModelIndex&) const
{
    return currentList ? int(currentList->size()) : 0;
}

QVariant myListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !currentList || index.row() >= currentList->size())
        return QVariant();
    const s_item& entry = (*currentList)[index.row()];
    if (role == Qt::UserRole) {
        QString name;
        return loadFName(entry.headerOffset, name) ? name : QStringLiteral("Not available");
    }
    // The picture is read and decoded again on each request; only failures are remembered.
    if (role == Qt::DecorationRole) {
        QImage image;
        if (loadImage(entry.headerOffset, entry.type, image))
            return image;
    }
    return QVariant();
}

QVariant myListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    return (orientation == Qt::Horizontal ? QStringLiteral("Column %1") : QStringLiteral("Row %1")).arg(section);
}

namespace {

// On success the file stands just behind the 30 fixed bytes, where the member's name begins;
// loadFName() reads on from there without a seek.
bool readLocalHeader(QFile* file, long position, unsigned char (&header)[localHeaderSize])
{
    return file && position >= 0 && file->seek(position) &&
           file->read(reinterpret_cast<char*>(header), localHeaderSize) == localHeaderSize &&
           read32(header) == localSignature;
}

} // namespace

bool myListModel::loadFName(long position, QString& name) const
{
    unsigned char header[localHeaderSize];
    if (!readLocalHeader(file, position, header))
        return false;
    // The length is a 16-bit field, so the buffer never exceeds 65535 bytes whatever the file
    // says.
    const int length = read16(header + 26);
    QByteArray bytes(length, Qt::Uninitialized);
    if (file->read(bytes.data(), length) != length)
        return false;
    name = QString::fromLocal8Bit(bytes);
    return true;
}

// Fetches one member's uncompressed bytes, going by its local header. data is assigned only on
// success.
bool myListModel::readMember(long position, QByteArray& data) const
{
    unsigned char header[localHeaderSize];
    if (!readLocalHeader(file, position, header))
        return false;
    const uint16_t flags = read16(header + 6);
    const uint16_t method = read16(header + 8);
    const uint32_t crc = read32(header + 14);
    const uint32_t packed = read32(header + 18);
    const uint32_t size = read32(header + 22);
    if (flags & 1)
        return false; // encrypted
    // Method 0 is stored data, whose two sizes must agree; method 8 is deflate. Any other method
    // is refused.
    if (method == 0 ? packed != size : method != 8)
        return false;
    // Sizes come from the file: check them against the file and a cap before allocating.
    const qint64 dataStart = qint64(position) + localHeaderSize + read16(header + 26) + read16(header + 28);
    // With a header at 1000, an 8 byte name and no extra field, the data starts at 1038. The sum
    // is 64-bit, so large sizes cannot wrap around past the test.
    if (size > maxMemberSize || packed > maxMemberSize || dataStart + qint64(packed) > file->size())
        return false;
    QByteArray stored(qsizetype(packed), Qt::Uninitialized);
    if (!file->seek(dataStart) || file->read(stored.data(), packed) != qint64(packed))
        return false;
    if (method == 0) {
        data = std::move(stored);
        return true;
    }
    QByteArray inflated(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits mean raw deflate with a 32 KB window: ZIP members carry no zlib header
    // or trailer, and a positive value would make inflate() look for them.
    if (inflateInit2(&stream, -15) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(stored.data());
    stream.avail_in = packed;
    stream.next_out = reinterpret_cast<Bytef*>(inflated.data());
    stream.avail_out = size;
    // One call is enough because the whole input and an output buffer of the stated size are
    // supplied.
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const uLong total = stream.total_out;
    inflateEnd(&stream);
    // Each test catches something different: a stream that is cut short or longer than stated, one
    // that ends early, and one of the right length with wrong bytes.
    if (result != Z_STREAM_END || total != size ||
        crc32(0, reinterpret_cast<const Bytef*>(inflated.constData()), size) != crc)
        return false;
    data = std::move(inflated);
    return true;
}

bool myListModel::loadImage(long position, int type, QImage& image) const
{
    image = QImage();
    // Views ask for the same rows on every repaint, so a known bad member is skipped without
    // reading, decoding or warning again.
    if (failed.contains(position))
        return false;
    QByteArray bytes;
    bool ok = readMember(position, bytes);
    if (ok) {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        Tavil::Document::shared_ptr<Tavil::Document::MetaData> metadata(new Tavil::Document::MetaData);
        // A codec that gives up part way leaves a partial plane: false is failure.
        ok = loader.LoadPlane(&buffer, typeExtension(type), plane, metadata, nullptr, nullptr);
        if (ok) {
            // The direct copy is tried first; the general conversion takes the planes it declines.
            // Both are judged by whether image is still null.
            if (!storedBytesImage(plane, image))
                Tavil::DataStorage::DataStorage2QImage(image, plane);
            ok = !image.isNull();
        }
    }
    if (!ok) {
        failed.insert(position);
        qWarning("texture library: member at %ld cannot be read\n", position);
    }
    return ok;
}
