#pragma once
// The two locks of the profile registry and the transform cache. Internal to
// the colour engine.
//
//   notification lock  (taken first)   keeps change signals in the order of
//        |                              the changes they report
//        v
//   data lock          (taken second)  guards the registry's entries and the
//                                       cache's entries together
//
// A change is made under both locks; the data lock is released before the
// change signal goes out, so a slot may wait for another thread that needs
// the registry or the cache. Never take the notification lock while holding
// the data lock. Both locks are recursive and live until the process ends.
// They are the standard library's, whose locking ThreadSanitizer sees (Qt's
// recursive mutex locks inside Qt's library, where it does not).

#include <mutex>

namespace Tavil::DataStorage {

std::recursive_mutex& ManagerCMM_DataLock();
std::recursive_mutex& ManagerCMM_NotificationLock();

} // namespace Tavil::DataStorage
