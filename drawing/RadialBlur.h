#pragma once
// Radial blur of a packed RGBA8 picture: the picture is sampled on a polar
// grid around its centre, blurred along the circles (spin) or along the rays
// (zoom), and sampled back. Only R, G and B are written; alpha in dst is left
// as it is. No state between calls: any thread.

/// Blurs src into dst (both width x height RGBA8; dst may be src). mode 1 is
/// zoom, any other value spin; amount is the blur strength (negative counts
/// as 0). The polar grid is radialGridShape's, so every picture is blurred in
/// memory proportional to its pixels. Samples clamp to the picture, so a
/// uniform picture stays uniform. An empty picture is a no-op (true). Returns
/// false, writing nothing, only when the grid's memory is refused.
[[nodiscard]] bool radialBlur(const unsigned char* src, unsigned char* dst, int width, int height, int amount,
                              int mode);

/// The most cells (radii x angles) of the polar grid of a picture of
/// width x height: four per pixel (every shape up to 2:1 keeps its natural
/// grid) and at least 2^16.
long long radialGridCellLimit(int width, int height);

/// The polar grid of a picture. Its natural form has one radius per pixel
/// of the half-diagonal and an angular step of min(width, height) / radii^2.
/// When that asks for more angles than the outermost circle has pixels, or
/// for more cells than radialGridCellLimit, the angles are cut to the
/// smaller bound and spread evenly around the circle; the spin then covers
/// the same arc with amount x spinScale cells (rounded).
struct RadialGridShape {
    int radii = 0;
    int angles = 0;
    float angularStep = 0.0f;
    double spinScale = 1.0;
};
RadialGridShape radialGridShape(int width, int height);
