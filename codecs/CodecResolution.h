#pragma once
// Resolution as the file layer carries it ("/STD" XResolution, YResolution,
// ResolutionUnit 2 inch or 3 centimetre), read from and written to the
// pixels-per-metre fields of the BMP and PNG files.

#include "core/SharedPtr.h"
#include "metadata/MetaData.h"

#include <QtGlobal>

namespace Tavil::Document::FileFormat {

enum ResolutionUnit { ResolutionUnitInch = 2, ResolutionUnitCentimetre = 3 };

/// The setting "ScreenResolution" of group "Units" in the application's
/// store; 72 where no store exists or the setting is unset.
int ScreenResolution();

/// Writes the three "/STD" entries; nothing for an empty handle.
void WriteResolution(shared_ptr<MetaData>& metadata, double x, double y, int unit);

/// Pixels per metre for one direction of a writer: from "/STD" when it holds
/// all three entries (× 39.375 for inches, so 72 dpi is exactly 2835; × 100
/// otherwise), else 2835. The product is in single precision, saturated to
/// the unsigned 32-bit range.
struct PixelsPerMetre {
    quint32 x = 2835;
    quint32 y = 2835;
};
PixelsPerMetre ResolutionForWriting(const shared_ptr<MetaData>& metadata);

} // namespace Tavil::Document::FileFormat
