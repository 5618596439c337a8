#pragma once
// Colour records of the engine (CIE XYZ, xyY, L*a*b*, LCh, primaries), their
// conversions, the 16-bit PCS encodings of ICC versions 2 and 4, colour
// differences and the colour-space numbers. All record arithmetic is single
// precision; the constants are the engine's and bind results to the bit.
// Plain values without shared state; every function is reentrant.

#include "cmm/IccSignatures.h"

#include <cstdint>

namespace Tavil::CMM {

struct sCIExyY;
struct sCIELab;
struct sCIELCh;

struct sCIEXYZ {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    sCIEXYZ& Set(const sCIExyY& xyY);
    /// Lab relative to D50.
    sCIEXYZ& Set(const sCIELab& lab);
    sCIEXYZ& Set(const sCIELab& lab, const sCIEXYZ& white);

    /// XYZ 1.15: value = s / 32768 (0x8000 is 1.0).
    sCIEXYZ& SetFromFixed115(const uint16_t* s);
    /// Clamps to 0..1.99997; Y <= 0 (or not a number) gives three zeros.
    void ToFixed115(uint16_t* s) const;

    /// Daylight white of a colour temperature in 4000..25000 K. False, with a
    /// critical diagnostic and the record unchanged, outside that range.
    bool SetWhitePointFromTemp(int kelvin);

    bool operator==(const sCIEXYZ&) const = default;
};

struct sCIExyY {
    float x = 0.0f;
    float y = 0.0f;
    float Y = 0.0f;

    sCIExyY& Set(const sCIEXYZ& xyz);
    /// CIE daylight locus, Y = 1. See sCIEXYZ::SetWhitePointFromTemp.
    bool SetWhitePointFromTemp(int kelvin);

    bool operator==(const sCIExyY&) const = default;
};

struct sCIELab {
    float L = 0.0f;
    float a = 0.0f;
    float b = 0.0f;

    /// Relative to D50.
    sCIELab& Set(const sCIEXYZ& xyz);
    sCIELab& Set(const sCIEXYZ& xyz, const sCIEXYZ& white);
    sCIELab& Set(const sCIELCh& lch);

    /// Version 2 encoding: 0xFF00 is L = 100, 0x8000 is a = 0.
    sCIELab& SetFromFixed(const uint16_t* s);
    /// Version 4 encoding: 0xFFFF is L = 100, 0x8080 is a = 0.
    sCIELab& SetFromFixed_V4(const uint16_t* s);
    /// Encodings clamp and round; a component that is not a number encodes
    /// as the low end of its range.
    void ToFixed(uint16_t* s) const;
    void ToFixed_V4(uint16_t* s) const;

    /// Brings the colour into a rectangular a/b gamut along its hue.
    sCIELab& Clamp(float amax, float amin, float bmax, float bmin);

    // Colour differences: this is the reference, the argument the sample.
    float DeltaE(const sCIELab& other) const;
    float CIE94DeltaE(const sCIELab& other) const;
    float CMCdeltaE(const sCIELab& other) const;
    float BFDdeltaE(const sCIELab& other) const;
    float CIE2000DeltaE(const sCIELab& other, float Kl, float Kc, float Kh) const;

    bool operator==(const sCIELab&) const = default;
};

struct sCIELCh {
    float L = 0.0f;
    float C = 0.0f;
    float h = 0.0f; ///< degrees, 0 <= h < 360

    sCIELCh& Set(const sCIELab& lab);

    bool operator==(const sCIELCh&) const = default;
};

/// Colorants of an RGB profile: red, green, blue.
struct sCIEXYZTriple {
    sCIEXYZ Red, Green, Blue;
    bool operator==(const sCIEXYZTriple&) const = default;
};

/// Primaries: red, green, blue.
struct sCIExyYTriple {
    sCIExyY Red, Green, Blue;
    bool operator==(const sCIExyYTriple&) const = default;
};

/// The PCS white of the one-argument conversions.
inline constexpr float D50X = 0.9642f;
inline constexpr float D50Y = 1.0f;
inline constexpr float D50Z = 0.8249f;
inline sCIEXYZ D50XYZ() { return {D50X, D50Y, D50Z}; }

/// Cube root by a rational approximation on the mantissa; exact for the
/// results the engine relies on (8 gives 2).
float CubeRoot(float x);

/// The engine's colour-space numbers (bits 16 to 20 of a pixel-format code).
enum eColorSpace : int {
    CS_Any = 0,
    CS_Gray1 = 1,
    CS_RGB1 = 2,
    CS_XYZ = 3,
    CS_Lab = 4,
    CS_Gray = 5,
    CS_RGB = 6,
    CS_CMY = 7,
    CS_CMYK = 8,
    CS_YCbCr = 9,
    CS_Luv = 10,
    CS_LuvK = 11,
    CS_HSV = 12,
    CS_HLS = 13,
    CS_Yxy = 14,
    CS_MCH6 = 15,
    CS_MCH7 = 16,
    CS_MCH8 = 17,
    CS_MCH9 = 18,
    CS_MCHA = 19,
    CS_MCHB = 20,
    CS_MCHC = 21,
    CS_MCHD = 22,
    CS_MCHE = 23,
    CS_MCHF = 24,
};

/// ICC signature of a colour-space number; 0xFFFFFFFF outside the table.
icColorSpaceSignature ColorSpace_CMM2ICC(eColorSpace space);
/// Colour-space number of a signature (gray 5, RGB 6); 0 for any other.
eColorSpace ColorSpace_ICC2CMM(icColorSpaceSignature signature);

} // namespace Tavil::CMM
