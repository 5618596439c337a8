/*
 * Supplies the codecs with resolution figures: the configured screen value, the "/STD" entries
 * stored in metadata, and the pixels per metre for a file header. WriteResolution stores value and
 * unit without converting them. ResolutionForWriting converts them later, and keeps its defaults
 * unless all three entries exist.
 */
#include "codecs/CodecResolution.h"

#include "fileformat/FileOptionsStore.h"

#include <QSettings>

#include <cmath>

namespace Tavil::Document::FileFormat {

int ScreenResolution()
{
    QSettings* store = FileOptionsStore();
    if (!store)
        return 72;
    bool ok = false;
    const int value = store->value(QStringLiteral("Units/ScreenResolution"), 72).toInt(&ok);
    return ok ? value : 72;
}

void WriteResolution(shared_ptr<MetaData>& metadata, double x, double y, int unit)
{
    if (!metadata)
        return;
    auto& section = metadata.rw()->rwGetSection("/STD");
    section.rw()->SetValue("XResolution", x);
    section.rw()->SetValue("YResolution", y);
    section.rw()->SetValue("ResolutionUnit", unit);
}

namespace {

quint32 saturatedUnsigned(float value)
{
    if (!(value > 0.0f)) // negative and NaN
        return 0;
    // Tested before the cast, because converting a float beyond the target's range is undefined.
    if (value >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<quint32>(value);
}

} // namespace

PixelsPerMetre ResolutionForWriting(const shared_ptr<MetaData>& metadata)
{
    PixelsPerMetre result;
    if (!metadata || !metadata->IsExistSection("/STD"))
        return result;
    const auto& section = metadata->GetSection("/STD");
    if (!section || !section->IsExistValue("XResolution") || !section->IsExistValue("YResolution") ||
        !section->IsExistValue("ResolutionUnit"))
        return result;
    // 300 per inch gives 11812.5, which the cast cuts to 11812. A unit other than inch counts as
    // centimetres.
    const float factor = section->GetValue("ResolutionUnit").toInt() == ResolutionUnitInch ? 39.375f : 100.0f;
    result.x = saturatedUnsigned(static_cast<float>(section->GetValue("XResolution").toDouble()) * factor);
    result.y = saturatedUnsigned(static_cast<float>(section->GetValue("YResolution").toDouble()) * factor);
    return result;
}

} // namespace Tavil::Document::FileFormat
