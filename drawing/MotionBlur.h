#pragma once
// Motion blur of a packed RGBA8 picture: the picture is resampled into a grid
// turned by the motion angle, every grid row gets a box filter of
// 2 * distance + 1 cells, and the grid is resampled back. Only R, G and B are
// written; alpha in dst is left as it is. No state between calls: any thread.

/// Blurs src into dst (both width x height RGBA8; dst may be src) along
/// angleDegrees over a box of 2 * distance + 1 pixels (a negative distance
/// counts as 0). The grid holds only the cells that cover the picture, about
/// one float per pixel whatever the angle or the picture's shape. Samples
/// outside the picture repeat its border, so a uniform picture stays
/// uniform. Returns false, writing nothing, when the grid cannot be
/// allocated (false too when a later scratch row cannot be, with dst then
/// partly written); true otherwise (an empty picture is a no-op). Runs on
/// all cores with the bytes of one.
[[nodiscard]] bool motionBlur(const unsigned char* src, unsigned char* dst, int width, int height, int angleDegrees,
                              int distance);
