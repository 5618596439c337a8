/*
 * Drawing takes two steps per paint. AddDirtyBackgroundGPU picks the pyramid level for the zoom,
 * updates the textures of the visible nodes and adds to the repaint region; PaintGPU then draws if
 * that region meets the stored screenRect. The first must therefore run before the second in each
 * paint.
 */
#include "view/VirtualImage.h"

#include "core/Grid.h"
#include "view/FastViewport.h"
#include "view/TextureGridPaint.h"

#include <cmath>

namespace Tavil::GPU {

using DataView::DrawEffect;

VirtualImage::VirtualImage(FastViewport*, const DataStorage::DataPyramid* pyramid, const IPoint& at,
                           DrawEffect effect, float alpha)
    : source(pyramid), offset(at), drawEffect(effect), opacity(alpha)
{
    if (effect == DataView::DrawEffect_MainPlane && !(at == IPoint(0, 0))) {
        qCritical("At base image, offset not allowed\n");
        offset = IPoint(0, 0);
    }
}

int VirtualImage::AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& region,
                                        const IRect& viewportRect, bool animationTick)
{
    // Cleared first, so that an early return leaves no rectangle from the previous paint for
    // PaintGPU to test against.
    screenRect = IRect();
    if (!visible || source->levelCount() == 0)
        return 0;
    Detail::RectT<double> v = viewport->ImageViewRect(source, true);
    if (v.isEmpty())
        return 0;
    if (!textureGrid.InitCache(source, viewport->MonitorProfile()))
        return 0;
    double scale = viewport->Zoom();
    const int level = source->GetLevelForScale(scale, true);
    if (level > 0)
        v = DataStorage::tGrid<64, 64>::ShrinkRect(v, double(1 << level));
    // Rounds outward so that partly visible pixels keep their textures: 2.5 to 5.25 becomes 2 to
    // 6. The clip then keeps the result inside the level.
    const IRect r = IRect(static_cast<int>(std::floor(v.x0)), static_cast<int>(std::floor(v.y0)),
                          static_cast<int>(std::ceil(v.x1)), static_cast<int>(std::ceil(v.y1)))
                    & source->Level(level).rect();
    if (r.isEmpty())
        return 0;
    const DPoint origin = viewport->Image2Viewport(DPoint(0, 0), source);
    tAffineTransform<double> transform;
    transform.translate(origin.x, origin.y);
    transform.scale(scale, scale);
    const IRect nodes = DataStorage::tGrid<128, 128>::ElementRect2Nodes(r);
    // Linear filtering needs both a smooth source and, if there is a palette, a smooth one; it
    // applies only below scale 1.0, and magnification stays nearest.
    const bool smooth = source->isSmooth() && (!source->palette() || source->palette()->isSmooth());
    const eTexFilter minFilter = scale < 1.0 && smooth ? TexFilter_Linear : TexFilter_Nearest;
    if (textureGrid.UpdateTextures(nodes, level, scale, transform, minFilter, TexFilter_Nearest,
                                   drawEffect != DataView::DrawEffect_MainPlane)
        > 0)
        viewport->RequestNextFrame();
    const DPoint a = transform.map(DPoint(r.x0, r.y0));
    const DPoint b = transform.map(DPoint(r.x1, r.y1));
    screenRect = IRect(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
    screenRect.normalize();
    screenRect &= viewportRect;
    // Other effects leave it to the grid to report what changed.
    if (drawEffect != DataView::DrawEffect_Ants) {
        textureGrid.AddDirtyBackground(region, viewportRect);
        return 0;
    }
    if (screenRect.isEmpty())
        return 0;
    // Ants are repainted only on a tick, but the return value is 1 between ticks too, so the
    // animation keeps running.
    if (animationTick)
        region.Include(screenRect);
    return 1;
}

void VirtualImage::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region)
{
    if (!region.intersects(screenRect))
        return;
    PaintTextureGrid(viewport, textureGrid, drawEffect, opacity, region);
}

} // namespace Tavil::GPU
