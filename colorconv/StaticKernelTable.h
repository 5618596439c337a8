#pragma once
// Which pairs of codes have a static converter, as nested switches: the
// input code's colour space picks a family (one .cpp file each, so that
// the 320 instantiations compile in parallel), the input code a row, the
// output code the converter. A pair exists when both codes are among the
// 24 of CMM::PF (Lab8 ... CMYKExtraFloat) and both have float samples or
// both integer samples (8-bit and 16-bit in any mix): 64 + 256 pairs.
//
// Internal to the converter selection.

#include "colorconv/StaticProcessor.h"

namespace Tavil::DataStorage::ConvDetail {

using ProcessingPtr = SmartPtr<CMM::cProcessing>;
using XFormPtr = SmartPtr<CMM::cXForm>;

/// The static converter from float code `In` to `output`; null when
/// `output` is not one of the 8 float codes.
template <CMM::CMM_PF In>
ProcessingPtr staticFromFloat(CMM::CMM_PF output, const XFormPtr& xform)
{
    namespace PF = CMM::PF;
    switch (output) {
    case PF::LabFloat: return new tDefCMMProcessing<In, PF::LabFloat>(xform);
    case PF::LabExtraFloat: return new tDefCMMProcessing<In, PF::LabExtraFloat>(xform);
    case PF::GrayFloat: return new tDefCMMProcessing<In, PF::GrayFloat>(xform);
    case PF::GrayExtraFloat: return new tDefCMMProcessing<In, PF::GrayExtraFloat>(xform);
    case PF::RGBFloat: return new tDefCMMProcessing<In, PF::RGBFloat>(xform);
    case PF::RGBExtraFloat: return new tDefCMMProcessing<In, PF::RGBExtraFloat>(xform);
    case PF::CMYKFloat: return new tDefCMMProcessing<In, PF::CMYKFloat>(xform);
    case PF::CMYKExtraFloat: return new tDefCMMProcessing<In, PF::CMYKExtraFloat>(xform);
    default: return nullptr;
    }
}

/// The static converter from integer code `In` to `output`; null when
/// `output` is not one of the 16 integer codes.
template <CMM::CMM_PF In>
ProcessingPtr staticFromInteger(CMM::CMM_PF output, const XFormPtr& xform)
{
    namespace PF = CMM::PF;
    switch (output) {
    case PF::Lab8: return new tDefCMMProcessing<In, PF::Lab8>(xform);
    case PF::Lab16: return new tDefCMMProcessing<In, PF::Lab16>(xform);
    case PF::LabExtra8: return new tDefCMMProcessing<In, PF::LabExtra8>(xform);
    case PF::LabExtra16: return new tDefCMMProcessing<In, PF::LabExtra16>(xform);
    case PF::Gray8: return new tDefCMMProcessing<In, PF::Gray8>(xform);
    case PF::Gray16: return new tDefCMMProcessing<In, PF::Gray16>(xform);
    case PF::GrayExtra8: return new tDefCMMProcessing<In, PF::GrayExtra8>(xform);
    case PF::GrayExtra16: return new tDefCMMProcessing<In, PF::GrayExtra16>(xform);
    case PF::RGB8: return new tDefCMMProcessing<In, PF::RGB8>(xform);
    case PF::RGB16: return new tDefCMMProcessing<In, PF::RGB16>(xform);
    case PF::RGBExtra8: return new tDefCMMProcessing<In, PF::RGBExtra8>(xform);
    case PF::RGBExtra16: return new tDefCMMProcessing<In, PF::RGBExtra16>(xform);
    case PF::CMYK8: return new tDefCMMProcessing<In, PF::CMYK8>(xform);
    case PF::CMYK16: return new tDefCMMProcessing<In, PF::CMYK16>(xform);
    case PF::CMYKExtra8: return new tDefCMMProcessing<In, PF::CMYKExtra8>(xform);
    case PF::CMYKExtra16: return new tDefCMMProcessing<In, PF::CMYKExtra16>(xform);
    default: return nullptr;
    }
}

/// The static converter for a pair whose input code has the family's colour
/// space; null when the pair has none. One per file StaticKernels<Family>.cpp.
ProcessingPtr staticFromLab(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform);
ProcessingPtr staticFromGray(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform);
ProcessingPtr staticFromRGB(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform);
ProcessingPtr staticFromCMYK(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform);

/// The static converter of a pair of codes; null when the pair has none.
inline ProcessingPtr staticKernel(CMM::CMM_PF input, CMM::CMM_PF output, const XFormPtr& xform)
{
    switch (CMM::PF::colorSpaceField(input)) {
    case CMM::PF::SpaceLab: return staticFromLab(input, output, xform);
    case CMM::PF::SpaceGray: return staticFromGray(input, output, xform);
    case CMM::PF::SpaceRGB: return staticFromRGB(input, output, xform);
    case CMM::PF::SpaceCMYK: return staticFromCMYK(input, output, xform);
    default: return nullptr;
    }
}

} // namespace Tavil::DataStorage::ConvDetail
