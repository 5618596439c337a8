/*
 * Replaces the C allocation functions with wrappers that forward to glibc and record each result
 * in counted(). Two process-wide atomics hold the number of refusals and the largest request, and
 * the query functions read them without resetting. Sanitizer builds compile only the fixed answers
 * at the end.
 */
#include "tests/fuzz/targets/AllocationWatch.h"

#include <atomic>
#include <cerrno>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMBRA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMBRA_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef LUMBRA_COUNT_ALLOCATIONS
#define LUMBRA_COUNT_ALLOCATIONS 1
#endif

#if LUMBRA_COUNT_ALLOCATIONS

namespace {
std::atomic<long> g_failed{0};
std::atomic<std::size_t> g_largest{0};

void* counted(void* pointer, std::size_t size)
{
    // A null result for size 0 is legal, and is what realloc gives after freeing, so it is no
    // refusal.
    if (!pointer && size)
        g_failed.fetch_add(1, std::memory_order_relaxed);
    std::size_t largest = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads largest, so the loop ends once this size is stored or another
    // thread has stored one at least as large.
    while (size > largest && !g_largest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
    }
    return pointer;
}
} // namespace

// glibc's own entry points, under the names it exports for replacements.
extern "C" {
// Calling these rather than the public names keeps the wrappers from calling themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) { return counted(__libc_malloc(size), size); }
void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size), count * size); }
void* realloc(void* pointer, std::size_t size) { return counted(__libc_realloc(pointer, size), size); }
void* memalign(std::size_t alignment, std::size_t size) { return counted(__libc_memalign(alignment, size), size); }
// Goes through memalign, which does the counting, so a request is counted once.
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    void* pointer = memalign(alignment, size);
    if (!pointer && size)
        return ENOMEM;
    *result = pointer;
    return 0;
}
}

long failedAllocations() { return g_failed.load(std::memory_order_relaxed); }
std::size_t largestAllocation() { return g_largest.load(std::memory_order_relaxed); }

#else

long failedAllocations() { return -1; }
std::size_t largestAllocation() { return 0; }

#endif
