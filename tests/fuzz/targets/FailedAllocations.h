#pragma once
// Counts the allocations the C library refused in this process. Under an
// address-space limit a reader that asks for what a header declares gets a
// null pointer, and a reader that copes hides the fault: the count shows it.
// The road reader replaces malloc and its kin for this (not under the
// sanitizers, which replace them themselves).

#include <cstddef>

/// Allocations refused so far; -1 when not counted in this build.
long failedAllocations();
