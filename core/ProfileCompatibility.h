#pragma once
// Whether an ICC profile can describe an image.

#include "cmm/Profile.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"
#include "core/SmartPtr.h"

namespace Tavil::DataStorage {

/// Whether `profile` can describe the image: true for a 0 × 0 image or a
/// null profile; otherwise the profile's data colour space must be the
/// one of the image's colour channels ('GRAY', 'RGB ', 'CMYK', 'Lab ', and
/// 'RGB ' for indexed images). False for an image without a colour space.
bool isCompatible(const PixelPlane& image, const SmartPtr<CMM::cProfile>& profile);
bool isCompatible(const PyramidLevel& image, const SmartPtr<CMM::cProfile>& profile);
bool isCompatible(const DataPyramid& image, const SmartPtr<CMM::cProfile>& profile);

} // namespace Tavil::DataStorage
