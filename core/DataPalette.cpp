/*
 * Copies, resizes and compares palettes through m_count, which setRgbCount holds to 256 at most.
 */
#include "core/DataPalette.h"

#include <algorithm>

namespace Tavil::DataStorage {

DataPalette::DataPalette(const DataPalette& other)
    : RefCounted(other), m_count(other.m_count), m_smooth(other.m_smooth)
{
    std::copy_n(other.m_entries, m_count, m_entries);
}

void DataPalette::setRgbCount(unsigned long n)
{
    const auto count = static_cast<std::uint32_t>(std::min<unsigned long>(n, kMaxEntries));
    // Values from an earlier, larger count are still in the array. Growing from 2 to 5 clears
    // entries 2, 3 and 4.
    if (count > m_count)
        std::fill(m_entries + m_count, m_entries + count, 0u);
    m_count = count;
}

bool DataPalette::operator==(const DataPalette& other) const
{
    return m_count == other.m_count && m_smooth == other.m_smooth
           && std::equal(m_entries, m_entries + m_count, other.m_entries);
}

} // namespace Tavil::DataStorage
