#pragma once
// The sample type shared by a range of channel slots, for planes and levels.

#include "core/DataChannel.h"
#include "core/SmartPtr.h"

#include <array>
#include <cstddef>

namespace Tavil::DataStorage {

/// The type of every present channel with an id in [firstId, lastId];
/// 0 when they differ or none is present.
template <std::size_t N>
int commonChannelTypeOf(const std::array<SmartPtr<DataChannel>, N>& channels, int firstId, int lastId)
{
    int common = 0;
    bool first = true;
    for (int id = firstId; id <= lastId; ++id) {
        const DataChannel* ch = channels[static_cast<std::size_t>(id)].get();
        if (!ch)
            continue;
        if (first) {
            common = ch->type();
            first = false;
        } else if (ch->type() != common) {
            return 0;
        }
    }
    return common;
}

} // namespace Tavil::DataStorage
