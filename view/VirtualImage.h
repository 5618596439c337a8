#pragma once
// One pyramid connected to a fast viewport: its texture grid, the level and
// nodes each paint needs, the screen area to repaint, and its drawing by
// draw effect.
//
// GUI thread only; GL work inside the viewport's paint.

#include "core/DataPyramid.h"
#include "core/Region.h"
#include "view/TextureGrid.h"
#include "view/ViewTypes.h"

namespace Tavil::GPU {

class FastViewport;

class VirtualImage {
public:
    /// A main-plane source with an offset logs "At base image, offset not
    /// allowed\n" and sits at (0, 0).
    VirtualImage(FastViewport* viewport, const DataStorage::DataPyramid* source, const IPoint& offset,
                 DataView::DrawEffect effect, float opacity);
    /// The grid's GL resources must have been released (CleanupGPU) with
    /// the viewport's context current.
    ~VirtualImage() = default;

    void SetOpacity(float value) { opacity = value; }
    void SetVisible(bool value) { visible = value; }
    void MarkFullDirty(int changeCounter) { textureGrid.MarkFullDirty(changeCounter); }
    void MarkPartialDirty(int changeCounter) { textureGrid.MarkPartialDirty(changeCounter); }
    bool IsResourcesGPU() const { return textureGrid.IsResourcesGPU(); }
    void CleanupGPU(FastViewport*) { textureGrid.CleanupGPU(); }

    /// Prepares the textures of this paint, stores the screen rectangle and
    /// adds the area to repaint; 1 for an on-screen ants source (it keeps
    /// the animation running), else 0.
    int AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& region, const IRect& viewportRect,
                              bool animationTick);
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region);

    const DataStorage::DataPyramid* source;
    IPoint offset;
    DataView::DrawEffect drawEffect;
    float opacity;
    cTextureGrid textureGrid;
    bool visible = true;
    IRect screenRect;
};

} // namespace Tavil::GPU
