#pragma once
// An overlay drawn over the images of a fast viewport: an ordered list of
// shapes, a transform placing them in viewport pixels, default drawing
// attributes for new shapes, and the bookkeeping that tells the viewport
// which part of the screen must be repainted.
//
// Built with BeginConstruct, the Draw operations and EndConstruct while not
// connected; changed live inside BeginUpdate ... EndUpdate. The viewport
// collects the dirty area before each paint (AddDirtyBackgroundGPU) and then
// paints it. GUI thread only; Repaint is delivered directly.

#include "core/AffineTransform.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "core/Region.h"
#include "view/ViewTypes.h"

#include <QColor>
#include <QObject>

#include <vector>

namespace Tavil {

namespace DataStorage {
class DataPyramid;
class PixelPlane;
} // namespace DataStorage

using DAffineTransform = tAffineTransform<double>;

namespace GPU {

class FastViewport;
class cShape;

class Decoration : public QObject {
    Q_OBJECT

public:
    /// Drawing-order group inside a viewport: higher lies on top.
    enum ePriority : int {};
    /// 0: the point lies inside a shape; any other value: on its outline.
    enum eHitTestType : int { HitInside = 0, HitOutline = 1 };

    Decoration();
    ~Decoration() override;
    Decoration(const Decoration&) = delete;
    Decoration& operator=(const Decoration&) = delete;

    // ---- building ----
    void BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority);
    void EndConstruct();
    void DrawDots(const Detail::PointT<double>* points, unsigned long count, bool visible, int id);
    void DrawLine(double x1, double y1, double x2, double y2, bool visible, int id);
    void DrawLines(const Detail::PointT<double>* points, unsigned long count, bool visible, int id);
    void DrawPolyline(const Detail::PointT<double>* points, unsigned long count, bool visible, int id);
    /// Right and bottom inclusive.
    void DrawArea(double left, double top, double right, double bottom, bool filled, bool visible, int id);
    void DrawPie(const Detail::PointT<double>& centre, double radius, double yScale, double startAngle,
                 double endAngle, bool filled, bool visible, int id);
    void DrawImage(const DataStorage::PixelPlane& source, const Detail::RectT<int>& sourceRect,
                   const Detail::PointT<double>& anchor, bool visible, int id);
    void DrawImage(const DataStorage::DataPyramid& source, const Detail::RectT<int>& sourceRect,
                   const Detail::PointT<double>& anchor, bool visible, int id);
    /// Half-open rectangle.
    void DrawRect(const Detail::RectT<double>& r, bool filled, bool visible, int id)
    {
        DrawArea(r.x0, r.y0, r.x1 - 1, r.y1 - 1, filled, visible, id);
    }
    void DrawRect(const Detail::PointT<double>& origin, const Detail::SizeT<double>& size, bool filled, bool visible,
                  int id)
    {
        DrawArea(origin.x, origin.y, origin.x + size.width - 1, origin.y + size.height - 1, filled, visible, id);
    }
    void DrawCircle(const Detail::PointT<double>& centre, double radius, bool filled, bool visible, int id)
    {
        DrawPie(centre, radius, 1.0, 0, 6.2831854820251465, filled, visible, id);
    }

    // ---- defaults for shapes added later ----
    void SetDrawEffect(DataView::DrawEffect effect) { m_drawEffect = effect; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    void SetLineColor(const QColor& colour) { m_lineColor = colour; }
    void SetLineStyle(DataView::LineStyle style) { m_lineStyle = style; }
    void SetLineWidth(double width) { m_lineWidth = width <= 0 ? 1.0 : width; }
    void SetMagnificationFiltering(bool on) { m_magnificationFiltering = on; }
    bool IsMagnificationFiltering() const { return m_magnificationFiltering; }

    // ---- changing shapes by id (0 and unknown ids change nothing) ----
    void UpdateDots(int id, const Detail::PointT<double>* points, unsigned long count);
    void UpdateLines(int id, const Detail::PointT<double>* points, unsigned long count);
    void UpdatePolyline(int id, const Detail::PointT<double>* points, unsigned long count);
    void UpdateLine(int id, double x1, double y1, double x2, double y2);
    /// Right and bottom inclusive.
    void UpdateArea(int id, double left, double top, double right, double bottom, bool filled);
    void UpdatePie(int id, const Detail::PointT<double>& centre, double radius, double yScale, double startAngle,
                   double endAngle, bool filled);
    void UpdateImage(int id, const DataStorage::PixelPlane& source, const Detail::RectT<int>& sourceRect,
                     const Detail::PointT<double>& anchor);
    void UpdateImage(int id, const DataStorage::DataPyramid& source, const Detail::RectT<int>& sourceRect,
                     const Detail::PointT<double>& anchor);
    void UpdateVisible(int id, bool visible);
    void UpdateRect(int id, const Detail::RectT<double>& r, bool filled)
    {
        UpdateArea(id, r.x0, r.y0, r.x1 - 1, r.y1 - 1, filled);
    }
    void UpdateRect(int id, double x, double y, double width, double height, bool filled)
    {
        UpdateArea(id, x, y, x + width - 1, y + height - 1, filled);
    }
    void UpdateRect(int id, const Detail::PointT<double>& origin, const Detail::SizeT<double>& size, bool filled)
    {
        UpdateRect(id, origin.x, origin.y, size.width, size.height, filled);
    }
    void UpdateLineWidth(int id, double width);
    void UpdateLineStyle(int id, DataView::LineStyle style);
    void UpdateLineColor(int id, const QColor& colour);
    void UpdateOpacity(int id, float opacity);
    void UpdateDrawEffect(int id, DataView::DrawEffect effect);

    double LineWidth(int id) const;
    DataView::LineStyle LineStyle(int id) const;
    QColor LineColor(int id) const;
    float Opacity(int id) const;
    DataView::DrawEffect DrawEffect(int id) const;
    bool IsVisible(int id) const;
    /// Type 0 matches any shape type; id 0 matches nothing.
    cShape* FindShape(int type, int id) const;

    // ---- batching and display ----
    void BeginUpdate();
    /// Emits Repaint when connected, whether or not anything changed.
    void EndUpdate();
    void SetVisible(bool visible);
    /// Ids of the shapes under a viewport point, in list order.
    std::vector<int> HitTest(const Detail::PointT<double>& point, eHitTestType type) const;
    Detail::RectT<double> ScreenBounds() const;

    bool IsVisible() const { return m_flags & Visible; }
    bool IsShown() const { return m_flags & Shown; }
    bool IsConnected() const { return m_flags & Connected; }
    ePriority Priority() const { return m_priority; }
    const tAffineTransform<double>& Transform() const { return m_transform; }
    const Detail::RectT<double>& LocalBounds() const { return m_localBounds; }
    const Detail::RectT<int>& LastDirtyRect() const { return m_lastDirtyRect; }
    const std::vector<cShape*>& Shapes() const { return m_shapes; }

    // ---- viewport side ----
    void SetConnected(bool connected);
    /// Adds the dirty screen area; the number of marching-ants shapes in view.
    int AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& region,
                              const Detail::RectT<int>& viewportRect);
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region);
    void MarkFullDirty();
    bool IsResourcesGPU() const;
    void CleanupGPU(FastViewport* viewport);

signals:
    void Repaint(bool full);

public slots:
    /// Emits Repaint(false) when shown, connected and not batching.
    void SetTransform(const Tavil::DAffineTransform& transform);

private:
    enum Flag : unsigned {
        Connected = 1,
        Batching = 2,
        Visible = 4,
        Shown = 8,
        VerticesStale = 16,
        BoundsStale = 32,
    };

    void add(cShape* shape);
    void markGeometry() { m_flags |= VerticesStale | BoundsStale; }
    void updateShown();
    void updateLocalBounds();

    // Mutable: ScreenBounds() recomputes lazily.
    mutable unsigned m_flags = Visible | VerticesStale | BoundsStale;
    ePriority m_priority{};
    Detail::RectT<double> m_localBounds;
    mutable Detail::RectT<double> m_screenBounds;
    tAffineTransform<double> m_transform;
    std::vector<cShape*> m_shapes;
    DataView::DrawEffect m_drawEffect = DataView::DrawEffect_Overlay;
    float m_opacity = 1.0f;
    QColor m_lineColor{0, 0, 0};
    DataView::LineStyle m_lineStyle = DataView::kSolidLine;
    double m_lineWidth = 1.0;
    bool m_magnificationFiltering = false;
    Detail::RectT<int> m_lastDirtyRect;

    friend class cShape;
};

} // namespace GPU
} // namespace Tavil

Q_DECLARE_METATYPE(Tavil::DAffineTransform)
