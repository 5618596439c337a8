#pragma once
// Pooled list nodes: queues of the mask fill grow and shrink by millions of
// nodes, and taking each from a free list avoids a heap call per node.

#include <cstddef>
#include <list>
#include <memory>
#include <new>

/// A pool of equal slots carved from blocks of `elementsPerBlock` slots.
/// Freed slots go onto a free list and are reused; blocks go back to the
/// system only when the pool is destroyed (for the static pools: at exit).
///
/// Slots are spaced and aligned for the element type on any platform: the
/// free-list link and the block link are whole pointers, and every slot
/// starts at a multiple of the element's alignment.
///
/// Thread safety: none; a pool is used by one thread at a time.
class xf_icLinearEMemoryMgr {
public:
    static constexpr std::size_t kDefaultElementsPerBlock = 10240;

    constexpr xf_icLinearEMemoryMgr(std::size_t elementSize, std::size_t elementAlign,
                                    std::size_t elementsPerBlock = kDefaultElementsPerBlock)
        : m_elementsPerBlock(elementsPerBlock > 0 ? elementsPerBlock : 1), m_align(alignOf(elementAlign)),
          m_elementSize(roundUp(elementSize < sizeof(FreeSlot) ? sizeof(FreeSlot) : elementSize, m_align))
    {
    }
    ~xf_icLinearEMemoryMgr();
    xf_icLinearEMemoryMgr(const xf_icLinearEMemoryMgr&) = delete;
    xf_icLinearEMemoryMgr& operator=(const xf_icLinearEMemoryMgr&) = delete;

    /// One slot; a new block when none is free. Throws std::bad_alloc.
    void* Alloc();
    /// Gives back a slot that Alloc returned.
    void Free(void* slot) noexcept;

    /// Bytes between two slots.
    std::size_t elementSize() const { return m_elementSize; }
    std::size_t blockCount() const;

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Block {
        Block* next;
    };

    static constexpr std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
    static constexpr std::size_t alignOf(std::size_t elementAlign)
    {
        const std::size_t link = alignof(FreeSlot) > alignof(Block) ? alignof(FreeSlot) : alignof(Block);
        return elementAlign > link ? elementAlign : link;
    }

    std::size_t m_elementsPerBlock;
    std::size_t m_align;
    Block* m_blocks = nullptr;
    FreeSlot* m_free = nullptr;
    std::size_t m_elementSize;
};

/// A standard allocator whose single-element requests (list nodes) come
/// from one process-wide pool per element type; larger requests go to the
/// heap. Used by one thread at a time (the filter thread).
template <class T>
class xf_tLinearAllocator {
public:
    using value_type = T;

    xf_tLinearAllocator() noexcept = default;
    template <class U>
    xf_tLinearAllocator(const xf_tLinearAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n == 1)
            return static_cast<T*>(m_MemMgr.Alloc());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            m_MemMgr.Free(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    friend bool operator==(const xf_tLinearAllocator&, const xf_tLinearAllocator&) { return true; }

    static xf_icLinearEMemoryMgr m_MemMgr;
};

template <class T>
constinit xf_icLinearEMemoryMgr xf_tLinearAllocator<T>::m_MemMgr{sizeof(T), alignof(T)};

namespace fast_alloc {
template <class T>
using list = std::list<T, xf_tLinearAllocator<T>>;
} // namespace fast_alloc
