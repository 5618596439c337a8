#pragma once
// The resolution the codecs give a file that carries none, and write when
// an image has none: the setting "ScreenResolution" in group "Units".

namespace Tavil::Document::FileFormat {

/// The setting's integer value; 72 without a store or a usable value.
int ScreenResolutionSetting();

} // namespace Tavil::Document::FileFormat
