#pragma once
// sRGB <-> CIE L*a*b* (D65) in single precision, as the colour strokes use it.
// Pure functions; safe from any thread.

/// The chromatic part (a, b) of a CIE L*a*b* colour; one per pixel of a
/// drawing with colour strokes.
struct AB {
    float a = 0.0f;
    float b = 0.0f;
};

/// CIE L*a*b* of the sRGB colour (r, g, b), each 0..255.
void RGBtoLAB(int r, int g, int b, float& L, float& a, float& bOut);

/// sRGB colour of a CIE L*a*b* value; each channel is truncated from v * 255
/// and clamped to 0..255 (out-of-gamut and NaN values land on the ends).
void LABtoRGB(float L, float a, float b, int& r, int& g, int& bOut);
