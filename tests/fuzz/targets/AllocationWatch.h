#pragma once
// Watches the allocations of this process. Under an address-space limit a
// reader that asks for what a header declares gets a null pointer, and a
// reader that copes hides the fault: the count of refusals shows it. A
// reader that stays under the limit yet sizes a buffer by a declared width
// or count rather than by the data shows in the largest request.
// The road reader replaces malloc and its kin for this (not under the
// sanitizers, which replace them themselves).

#include <cstddef>

/// Allocations refused so far; -1 when not watched in this build.
long failedAllocations();
/// Bytes of the largest allocation asked for so far; 0 when not watched.
std::size_t largestAllocation();
