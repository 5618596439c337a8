// The blend members with a 16-bit result.

#include "pixelops/BlendKernel.h"

namespace Tavil::DataStorage {

// Three lower-layer types times five upper pairs give 15 members. A 16-bit or float upper layer
// appears twice, with an alpha of its own type and with an 8-bit one; an 8-bit upper layer appears
// once, because there the two choices coincide.
template class DataProcessing_blend<-2, -1, -1, -1, -1>;
template class DataProcessing_blend<-2, -1, -1, -2, -1>;
template class DataProcessing_blend<-2, -1, -1, -2, -2>;
template class DataProcessing_blend<-2, -1, -1, -3, -1>;
template class DataProcessing_blend<-2, -1, -1, -3, -3>;
template class DataProcessing_blend<-2, -2, -2, -1, -1>;
template class DataProcessing_blend<-2, -2, -2, -2, -1>;
template class DataProcessing_blend<-2, -2, -2, -2, -2>;
template class DataProcessing_blend<-2, -2, -2, -3, -1>;
template class DataProcessing_blend<-2, -2, -2, -3, -3>;
template class DataProcessing_blend<-2, -3, -3, -1, -1>;
template class DataProcessing_blend<-2, -3, -3, -2, -1>;
template class DataProcessing_blend<-2, -3, -3, -2, -2>;
template class DataProcessing_blend<-2, -3, -3, -3, -1>;
template class DataProcessing_blend<-2, -3, -3, -3, -3>;

} // namespace Tavil::DataStorage
