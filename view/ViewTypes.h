#pragma once
// The view's short geometry names and its drawing vocabulary.

#include "core/Point.h"
#include "core/Rect.h"

#include <QColor>
#include <QMetaType>

namespace Tavil {

using DPoint = Detail::PointT<double>;
using IPoint = Detail::PointT<int>;
using ISize = Detail::SizeT<int>;
using IRect = Detail::RectT<int>;

namespace DataView {

/// How a connected source is drawn.
enum DrawEffect : int {
    DrawEffect_MainPlane = 0, ///< the base image over the transparency checkerboard
    DrawEffect_Protected = 1, ///< the protect pattern where the source's alpha is not 0
    DrawEffect_Overlay = 2,   ///< the source's colours blended with its opacity
    DrawEffect_None = 3,      ///< not drawn
    DrawEffect_Ants = 4,      ///< moving stripes where the source's alpha is not 0
    DrawEffect_Contrast = 5,  ///< the source's alpha inverts what lies beneath
};

/// Two colours and a pattern size.
struct SpecialScheme {
    QColor first;
    QColor second;
    int size = 0;
    bool operator==(const SpecialScheme& o) const { return first == o.first && second == o.second && size == o.size; }
};

/// Bits 0-15 the stipple pattern, bits 16-23 its factor (0 counts as 1).
using LineStyle = quint32;
inline constexpr LineStyle kSolidLine = 0x1FFFF;

} // namespace DataView
} // namespace Tavil

Q_DECLARE_METATYPE(Tavil::DPoint)
Q_DECLARE_METATYPE(Tavil::ISize)
