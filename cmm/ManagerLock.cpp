#include "cmm/ManagerLock.h"

namespace Tavil::DataStorage {

// Created on first use (thread-safe) and destroyed after the registry and
// the cache, which take them while they are being built.
std::recursive_mutex& ManagerCMM_DataLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& ManagerCMM_NotificationLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace Tavil::DataStorage
