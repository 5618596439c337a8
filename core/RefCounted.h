#pragma once
// Intrusive reference counting shared by every object that has several owners
// (channels, planes, palettes, profiles, transforms, converters, ...).

#include <atomic>
#include <cstdint>

namespace Tavil {

/// Policy naming atomic counting; the only one the system uses.
class MultiThreadedLocks {};

template <class LockingStrategy>
class RefCounted;

/// Polymorphic base with an atomic count. The count is 0 after every
/// constructor, the copy constructor included: a copy is a new, unowned
/// object. Assignment never touches either count.
/// Thread safety: incRef/decRef may be called from any thread.
template <>
class RefCounted<MultiThreadedLocks> {
public:
    RefCounted() noexcept : m_refCount(0) {}
    RefCounted(const RefCounted&) noexcept : m_refCount(0) {}
    RefCounted& operator=(const RefCounted&) noexcept { return *this; }
    // Pure: a RefCounted is only ever the base of a heap object. Without
    // it, the optimiser considers `delete this` on a bare RefCounted and, for
    // a class with it as a second base (Scriptable: QObject first), warns
    // that the adjusted pointer is freed, a case that cannot happen.
    virtual ~RefCounted() = 0;

    void incRef() const noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    /// Drops one reference; the last one deletes the object.
    void decRef() const noexcept
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    int32_t refCount() const noexcept { return m_refCount.load(std::memory_order_acquire); }

private:
    mutable std::atomic<int32_t> m_refCount;
};

inline RefCounted<MultiThreadedLocks>::~RefCounted() = default;

using RefCountedMT = RefCounted<MultiThreadedLocks>;

} // namespace Tavil
