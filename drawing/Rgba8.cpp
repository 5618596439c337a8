/*
 * Builds the RGBA8 format on first use and hands every caller the same object.
 */
#include "drawing/Rgba8.h"

const Tavil::DataStorage::PixelFormat& rgba8Format()
{
    using namespace Tavil::DataStorage;
    static const Channel channels[] = {Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, kChannelListEnd};
    static const PixelFormat format(channels, Type_8bit);
    return format;
}
