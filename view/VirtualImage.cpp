#include "view/VirtualImage.h"

#include "core/Grid.h"
#include "view/FastViewport.h"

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
    if (drawEffect != DataView::DrawEffect_Ants) {
        textureGrid.AddDirtyBackground(region, viewportRect);
        return 0;
    }
    if (screenRect.isEmpty())
        return 0;
    if (animationTick)
        region.Include(screenRect);
    return 1;
}

void VirtualImage::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region)
{
    if (!region.intersects(screenRect))
        return;
    bool begun = false;
    switch (drawEffect) {
    case DataView::DrawEffect_MainPlane: begun = viewport->Draw_MainPlane_Beg(); break;
    case DataView::DrawEffect_Protected: begun = viewport->Draw_Protected_Beg(); break;
    case DataView::DrawEffect_Overlay: begun = viewport->Draw_Overlay_Beg(opacity, textureGrid.TextureFmt()); break;
    case DataView::DrawEffect_Ants: begun = viewport->Draw_Ants_Beg(); break;
    case DataView::DrawEffect_Contrast: begun = viewport->Draw_Contrast_Beg(); break;
    default: return;
    }
    if (!begun)
        return;
    auto& nodes = textureGrid.nodes();
    if (nodes.width() > 0 && nodes.height() > 0) {
        const Detail::PointT<float> anchor = nodes(0, 0).corners[0];
        for (auto& node : nodes) {
            if (!region.intersects(node.bounds))
                continue;
            cTexture2D* texture = node.Texture();
            if (!texture)
                continue;
            switch (drawEffect) {
            case DataView::DrawEffect_MainPlane: viewport->Draw_MainPlane(node.corners, anchor, node.contentSize, *texture); break;
            case DataView::DrawEffect_Protected: viewport->Draw_Protected(node.corners, anchor, node.contentSize, *texture); break;
            case DataView::DrawEffect_Overlay: viewport->Draw_Overlay(node.corners, anchor, node.contentSize, *texture); break;
            case DataView::DrawEffect_Ants: viewport->Draw_Ants(node.corners, anchor, node.contentSize, *texture); break;
            default: viewport->Draw_Contrast(node.corners, anchor, node.contentSize, *texture); break;
            }
        }
    }
    switch (drawEffect) {
    case DataView::DrawEffect_MainPlane: viewport->Draw_MainPlane_End(); break;
    case DataView::DrawEffect_Protected: viewport->Draw_Protected_End(); break;
    case DataView::DrawEffect_Overlay: viewport->Draw_Overlay_End(); break;
    case DataView::DrawEffect_Ants: viewport->Draw_Ants_End(); break;
    default: viewport->Draw_Contrast_End(); break;
    }
}

} // namespace Tavil::GPU
