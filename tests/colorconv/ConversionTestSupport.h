#pragma once
// Helpers of the colour-conversion tests: the registry's built-in
// profiles, transforms and seeded random pixels.

#include "cmm/ProfileRegistry.h"
#include "cmm/XForm.h"
#include "colorconv/PixelFormatCode.h"
#include "colorconv/Processing.h"
#include "tests/support/CriticalLog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace ConversionTest {

using Tavil::SmartPtr;
using Tavil::CMM::CMM_PF;
using Tavil::CMM::cProcessing;
using Tavil::CMM::cProfile;
using Tavil::CMM::cXForm;

inline SmartPtr<cProfile> builtIn(const char* name)
{
    return Tavil::DataStorage::ManagerCMM_Profile()->Get(QString::fromLatin1(name));
}

/// The built-in profile of a code's colour space.
inline SmartPtr<cProfile> profileOf(CMM_PF code)
{
    switch (Tavil::CMM::PF::colorSpaceField(code)) {
    case Tavil::CMM::PF::SpaceLab:
        return builtIn("*Lab");
    case Tavil::CMM::PF::SpaceGray:
        return builtIn("*Gray22");
    case Tavil::CMM::PF::SpaceRGB:
        return builtIn("*sRGB");
    default:
        return builtIn("*CMYK");
    }
}

/// A transform between two codes in the built-in profiles of their spaces.
/// Without precalculation by default: it builds quickly, and the converters
/// run whatever routine the transform has.
inline SmartPtr<cXForm> transformFor(CMM_PF input, CMM_PF output,
                                     Tavil::CMM::XFormFlags flags = Tavil::CMM::XForm_NoPrecalculation)
{
    return SmartPtr<cXForm>(new cXForm(profileOf(input).get(), input, profileOf(output).get(), output,
                                       icPerceptual, flags));
}

/// `count` pixels of `code` with seeded random samples. Float samples run a
/// little beyond 0..1, and every 17th is not a number, so that the clamps
/// take part.
inline std::vector<unsigned char> randomPixels(CMM_PF code, int count, unsigned seed)
{
    std::mt19937 random(seed);
    const int samples = Tavil::CMM::PF::samplesOf(code) * count;
    std::vector<unsigned char> bytes(static_cast<size_t>(Tavil::CMM::PF::pixelSizeOf(code) * count));
    if (Tavil::CMM::PF::bytesField(code) == Tavil::CMM::PF::BytesFloat) {
        std::uniform_real_distribution<float> value(-0.1f, 1.1f);
        for (int i = 0; i < samples; ++i) {
            const float v = i % 17 == 16 ? std::numeric_limits<float>::quiet_NaN() : value(random);
            std::memcpy(bytes.data() + 4 * i, &v, 4);
        }
    } else {
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
    }
    return bytes;
}

/// Bytes written past a converted run must keep this value.
inline constexpr unsigned char kGuard = 0xCD;

/// Converts `input` (count pixels) into a buffer with guard bytes behind
/// the run; the guard's bytes are part of the result.
inline std::vector<unsigned char> convert(const cProcessing& converter, const std::vector<unsigned char>& input,
                                          int count, CMM_PF output)
{
    std::vector<unsigned char> result(static_cast<size_t>(Tavil::CMM::PF::pixelSizeOf(output) * count + 16), kGuard);
    converter.Do(input.data(), result.data(), count);
    return result;
}

} // namespace ConversionTest
