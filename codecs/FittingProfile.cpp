/*
 * Swaps a profile for the registry's default when the colour space it describes is not that of the
 * decoded pixels.
 */
#include "codecs/FittingProfile.h"

#include "cmm/ProfileRegistry.h"
#include "colorconv/PixelFormatCode.h"

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

SmartPtr<CMM::cProfile> FittingProfile(const SmartPtr<CMM::cProfile>& profile, ColorSpace space, const char* codec)
{
    // Indexed planes hold RGB colours.
    const ColorSpace described = space == ColorSpace_Indexed ? ColorSpace_RGB : space;
    // Null passes through as null, so a caller that needs a profile must fetch the default itself,
    // as FileFormatPNG::LoadThumbnail does.
    if (!profile || ColorSpaceCMM2Tavil(profile->GetColorSpace()) == described)
        return profile;
    if (codec)
        qCritical("%s : the embedded profile does not fit the image's colour space; the default is used\n", codec);
    return ManagerCMM_Profile()->GetDefault(space);
}

} // namespace Tavil::Document::FileFormat
