/*
 * Computes sizes and rectangles from the arguments alone, with no state, so the functions can be
 * called in any order.
 */
#include "app/WorkingSize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace WorkingSize {

Tavil::Detail::SizeT<int> shrunk(const Tavil::Detail::SizeT<int>& size, double maxMegaPixels)
{
    // The negated comparison also catches NaN, which a plain "<= 0" would let through.
    if (!(maxMegaPixels > 0.0) || !std::isfinite(maxMegaPixels))
        maxMegaPixels = 1.5;
    // Single precision as the limit was always measured; 64-bit product.
    const float pixels = static_cast<float>(std::int64_t(size.width) * size.height);
    const double megaPixels = static_cast<double>(pixels * (1.0f / 1048576.0f));
    if (maxMegaPixels >= megaPixels)
        return size;
    // The root spreads the reduction over both sides: 4000 × 3000 is about 11.44 megapixels, so a
    // limit of 1.5 gives s = 0.362 and 1448 × 1086.
    const float s = std::sqrt(static_cast<float>(maxMegaPixels / megaPixels));
    const int width = static_cast<int>(size.width * static_cast<double>(s) + 0.5);
    const int height = static_cast<int>(size.height * static_cast<double>(s) + 0.5);
    return Tavil::Detail::SizeT<int>(std::max(width, 1), std::max(height, 1));
}

Tavil::Detail::RectT<int> centredPreview(const Tavil::Detail::RectT<int>& image)
{
    const int w = std::min(image.x1 - image.x0, 250);
    const int h = std::min(image.y1 - image.y0, 250);
    const int cx = (image.x0 + image.x1) / 2;
    const int cy = (image.y0 + image.y1) / 2;
    // A 4000 pixel wide image starting at 0 gives 1875 to 2125.
    const int x = cx - w / 2;
    const int y = cy - h / 2;
    return Tavil::Detail::RectT<int>(x, y, x + w, y + h);
}

} // namespace WorkingSize
