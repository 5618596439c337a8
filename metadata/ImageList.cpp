#include "metadata/ImageList.h"

#include "fileformat/FileFormatError.h"
#include "metadata/TagsFileStruct.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace Tavil::Document::FileFormat {

namespace {

/// Position of a kind in the order pages, reduced, masks, others.
int kindRank(unsigned int kind)
{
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
    if (rankA == 0 && a.page != b.page)
        return a.page < b.page;
    return a.width * a.height > b.width * b.height;
}

bool TagsFileStruct::JpegImageSize(quint32, quint32&, quint32&)
{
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
    try {
        return call();
    } catch (const FileFormatError&) {
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

QStringList TagsFileStruct::GetListOfImages(PContainerNode root, unsigned int kindMask)
{
    std::vector<ImageData_t> images;

    auto describe = [this, &images](const PContainerNode& c, const QString& path) {
        ImageData_t image;
        image.path = path;
        image.page = first(c, "PageNumber");
        image.compression = first(c, "Compression");
        image.offset = first(c, "StripOffsets");
        if (has(c, "NewSubfileType"))
            image.kind = first(c, "NewSubfileType");
        else if (has(c, "SubfileType"))
            image.kind = first(c, "SubfileType") == 2 ? ImageData_t::kReduced : ImageData_t::kPage;

        if (has(c, "ImageWidth") && has(c, "ImageLength")) {
            image.width = first(c, "ImageWidth");
            image.height = first(c, "ImageLength");
        } else if (has(c, "JPEGInterchangeFormat") && has(c, "JPEGInterchangeFormatLength")) {
            image.offset = first(c, "JPEGInterchangeFormat");
            if (!sizeJpeg([&] { return JpegImageSize(image.offset, image.width, image.height); }))
                return;
            image.compression = 6;
        } else if (image.compression != 0 && image.offset != 0) {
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
            const QByteArray bytes = preview.GetDataNode(QStringLiteral("JPEGInterchangeFormatArray")).GetByteArrayValue(0);
            sized = sizeJpeg([&] { return JpegImageSize(bytes, image.width, image.height); });
        } else {
            image.offset = first(preview, "JPEGInterchangeFormat");
            sized = sizeJpeg([&] { return JpegImageSize(image.offset, image.width, image.height); });
        }
        if (sized)
            images.push_back(image);
    }

    std::stable_sort(images.begin(), images.end(), Greater());

    QStringList paths;
    for (const ImageData_t& image : images) {
        if (image.kind & kindMask)
            paths << image.path;
    }
    return paths;
}

} // namespace Tavil::Document::FileFormat
