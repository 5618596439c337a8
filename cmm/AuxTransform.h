#pragma once
// A transform the engine builds for its own measurements (black points, K
// curves, soft-proof and gamut tables), together with the converter that
// runs it on single pixels. Never precalculated by the caller's choice of
// flags; released with the object.
// Thread safety: Run is const and may be called from several threads.

#include "cmm/InternalProcessing.h"

namespace Tavil::CMM {

class cAuxTransform {
public:
    cAuxTransform(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat,
                  icRenderingIntent intent, XFormFlags flags)
        : m_converter(SmartPtr<cXForm>(new cXForm(input, inputFormat, output, outputFormat, intent, flags, nullptr,
                                                  icAbsoluteColorimetric)))
    {
    }

    bool IsValid() const { return m_converter.GetXForm()->IsValid(); }
    /// Converts one pixel laid out by the two codes.
    void Run(const void* in, void* out) const { m_converter.Do(in, out, 1); }
    const cProcessing& Converter() const { return m_converter; }

private:
    cInternalProcessing m_converter;
};

} // namespace Tavil::CMM
