#pragma once
// What the graphics card offers, measured once per process: the record,
// its measurement through a temporary context, and the video mode.
//
// GUI thread only. A record, once made, lives until process exit, so the
// reference Get returns stays valid.

#include "core/RefCounted.h"
#include "view/DisplayMode.h"
#include "view/Extensions.h"
#include "view/TexFormat.h"

#include <QString>

namespace Tavil::GPU {

class tGPUCaps : public RefCounted<MultiThreadedLocks> {
public:
    explicit tGPUCaps(int screenIndex) : screen(screenIndex) {}

    /// The record of a screen, made (unmeasured) on first request. Every
    /// index resolves to the primary screen; an index other than -1 outside
    /// the screens logs "Invalid screen index: ..." first.
    static tGPUCaps& Get(int screen);
    /// The primary screen's size, depth and channel bits (same index rule).
    static sVideoMode VideoMode(int screen);

    /// Measures the card into this record with the asked-for extensions;
    /// false (state -1) when no context could be made or GL gives no
    /// extension string.
    bool Init(OGL::Extensions requested);

    QString InitsErrorText() const { return errorText; }
    void SetInitsErrorText(const QString& text, int newState)
    {
        state = newState;
        errorText = text;
    }

    /// 0 never measured; -1 measuring or failed; 1 measured and accepted.
    int state = 0;
    int screen;
    QString glVersion;
    QString glVendor;
    QString glRenderer;
    int maxTextureSize = -1;
    int maxTextureUnits = -1;
    int maxAnisotropy = -1;
    bool textureFormatSupported[8] = {};
    float lineWidthRange[2] = {0, 0};
    float lineWidthGranularity = 0;
    OGL::Extensions extensions;
    QString errorText;
};

} // namespace Tavil::GPU
