/*
 * Both specialisations pass their size, rectangle and profile to one template, which picks a
 * converter for the source's layout and has getData write the pixels straight into a newly
 * allocated 32-bit image.
 */
#include "colorconv/DataStorage2QImage.h"

#include "colorconv/ConverterSelection.h"
#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"

namespace Tavil::DataStorage {

namespace {

template <class T>
bool render(QImage& image, const T& source, const Detail::SizeT<int>& size, const Detail::RectT<int>& rect,
            const SmartPtr<CMM::cProfile>& profile)
{
    // Cleared before the first return, so an early exit never leaves the caller with an old
    // picture.
    image = QImage();
    if (size.isEmpty())
        return true;
    const PixelFormat sourceFormat = source.pixelFormat(Filter_Color | Filter_Extra);
    const bool hasAlpha = sourceFormat.hasChannel(Channel_Alpha);
    // Both formats are 32-bit words with the same colour positions, so the single target layout
    // below serves either.
    QImage rendered(size.width, size.height, hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (rendered.isNull())
        return false;
    const PixelFormat target = PixelFormat::qrgbaFormat();
    const SmartPtr<CMM::cProcessing> converter = GetProcessingCMM(sourceFormat, profile, target, nullptr);
    const auto stride = static_cast<unsigned>(rendered.bytesPerLine());
    // A null converter is not treated as an error: getData then takes the target format in its
    // place, and the result is still true.
    if (converter)
        getData(source, rect, rendered.bits(), stride, converter.get());
    else
        getData(source, rect, rendered.bits(), stride, target);
    image = std::move(rendered);
    return true;
}

} // namespace

template <>
bool DataStorage2QImage<PixelPlane>(QImage& image, const PixelPlane& source)
{
    return render(image, source, source.size(), source.rect(), source.profile());
}

template <>
bool DataStorage2QImage<DataPyramid>(QImage& image, const DataPyramid& source)
{
    return render(image, source, source.size(), source.rect(), source.profile());
}

} // namespace Tavil::DataStorage
