#pragma once
// Counts the program's calls of the global operator new and delete, so that
// tests can see leaks and allocations in hot loops. Replaced for the whole
// test program in AllocationCounter.cpp.

#include <cstdint>

namespace AllocationCounter {

/// operator new calls minus operator delete calls so far.
std::int64_t live();
/// operator new calls so far.
std::int64_t total();

} // namespace AllocationCounter
