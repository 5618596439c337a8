/*
 * Builds the sorted list of paths to the images described by a tag tree. GetListOfImages visits
 * the root's IFD containers and their SubIFD children, then the maker note preview, and collects
 * an ImageData_t for each entry it can describe. Sizes come from the dimension tags or, for
 * embedded JPEG data, from the JpegImageSize hooks, whose versions here report no size. Greater
 * then orders the entries, and the kind mask is applied last, while the paths are copied out.
 */
#include "metadata/ImageList.h"

#include "fileformat/FileFormatError.h"
#include "metadata/TagsFileStruct.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace Tavil::Document::FileFormat {

namespace {

/// Position of a kind in the order pages, reduced, masks, others.
int kindRank(unsigned int kind)
{
    // The first matching bit decides, so combined kinds still get a single rank: kind 3 (reduced
    // and page) ranks 0, kind 5 (reduced and mask) ranks 1. Kinds with none of the four bits go
    // last.
    if (kind & ImageData_t::kPage)
        return 0;
    if (kind & ImageData_t::kReduced)
        return 1;
    if (kind & ImageData_t::kMask)
        return 2;
    if (kind & ImageData_t::kOther)
        return 3;
    return 4;
}

bool has(const PContainerNode& c, const char* name)
{
    return bool(c.GetDataNode(QString::fromLatin1(name)));
}

unsigned int first(const PContainerNode& c, const char* name)
{
    return c.GetDataNode(QString::fromLatin1(name)).GetUIntValue(0);
}

} // namespace

bool Greater::operator()(const ImageData_t& a, const ImageData_t& b) const
{
    const int rankA = kindRank(a.kind);
    const int rankB = kindRank(b.kind);
    if (rankA != rankB)
        return rankA < rankB;
    // Page numbers count only between two pages; pages with the same number fall through to the
    // size comparison, as the other kinds do.
    if (rankA == 0 && a.page != b.page)
        return a.page < b.page;
    return a.width * a.height > b.width * b.height;
}

bool TagsFileStruct::JpegImageSize(quint32, quint32&, quint32&)
{
    // The outputs stay untouched, and the false result makes the image list drop a JPEG entry that
    // has no dimension tags.
    return false;
}

bool TagsFileStruct::JpegImageSize(const QByteArray&, quint32&, quint32&)
{
    return false;
}

namespace {

/// Calls a JPEG sizing hook; any failure means no size.
template <class Call>
bool sizeJpeg(Call&& call)
{
    // Both handlers fall through to the final return, so one damaged JPEG costs its own entry and
    // not the whole list.
    try {
        return call();
    } catch (const FileFormatError&) {
    } catch (const std::exception&) {
    }
    return false;
}

/// What the JPEG headers of one image list may read, as for the tags.
constexpr quint64 kSizingBytesPerBlockByte = 4;
constexpr quint64 kSizingBytesFloor = 256 * 1024;

} // namespace

QStringList TagsFileStruct::GetListOfImages(PContainerNode root, unsigned int kindMask)
{
    std::vector<ImageData_t> images;

    // The JPEG header reader reads from an offset as far as the header goes,
    // which for crafted data is the rest of the block: IFDs that point
    // thousands of times at such data would cost time quadratic in the
    // block's size. Each offset is sized once, and the bytes the sizing
    // reads are counted against a budget that sound files never reach.
    struct Sized {
        bool ok;
        quint32 width, height;
    };
    std::map<quint32, Sized> sizedAt;
    // A block of 1000 bytes gets 4000 + 262144 = 266144 bytes; the floor keeps small blocks from
    // running out early.
    quint64 sizingBytesLeft = kSizingBytesPerBlockByte * quint64(Size()) + kSizingBytesFloor;
    quint64 unsized = 0;
    auto sizeAt = [&](quint32 offset, quint32& width, quint32& height) {
        const auto known = sizedAt.find(offset);
        if (known != sizedAt.end()) {
            width = known->second.width;
            height = known->second.height;
            // Failures are remembered too, so an offset that could not be sized is not read a
            // second time.
            return known->second.ok;
        }
        // Checked after the lookup, so offsets already sized still answer once the budget is
        // spent. A refusal here is counted but not stored.
        if (sizingBytesLeft == 0) {
            ++unsized;
            return false;
        }
        const bool ok = sizeJpeg([&] { return JpegImageSize(offset, width, height); });
        // The stream position after the call serves as the measure of what was read: offset 1000
        // and position 1600 charge 600 bytes. A position at or before the offset charges nothing,
        // and the inner min stops the budget at zero instead of wrapping.
        const quint32 after = Position();
        sizingBytesLeft -= std::min<quint64>(sizingBytesLeft, after > offset ? after - offset : 0);
        sizedAt[offset] = Sized{ok, width, height};
        return ok;
    };

    auto describe = [&](const PContainerNode& c, const QString& path) {
        ImageData_t image;
        image.path = path;
        image.page = first(c, "PageNumber");
        image.compression = first(c, "Compression");
        image.offset = first(c, "StripOffsets");
        // NewSubfileType wins when both tags exist, and its bits are used as they are. The older
        // tag is mapped instead: 2 means reduced, any other value a page.
        if (has(c, "NewSubfileType"))
            image.kind = first(c, "NewSubfileType");
        else if (has(c, "SubfileType"))
            image.kind = first(c, "SubfileType") == 2 ? ImageData_t::kReduced : ImageData_t::kPage;

        if (has(c, "ImageWidth") && has(c, "ImageLength")) {
            image.width = first(c, "ImageWidth");
            image.height = first(c, "ImageLength");
        } else if (has(c, "JPEGInterchangeFormat") && has(c, "JPEGInterchangeFormatLength")) {
            // Replaces the strip offset: for this entry the image data starts at the JPEG stream.
            // Without a size the entry is dropped.
            image.offset = first(c, "JPEGInterchangeFormat");
            if (!sizeAt(image.offset, image.width, image.height))
                return;
            image.compression = 6;
        } else if (image.compression != 0 && image.offset != 0) {
            // Overrides whatever the subfile tags said, because width and height remain 0 here.
            image.kind = ImageData_t::kOther;
        } else {
            return;
        }
        if (image.kind == 0)
            image.kind = ImageData_t::kPage;
        images.push_back(image);
    };

    for (int i = 0; i < root.SubContainers(); ++i) {
        const PContainerNode ifd = root.GetSubContainer(i);
        const QString name = ifd.Name();
        if (!name.startsWith(QLatin1String("IFD")))
            continue;
        const QString path = QLatin1Char('/') + name;
        // Children are described before their parent; the stable sort keeps that order when two
        // entries compare equal.
        for (int j = 0; j < ifd.SubContainers(); ++j) {
            const PContainerNode sub = ifd.GetSubContainer(j);
            if (sub.Name().startsWith(QLatin1String("SubIFD")))
                describe(sub, path + QLatin1Char('/') + sub.Name());
        }
        describe(ifd, path);
    }

    const QString previewPath = QStringLiteral("/IFD0/EXIF/MakerNote/PreviewImage");
    const PContainerNode preview = root.FindContainer(previewPath);
    if (preview && has(preview, "JPEGInterchangeFormat") && has(preview, "JPEGInterchangeFormatLength")) {
        ImageData_t image;
        image.path = previewPath;
        image.compression = 6;
        image.kind = ImageData_t::kReduced;
        bool sized = false;
        if (has(preview, "JPEGInterchangeFormatArray")) {
            // Bytes held in the node are sized directly, bypassing the offset cache and the
            // budget; the entry's offset then stays 0.
            const QByteArray bytes = preview.GetDataNode(QStringLiteral("JPEGInterchangeFormatArray")).GetByteArrayValue(0);
            sized = sizeJpeg([&] { return JpegImageSize(bytes, image.width, image.height); });
        } else {
            image.offset = first(preview, "JPEGInterchangeFormat");
            sized = sizeAt(image.offset, image.width, image.height);
        }
        if (sized)
            images.push_back(image);
    }

    if (unsized > 0)
        qCritical("TagsFileStruct::GetListOfImages() : %llu embedded JPEG images not sized, their headers exceed what "
                  "a block of %llu bytes holds\n",
                  static_cast<unsigned long long>(unsized), static_cast<unsigned long long>(Size()));

    std::stable_sort(images.begin(), images.end(), Greater());

    QStringList paths;
    for (const ImageData_t& image : images) {
        // One shared bit is enough: mask 3 admits kinds 1, 2 and 3 but not 4, and mask 0 gives an
        // empty list.
        if (image.kind & kindMask)
            paths << image.path;
    }
    return paths;
}

} // namespace Tavil::Document::FileFormat
