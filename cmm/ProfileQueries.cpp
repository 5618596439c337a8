// What a transform may do with a profile: its kind, the colour space a pixel
// code must have, and the intents it supports in each direction.

#include "cmm/Profile.h"

#include "cmm/XFormTags.h"

#include <QtGlobal>

namespace Tavil::CMM {

namespace {

/// The tables of each direction, by intent.
constexpr const icTagSignature* DirectionTags[3] = {XFormTags::DeviceToPCS, XFormTags::PCSToDevice,
                                                    XFormTags::Preview};

} // namespace

bool cProfile::IsMatrixShaper() const
{
    switch (m_colorSpace) {
    case icSigGrayData:
        return ExistTag(icSigGrayTRCTag);
    case icSigRgbData:
        return ExistTag(icSigRedColorantTag) && ExistTag(icSigGreenColorantTag) && ExistTag(icSigBlueColorantTag)
            && ExistTag(icSigRedTRCTag) && ExistTag(icSigGreenTRCTag) && ExistTag(icSigBlueTRCTag);
    default:
        return false;
    }
}

bool cProfile::IsProperColorSpace(uint32_t pixelFormat, bool usePCS) const
{
    const uint32_t space = (pixelFormat >> 16) & 0x1F;
    if (space == 0)
        return true;
    return space == uint32_t(ColorSpace_ICC2CMM(usePCS ? m_pcs : m_colorSpace));
}

bool cProfile::IsIntentSupported(icRenderingIntent intent, eUsedDirection direction) const
{
    if (m_deviceClass == icSigLinkClass)
        return m_renderingIntent == intent;
    if (direction < UsedAsInput || direction > UsedAsProof) {
        qCritical("Unexpected direction (%d)\n", int(direction));
        return false;
    }
    if (uint32_t(intent) > icAbsoluteColorimetric)
        return false;
    return ExistTag(DirectionTags[direction][intent]) || IsMatrixShaper();
}

} // namespace Tavil::CMM
