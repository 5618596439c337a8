// The image view's texture converters, compiled once for every user of
// StaticProcessor.h.

#include "colorconv/StaticProcessor.h"

namespace Tavil::DataStorage {

// Emits the code of 24 converters into 8-bit B G R and B G R A, one for each extern template line
// in StaticProcessor.h. Those lines stop other files from instantiating the classes themselves, so
// the two lists must change together: a pair declared there but not defined here can fail at link
// time.
template class tDefCMMProcessing<CMM::PF::Lab8, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::Lab16, CMM::PF::BGR8>;
// Float input may meet 8-bit output here because the pair is named directly; staticFromFloat
// offers float outputs only.
template class tDefCMMProcessing<CMM::PF::LabFloat, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::Gray8, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::Gray16, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::GrayFloat, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::RGB8, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::RGB16, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::RGBFloat, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::CMYK8, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::CMYK16, CMM::PF::BGR8>;
template class tDefCMMProcessing<CMM::PF::CMYKFloat, CMM::PF::BGR8>;
// Inputs with an extra sample pair with the four-sample output. In B G R A order colour i is
// stored at position 2 - i, so R goes to 2 and B to 0, while the extra stays at 3.
template class tDefCMMProcessing<CMM::PF::LabExtra8, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::LabExtra16, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::LabExtraFloat, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::GrayExtra8, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::GrayExtra16, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::GrayExtraFloat, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::RGBExtra8, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::RGBExtra16, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::RGBExtraFloat, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::CMYKExtra8, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::CMYKExtra16, CMM::PF::BGRA8>;
template class tDefCMMProcessing<CMM::PF::CMYKExtraFloat, CMM::PF::BGRA8>;

} // namespace Tavil::DataStorage
