// Single-value ("monotone") tests of a tile's payload.

#include "core/TileDescriptor.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>

namespace Tavil::DataStorage {

bool TileDescriptor::checkMonotone(int elementSize) const
{
    Q_ASSERT(elementSize == m_elementSize);
    if (isMonotone())
        return true;
    const auto* bytes = static_cast<const unsigned char*>(data());
    const std::size_t n = m_elementSize;
    // Every element equals its predecessor exactly when all equal element 0:
    // one overlapping comparison, at the speed of memcmp.
    if (std::memcmp(bytes, bytes + n, static_cast<std::size_t>(payloadSize()) - n) != 0)
        return false;
    markMonotone();
    return true;
}

bool TileDescriptor::checkMonotone(int elementSize, const Detail::RectT<int>& rect) const
{
    Q_ASSERT(elementSize == m_elementSize);
    if (isMonotone())
        return true;
    // Only the position inside the tile counts; a rect that runs past the
    // tile's edge is cut there.
    const std::int64_t x0 = rect.x0 & (kTileSide - 1);
    const std::int64_t y0 = rect.y0 & (kTileSide - 1);
    const std::int64_t x1 = std::min<std::int64_t>(x0 + (std::int64_t{rect.x1} - rect.x0), kTileSide);
    const std::int64_t y1 = std::min<std::int64_t>(y0 + (std::int64_t{rect.y1} - rect.y0), kTileSide);
    if (x1 <= x0 || y1 <= y0)
        return false; // nothing compared: no grounds to call the tile uniform

    const auto* bytes = static_cast<const unsigned char*>(data());
    const std::size_t n = m_elementSize;
    std::array<unsigned char, kTileSide * kMaxElementSize> row;
    for (std::size_t x = 0; x < kTileSide; ++x)
        std::memcpy(row.data() + x * n, bytes, n);
    const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * n;
    for (std::int64_t y = y0; y < y1; ++y) {
        const unsigned char* start = bytes + static_cast<std::size_t>(y * kTileSide + x0) * n;
        if (std::memcmp(start, row.data(), rowBytes) != 0)
            return false;
    }
    markMonotone();
    return true;
}

} // namespace Tavil::DataStorage
