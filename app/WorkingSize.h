#pragma once
// The size the window works at and the first preview rectangle: pure
// arithmetic of opening an image, kept apart so it can be checked alone.

#include "core/Point.h"
#include "core/Rect.h"

namespace WorkingSize {

/// The working size of an image of `size` under a limit of `maxMegaPixels`
/// (in units of 2^20 pixels): the size itself when within the limit, else
/// both sides scaled by sqrt(limit / megapixels) and rounded, at least 1.
/// A limit that is not a positive number counts as the default 1.5.
Tavil::Detail::SizeT<int> shrunk(const Tavil::Detail::SizeT<int>& size, double maxMegaPixels);

/// The preview rectangle of a freshly opened image: at most 250 × 250,
/// centred on `image`.
Tavil::Detail::RectT<int> centredPreview(const Tavil::Detail::RectT<int>& image);

} // namespace WorkingSize
