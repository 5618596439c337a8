/*
 * Converts 8-bit sRGB to L*a*b* and back, passing through linear light and XYZ. RGBtoLAB
 * linearizes the channels, applies a matrix, divides by the white point and compands; LABtoRGB
 * undoes these steps in reverse order. XYZ runs 0..100 on the way in, but is scaled to 0..1 before
 * the matrix on the way out. A lookup table is the only shared state.
 */
#include "drawing/LabColor.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// D65 reference white, in the 0..100 scale of the matrices below.
constexpr float whiteX = 95.047f;
constexpr float whiteY = 100.0f;
constexpr float whiteZ = 108.883f;
constexpr float labEpsilon = 0.008856f;
constexpr float labSlope = 7.787f;
constexpr float labOffset = 16.0f / 116.0f;

float srgbToLinear(int channel)
{
    float v = static_cast<float>(channel) / 255.0f;
    if (v > 0.04045f)
        v = std::pow((v + 0.055f) / 1.055f, 2.4f);
    else
        v = v / 12.92f;
    return v * 100.0f;
}

// srgbToLinear of every channel value: a colour stroke converts the colour
// of each origin, and three powers per stroke are a good part of its time.
float srgbToLinearOfByte(int channel)
{
    // Built once, on the first call; the language makes that initialization safe between threads.
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = srgbToLinear(c);
        return t;
    }();
    return channel >= 0 && channel < 256 ? table[std::size_t(channel)] : srgbToLinear(channel);
}

float labCompand(float t)
{
    // The linear branch gives 16/116 at t = 0, so black gets L = 116 * 16/116 - 16 = 0.
    return t > labEpsilon ? std::pow(t, 1.0f / 3.0f) : labSlope * t + labOffset;
}

float labExpand(float f)
{
    const float cube = f * f * f;
    // Testing the cube rather than f lets both directions share labEpsilon as their threshold.
    return cube > labEpsilon ? cube : (f - labOffset) / labSlope;
}

int linearToSrgbByte(float v)
{
    if (v > 0.0031308f)
        v = 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    else
        v = 12.92f * v;
    const float scaled = v * 255.0f;
    // The negated test also catches NaN, whose conversion to int would be undefined.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<int>(scaled);
}

} // namespace

void RGBtoLAB(int r, int g, int b, float& L, float& a, float& bOut)
{
    const float R = srgbToLinearOfByte(r);
    const float G = srgbToLinearOfByte(g);
    const float B = srgbToLinearOfByte(b);
    const float X = R * 0.4124f + G * 0.3576f + B * 0.1805f;
    const float Y = R * 0.2126f + G * 0.7152f + B * 0.0722f;
    const float Z = R * 0.0193f + G * 0.1192f + B * 0.9505f;
    const float fx = labCompand(X / whiteX);
    const float fy = labCompand(Y / whiteY);
    const float fz = labCompand(Z / whiteZ);
    L = 116.0f * fy - 16.0f;
    a = 500.0f * (fx - fy);
    bOut = 200.0f * (fy - fz);
}

void LABtoRGB(float L, float a, float b, int& r, int& g, int& bOut)
{
    const float fy = (L + 16.0f) / 116.0f;
    const float fx = a / 500.0f + fy;
    const float fz = fy - b / 200.0f;
    const float X = whiteX * labExpand(fx) / 100.0f;
    const float Y = whiteY * labExpand(fy) / 100.0f;
    const float Z = whiteZ * labExpand(fz) / 100.0f;
    r = linearToSrgbByte(X * 3.2406f + Y * -1.5372f + Z * -0.4986f);
    g = linearToSrgbByte(X * -0.9689f + Y * 1.8758f + Z * 0.0415f);
    bOut = linearToSrgbByte(X * 0.0557f + Y * -0.2040f + Z * 1.0570f);
}
