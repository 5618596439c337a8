/*
 * Replaces the plain, array, sized and nothrow forms of the global operator new and delete with
 * versions over malloc and free that keep two atomic counts. These forms of new go through
 * allocate and these deletes through release, so the two counts stay comparable. The functions of
 * AllocationCounter just read them.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_news{0};
std::atomic<std::int64_t> g_deletes{0};

void* allocate(std::size_t size)
{
    g_news.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new must not, so an empty request takes one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept
{
    // Deleting null is legal and matches no allocation; counting it would pull live() down.
    if (!p)
        return;
    g_deletes.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

} // namespace

std::int64_t AllocationCounter::live()
{
    return g_news.load() - g_deletes.load();
}

std::int64_t AllocationCounter::total()
{
    return g_news.load();
}

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
