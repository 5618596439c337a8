#pragma once
// The registry's default RGB profile carrying a file's rendering intent.
// The default is shared by the whole process and never modified: it is
// handed out as it is when its intent already matches, else a copy is.

#include "cmm/Profile.h"

namespace Tavil::Document::FileFormat {

SmartPtr<CMM::cProfile> DefaultRGBWithIntent(icRenderingIntent intent);

/// The ICC intent of a BMP header's intent code (4 perceptual, 2 relative,
/// 1 saturation, 8 absolute); perceptual for unknown codes.
icRenderingIntent IccIntentOfBmp(quint32 bmpIntent);

} // namespace Tavil::Document::FileFormat
