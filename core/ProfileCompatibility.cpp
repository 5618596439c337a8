/*
 * Decides whether a profile can go with an image by reducing each kind of image to its size and
 * the colour space of its channel set, which one shared switch compares with the profile's data
 * colour space.
 */
#include "core/ProfileCompatibility.h"

namespace Tavil::DataStorage {

namespace {

const ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;
const ChannelFilter kEveryChannel = Filter_Color | Filter_Extra | Filter_User;

bool fits(const Detail::SizeT<int>& size, ColorSpace space, const SmartPtr<CMM::cProfile>& profile)
{
    // Both dimensions have to be 0 to pass here: a 0 × 5 image with a profile still goes through
    // the colour space test.
    if ((size.width == 0 && size.height == 0) || !profile)
        return true;
    switch (space) {
    case ColorSpace_Gray:
        return profile->GetColorSpace() == icSigGrayData;
    case ColorSpace_RGB:
    case ColorSpace_Indexed:
        // Palette entries are RGB colours.
        return profile->GetColorSpace() == icSigRgbData;
    case ColorSpace_CMYK:
        return profile->GetColorSpace() == icSigCmykData;
    case ColorSpace_Lab:
        return profile->GetColorSpace() == icSigLabData;
    default:
        return false;
    }
}

} // namespace

bool isCompatible(const PixelPlane& image, const SmartPtr<CMM::cProfile>& profile)
{
    // A plane is asked for its user channels too; the two overloads below leave them out.
    return fits(image.size(), image.channelSet(kEveryChannel).colorSpace(), profile);
}

bool isCompatible(const PyramidLevel& image, const SmartPtr<CMM::cProfile>& profile)
{
    return fits(image.size(), image.channelSet(kColorAndExtra).colorSpace(), profile);
}

bool isCompatible(const DataPyramid& image, const SmartPtr<CMM::cProfile>& profile)
{
    return fits(image.size(), image.channelSet(kColorAndExtra).colorSpace(), profile);
}

} // namespace Tavil::DataStorage
