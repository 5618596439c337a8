#pragma once
// Reading the user database without the shared static buffer of getpwuid.

#include <QString>

#include <sys/types.h>

#include <cstddef>

namespace Tavil::Detail {

/// The full name of `uid` in the user database (gecos up to its first ","),
/// decoded as UTF-8; empty without an entry. The entry is read with
/// getpwuid_r into a buffer of `bufferSize` bytes, grown while it is too small.
QString fullNameOfUser(uid_t uid, std::size_t bufferSize);

} // namespace Tavil::Detail
