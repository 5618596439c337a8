/*
 * Draws a grid between the begin and end calls of one viewport effect. The effect picks the begin,
 * per-node and end operations in three parallel switches, so a new effect needs a case in each.
 * Fetching a node's texture also marks it drawn in the grid, which later decides what counts as
 * bare background.
 */
#include "view/TextureGridPaint.h"

#include "view/FastViewport.h"
#include "view/TextureGrid.h"

namespace Tavil::GPU {

void PaintTextureGrid(FastViewport* viewport, cTextureGrid& grid, DataView::DrawEffect effect, float opacity,
                      const Detail::tRegion<int>& region)
{
    bool begun = false;
    switch (effect) {
    case DataView::DrawEffect_MainPlane: begun = viewport->Draw_MainPlane_Beg(); break;
    case DataView::DrawEffect_Protected: begun = viewport->Draw_Protected_Beg(); break;
    case DataView::DrawEffect_Overlay: begun = viewport->Draw_Overlay_Beg(opacity, grid.TextureFmt()); break;
    case DataView::DrawEffect_Ants: begun = viewport->Draw_Ants_Beg(); break;
    case DataView::DrawEffect_Contrast: begun = viewport->Draw_Contrast_Beg(); break;
    // Effects without operations leave here, so in the two later switches the default can only be
    // Contrast.
    default: return;
    }
    if (!begun)
        return;
    auto& nodes = grid.nodes();
    // The anchor is read from node (0, 0), which an empty matrix does not have.
    if (nodes.width() > 0 && nodes.height() > 0) {
        const Detail::PointT<float> anchor = nodes(0, 0).corners[0];
        for (auto& node : nodes) {
            // This test must precede Texture(): that call sets the drawn bit, and a node skipped
            // here has to stay unmarked.
            if (!region.intersects(node.bounds))
                continue;
            cTexture2D* texture = node.Texture();
            if (!texture)
                continue;
            switch (effect) {
            case DataView::DrawEffect_MainPlane: viewport->Draw_MainPlane(node.corners, anchor, node.contentSize, *texture); break;
            case DataView::DrawEffect_Protected: viewport->Draw_Protected(node.corners, anchor, node.contentSize, *texture); break;
            case DataView::DrawEffect_Overlay: viewport->Draw_Overlay(node.corners, anchor, node.contentSize, *texture); break;
            case DataView::DrawEffect_Ants: viewport->Draw_Ants(node.corners, anchor, node.contentSize, *texture); break;
            default: viewport->Draw_Contrast(node.corners, anchor, node.contentSize, *texture); break;
            }
        }
    }
    // Once begin has succeeded, end is called even if no node was drawn, so the two stay paired.
    switch (effect) {
    case DataView::DrawEffect_MainPlane: viewport->Draw_MainPlane_End(); break;
    case DataView::DrawEffect_Protected: viewport->Draw_Protected_End(); break;
    case DataView::DrawEffect_Overlay: viewport->Draw_Overlay_End(); break;
    case DataView::DrawEffect_Ants: viewport->Draw_Ants_End(); break;
    default: viewport->Draw_Contrast_End(); break;
    }
}

} // namespace Tavil::GPU
