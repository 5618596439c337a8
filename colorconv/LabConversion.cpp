/*
 * Converts single colours by way of the normalised Lab form: each toolkit function obtains a
 * converter between float Lab and float RGB, runs it over one pixel, and scales the Lab side
 * before or after that step.
 */
#include "colorconv/LabConversion.h"

#include "colorconv/ConverterSelection.h"
#include "colorconv/FloatColor.h"

#include <QColor>

namespace Tavil::DataStorage {

void CIELabToTavilLab(const CMM::sCIELab& lab, CMM::sCIELab& normalised)
{
    normalised.L = lab.L / kLabLScale;
    // The offset makes the range start at zero: a = -128 gives 0, and a neutral a = 0 gives 128 /
    // 255.99609375, about 0.500008 and not exactly 0.5.
    normalised.a = (lab.a + 128.0f) / kLabABScale;
    normalised.b = (lab.b + 128.0f) / kLabABScale;
}

void TavilLabToCIELab(const CMM::sCIELab& normalised, CMM::sCIELab& lab)
{
    lab.L = normalised.L * kLabLScale;
    // The scale must be undone before the offset. An input of 0.5 gives 127.998 - 128, about
    // -0.002.
    lab.a = normalised.a * kLabABScale - 128.0f;
    lab.b = normalised.b * kLabABScale - 128.0f;
}

void CIELabToQColor(const CMM::sCIELab& lab, QColor& color, const SmartPtr<CMM::cProfile>& profile)
{
    const SmartPtr<CMM::cProcessing> converter =
        GetProcessingCMM(floatFormat(ColorSpace_Lab, false), nullptr, floatFormat(ColorSpace_RGB, false), profile,
                         kDefaultIntent, kDefaultIntent, CMM::XForm_NoPrecalculation);
    if (!converter)
        return;
    CMM::sCIELab normalised;
    CIELabToTavilLab(lab, normalised);
    const float in[3] = {normalised.L, normalised.a, normalised.b};
    float rgb[3];
    converter->Do(in, rgb, 1);
    // opaqueColor limits each sample to 0..1, so a red of 1.2 from a Lab colour outside the
    // profile's range becomes 1.
    color = opaqueColor(rgb);
}

void QColorToCIELab(const QColor& color, CMM::sCIELab& lab)
{
    const SmartPtr<CMM::cProcessing> converter =
        GetProcessingCMM(floatFormat(ColorSpace_RGB, false), nullptr, floatFormat(ColorSpace_Lab, false), nullptr,
                         kDefaultIntent, kDefaultIntent, CMM::XForm_NoPrecalculation);
    if (!converter)
        return;
    const float rgb[3] = {color.redF(), color.greenF(), color.blueF()};
    float normalised[3];
    converter->Do(rgb, normalised, 1);
    TavilLabToCIELab(CMM::sCIELab{normalised[0], normalised[1], normalised[2]}, lab);
}

} // namespace Tavil::DataStorage
