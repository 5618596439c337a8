/*
 * Turns a channel id into display text through a table indexed by the id itself, so its entries
 * must keep the order of the enum values.
 */
#include "core/Channel.h"

namespace Tavil::DataStorage {

const char* channelName(Channel id)
{
    static constexpr const char* kNames[kChannelIdCount] = {
        "(None)",      "Gray",        "Red",         "Green",       "Blue",        "Cyan",
        "Magenta",     "Yellow",      "Black",       "L",           "A",           "B",
        "Indexed",     "Alpha",       "Mask",        "(wrong channel id)",
        "(UserType0)", "(UserType1)", "(UserType2)", "(UserType3)", "(UserType4)", "(UserType5)",
        "(UserType6)", "(UserType7)",
    };
    // Tested before indexing: the list end, -1, would otherwise read before the table.
    if (id < 0 || id >= kChannelIdCount)
        return "(wrong channel id)";
    return kNames[id];
}

} // namespace Tavil::DataStorage
