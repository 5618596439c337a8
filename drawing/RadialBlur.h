#pragma once
// Radial blur of a packed RGBA8 picture: the picture is sampled on a polar
// grid around its centre, blurred along the circles (spin) or along the rays
// (zoom), and sampled back. Only R, G and B are written; alpha in dst is left
// as it is. No state between calls: any thread.

/// Blurs src into dst (both width x height RGBA8; dst may be src). mode 1 is
/// zoom, any other value spin; amount is the blur strength (negative counts
/// as 0). The polar grid has no more angular cells than the circumference of
/// its outermost circle can use, and a grid beyond radialGridCellLimit cells
/// is refused: the call then returns false and writes nothing. Samples clamp
/// to the picture, so a uniform picture stays uniform. An empty picture is a
/// no-op (true).
[[nodiscard]] bool radialBlur(const unsigned char* src, unsigned char* dst, int width, int height, int amount,
                              int mode);

/// The largest polar grid (radii x angles) radialBlur allocates for a picture
/// of width x height: sixteen cells per pixel and at least 2^16 cells, enough
/// for every shape up to about 10:1.
long long radialGridCellLimit(int width, int height);
