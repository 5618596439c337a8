#pragma once
// The shapes of a decoration. Each keeps its geometry in decoration
// coordinates, caches its screen vertices (recomputed only when the owner
// marks them stale), measures its bounds, answers hit tests and draws
// itself with the viewport's primitives.
//
// Degenerate shapes (no points, equal end points, an empty area, a pie of
// radius <= 0 or start >= end) have no vertices, draw nothing and are never
// hit. GUI thread only.

#include "core/DataPyramid.h"
#include "view/Decoration.h"
#include "view/TextureGrid.h"

#include <vector>

namespace Tavil::GPU {

using FPoint = Detail::PointT<float>;

class cShape {
public:
    cShape(Decoration* owner, int id, bool visible);
    virtual ~cShape();
    cShape(const cShape&) = delete;
    cShape& operator=(const cShape&) = delete;

    virtual int Type() const = 0;
    /// Decoration coordinates; all zero while hidden.
    virtual Detail::RectT<double> LocalBounds() const = 0;
    /// `point` in decoration coordinates.
    virtual void HitTest(const Detail::PointT<double>& point, Decoration::eHitTestType type,
                         std::vector<int>& hits) const = 0;
    virtual void AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& region,
                                       const Detail::RectT<int>& viewportRect, bool verticesStale) = 0;
    virtual void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region) = 0;
    virtual bool MarkFullDirty() { return false; }
    virtual bool IsResourcesGPU() const { return false; }
    virtual void CleanupGPU(FastViewport*) {}
    /// Adds the screen pixels this shape's marching ants cover, a band along
    /// its outline (for a picture, its whole box), with the vertices of the
    /// last dirty collection; nothing for a shape that draws no ants.
    virtual void AddAntsBand(Detail::tRegion<int>&, const Detail::RectT<int>&) const {}

    /// Whether the colour changed.
    bool SetLineColor(const QColor& colour);

    Decoration* owner;
    int id;
    bool visible;
    DataView::DrawEffect drawEffect;
    float opacity;
    QColor lineColor;
    DataView::LineStyle lineStyle;
    double lineWidth;

protected:
    /// Hit distance of the outline.
    double tolerance() const;
    /// The overlay colour: line colour with its alpha times the opacity.
    QColor overlayColour() const;
    FPoint toScreen(const Detail::PointT<double>& p) const;
    /// Draws the line-like vertices with the shape's draw effect.
    void drawLines(FastViewport* viewport, const FPoint* points, unsigned long count, bool strip, float width) const;
    /// The band of line-like vertices: each segment's box, widened to hold
    /// the pixels of a one-pixel line drawn along it.
    static void addSegmentBand(Detail::tRegion<int>& region, const Detail::RectT<int>& viewportRect,
                               const FPoint* points, unsigned long count, bool strip);
};

/// Dots, separate line pairs and polylines: a list of points.
class cShapePoints : public cShape {
public:
    cShapePoints(Decoration* owner, int id, bool visible, const Detail::PointT<double>* points, unsigned long count);
    void Update(const Detail::PointT<double>* points, unsigned long count);
    Detail::RectT<double> LocalBounds() const override;
    void AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const Detail::RectT<int>&,
                               bool verticesStale) override;
    const std::vector<Detail::PointT<double>>& points() const { return m_points; }
    const std::vector<FPoint>& screen() const { return m_screen; }

protected:
    /// First pair (i, i + step ...) within the tolerance.
    bool hitPairs(const Detail::PointT<double>& p, int step) const;

    std::vector<Detail::PointT<double>> m_points;
    std::vector<FPoint> m_screen;
};

class cShapeDots : public cShapePoints {
public:
    using cShapePoints::cShapePoints;
    int Type() const override { return 1; }
    void HitTest(const Detail::PointT<double>&, Decoration::eHitTestType, std::vector<int>&) const override;
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override;
};

class cShapeLines : public cShapePoints {
public:
    using cShapePoints::cShapePoints;
    int Type() const override { return 3; }
    void HitTest(const Detail::PointT<double>&, Decoration::eHitTestType, std::vector<int>&) const override;
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override;
    void AddAntsBand(Detail::tRegion<int>& region, const Detail::RectT<int>& viewportRect) const override;
};

class cShapePolyline : public cShapePoints {
public:
    using cShapePoints::cShapePoints;
    int Type() const override { return 4; }
    void HitTest(const Detail::PointT<double>&, Decoration::eHitTestType, std::vector<int>&) const override;
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override;
    void AddAntsBand(Detail::tRegion<int>& region, const Detail::RectT<int>& viewportRect) const override;
};

class cShapeLine : public cShape {
public:
    cShapeLine(Decoration* owner, int id, bool visible, double x1, double y1, double x2, double y2);
    void Update(double x1, double y1, double x2, double y2);
    int Type() const override { return 2; }
    Detail::RectT<double> LocalBounds() const override;
    void HitTest(const Detail::PointT<double>&, Decoration::eHitTestType, std::vector<int>&) const override;
    void AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const Detail::RectT<int>&,
                               bool verticesStale) override;
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override;
    void AddAntsBand(Detail::tRegion<int>& region, const Detail::RectT<int>& viewportRect) const override;

private:
    bool degenerate() const { return m_a == m_b; }
    Detail::PointT<double> m_a, m_b;
    FPoint m_screen[2];
};

class cShapeArea : public cShape {
public:
    /// Right and bottom inclusive; stored exclusive.
    cShapeArea(Decoration* owner, int id, bool visible, double left, double top, double right, double bottom,
               bool filled);
    void Update(double left, double top, double right, double bottom, bool filled);
    int Type() const override { return 5; }
    Detail::RectT<double> LocalBounds() const override;
    void HitTest(const Detail::PointT<double>&, Decoration::eHitTestType, std::vector<int>&) const override;
    void AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const Detail::RectT<int>&,
                               bool verticesStale) override;
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override;
    void AddAntsBand(Detail::tRegion<int>& region, const Detail::RectT<int>& viewportRect) const override;
    const FPoint* screen() const { return m_screen; }

private:
    bool degenerate() const { return !(m_left < m_right && m_top < m_bottom); }
    bool m_filled;
    double m_left, m_top, m_right, m_bottom;
    FPoint m_screen[5];
};

class cShapePie : public cShape {
public:
    static constexpr int kMaxVertices = 251;
    cShapePie(Decoration* owner, int id, bool visible, const Detail::PointT<double>& centre, double radius,
              double yScale, double startAngle, double endAngle, bool filled);
    void Update(const Detail::PointT<double>& centre, double radius, double yScale, double startAngle,
                double endAngle, bool filled);
    int Type() const override { return 6; }
    Detail::RectT<double> LocalBounds() const override;
    void HitTest(const Detail::PointT<double>&, Decoration::eHitTestType, std::vector<int>&) const override;
    void AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const Detail::RectT<int>&,
                               bool verticesStale) override;
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override;
    void AddAntsBand(Detail::tRegion<int>& region, const Detail::RectT<int>& viewportRect) const override;
    int vertexCount() const { return m_count; }

private:
    bool degenerate() const { return !(m_radius > 0 && m_start < m_end); }
    bool m_filled;
    Detail::PointT<double> m_centre;
    double m_radius, m_yScale, m_start, m_end;
    FPoint m_screenCentre;
    FPoint m_vertices[kMaxVertices];
    int m_count = 0;
};

class cShapeImage : public cShape {
public:
    cShapeImage(Decoration* owner, int id, bool visible, const DataStorage::PixelPlane& source,
                const Detail::RectT<int>& sourceRect, const Detail::PointT<double>& anchor);
    cShapeImage(Decoration* owner, int id, bool visible, const DataStorage::DataPyramid& source,
                const Detail::RectT<int>& sourceRect, const Detail::PointT<double>& anchor);
    void Update(const DataStorage::PixelPlane& source, const Detail::RectT<int>& sourceRect,
                const Detail::PointT<double>& anchor);
    void Update(const DataStorage::DataPyramid& source, const Detail::RectT<int>& sourceRect,
                const Detail::PointT<double>& anchor);
    int Type() const override { return 7; }
    Detail::RectT<double> LocalBounds() const override;
    void HitTest(const Detail::PointT<double>&, Decoration::eHitTestType, std::vector<int>&) const override;
    void AddDirtyBackgroundGPU(FastViewport*, Detail::tRegion<int>&, const Detail::RectT<int>&,
                               bool verticesStale) override;
    void PaintGPU(FastViewport*, const Detail::tRegion<int>&) override;
    void AddAntsBand(Detail::tRegion<int>& region, const Detail::RectT<int>& viewportRect) const override;
    bool MarkFullDirty() override;
    bool IsResourcesGPU() const override { return m_grid.IsResourcesGPU(); }
    void CleanupGPU(FastViewport*) override { m_grid.CleanupGPU(); }

    const DataStorage::DataPyramid& pyramid() const { return m_pyramid; }
    const Detail::RectT<double>& bounds() const { return m_bounds; }
    /// One process-wide counter, never 0.
    static int NextTransactionId();
    /// Puts the counter at `value` (tests reach the wrap-around with it).
    static void SetTransactionCounter(int value);

private:
    template <class Source>
    void take(const Source& source, const Detail::RectT<int>& sourceRect, const Detail::PointT<double>& anchor);

    DataStorage::DataPyramid m_pyramid;
    cTextureGrid m_grid;
    Detail::RectT<double> m_bounds;
};

} // namespace Tavil::GPU
