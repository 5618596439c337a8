#pragma once
// Cheap L*a*b* -> sRGB for the progressive display: trilinear interpolation
// in a grid of exact conversions (L = 0, 10, ..., 100; a, b = -120, -110,
// ..., 120). The grid is built once per process; reading it is safe from any
// thread.

namespace FastConvert {

/// Builds the grid if it does not exist yet. Safe to call from several
/// threads; later calls return at once.
void initFastConvertTables();

/// Trilinear interpolation of the grid at (L, a, b), each channel rounded
/// half away from zero. L is clamped to 0..100 and a, b to -120..120 (NaN
/// to the low end), so every input reads inside the grid. Builds the grid
/// on first use.
void LABtoRGB(float L, float a, float b, int& r, int& g, int& bOut);

} // namespace FastConvert
