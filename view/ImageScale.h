#pragma once
// The fixed ladder of 21 zoom factors every zoom step climbs, the mapping
// between a zoom factor and a slider position, and the zoom limits.

#include "core/Rect.h"

namespace Tavil {

class ImageScale {
public:
    static constexpr int kSteps = 21;
    /// 0.33 and 0.66 as written, not thirds.
    static constexpr double kTable[kSteps] = {0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.66, 1.0, 1.25, 1.5,
                                              1.75, 2.0,  3.0, 4.0,  5.0, 6.0,  8.0, 10.0, 12.0, 16.0};
    static constexpr double kTolerance = 0.001;

    constexpr explicit ImageScale(double zoom = 1.0) : m_zoom(zoom) {}
    constexpr double zoom() const { return m_zoom; }
    constexpr operator double() const { return m_zoom; }

    static constexpr double MaxZoomOut() { return kTable[0]; }
    static constexpr double MaxZoomIn() { return kTable[kSteps - 1]; }

    /// The first entry above zoom + tolerance; 16 when none.
    double ZoomIn() const;
    /// The greatest entry below zoom - tolerance; 0.05 when none.
    double ZoomOut() const;
    /// Slider position 0..1: entry 8 (1.0) at 0.5, the eight intervals below
    /// it 1/16 each, the twelve above 1/24 each, linear inside.
    double AsPos() const;
    void SetByPos(double pos);
    /// min(container width / content width, container height / content
    /// height); 1.0 when all four extents are 0.
    static double Fit(const Detail::RectT<int>& container, const Detail::RectT<int>& content);

private:
    double m_zoom;
};

} // namespace Tavil
