#pragma once
// Draws the nodes of a texture grid with one of the viewport's draw
// effects: what a connected pyramid and a picture decoration both do with
// their grids. GUI thread only, inside the paint path.

#include "core/Region.h"
#include "view/ViewTypes.h"

namespace Tavil::GPU {

class FastViewport;
class cTextureGrid;

/// The effect's begin, one draw per node that meets `region` and has a
/// texture (patterns anchored at the first node), then the effect's end.
/// Nothing when the effect has no draw operations or its begin declines.
void PaintTextureGrid(FastViewport* viewport, cTextureGrid& grid, DataView::DrawEffect effect, float opacity,
                      const Detail::tRegion<int>& region);

} // namespace Tavil::GPU
