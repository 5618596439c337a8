// Building a transform: checks, pipeline choice, precalculation.

#include "cmm/XForm.h"

namespace Tavil::CMM {

void cXForm::Set(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat,
                 icRenderingIntent intent, XFormFlags flags, const cProfile* proof, icRenderingIntent proofingIntent)
{
    cXForm fresh(input, inputFormat, output, outputFormat, intent, flags, proof, proofingIntent);
    swap(fresh);
}

} // namespace Tavil::CMM
