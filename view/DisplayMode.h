#pragma once
// The frame-buffer format a GPU widget asks for and, once its context
// exists, the one it got.

namespace Tavil::GPU {

struct sDisplayMode {
    /// Frame-buffer size; -1 takes the screen's.
    int width = -1;
    int height = -1;
    /// Bits per pixel of the colour buffer; -1 takes the screen's depth.
    int colorBits = -1;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    /// The frame buffer follows the widget's size.
    bool windowed = true;
    bool doubleBuffered = true;
    /// Only honoured when not windowed.
    bool verticalSync = true;
    /// -1 lets CheckDepthStencil choose; 0 asks for no buffer.
    int depthBits = 0;
    int stencilBits = 0;

    /// The request fields that decide whether a context must be rebuilt.
    bool sameRequest(const sDisplayMode& o) const
    {
        return width == o.width && height == o.height && colorBits == o.colorBits && windowed == o.windowed
               && doubleBuffered == o.doubleBuffered && verticalSync == o.verticalSync
               && depthBits == o.depthBits && stencilBits == o.stencilBits;
    }
    /// The swap interval the mode gets: vertical sync only full-screen.
    int swapInterval() const { return !windowed && verticalSync ? 1 : 0; }
};

/// The screen's video mode: width, height, colour bits and channel bits.
struct sVideoMode {
    int width = 0;
    int height = 0;
    int colorBits = 0;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
};

/// Channel bits of a colour depth: 24 -> 8/8/8/0, 32 -> 8/8/8/8,
/// 16 -> 5/6/5/0, anything else all 0.
void channelBitsOfDepth(sVideoMode& mode);

/// Settles depth and stencil bits before a pixel format is chosen: -1 depth
/// becomes 24 above 23 colour bits, else 16; -1 stencil becomes 0; a depth
/// above 16 with 23 or fewer colour bits drops to 16 and a stencil above 8
/// to 8, each with a critical line.
void CheckDepthStencil(sDisplayMode& mode);

} // namespace Tavil::GPU
