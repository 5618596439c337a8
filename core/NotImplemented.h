#pragma once

namespace Tavil {

/// Marks an operation a class declares but does not provide: throws the C
/// string "Not implemented".
[[noreturn]] inline void notImplemented()
{
    throw "Not implemented";
}

} // namespace Tavil
