/*
 * Fills in derived fields of two plain structs in place: channel bits from a screen's colour
 * depth, and workable depth and stencil sizes for a requested mode.
 */
#include "view/DisplayMode.h"

#include <QtGlobal>

namespace Tavil::GPU {

void channelBitsOfDepth(sVideoMode& mode)
{
    switch (mode.colorBits) {
    case 24: mode.redBits = mode.greenBits = mode.blueBits = 8, mode.alphaBits = 0; break;
    case 32: mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 8; break;
    case 16: mode.redBits = 5, mode.greenBits = 6, mode.blueBits = 5, mode.alphaBits = 0; break;
    default: mode.redBits = mode.greenBits = mode.blueBits = mode.alphaBits = 0; break;
    }
}

void CheckDepthStencil(sDisplayMode& mode)
{
    // Placeholders are settled first so the limits below see real sizes: 16 colour bits with depth
    // -1 give 16 and log nothing.
    if (mode.depthBits == -1)
        mode.depthBits = mode.colorBits > 23 ? 24 : 16;
    if (mode.stencilBits == -1)
        mode.stencilBits = 0;
    if (mode.depthBits > 16 && mode.colorBits <= 23) {
        qCritical("Change Z-Buffer from %d to %d depth\n", mode.depthBits, 16);
        mode.depthBits = 16;
    }
    if (mode.stencilBits > 8) {
        qCritical("Change S-Buffer from %d to %d depth\n", mode.stencilBits, 8);
        mode.stencilBits = 8;
    }
}

} // namespace Tavil::GPU
