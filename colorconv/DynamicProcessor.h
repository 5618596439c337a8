#pragma once
// The generic converter: serves any pair of codes the static kernels do not
// cover (any channel order, 0 to 7 extras, any mix of 8-bit, 16-bit and
// float samples), choosing one sample adapter per side when it is built.
//
// Thread safety: immutable after construction; Do may run on several
// threads at once.

#include "colorconv/ConversionLoop.h"
#include "colorconv/ConverterSides.h"
#include "colorconv/Processing.h"

namespace Tavil::DataStorage {

namespace ConvDetail {

/// The run-time twin of CMM::tStaticProcessor: both sides' codes and
/// adapters, known when it is built.
template <class In, class Out>
class tDynamicProcessor : public In, public Out {
public:
    /// Builds the input side, then the output side.
    tDynamicProcessor(CMM::CMM_PF inputCode, CMM::CMM_PF outputCode) : In(inputCode), Out(outputCode) {}

    const In& Input() const { return *this; }
    const Out& Output() const { return *this; }

    void _Do(const void* source, void* destination, int count, const CMM::cXForm* xform) const
    {
        convertRun(Input(), Output(), source, destination, count, *xform);
    }
};

} // namespace ConvDetail

class cDefCMMProcessing final : public CMM::cProcessing,
                                private ConvDetail::tDynamicProcessor<ConvDetail::sInputConv, ConvDetail::sOutputConv> {
public:
    /// The generic converter of a valid transform's two codes, or null when
    /// a code cannot be served: a bytes field other than 0, 1 or 2 (critical
    /// line "Unsupported bytes size: %d\n", input side first), or a shape
    /// whose working pixel would put samples out of place or beyond its 16
    /// positions (0 or 2 colours, more than 16 samples with the extras of
    /// both sides; critical line "Pixel format not supported\n").
    static SmartPtr<CMM::cProcessing> Create(const SmartPtr<CMM::cXForm>& xform);

    void Do(const void* source, void* destination, int count) const override;

private:
    explicit cDefCMMProcessing(const SmartPtr<CMM::cXForm>& xform);
    bool fitsWorkingPixel() const;
};

} // namespace Tavil::DataStorage
