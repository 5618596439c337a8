#pragma once
// The product's compiled-in resource bundle "Lumbra". Linking lumbra_resources
// registers it before the entry runs; these calls register it again (no
// effect when it is registered) or remove it.

namespace Tavil {

void initProductResources();
void cleanupProductResources();

} // namespace Tavil
