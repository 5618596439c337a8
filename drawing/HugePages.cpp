#include "drawing/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer watches the bounds of heap blocks, not of mappings.
constexpr bool mapped = false;
#else
constexpr bool mapped = true;
#endif

bool usesMapping(std::size_t bytes)
{
    return mapped && bytes >= hugepages::threshold;
}

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + hugePage - 1) / hugePage * hugePage;
}

} // namespace

namespace hugepages {

void* allocate(std::size_t bytes)
{
    if (!usesMapping(bytes))
        return ::operator new(bytes);
    if (bytes > std::size_t(-1) - 2 * hugePage)
        throw std::bad_alloc();
    const std::size_t size = roundedUp(bytes);
    // Map one page more than needed and cut it to a 2 MB boundary: only
    // aligned 2 MB ranges can be huge pages.
    void* raw = ::mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::size_t tail = hugePage - (aligned - start);
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
    // A refusal only costs speed.
    (void)::madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void release(void* memory, std::size_t bytes) noexcept
{
    if (!memory)
        return;
    if (!usesMapping(bytes)) {
        ::operator delete(memory);
        return;
    }
    ::munmap(memory, roundedUp(bytes));
}

} // namespace hugepages
