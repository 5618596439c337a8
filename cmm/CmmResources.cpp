#include "cmm/CmmResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE declares the registration function in the enclosing
// namespace: it has to be expanded outside Tavil::CMM.
static void registerCmmResources()
{
    Q_INIT_RESOURCE(CmmResources);
}

namespace Tavil::CMM {

void InitCmmResources()
{
    static std::once_flag once;
    std::call_once(once, registerCmmResources);
}

} // namespace Tavil::CMM
