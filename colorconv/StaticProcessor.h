#pragma once
// The static converters: one class per pair of pixel-format codes, with
// both layouts fixed when compiling, so that unpacking, the extras and
// packing are written out for the pair and the transform's routine is the
// only indirect call per pixel. For every pair they give the bytes of the
// generic converter of the same codes (they run the same loop and
// adapters).
//
// The selection (GetXFormProcessing) builds the 320 pairs of
// StaticKernelTable.h; the image view instantiates its own pairs, of which
// the 24 into B G R and B G R A are compiled once here.
//
// Thread safety: immutable; Do may run on several threads at once.

#include "colorconv/ConversionLoop.h"
#include "colorconv/ConverterSides.h"
#include "colorconv/Processing.h"

#include <utility>

namespace Tavil::CMM {

/// The kernel of one pair of compile-time sides.
template <class In, class Out>
class tStaticProcessor : public In, public Out {
public:
    void _Do(const void* source, void* destination, int count, const cXForm* xform) const
    {
        DataStorage::ConvDetail::convertRun(static_cast<const In&>(*this), static_cast<const Out&>(*this), source,
                                            destination, count, *xform);
    }
};

} // namespace Tavil::CMM

namespace Tavil::DataStorage {

/// The converter of one pair of codes. `xform` must be valid and carry
/// exactly these two codes.
template <unsigned In, unsigned Out>
class tDefCMMProcessing final
    : public CMM::cProcessing,
      private CMM::tStaticProcessor<ConvDetail::tInputConv<In>, ConvDetail::tOutputConv<Out>> {
public:
    explicit tDefCMMProcessing(SmartPtr<CMM::cXForm> xform) : cProcessing(std::move(xform)) {}

    void Do(const void* source, void* destination, int count) const override
    {
        this->_Do(source, destination, count, GetXForm());
    }
};

// The image view's texture converters, compiled in StaticKernelsView.cpp.
extern template class tDefCMMProcessing<CMM::PF::Lab8, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::Lab16, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::LabFloat, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::Gray8, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::Gray16, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::GrayFloat, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::RGB8, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::RGB16, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::RGBFloat, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::CMYK8, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::CMYK16, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::CMYKFloat, CMM::PF::BGR8>;
extern template class tDefCMMProcessing<CMM::PF::LabExtra8, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::LabExtra16, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::LabExtraFloat, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::GrayExtra8, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::GrayExtra16, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::GrayExtraFloat, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::RGBExtra8, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::RGBExtra16, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::RGBExtraFloat, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::CMYKExtra8, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::CMYKExtra16, CMM::PF::BGRA8>;
extern template class tDefCMMProcessing<CMM::PF::CMYKExtraFloat, CMM::PF::BGRA8>;

} // namespace Tavil::DataStorage
