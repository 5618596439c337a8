#include "resources/ProductResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function in the enclosing
// namespace: it has to be expanded outside Tavil.
static void registerBundle()
{
    Q_INIT_RESOURCE(Lumbra);
}

static void unregisterBundle()
{
    Q_CLEANUP_RESOURCE(Lumbra);
}

namespace Tavil {

void initProductResources()
{
    registerBundle();
}

void cleanupProductResources()
{
    unregisterBundle();
}

} // namespace Tavil
