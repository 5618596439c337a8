/*
 * Create tests the transform, then the adapters picked during construction, then the shape of the
 * working pixel, and hands out a converter only when all three pass. Do then just runs the loop
 * with the transform it was built on.
 */
#include "colorconv/DynamicProcessor.h"

#include <QtGlobal>

#include <algorithm>

namespace Tavil::DataStorage {

cDefCMMProcessing::cDefCMMProcessing(const SmartPtr<CMM::cXForm>& xform)
    : cProcessing(xform), tDynamicProcessor(xform->GetInputFormat(), xform->GetOutputFormat())
{
}

SmartPtr<CMM::cProcessing> cDefCMMProcessing::Create(const SmartPtr<CMM::cXForm>& xform)
{
    if (!xform || !xform->IsValid())
        return nullptr;
    SmartPtr<cDefCMMProcessing> converter(new cDefCMMProcessing(xform));
    // The adapters are known only after construction, so the object is built first and dropped
    // here if either side has none.
    if (!converter->Input().unpack || !converter->Output().pack)
        return nullptr;
    if (!converter->fitsWorkingPixel()) {
        qCritical("Pixel format not supported\n");
        return nullptr;
    }
    return converter;
}

bool cDefCMMProcessing::fitsWorkingPixel() const
{
    // With 0 or 2 colours an unpacked pixel's extras would not start at the
    // colour slots, where the loop takes them.
    const auto colorsFit = [](int colors) { return colors == 1 || colors >= 3; };
    // With RGB in without extras and CMYK out with 7, extras is 7 and the output side needs 4 + 7
    // = 11 of the 16 positions.
    const int extras = std::max(Input().Extras(), Output().Extras());
    return colorsFit(Input().Colors()) && colorsFit(Output().Colors())
           && Input().ColorSlots() + extras <= ConvDetail::kWorkingSamples
           && Output().Colors() + Output().Extras() <= ConvDetail::kWorkingSamples;
}

void cDefCMMProcessing::Do(const void* source, void* destination, int count) const
{
    _Do(source, destination, count, GetXForm());
}

} // namespace Tavil::DataStorage
