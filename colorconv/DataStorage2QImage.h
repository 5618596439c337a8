#pragma once
// Renders an image of the tiled storage into a 32-bit toolkit image,
// colour-managed into the default RGB profile, in one pass straight into
// the image's own buffer.

#include <QImage>

namespace Tavil::DataStorage {

class DataPyramid;
class PixelPlane;

/// For T = PixelPlane, or DataPyramid (its level 0). The image becomes
/// ARGB32 (straight alpha) when the source has an Alpha channel, else
/// RGB32. An empty source gives a null image and true; an image too large
/// to allocate gives a null image and false.
template <class T>
bool DataStorage2QImage(QImage& image, const T& source);

template <>
bool DataStorage2QImage<PixelPlane>(QImage& image, const PixelPlane& source);
template <>
bool DataStorage2QImage<DataPyramid>(QImage& image, const DataPyramid& source);

} // namespace Tavil::DataStorage
