#pragma once
// What a codec can store or an image holds (eBaseCaps), and what a save of
// an image to a codec would lose (eLostFeatures). Three features use other
// bits in the two sets: keep them apart.

#include <QFlags>

namespace Tavil::Document::FileFormat {

enum eBaseCaps : unsigned {
    CapSave = 0x1,
    CapAlpha = 0x2,
    CapProfile = 0x4,
    CapExif = 0x8,
    CapSnapshots = 0x10,
    CapLayers = 0x20,
    CapMetaInfo = 0x40,
};
using CapsFlags = QFlags<eBaseCaps>;

enum eLostFeatures : unsigned {
    LostAlpha = 0x2,
    LostProfile = 0x4,
    LostExif = 0x8,
    LostMetaInfo = 0x10,
    LostSnapshots = 0x20,
    LostLayers = 0x40,
    LostColorSpace = 0x80,
    LostChannelType = 0x100,
};
using LostFlags = QFlags<eLostFeatures>;

/// How the raw readers demosaic; any value but 1 and 2 means none.
enum eDemosaicMode : int {
    DemosaicNone = 0,
    DemosaicSimple = 1,
    DemosaicFull = 2,
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CapsFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(LostFlags)

} // namespace Tavil::Document::FileFormat
