#pragma once
// ArgumentType of the operation families: the codes they were built for.

namespace Tavil::DataStorage {

/// The code of `slot` among Codes (slot 0 first); 0 for any other slot.
template <int... Codes>
inline int codeOfSlot(int slot) noexcept
{
    constexpr int codes[] = {Codes...};
    return slot >= 0 && slot < int(sizeof...(Codes)) ? codes[slot] : 0;
}

} // namespace Tavil::DataStorage
