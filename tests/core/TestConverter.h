#pragma once
// A small converter for the storage tests: 8-bit RGB to 16-bit Gray by
// the mean of the three samples, scaled to 16 bits. It counts its calls
// and the pixels it converted (atomically: copies convert on all cores).

#include "cmm/XForm.h"
#include "colorconv/Processing.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace ImageTest {

inline constexpr std::uint32_t kRgb8Code = 0x60019;  ///< RGB, 3 colours, 1 byte per sample
inline constexpr std::uint32_t kGray16Code = 0x5000A; ///< Gray, 1 colour, 2 bytes per sample

/// The Gray sample the converter gives for an RGB pixel.
inline std::uint16_t meanGray16(unsigned r, unsigned g, unsigned b)
{
    return static_cast<std::uint16_t>((r + g + b) * 257u / 3u);
}

class MeanGrayConverter : public Tavil::CMM::cProcessing {
public:
    MeanGrayConverter(std::uint32_t input = kRgb8Code, std::uint32_t output = kGray16Code)
        : cProcessing(Tavil::SmartPtr<Tavil::CMM::cXForm>(new Tavil::CMM::cXForm(input, output)))
    {
    }

    void Do(const void* source, void* destination, int count) const override
    {
        ++calls;
        pixels += count;
        const auto* rgb = static_cast<const unsigned char*>(source);
        auto* gray = static_cast<unsigned char*>(destination);
        for (int i = 0; i < count; ++i) {
            const std::uint16_t value = meanGray16(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
            std::memcpy(gray + 2 * i, &value, sizeof value);
        }
    }

    mutable std::atomic<int> calls = 0;
    mutable std::atomic<long> pixels = 0;
};

} // namespace ImageTest
