#pragma once
// The vocabulary of channels: ids, sample types, colour spaces, filters.

namespace Tavil::DataStorage {

/// Channel ids. Fixed values; -1 ends every channel or descriptor list.
enum Channel : int {
    Channel_None = 0,  ///< in a pixel format: bytes to skip
    Channel_Gray = 1,
    Channel_Red = 2,
    Channel_Green = 3,
    Channel_Blue = 4,
    Channel_Cyan = 5,
    Channel_Magenta = 6,
    Channel_Yellow = 7,
    Channel_Black = 8,
    Channel_L = 9,
    Channel_A = 10,
    Channel_B = 11,
    Channel_Indexed = 12,  ///< palette index, 8-bit only
    Channel_Alpha = 13,
    Channel_Mask = 14,
    // 15 is reserved: it counts as an extra channel but is never used.
    Channel_UserType0 = 16,
    Channel_UserType1 = 17,
    Channel_UserType2 = 18,
    Channel_UserType3 = 19,
    Channel_UserType4 = 20,
    Channel_UserType5 = 21,
    Channel_UserType6 = 22,
    Channel_UserType7 = 23,
};

/// Number of channel ids (0 to 23); sets and position tables have this size.
inline constexpr int kChannelIdCount = 24;
/// The id that ends channel and descriptor lists.
inline constexpr Channel kChannelListEnd = static_cast<Channel>(-1);

/// Sample type of a channel. Negative values name the typed samples; 0
/// means no type (or differing types, in results); n > 0 means n raw bytes
/// (skip entries of a pixel format).
enum ChannelType : int {
    Type_8bit = -1,
    Type_16bit = -2,
    Type_float = -3,
    Type_double = -4,
};

/// Bytes of one sample: 1, 2, 4, 8 for the typed samples, n for n raw bytes,
/// 0 for no type.
constexpr int sampleSize(ChannelType t)
{
    return t < 0 ? 1 << ~static_cast<int>(t) : static_cast<int>(t);
}

enum ColorSpace : int {
    ColorSpace_None = 0,
    ColorSpace_Gray = 1,
    ColorSpace_RGB = 2,
    ColorSpace_CMYK = 3,
    ColorSpace_Lab = 4,
    ColorSpace_Indexed = 5,
};

/// Selects channel groups: colour (ids 1-12), extra (13-15), user (16-23).
/// Id 0 passes no filter. Usual values: 3 for pyramids, 7 for planes, 6 for
/// what a colour conversion leaves alone.
enum ChannelFilter : unsigned {
    Filter_Color = 0x1,
    Filter_Extra = 0x2,
    Filter_User = 0x4,
};

constexpr ChannelFilter operator|(ChannelFilter a, ChannelFilter b)
{
    return static_cast<ChannelFilter>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

/// True when `id` passes `filter`.
constexpr bool passesFilter(int id, ChannelFilter filter)
{
    if (id >= 1 && id <= 12)
        return (filter & Filter_Color) != 0;
    if (id >= 13 && id <= 15)
        return (filter & Filter_Extra) != 0;
    if (id >= 16 && id <= 23)
        return (filter & Filter_User) != 0;
    return false;
}

/// True for the colour channels, ids 1 to 12 (Indexed included).
constexpr bool isColorChannel(Channel id)
{
    return id >= Channel_Gray && id <= Channel_Indexed;
}

/// Display name of a channel id: "Gray", "Red", ..., "(UserType7)";
/// "(None)" for 0 and "(wrong channel id)" for 15 and any id out of range.
const char* channelName(Channel id);

} // namespace Tavil::DataStorage
