#pragma once
// Combining two packed RGBA8 pictures of one size: mixing through a mask and
// the coloration blend. No state: any thread.

#include "core/Point.h"

/// For each pixel and each of R, G, B: out = b + (a - b) * m / 255 with the
/// mask byte m, in integer arithmetic (the signed product divided by 255,
/// truncated toward zero): a mask of 255 keeps a, 0 takes b. The alpha of out
/// comes from a. Does nothing when a, b, out or mask is null or the size is
/// empty; out may be a or b.
void mixImage(const unsigned char* a, const unsigned char* b, unsigned char* out, const unsigned char* mask,
              const Tavil::Detail::SizeT<int>& size);

/// Colours a drawing with a photo: with k = round(255 * amount) (halves away
/// from zero), out = drawing + (colour - drawing) * k / 255 for R, G, B in
/// integer arithmetic (truncated toward zero), alpha from colour. An amount
/// of 0 or less (or NaN) gives the drawing, 1 or more the colour picture,
/// each copied whole. Does nothing when a pointer is null or the size is
/// empty; out may be the drawing or the colour picture.
void interpolateImage(const unsigned char* colour, const unsigned char* drawing, unsigned char* out, int width,
                      int height, double amount);
