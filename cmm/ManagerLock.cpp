#include "cmm/ManagerLock.h"

namespace Tavil::DataStorage {

// Created on first use (thread-safe) and destroyed after the registry and
// the cache, which take them while they are being built.
QRecursiveMutex& ManagerCMM_DataLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QRecursiveMutex& ManagerCMM_NotificationLock()
{
    static QRecursiveMutex lock;
    return lock;
}

} // namespace Tavil::DataStorage
