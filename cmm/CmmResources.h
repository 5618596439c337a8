#pragma once
// The colour engine's compiled-in resources (the CMYK press profile
// ":/profile/cmyk.icc"). A resource file inside a static library is only
// registered when the program asks for it; the engine does so itself before
// it first reads a resource, so callers need nothing.

namespace Tavil::CMM {

/// Registers the engine's resources once per process. Thread-safe.
void InitCmmResources();

} // namespace Tavil::CMM
