/*
 * Maps a file's rendering intent to the ICC one and supplies a default RGB profile carrying it.
 */
#include "codecs/ProfileWithIntent.h"

#include "cmm/ProfileRegistry.h"

namespace Tavil::Document::FileFormat {

SmartPtr<CMM::cProfile> DefaultRGBWithIntent(icRenderingIntent intent)
{
    SmartPtr<CMM::cProfile> shared = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::ColorSpace_RGB);
    // A missing default is handed on as null, so callers must expect that.
    if (!shared || shared->GetRenderingIntent() == intent)
        return shared;
    SmartPtr<CMM::cProfile> copy(new CMM::cProfile(*shared));
    copy->SetRenderingIntent(intent);
    return copy;
}

icRenderingIntent IccIntentOfBmp(quint32 bmpIntent)
{
    switch (bmpIntent) {
    case 2: return icRelativeColorimetric;
    case 1: return icSaturation;
    case 8: return icAbsoluteColorimetric;
    // Code 4 also lands here.
    default: return icPerceptual;
    }
}

} // namespace Tavil::Document::FileFormat
