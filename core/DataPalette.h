#pragma once
// The colour table of indexed images.

#include "core/RefCounted.h"
#include "core/SharedPtr.h"

#include <cstdint>

namespace Tavil::DataStorage {

/// Up to 256 colours of 32 bits, 0xAARRGGBB (alpha in the high byte), of
/// which the first rgbCount() are in use, plus a smoothness flag that a
/// pyramid receiving the palette takes as its own.
///
/// Only the entries in use belong to the palette: copying and comparing look
/// at no others. Shared by planes and pyramids through
/// SharedPtr<DataPalette>, which clones before a write.
/// Thread safety: a plain value; shared palettes are only read.
class DataPalette : public RefCounted<MultiThreadedLocks> {
public:
    static constexpr unsigned kMaxEntries = 256;

    /// No entries, not smooth.
    DataPalette() = default;
    /// Copies the count, the flag and the entries in use.
    DataPalette(const DataPalette& other);
    DataPalette& operator=(const DataPalette&) = delete;

    unsigned rgbCount() const { return m_count; }
    /// Grows or shrinks the palette to n entries (at most 256); entries
    /// that join it are 0, entries that leave it keep their values.
    void setRgbCount(unsigned long n);

    /// Entry i (below 256); outside the entries in use its value means nothing.
    std::uint32_t rgb(unsigned i) const { return m_entries[i & 0xFF]; }
    void setRgb(unsigned i, std::uint32_t argb) { m_entries[i & 0xFF] = argb; }
    /// All 256 entries, for reads that index them directly.
    const std::uint32_t* entries() const { return m_entries; }

    bool isSmooth() const { return m_smooth; }
    void setSmooth(bool smooth) { m_smooth = smooth; }

    /// Equal counts, flags and entries in use.
    bool operator==(const DataPalette& other) const;

private:
    std::uint32_t m_count = 0;
    bool m_smooth = false;
    std::uint32_t m_entries[kMaxEntries] = {};
};

using DataPalettePtr = SharedPtr<DataPalette, CloneViaCopyConstructor<DataPalette>>;

} // namespace Tavil::DataStorage
