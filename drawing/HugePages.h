#pragma once
// Memory for the large working maps of the drawing (several megabytes each,
// read at scattered places by stroke placement). Backed by 2 MB pages where
// the system offers them: with 4 kB pages nearly every scattered read also
// misses the address translation cache. Only where memory comes from
// changes, never what it holds.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace hugepages {

/// At least `bytes` bytes, aligned for any type; of at least `threshold`
/// bytes they come from anonymous memory aligned to 2 MB and marked for
/// huge pages, below from operator new. Throws std::bad_alloc.
void* allocate(std::size_t bytes);
/// Returns memory of allocate(bytes) with the same `bytes`.
void release(void* memory, std::size_t bytes) noexcept;

/// Smaller blocks gain little and would waste most of a huge page.
constexpr std::size_t threshold = std::size_t(1) << 20;

} // namespace hugepages

/// A std::allocator replacement on hugepages::allocate; stateless, so all
/// instances are equal and containers may swap and move freely.
template <class T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() noexcept = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(hugepages::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { hugepages::release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

/// An owned array of n elements left uninitialised, as new T[n], on
/// hugepages::allocate. Null when empty.
template <class T>
class HugePageArray {
    static_assert(std::is_trivial_v<T>, "elements are left uninitialised");

public:
    HugePageArray() noexcept = default;
    explicit HugePageArray(std::size_t n) : m_size(n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (n > 0)
            m_data = static_cast<T*>(hugepages::allocate(n * sizeof(T)));
    }
    ~HugePageArray() { hugepages::release(m_data, m_size * sizeof(T)); }
    HugePageArray(HugePageArray&& other) noexcept { swap(other); }
    HugePageArray& operator=(HugePageArray&& other) noexcept
    {
        HugePageArray gone(std::move(other));
        swap(gone);
        return *this;
    }
    HugePageArray(const HugePageArray&) = delete;
    HugePageArray& operator=(const HugePageArray&) = delete;

    T* get() const noexcept { return m_data; }
    std::size_t size() const noexcept { return m_size; }
    void swap(HugePageArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

private:
    T* m_data = nullptr;
    std::size_t m_size = 0;
};
